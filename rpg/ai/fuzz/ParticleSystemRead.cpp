// Reads arbitrary bytes as a text object file of a particle system, a particle kind, a start
// position or a generator, and runs it on a small map from seeded random sources: a particle
// system begins and emits for a few frame steps of the map, a generator generates, a kind's AI
// and a start position are asked for offsets. Fatal reports of bad data end the run of one
// input, never the fuzzer.
// Inputs up to 64 KiB: an object file of a system with its kinds, start position and envelopes.
#include "rpg/ai/generators/GeneratorBaseAI.h"
#include "rpg/ai/particles/ParticleInfo.h"
#include "rpg/ai/particles/ParticleSystemAI.h"
#include "rpg/ai/rendering/ParticleStartPositionType.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/SimpleLayerPart.h"

#include "platform/win32/Backend.h"
#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <memory>

namespace {

CSimpleLayerPart* AddGeneratorPart(CLayer& map)
{
    auto* part = new CSimpleLayerPart;
    part->ResetToDefaults();
    part->SetPosition(200.0f, 150.0f);
    map.AddLayerPart(part);
    return part;
}

void Exercise(std::unique_ptr<CObject> object)
{
    g_FirstRandom.Seed(1);
    g_SecondRandom.Seed(2);
    CLayer map;
    map.SetSize(512, 512);
    CSimpleLayerPart* part = AddGeneratorPart(map);
    if (auto* system = dynamic_cast<CParticleSystemAI*>(object.get())) {
        part->AddAI(static_cast<CParticleSystemAI*>(object.release()));
        system->Begin(part);
        for (int step = 0; step < 8; ++step) map.UpdateSingleView(1.0f / 30.0f);
        WriteText(*system);
    } else if (auto* generator = dynamic_cast<CGeneratorBaseAI*>(object.get())) {
        part->AddAI(static_cast<CGeneratorBaseAI*>(object.release()));
        generator->Generate(part);
        map.UpdateSingleView(1.0f / 30.0f);
    } else if (auto* start = dynamic_cast<CParticleStartPositionType*>(object.get())) {
        const float direction[3] = {0.6f, 0.8f, 0.0f};
        float offset[3] = {};
        start->Begin(part);
        for (int i = 0; i < 4; ++i) {
            start->Advance(1.0f / 30.0f);
            start->GetStartOffset(offset, direction, part);
        }
        start->GetYToXRatio();
    } else if (auto* kind = dynamic_cast<CParticleInfo*>(object.get())) {
        WriteText(*kind);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    BuildMathTables();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16)) return 0;
    CatchProcessExit([&] {
        CFileBuf bytes(const_cast<std::uint8_t*>(data), static_cast<int>(size), false);
        std::unique_ptr<CObject> object(LoadObjectFromBuffer(bytes, 0, nullptr));
        if (object) Exercise(std::move(object));
    });
    return 0;
}
