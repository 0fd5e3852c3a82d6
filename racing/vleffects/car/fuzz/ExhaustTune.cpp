// A car's exhaust settings ("tune/vehicle/<car>.vlExhaust") from the input, read by Setup onto
// an exhaust with two pipes, then a boost burnt out and a forced flame, each frame updated and
// drawn. Malformed values end in the parser's caught fatal report; whatever loads must keep
// the dot count within its storage and the flame scale finite.
// Inputs up to 16 KiB: a tune file of seven fields.

#include "racing/vleffects/car/Exhaust.h"
#include "racing/vleffects/tests/EffectsView.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/model/fuzz/ModelFileFuzz.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        std::filesystem::create_directories(FuzzModelFolder().Path() / "tune" / "vehicle");
        SetEffectsView(64, 48, {0.0f, 1.0f, 10.0f});
        return true;
    }();
    (void)ready;
    FuzzModelFolder().WriteFile("tune/vehicle/fuzz.vlExhaust", data, size);
    datFrameTimer::FixedStep(30.0f, 1);
    datFrameTimer::Update();
    CatchProcessExit([] {
        vlExhaust exhaust;
        exhaust.Setup(nullptr, "fuzz");
        Matrix34 pipe;
        pipe.Identity();
        exhaust.AddEmitter(pipe, nullptr);
        pipe.d.Set(0.5f, 0.0f, 0.0f);
        exhaust.AddEmitter(pipe, nullptr);
        exhaust.StartBoost(0.5f, 3.0f);
        for (int frame = 0; frame < 40; ++frame) {
            exhaust.forced = frame >= 30;
            exhaust.Update();
            exhaust.Draw();
            vglEndFrame();
            if (exhaust.sm_numGlowDots < 0 || exhaust.sm_numGlowDots > vlExhaust::kMaxDots || !exhaust.Scale().IsFinite())
                std::abort();
        }
    });
    return 0;
}
