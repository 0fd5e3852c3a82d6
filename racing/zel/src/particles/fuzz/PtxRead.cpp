// "ptx" birth-rule files read, then a particle system and a buffer made from the rule, stepped
// for a few frames and drawn, with the tokenizer's fatal reports caught.
// Inputs up to 4 KiB: a rule file is a few dozen lines of text.

#include "racing/vleffects/Random.h"
#include "racing/zel/src/camera/Facing.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/model/fuzz/ModelFileFuzz.h"
#include "racing/zel/src/particles/PtxBirthRule.h"
#include "racing/zel/src/particles/PtxBuffer.h"
#include "racing/zel/src/particles/PtxSystem.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzModelFile("f.ptx", std::string(reinterpret_cast<const char*>(data), size), [] {
        vlEffectsRandom().Seed(1);
        datFrameTimer::FixedStep(30.0f, 1);
        datFrameTimer::Update();
        fxBillboardBasis();
        swPtxSystem system;
        system.Init("model/f", 0);
        swPtxBuffer buffer(64);
        buffer.Emit({0, 0, -5}, 80, system.Rule());
        system.Emit(100);
        for (int frame = 0; frame < 4; ++frame) {
            system.Update();
            buffer.Update();
            system.Draw();
            buffer.Draw();
            vglEndFrame();
        }
    });
    // A load ended by a fatal report leaves its rule cached with the one reference it was given.
    if (swPtxBirthRule::CacheCount() > 0) {
        swPtxBirthRule* left = swPtxBirthRule::Get("model/f");
        swPtxBirthRule::Release(left);
        swPtxBirthRule::Release(left);
    }
    return 0;
}
