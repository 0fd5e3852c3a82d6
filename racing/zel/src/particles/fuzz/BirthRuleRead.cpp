// "asBirthRule" files read, then an engine particle system blasted with the rule, stepped for a
// few frames and drawn, with the tokenizer's fatal reports caught.
// Inputs up to 4 KiB: a rule file is a few dozen lines of text.

#include "racing/vleffects/Random.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/model/fuzz/ModelFileFuzz.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/particles/BirthRule.h"
#include "racing/zel/src/particles/Particles.h"

#include <cstdint>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool folder = std::filesystem::create_directories(FuzzModelFolder().Path() / "tune/effects");
    (void)folder;
    FuzzModelFolder().WriteFile("tune/effects/f.asBirthRule", data, size);
    asBirthRule rule;
    CatchProcessExit([&] {
        vlEffectsRandom().Seed(1);
        datFrameTimer::FixedStep(30.0f, 1);
        datFrameTimer::Update();
        rule.LoadNamed("f");
        fxParticles system;
        system.Init(64, 4, 4);
        system.SetTexture(gfxCreateTexture(8, 8, 0), false);
        system.rule = &rule;
        system.Blast(80);
        for (int frame = 0; frame < 4; ++frame) {
            system.Update();
            system.Cull();
            vglEndFrame();
        }
    });
    return 0;
}
