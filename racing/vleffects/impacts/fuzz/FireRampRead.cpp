// The explosions' fire ramp ("tune/effects/expl", raw) of any length and content, then an
// explosion run through its bursts and fade and drawn.
// Inputs up to 4 KiB: the ramp is 1024 bytes; longer files are read only that far.

#include "racing/vleffects/Random.h"
#include "racing/vleffects/impacts/Chunks.h"
#include "racing/vleffects/impacts/Explosions.h"
#include "racing/vleffects/impacts/Sparks.h"
#include "racing/vleffects/tests/EffectsView.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/model/fuzz/ModelFileFuzz.h"

#include <cstdint>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        std::filesystem::create_directories(FuzzModelFolder().Path() / "tune" / "effects");
        SetEffectsView(64, 48, {0.0f, 5.0f, 40.0f});
        vlChunks::Create();
        return true;
    }();
    (void)ready;
    FuzzModelFolder().WriteFile("tune/effects/expl.raw", data, size);
    vlEffectsRandom().Seed(1);
    datFrameTimer::FixedStep(10.0f, 1);
    datFrameTimer::Update();
    vlExplosions::Init();
    Matrix34 at;
    at.Identity();
    vlExplosions::Spawn(at, 1.0f, 4.0f, 0.0f, 15);
    for (int frame = 0; frame < 60; ++frame) {
        vlExplosions::UpdateAll();
        vlSparks::Update();
        vlExplosions::DrawAll();
        vlSparks::Draw();
        vglEndFrame();
    }
    vlExplosions::Shutdown();
    return 0;
}
