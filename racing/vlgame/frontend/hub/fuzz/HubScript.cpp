// Scripted requests, keys and clicks against the hub and its placeholder screens: each pair of
// bytes is one action (a screen request, going back, a UI key to the current screen, a click on
// the perimeter, a selection changed, or a launch) followed by a frame. The stack and the ring
// must stay within their bounds whatever the order. The first bit of the input picks the game's
// first front end (defaults, a new game, the title screen) or a later one (the main menu).
// The hub is built once for the process and settled on the main menu (SettledFuzzHub.h); an
// input for the first front end starts as its build does, from the defaults and a new game,
// going back to the title screen. Each input starts from the configuration and the kept network
// choices the build saw and a released mouse; after it the hub backs out to the screens and
// selections it settled on, and is built anew should the main menu's path not be where it was.
// Inputs up to 4 KiB: two thousand actions, far more than a player makes between two games.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "racing/uikit/Group.h"
#include "racing/uikit/menus/FlowControl.h"
#include "racing/vlgame/frontend/fuzz/HubFuzzSupport.h"
#include "racing/vlgame/frontend/fuzz/SettledFuzzHub.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/mainmenu/MainMenu.h"
#include "racing/vlgame/frontend/title/FeMemCard.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/ui/Input.h"

namespace {
constexpr std::int32_t kRequests[] = {
    eTitleScreen, eSavegameSelect, eMainMenu, eGameCredits, eLanguageSelect, eCheatCodes, eRaceOptions,
    eWaitingForPlayersToJoin, eHostSelect, eControllerConfig, eQuickMatch, eNetworkLogin, eNetworkSettings,
    eNetworkUserNames, eMemcardPopup, eHelpPopup, eNetErrorPopup, eLaunchGame, eGoBack, eStackBottom, 12345,
};
constexpr int           kRequestCount = sizeof kRequests / sizeof kRequests[0];
constexpr std::uint32_t kKeys[] = {uiEvent::kKeyAccept, uiEvent::kKeyBack, uiEvent::kKeyUp, uiEvent::kKeyDown};

// Where the main menu's flow stands: its rows and the entry chosen in each.
std::vector<std::int32_t> MenuPath(const vlFeHUB& hub)
{
    std::vector<std::int32_t> path;
    if (auto* menu = dynamic_cast<vlFeMainMenu*>(hub.GetScreen(eMainMenu)))
        if (const vlUiFlowControl* flow = menu->GetFlow()) {
            const vlUiFlowControl::Path& current = flow->GetCurrentPath();
            for (int i = 0; i < current.count; ++i)
                path.push_back(current.selected[i]);
        }
    return path;
}

// The settled hub with what its build saw of the configuration and the menu.
class ScriptHub {
public:
    ScriptHub()
        : m_settled({.settled = [this](const vlFeHUB& hub) { return MenuPath(hub) == m_path; },
                     .built = [this](vlFeHUB& hub) { m_path = MenuPath(hub); }})
    {
    }

    vlFeHUB& Hub() { return m_settled.Hub(); }

    // The configuration, the kept network choices, the mouse and the clock as the build had
    // them; for the first front end, its defaults and the title screen.
    void Start(bool firstBuild)
    {
        RestoreGlobals();
        m_settled.ResetClock();
        if (!firstBuild)
            return;
        vlFeHUB& hub = Hub();
        hub.SetDefaults();
        if (auto* popup = dynamic_cast<vlFeMemCard*>(hub.GetScreen(eMemcardPopup)))
            popup->ResetToNewGame();
        hub.RequestBack();
        m_settled.SettleTransitions();
        m_settled.ResetClock();
    }

    // Back to where the build settled, from the configuration it saw: a hub built anew reads
    // its selections from the configuration and notes them for the inputs after it.
    void Settle()
    {
        RestoreGlobals();
        m_settled.Settle();
    }

private:
    void RestoreGlobals()
    {
        m_settled.RestoreConfiguration();
        ioMouse() = {};
    }

    std::vector<std::int32_t> m_path;
    SettledFuzzHub            m_settled;   // last: its first build notes the path
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    coreSetOutputMask(0);
    HubFuzzSetUp("vl-frontend-hubscript-fuzz");
    static ScriptHub fixture;
    fixture.Start(size > 0 && (data[0] & 1));
    {
        vlFeHUB& hub = fixture.Hub();
        for (std::size_t i = 0; i + 1 < size; i += 2) {
            const int kind = data[i] % 6, value = data[i + 1];
            if (kind == 0) {
                hub.RequestScreen(kRequests[value % kRequestCount]);
            } else if (kind == 1) {
                hub.RequestBack();
            } else if (kind == 2) {
                if (vlUiGroup* screen = hub.GetScreen(hub.GetCurrentScreen()))
                    if (uiInput* input = screen->GetInput())
                        screen->HandleEvent(input, kKeys[value % 4], nullptr);
            } else if (kind == 3) {
                ioMouse().windowX = value * 3;
                ioMouse().windowY = (data[i] >> 3) * 15;
                ioMouse().buttons = 1;
            } else if (kind == 4) {
                hub.SetSelection(value % kFeSelectionCount, static_cast<std::int8_t>(data[i] >> 3));
            } else {
                hub.SetSelection(kNumberOfPlayersVar, 1);
                hub.RequestScreen(eLaunchGame);
            }
            datClock::Update();
            hub.Update();
            ioMouse().previous = ioMouse().buttons;
            ioMouse().buttons = 0;
            if (hub.PendingRequests() > vlFeHUB::kRequestRing || hub.GetStack().empty() ||
                static_cast<int>(hub.GetStack().size()) > vlFeHUB::kMaxStack || hub.GetStack().front() != eStackBottom)
                std::abort();
        }
    }
    fixture.Settle();
    return 0;
}
