// Reads arbitrary bytes as a text object file. A layer part that loads attaches the AIs of its
// older "AI"/"SubAI" chain, is activated and runs a few frame steps with messages between them,
// then writes itself back; an AI that loads alone is attached to a plain part first. Fatal
// reports of bad data end the run of one input, never the fuzzer.
// Inputs up to 64 KiB: an object file of AI layers, as the size check below.
#include "rpg/ai/base/AIBase.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/world/parts/SimpleLayerPart.h"

#include "platform/win32/Backend.h"
#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <memory>

namespace {

void Exercise(CLayerPart& part)
{
    part.AttachPendingAIs();
    part.RemoveFlags(LayerPartFlags::kActive);
    part.AddFlags(LayerPartFlags::kActive);
    for (int step = 0; step < 4; ++step) {
        part.RunAIPassOne(0.25f);
        part.RunAIPassTwo(0.25f);
        part.UpdateAIs(0.25f);
        CAIDoneMessage done;
        part.HandleMessage(&done);
    }
    CQueryAITypeMessage query(CAIBase::GetStaticClassInfo());
    part.HandleMessage(&query);
    WriteText(part);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16)) return 0;
    CatchProcessExit([&] {
        CFileBuf bytes(const_cast<std::uint8_t*>(data), static_cast<int>(size), false);
        std::unique_ptr<CObject> object(LoadObjectFromBuffer(bytes, 0, nullptr));
        if (auto* part = dynamic_cast<CLayerPart*>(object.get())) {
            Exercise(*part);
        } else if (auto* ai = dynamic_cast<CAIBase*>(object.get())) {
            object.release();
            CSimpleLayerPart holder;
            holder.ResetToDefaults();
            holder.AddAI(ai);
            Exercise(holder);
        }
    });
    return 0;
}
