// Opens arbitrary bytes as a skeletal file: either the file opens with sound counts, or the
// program ends through the wrapper's fatal box (caught here); nothing reads out of range.
// Inputs up to 1 MiB: models with many bones, meshes and animation keys.
#include "platform/granny/MemoryFileReader.h"
#include "platform/win32/system/Process.h"
#include "rpg/models/granny/GrannyFile.h"

#include <cstdlib>

namespace {

class CFuzzAnimationFile : public CGrannyFile {
public:
    const char* GetFileName() const override { return "ANIMATION.GR2"; }
    CClassInfo* GetClassInfo() const override { return CGrannyFile::GetStaticClassInfo(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20)) return 0;
    SetGrannyMemoryFile(data, size);
    GrannySetDefaultFileReaderOpenCallback(&OpenGrannyMemoryFileReader);
    CatchProcessExit([] {
        CFuzzAnimationFile file;
        file.Open("Resources/Models3D", "Fuzz");
        if (file.GetModelCount() < 0 || file.GetAnimationCount() < 0) std::abort();
    });
    return 0;
}
