// Fuzzes the "pcmap" binding reader, then runs the bindings it accepted.
// Inputs up to 64 KiB: a binding table of a few hundred entries.

#include <cstdint>
#include <vector>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/input/Mapper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    coreSetOutputMask(0);
    if (size == 0)
        return 0;
    std::vector<std::uint8_t> copy(data, data + size);
    for (int count : {1, 4}) {
        Stream* stream = Stream::OpenMemory(copy.data(), static_cast<int>(copy.size()), false);
        if (!stream)
            return 0;
        ioValue values[4];
        ioMapper mapper;
        for (int i = 0; i < count; ++i)
            mapper.Add(ioKindNone, 0, &values[i]);
        for (int pad : {0, 3, 9}) {
            mapper.SetPadIndex(pad);
            if (mapper.Read(stream, 1))
                mapper.Update();
        }
        stream->Close();
    }
    return 0;
}
