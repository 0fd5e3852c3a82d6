// Feeds arbitrary bytes to the reader of compressed blocks (byte 1, the compressed size, the
// original size, a zlib stream): whatever the sizes claim, a block either gives exactly its
// original size of uncompressed bytes or nothing, and never reads past the data.
// Inputs up to 1 MiB: a compressed block, as the size check below.
#include "rpg/core/files/devices/CompressionHelper.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20)) return 0;
    CFileStream stream;
    stream.Attach(new CFileBuf(const_cast<std::uint8_t*>(data), static_cast<int>(size), false), kOpenRead);
    while (stream.GetPosition() < stream.GetSize()) {
        std::uint32_t originalSize = 0;
        std::uint8_t* block = ReadCompressedBlock(stream, &originalSize);
        if (block) {
            // Touch every byte handed out: the sanitizers see a block shorter than it claims.
            volatile std::uint8_t sum = 0;
            for (std::uint32_t i = 0; i < originalSize; ++i) sum = static_cast<std::uint8_t>(sum + block[i]);
            ::operator delete(block);
        } else if (stream.GetPosition() >= stream.GetSize()) {
            break;
        }
        if (stream.GetPosition() > stream.GetSize()) std::abort();
    }
    return 0;
}
