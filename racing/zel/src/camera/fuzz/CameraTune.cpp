// A camera tune file from the input, read as a track (chase) camera's and as a point-of-view
// camera's; both follow a target that drives a curve for 120 frames while the view blends from
// one to the other and back with the blend times the file gave. Malformed values end in the
// parser's caught fatal report; whatever loads must keep every camera matrix finite.
// Inputs up to 64 KiB: a tune file of some fifty fields.

#include "racing/zel/src/camera/Director.h"
#include "racing/zel/src/camera/PovCS.h"
#include "racing/zel/src/camera/TrackCS.h"
#include "racing/zel/src/camera/ViewCS.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/vehicle/fuzz/FuzzCarFiles.h"

#include "platform/win32/system/processes/Process.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool Finite(const Matrix34& m) { return m.a.IsFinite() && m.b.IsFinite() && m.c.IsFinite() && m.d.IsFinite(); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsoleCapture console;
    static datAssetManagerTree assets;
    datFrameTimer::FixedStep(60.0f, 1);
    datFrameTimer::Update();
    const std::string text(reinterpret_cast<const char*>(data), size);
    FuzzServeCarFiles({{"tune/camera/fuzz.camTrackCS", text}, {"tune/camera/fuzz.camPovCS", text}});
    CatchProcessExit([&] {
        Matrix34 car;
        car.Identity();
        camTrackCS track;
        camPovCS   pov;
        track.target = pov.target = &car;
        track.SetName("fuzz");
        track.Load();
        pov.SetName("fuzz");
        pov.Load();
        camViewCS   view;
        camDirector director;
        view.SetDirector(&director);
        view.SetCamera(&track);
        track.Reset();
        for (int frame = 0; frame < 120; ++frame) {
            car.RotateY(0.01f);
            car.d.AddScaled(car.c, -0.3f);
            if (frame == 10)
                view.Transition(&pov, camViewCS::kSmoothEase, track.BlendTime, datCallback());
            if (frame == 40)
                view.Transition(&track, camViewCS::kCosEase, pov.BlendTime, datCallback());
            view.Update();
            if (!Finite(view.current->matrix) || !std::isfinite(director.CameraFOV))
                std::abort();
        }
    });
    return 0;
}
