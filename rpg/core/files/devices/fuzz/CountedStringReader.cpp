// Feeds arbitrary bytes to the counted-string readers of a stream (a 32-bit length, then the
// characters) and checks that every string read fits what the data held and what the caller's
// buffer holds, and that a refused length consumes only its length word.
// Inputs up to 1 MiB: counted strings of any length the word claims, as the size check below.
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileStream.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void ReadAllIntoBlocks(const std::uint8_t* data, std::size_t size)
{
    CFileStream stream;
    stream.Attach(new CFileBuf(const_cast<std::uint8_t*>(data), static_cast<int>(size), false), kOpenRead);
    char* block = nullptr;
    for (;;) {
        const int before = stream.GetPosition();
        if (!stream.ReadCountedString(block)) break;
        const int consumed = stream.GetPosition() - before;
        if (consumed < 4 || std::strlen(block) > static_cast<std::size_t>(consumed - 4)) std::abort();
    }
    delete[] block;
}

void ReadAllIntoBuffer(const std::uint8_t* data, std::size_t size)
{
    constexpr int kBufferSize = 16;
    CFileStream stream;
    stream.Attach(new CFileBuf(const_cast<std::uint8_t*>(data), static_cast<int>(size), false), kOpenRead);
    char buffer[kBufferSize];
    for (;;) {
        const int before = stream.GetPosition();
        const bool read = stream.ReadCountedStringInto(buffer, kBufferSize);
        const int consumed = stream.GetPosition() - before;
        if (read) {
            if (std::strlen(buffer) >= kBufferSize) std::abort();
        } else if (errno == ERANGE) {
            if (consumed != 4) std::abort(); // only the length word
        } else {
            break; // no length word left
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20)) return 0;
    ReadAllIntoBlocks(data, size);
    ReadAllIntoBuffer(data, size);
    return 0;
}
