// Bank headers of any content read over a body: the first two input bytes give the body's
// size in KiB (the body is zeros), the rest is the ".XHD" header; every record the reader
// accepts is then walked to its sample data.
// Inputs up to 64 KiB: a header's offsets are 16-bit, so no header is larger.

#include "racing/zel/src/snd_control/backend/MilesBank.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    std::vector<std::uint8_t> body(static_cast<std::size_t>((data[0] | data[1] << 8) & 0x3FF) * 1024);
    milesBank bank;
    std::string error;
    if (!bank.Load(data + 2, size - 2, std::move(body), error))
        return 0;
    unsigned sum = 0;
    for (const milesProgramRecord& program : bank.Programs())
        for (const milesSplitRecord& split : program.splits)
            for (const milesSampleRecord& sample : split.samples)
                if (sample.dataLength > 0)
                    sum += sample.data[0] + sample.data[sample.dataLength - 1];
    return static_cast<int>(sum & 0);
}
