// Scripted requests, keys and clicks against the hub and its placeholder screens: each pair of
// bytes is one action (a screen request, going back, a UI key to the current screen, a click on
// the perimeter, a selection changed, or a launch) followed by a frame. The stack and the ring
// must stay within their bounds whatever the order.
// Inputs up to 4 KiB: two thousand actions, far more than a player makes between two games.

#include <cstdint>
#include <cstdlib>

#include "racing/uikit/Group.h"
#include "racing/vlgame/frontend/fuzz/HubFuzzSupport.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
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
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    coreSetOutputMask(0);
    HubFuzzSetUp("vl-frontend-hubscript-fuzz");
    datClock::Reset();
    datClock::SetFixedFrameTime(1.0f / 30.0f);
    vlFeHUB::FirstBuild() = size > 0 && (data[0] & 1);
    {
        vlFeHUB hub;
        hub.Init();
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
    datClock::SetVariableFrameTime();
    return 0;
}
