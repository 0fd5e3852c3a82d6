// Tagged chunk files ("TSV1") walked chunk by chunk. The first input byte says how much of each
// payload the reader takes: none, part, all, or more than the chunk holds (an overrun, which
// ends the file with a report).
// Inputs up to 1 MiB: a tagged chunk file.

#include "racing/zel/src/dat/TagFile.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"

#include <algorithm>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    FuzzConsoleCapture console;
    std::vector<std::uint8_t> file(data + 1, data + size);
    const int take = data[0];
    {
        datTagFile tags;
        tags.SetCloseOnError((take & 0x80) == 0);
        if (tags.Attach(Stream::OpenMemory(file.data(), static_cast<int>(file.size()), false))) {
            std::uint16_t tag;
            std::uint32_t length;
            std::uint8_t payload[64];
            for (int chunk = 0; chunk < 4096 && tags.NextChunk(&tag, &length); ++chunk) {
                const std::uint32_t want = (take & 3) == 0 ? 0
                                         : (take & 3) == 1 ? length / 2
                                         : (take & 3) == 2 ? length
                                                           : length + (take >> 2 & 7) + 1;
                for (std::uint32_t done = 0; done < want;) {
                    const int n = static_cast<int>(std::min<std::uint32_t>(want - done, sizeof payload));
                    const int got = tags.GetStream()->Read(payload, n);
                    if (got <= 0)
                        break;
                    done += static_cast<std::uint32_t>(got);
                }
            }
        }
    }
    return 0;
}
