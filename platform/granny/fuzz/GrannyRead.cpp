// Reads arbitrary bytes as a ".GR2" file: a file is either refused with an error message or
// read, and a read file answers sound counts.
// Inputs up to 1 MiB: models with many bones, meshes and animation keys.
#include "platform/granny/Granny.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

const std::uint8_t* g_data = nullptr;
std::size_t         g_size = 0;
bool                g_logged = false;

granny_int32 ReadInput(const char*, granny_int32, granny_file_reader*, granny_int32 position, granny_int32 count,
                       void* buffer)
{
    if (position < 0 || static_cast<std::size_t>(position) >= g_size) return 0;
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), g_size - position);
    std::memcpy(buffer, g_data + position, n);
    return static_cast<granny_int32>(n);
}
void CloseInput(const char*, granny_int32, granny_file_reader* reader) { delete reader; }
granny_file_reader* OpenInput(const char* file, granny_int32 line, const char*)
{
    auto* reader = new granny_file_reader{};
    GrannyInitializeFileReader(file, line, &CloseInput, &ReadInput, reader);
    return reader;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20)) return 0;
    g_data = data;
    g_size = size;
    g_logged = false;
    GrannySetDefaultFileReaderOpenCallback(&OpenInput);
    const granny_log_callback log{[](granny_log_message_type, granny_int32, const char*, void*) { g_logged = true; },
                                  nullptr};
    GrannySetLogCallback(&log);
    granny_file* file = GrannyReadEntireFile("input.GR2");
    if (!file && !g_logged) std::abort();
    if (file) {
        const granny_file_info* info = GrannyGetFileInfo(file);
        if (info->ModelCount < 0 || info->AnimationCount < 0 || std::strlen(info->ArtToolName) > size) std::abort();
        GrannyFreeFile(file);
    }
    return 0;
}
