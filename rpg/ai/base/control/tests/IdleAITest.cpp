// The idle AI in a running game: a walker that carries it in a map file, loaded by the session
// onto the map the host's player views, idles and fidgets frame by frame, its fidgets in
// sequential order and apart by between three quarters and all of the model's average.

#include "rpg/ai/base/control/IdleAI.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/world/entities/animated/FidgetSettings.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/tests/EntityTestModels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class IdleAIInAGame : public EntityModels {
protected:
    // Writes "Levels/Idle.kiv": one walker of the model, named "Idler", with an idle AI.
    void WriteIdleMap(CLayerHolder& game, const char* model)
    {
        std::unique_ptr<CLayer> map(new CLayer(game.GetBackBuffer()));
        ASSERT_TRUE(map->SetSize(512, 512));
        map->SetName("Idle");
        auto* walker = new CEntityWalking;
        walker->ResetToDefaults();
        walker->SetModel(FindModel(model));
        walker->SetPosition(200.0f, 150.0f);
        walker->SetName("Idler");
        map->AddLayerPart(walker);
        auto* idle = new CIdleAI;
        idle->ResetToDefaults();
        walker->AddAI(idle);
        ASSERT_TRUE(map->SaveToFile("Levels/Idle.kiv", true));
    }

    static CEntityAnimated* FindIdler(CLayer& map)
    {
        CObjectList found;
        map.GetSortList().CollectByName(found, "Idler", 5, 0, 0, 0, false);
        return found.GetCount() == 1 ? static_cast<CEntityAnimated*>(found[0]) : nullptr;
    }
};

TEST_F(IdleAIInAGame, FidgetsInOrderThroughTheFrameLoop)
{
    // Fidgets of 4 frames at 4 frames a second last one second.
    AddModel("Three", {{"Idle", 4, 1}, {"Fidget1", 4, 1}, {"Fidget2", 4, 1}, {"Fidget3", 4, 1}});
    const CModel& model = *GetModelList().GetAt(FindModel("Three"));
    CFidgetSettings* settings = model.GetFidgetSettings();
    ASSERT_NE(settings, nullptr) << "a model with fidgets carries fidget settings";
    settings->SetFidgetSequenceOrder(FidgetOrder::kSequentialOrder);
    settings->SetPropertyFromText("Avg Time Between Fidgets", "2", nullptr);

    CTestGame game;
    WriteIdleMap(game, "Three");
    CLayer* map = game.LoadMap("Idle", 0);
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(HostGame(game, "127.0.0.3", "Idle", map));
    game.SetInGame(true);
    CEntityAnimated* idler = FindIdler(*map);
    ASSERT_NE(idler, nullptr);
    ASSERT_EQ(idler->GetAICount(), 1u) << "the idle AI is read with its walker";

    auto playing = [&] {
        return std::string(
            model.GetSequenceName(static_cast<std::uint32_t>(model.IndexOfSequence(idler->GetCurrentSequence()))));
    };
    std::vector<std::string> fidgets;
    int frames = 0, idleSince = 0;
    bool wasFidgeting = false;
    ASSERT_TRUE(RunFrames(game, [&] {
        const bool fidgeting = playing() != "Idle";
        if (fidgeting && !wasFidgeting) {
            // One frame of slack: the change is seen on the frame after the update that made it.
            const float gap = static_cast<float>(frames - idleSince) * kTestFrameSeconds;
            EXPECT_GE(gap, 1.5f - kTestFrameSeconds);
            EXPECT_LE(gap, 2.0f + kTestFrameSeconds);
            fidgets.push_back(playing());
        } else if (!fidgeting && wasFidgeting) {
            idleSince = frames;
        }
        wasFidgeting = fidgeting;
        ++frames;
        return fidgets.size() == 4;
    }));
    EXPECT_EQ(fidgets, (std::vector<std::string>{"Fidget1", "Fidget2", "Fidget3", "Fidget1"}));
}

}  // namespace
