#pragma once
// Shared by the hub's tests: the game-state machine and layer manager of the shell's tests, a
// city whose race 1 is "la_sprint" (dusk, cloudy), a fixed clock, and a hub built and run as
// the front-end layer would (Init, then a frame of Update at a time).

#include "racing/uikit/Group.h"
#include "racing/vlgame/config/CityData.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/widgets/Colors.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/vlgame/tests/GameStateTestSupport.h"
#include "racing/zel/src/ui/Base.h"
#include "racing/zel/src/ui/Text.h"
#include "racing/zel/src/ui/Variable.h"

#include <memory>
#include <string>
#include <vector>

class HubTest : public GameStateTest {
protected:
    static constexpr float kFrameTime = 1.0f / 64.0f;

    void SetUp() override
    {
        GameStateTest::SetUp();
        vlCityData::Create();
        vlCityData::City& city = vlCityData::GetInstance()->GetCity(kCityLosAngeles);
        city.raceCount = 2;
        city.raceNames[1] = "la_sprint";
        city.races[1].raceType = kRaceCpOrdered;
        city.races[1].timeOfDay = kTodDusk;
        city.races[1].weather = kWeatherCloudy;
        datClock::Reset();
        datClock::SetFixedFrameTime(kFrameTime);
        firstBuild = vlFeHUB::FirstBuild();
        saved = vlFeHUB::SavedNetworkSelections();
    }
    void TearDown() override
    {
        hub.reset();
        vlFeHUB::FirstBuild() = firstBuild;
        vlFeHUB::SavedNetworkSelections() = saved;
        datClock::SetVariableFrameTime();
        GameStateTest::TearDown();
    }
    // A hub built as after the program's start (first) or after a race.
    vlFeHUB& Build(bool first)
    {
        hub.reset();
        vlFeHUB::FirstBuild() = first;
        hub = std::make_unique<vlFeHUB>();
        hub->Init();
        return *hub;
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            datClock::Update();
            hub->Update();
        }
    }
    // Frames until every request is taken and the transitions have ended (the screens' slides
    // last a while); false when they go on past twenty seconds. With the pipeline begun each
    // frame is also drawn, which moves the lists' slides.
    bool Settle()
    {
        for (int frame = 0; frame < 1280; ++frame) {
            Frames(1);
            if (begun)
                hub->Draw();
            if (!hub->IsTransitionRunning() && hub->PendingRequests() == 0)
                return true;
        }
        return false;
    }
    std::vector<std::int32_t> Stack() const { return hub->GetStack(); }
    std::vector<int> Posted()
    {
        std::vector<int> requests;
        for (int i = 0; i < Machine().PendingCount(); ++i)
            requests.push_back(Machine().PendingRequest(i));
        return requests;
    }
    bool Shown(std::int32_t id) const { return hub->GetScreen(id) && hub->GetScreen(id)->IsEnabled(); }
    // The text a message box `name` shows (the scratch string table shows a key it lacks as "!!key!!").
    std::string BoxText(const std::string& name) const
    {
        const auto* text = hub->GetRoot()->FindChildAs<uiDynamicText>((name + "-Description").c_str(), "uiDynamicText");
        std::string shown;
        for (const std::uint16_t* c = text ? text->GetText() : nullptr; c && *c; ++c)
            shown += static_cast<char>(*c);
        return shown;
    }

    std::unique_ptr<vlFeHUB>   hub;
    bool                       firstBuild = true;
    vlFeSavedNetworkSelections saved;
};
