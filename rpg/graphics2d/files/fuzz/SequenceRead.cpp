// Fuzzes the sequence file reader: the bytes are a sequence file, read both copying and, as the
// loader does, borrowing from the memory image. Frame records that name a block above 4 MiB end
// the program by design; that exit is caught. A refused file leaves the sequence empty; an
// accepted one answers every frame, whose pixels and hit tests stay inside their blocks, and is
// written back.
// Inputs up to 1 MiB: a sequence of frames, as the size check below.

#include "platform/win32/system/processes/Process.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/sequences/Sequence.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Probe(const CFrame& frame)
{
    CColor             color;
    const std::int32_t x0 = frame.GetXOffset(), y0 = frame.GetYOffset();
    for (std::int32_t y = 0; y < static_cast<std::int32_t>(frame.GetHeight()) && y < 32; ++y)
        for (std::int32_t x = 0; x < static_cast<std::int32_t>(frame.GetWidth()) && x < 32; ++x) {
            frame.GetPixelColor(x0 + x, y0 + y, &color);
            frame.IsPixelSet(x0 + x, y0 + y);
        }
}

void ReadOnce(const std::uint8_t* data, std::size_t size, bool borrow)
{
    CFileStream stream;
    stream.Attach(new CFileBuf, kOpenRead | kOpenWrite);
    stream.Write(data, static_cast<int>(size));
    stream.Seek(0);
    stream.SetMapInPlace(borrow);

    CSequence sequence;
    if (!sequence.ReadBinary(stream)) {
        if (sequence.GetFrameCount() != 0 || sequence.GetFrame(0) != nullptr)
            std::abort();
        return;
    }
    for (std::uint32_t i = 0; i <= sequence.GetFrameCount(); ++i)
        if (const CFrame* frame = sequence.GetFrame(i))
            Probe(*frame);
    CFileStream out;
    out.Attach(new CFileBuf, kOpenRead | kOpenWrite);
    sequence.WriteBinary(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    for (const bool borrow : {false, true})
        CatchProcessExit([&] { ReadOnce(data, size, borrow); });
    return 0;
}
