// The front end's "ui" tune files (the colour table, the perimeter's layouts and timings, the
// flare) read into the hub as it builds, which then runs its first screens for a few frames with
// moves between layouts and a colour set change. Malformed values end in a caught fatal report.
// Inputs up to 64 KiB: one tune file, read as each of the three.

#include <cstdint>

#include "platform/win32/system/processes/Process.h"
#include "racing/vlgame/frontend/fuzz/HubFuzzSupport.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/widgets/Colors.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/ui/Base.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    coreSetOutputMask(0);
    const PrivateScratchFolder& folder = HubFuzzSetUp("vl-frontend-hubtune-fuzz");
    for (const char* file : {"Colors.ui", "Perimeter.ui", "Flare.ui"})
        folder.WriteFile(file, data, size);
    datClock::Reset();
    datClock::SetFixedFrameTime(0.25f);
    vlFeHUB::FirstBuild() = false;
    {
        vlFeHUB hub;
        CatchProcessExit([&] { hub.Init(); });
        static constexpr std::int32_t kScreens[] = {eGameCredits, eControllerConfig, eMemcardPopup};
        for (int frame = 0; frame < 12; ++frame) {
            if (frame % 4 == 0) {
                hub.RequestScreen(kScreens[frame / 4]);
                if (vlFeColors* colors = hub.GetColors())
                    colors->SetColorSet(frame / 4 + 1, true);
            } else if (frame % 4 == 2) {
                hub.RequestBack();
            }
            datClock::Update();
            hub.Update();
            hub.Draw();
        }
    }
    datClock::SetVariableFrameTime();
    return 0;
}
