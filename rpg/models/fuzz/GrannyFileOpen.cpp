// Opens arbitrary bytes as a skeletal file: either the file opens with sound counts, or the
// program ends through the wrapper's fatal box (caught here); nothing reads out of range.
// Inputs up to 1 MiB: models with many bones, meshes and animation keys.
#include "platform/granny/Granny.h"
#include "platform/win32/system/Process.h"
#include "rpg/models/granny/GrannyFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

const std::uint8_t* g_data = nullptr;
std::size_t         g_size = 0;

class CFuzzAnimationFile : public CGrannyFile {
public:
    const char* GetFileName() const override { return "ANIMATION.GR2"; }
    CClassInfo* GetClassInfo() const override { return CGrannyFile::GetStaticClassInfo(); }
};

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
    GrannySetDefaultFileReaderOpenCallback(&OpenInput);
    CatchProcessExit([] {
        CFuzzAnimationFile file;
        file.Open("Resources/Models3D", "Fuzz");
        if (file.GetModelCount() < 0 || file.GetAnimationCount() < 0) std::abort();
    });
    return 0;
}
