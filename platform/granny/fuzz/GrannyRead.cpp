// Reads arbitrary bytes as a ".GR2" file: a file is either refused with an error message or
// read, and a read file answers sound counts.
// Inputs up to 1 MiB: models with many bones, meshes and animation keys.
#include "platform/granny/Granny.h"
#include "platform/granny/MemoryFileReader.h"

#include <cstdlib>
#include <cstring>

namespace {

bool g_logged = false;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20)) return 0;
    SetGrannyMemoryFile(data, size);
    g_logged = false;
    GrannySetDefaultFileReaderOpenCallback(&OpenGrannyMemoryFileReader);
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
