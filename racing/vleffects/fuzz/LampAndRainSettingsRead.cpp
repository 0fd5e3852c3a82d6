// A lamp's "vlSpotlight" tune file and a rain's "vlRain" tune file of any content (the same
// bytes as both), then the lamp's cone (the shared headlight cone of the effects' content)
// queued and drawn with low and high beam and the rain stepped and drawn, so that any value a
// file can hold (huge, negative, zero) is exercised. Malformed files end in the parser's caught
// fatal report. The rain's spawn point must stay finite.
// Inputs up to 8 KiB: both files are short text.

#include "racing/vleffects/EffectsContent.h"
#include "racing/vleffects/lights/Spotlight.h"
#include "racing/vleffects/weather/Rain.h"
#include "racing/zel/src/camera/Facing.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/model/fuzz/ModelFileFuzz.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/gfx/view/Viewport.h"

#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        std::filesystem::create_directories(FuzzModelFolder().Path() / "tune" / "effects");
        std::filesystem::create_directories(FuzzModelFolder().Path() / "tune" / "vehicle");
        gfxViewport* view = gfxCreateViewport();
        view->SetWindow(0, 0, 64, 48, 0.0f, 1.0f);
        view->SetPerspective(60.0f, 4.0f / 3.0f, 0.1f, 1000.0f);
        gfxSetViewport(view);
        Matrix34 camera;
        camera.Identity();
        gfxSetCameraMatrix(camera);
        fxBillboardBasis();
        vlWriteEffectsContent(FuzzModelFolder().Path().string());
        gfxModelExtension = "xmod";
        return true;
    }();
    (void)ready;
    FuzzConsoleCapture console;
    FuzzModelFolder().WriteFile("tune/vehicle/fuzz.vlSpotlight", data, size);
    FuzzModelFolder().WriteFile("tune/effects/fuzz.vlRain", data, size);
    datFrameTimer::FixedStep(30.0f, 1);
    datFrameTimer::Update();
    CatchProcessExit([&] {
        vlSpotlight lamp;
        lamp.Init(20.0f, 35.0f, 32, 4, "fuzz");
        lamp.EnableCone();
        lamp.SetConeModel(gfxModel::Get("vp_shared_headlight"));
        Matrix34 world, aimed;
        world.Identity();
        for (const bool highBeam : {false, true}) {
            lamp.SetHighBeam(highBeam);
            lamp.GetAimedFrame(aimed);
            lamp.QueueCone(world, 0);
            vlSpotlight::DrawQueuedCones();
        }

        vlRain rain(0);
        rain.SetName("fuzz");
        rain.Load();
        rain.active = true;
        rain.SetCarSpeed(50.0f);
        for (int frame = 0; frame < 4; ++frame) {
            rain.UpdateView(world, world);
            if (!rain.SpawnCentre().IsFinite())
                std::abort();
            rain.Draw();
            vglEndFrame();
        }
    });
    return 0;
}
