// City data from the input through the main menu's form: the first three cities get races of
// any kind, arcade and battle lists and hookmen with race lists, all taken from the bytes; the
// hub builds the main menu over them (its rows and their sync), then the rest of the input
// moves the form, changes selections and syncs it again. Every row of the flow's path must be
// the successor of the row above it. Every race has a file that reads, so that the menu offers the
// races the bytes list.
// The hub is built once for the process; each input puts its selections back as the build left
// them, writes its cities and builds the main menu's contents anew over them (the rows, their
// tune and their sync, as the hub's build does), so that every input starts from the same menu.
// Inputs up to 2 KiB: three cities' tables and a thousand moves.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "racing/vlgame/config/CityData.h"
#include "racing/vlgame/frontend/fuzz/HubFuzzSupport.h"
#include "racing/vlgame/frontend/fuzz/SettledFuzzHub.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/mainmenu/MainMenu.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/zel/src/core/Output.h"

namespace {
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    int  Next() { return m_at < m_size ? m_data[m_at++] : 0; }
    bool More() const { return m_at < m_size; }

private:
    const std::uint8_t* m_data;
    std::size_t         m_size;
    std::size_t         m_at = 0;
};

void FillCity(vlCityData::City& city, Bytes& in)
{
    city = vlCityData::City{};
    city.raceCount = in.Next() % (vlCityData::kMaxRaces + 1);
    for (int r = 0; r < city.raceCount; ++r) {
        city.raceNames[r] = "race" + std::to_string(r);
        city.races[r].raceType = in.Next() % 16;
    }
    auto list = [&](vlHookman& hookman) {
        hookman.raceCount = in.Next() % (vlHookman::kMaxRaces + 1);
        for (int i = 0; i < hookman.raceCount; ++i)
            hookman.races[i] = city.raceCount > 0 ? in.Next() % city.raceCount : 0;
    };
    list(city.hookmen[vlCityData::kArcadeGroup]);
    list(city.hookmen[vlCityData::kBattleGroup]);
    city.hookmanCount = in.Next() % (vlCityData::kMaxHookmen + 1);
    for (int h = 0; h < city.hookmanCount; ++h) {
        city.hookmanNames[h] = "hm" + std::to_string(h);
        list(city.hookmen[h]);
    }
}

void WriteRaceFiles(const std::string& folder)
{
    for (int r = 0; r < vlCityData::kMaxRaces; ++r)
        std::ofstream(folder + "/race" + std::to_string(r) + ".rac") << "racetype cp_ordered\n";
}

void CheckPath(const vlUiFlowControl& flow)
{
    const vlUiFlowControl::Path& path = flow.GetCurrentPath();
    for (int i = 1; i < path.count; ++i)
        if (path.groups[i - 1]->GetSuccessor(path.selected[i - 1]) != path.groups[i].Get())
            std::abort();
}
// The hub built once over the city data, and its selections as the build left them.
class MenuHub {
public:
    explicit MenuHub(const std::string& folder)
    {
        WriteRaceFiles(folder);
        vlFeHUB::FirstBuild() = false;
        vlCityData::Create();
        HubFuzzKeepPictures();
        m_hub = std::make_unique<vlFeHUB>();
        m_hub->Init();
        m_selections.Note(*m_hub);
    }

    vlFeHUB&      Hub() { return *m_hub; }
    vlFeMainMenu& Menu() { return *static_cast<vlFeMainMenu*>(m_hub->GetScreen(eMainMenu)); }

    void RestoreSelections() { m_selections.Restore(*m_hub); }

    // The main menu's contents built again over the cities as they are now.
    void RebuildMenu()
    {
        vlFeMainMenu& menu = Menu();
        menu.UnbuildContents();
        menu.Build();
        menu.LoadTune();
        menu.SyncWithSettings();
        HubFuzzKeepPictures();
    }

private:
    std::unique_ptr<vlFeHUB> m_hub;
    FuzzHubSelections        m_selections;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    coreSetOutputMask(0);
    const PrivateScratchFolder& folder = HubFuzzSetUp("vl-frontend-mainmenucity-fuzz");
    datClock::Reset();
    datClock::SetFixedFrameTime(1.0f / 30.0f);
    static MenuHub fixture(folder.Path().string());
    fixture.RestoreSelections();
    Bytes in(data, size);
    for (int c = 0; c < vlFeMainMenu::kMenuCities; ++c)
        FillCity(vlCityData::GetInstance()->GetCity(c), in);
    fixture.RebuildMenu();
    {
        vlFeHUB&         hub = fixture.Hub();
        vlFeMainMenu*    menu = &fixture.Menu();
        vlUiFlowControl* flow = menu->GetFlow();
        CheckPath(*flow);
        while (in.More()) {
            const int kind = in.Next() % 4, value = in.Next();
            if (kind == 0)
                flow->Move(value % 4, 1);
            else if (kind == 1) {
                // As the screens that change selections do, the form is synced after the change.
                hub.SetSelection(value % kFeSelectionCount, static_cast<std::int8_t>(value >> 2));
                menu->SyncWithSettings();
            } else if (kind == 2)
                menu->SyncWithSettings();
            else
                menu->RefreshVehicleLocks();
            CheckPath(*flow);
        }
    }
    return 0;
}
