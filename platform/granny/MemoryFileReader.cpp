/*
 * Serves one caller-owned byte image through the runtime's reader callbacks, whatever file name is
 * asked for. The pointer and size are shared globals looked up at each read, so setting another
 * image also changes what readers already open return.
 */
#include "platform/granny/MemoryFileReader.h"

#include <algorithm>
#include <cstring>

namespace {

const std::uint8_t* g_data = nullptr;
std::size_t         g_size = 0;

granny_int32 ReadMemory(const char*, granny_int32, granny_file_reader*, granny_int32 position, granny_int32 count,
                        void* buffer)
{
    if (position < 0 || count <= 0 || static_cast<std::size_t>(position) >= g_size) return 0;
    // A read near the end comes up short: position 90, count 64 and size 100 give 10 bytes.
    const std::size_t n = std::min(static_cast<std::size_t>(count), g_size - static_cast<std::size_t>(position));
    std::memcpy(buffer, g_data + position, n);
    return static_cast<granny_int32>(n);
}

void CloseMemory(const char*, granny_int32, granny_file_reader* reader)
{
    GrannyUnlinkFileReader(reader);
    delete reader;
}

}  // namespace

void SetGrannyMemoryFile(const std::uint8_t* data, std::size_t size)
{
    g_data = data;
    g_size = data ? size : 0;
}

granny_file_reader* OpenGrannyMemoryFileReader(const char* sourceFile, granny_int32 sourceLine, const char*)
{
    if (!g_data) return nullptr;
    auto* reader = new granny_file_reader{};
    GrannyInitializeFileReader(sourceFile, sourceLine, &CloseMemory, &ReadMemory, reader);
    return reader;
}
