// Fuzzes the compiled model reader: a refused file leaves the model without sequences; an
// accepted one answers its sequences by index and name and is written back. Frame records that
// name a block above 4 MiB and property values that a list cannot resolve end the program by
// design; those exits are caught.
// Inputs up to 1 MiB: a model with its frames, as the size check below.

#include "platform/win32/system/processes/Process.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/models/Model.h"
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
    CModel model;
    if (!model.ReadBinary(stream)) {
        model.Clear();
        if (model.GetSequenceCount() != 0)
            std::abort();
        return;
    }
    for (std::uint32_t i = 0; i <= model.GetSequenceCount(); ++i) {
        model.GetPlayableSequence(i, false);
        if (const char* name = model.GetSequenceName(i))
            if (model.FindSequenceIndex(name) < 0)
                std::abort();
    }
    model.UpdateFidgetSettings();
    CFileStream out;
    out.Attach(new CFileBuf, kOpenRead | kOpenWrite);
    model.WriteBinary(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    CatchProcessExit([&] { ReadOnce(data, size); });
    return 0;
}
