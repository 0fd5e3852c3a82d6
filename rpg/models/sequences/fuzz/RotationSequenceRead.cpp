// Fuzzes the rotation sequence reader (the form a model file holds): a refused file leaves the
// sequence empty; an accepted one is finished as a model finishes it, and every rotation, frame
// index, delta, strip and trigger look-up stays inside its tables. Frame records that name a
// block above 4 MiB end the program by design; that exit is caught.
// Inputs up to 1 MiB: a rotation sequence with its frames, as the size check below.

#include "platform/win32/system/processes/Process.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/sequences/RotationSequence.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void ReadOnce(const std::uint8_t* data, std::size_t size)
{
    CFileStream stream;
    stream.Attach(new CFileBuf, kOpenRead | kOpenWrite);
    stream.Write(data, static_cast<int>(size));
    stream.Seek(0);
    stream.SetMapInPlace(true);
    CRotationSequence sequence;
    if (!sequence.ReadBinary(stream)) {
        if (sequence.GetFrameCount() != 0)
            std::abort();
        return;
    }
    sequence.ApplyOffsets();
    for (const float angle : {-7.0f, 0.0f, 1.0f, 3.2f, 6.3f, 1e30f}) {
        const std::uint32_t rotation = sequence.GetRotationIndex(angle);
        if (rotation >= sequence.GetRotationCount())
            std::abort();
        sequence.GetFrameIndex(0, angle, 0, 0);
        float x, y;
        sequence.GetMovementBetween(&x, &y, rotation, 0.5f, 2.5f, true);
        RECT strip;
        for (std::uint32_t s = 0; s <= sequence.GetCuttingLineCount() && s < 8; ++s)
            sequence.GetStripRect(0, s, &strip);
    }
    sequence.FireTriggersForward(0.0f, 40.0f, nullptr);
    CFileStream out;
    out.Attach(new CFileBuf, kOpenRead | kOpenWrite);
    sequence.WriteBinary(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    CatchProcessExit([&] { ReadOnce(data, size); });
    return 0;
}
