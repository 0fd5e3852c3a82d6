// Reads arbitrary bytes as a canned-object file from a folder of canned objects, where the file
// is the only entry: the entry loads (resolving what it names, itself included), and a shared
// action or expression it holds is run through the script objects that use canned objects by
// name. Fatal reports of bad data end the run of one input, never the fuzzer.
// Inputs up to 16 KiB: a canned object, as the size check below.
#include "rpg/ai/base/proxies/CannedObject.h"
#include "rpg/ai/base/proxies/CannedScriptObjects.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"

#include "platform/win32/Backend.h"
#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path& Folder()
{
    static std::filesystem::path folder;
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    Folder() = std::filesystem::temp_directory_path() / ("canned-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(Folder() / "Data" / "Canned");
    std::filesystem::current_path(Folder());  // corpus folders must be given as absolute paths
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(Folder(), ignored);
    });
    UnmountAll();
    MountArchives("Data", true, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 14)) return 0;
    std::ofstream(Folder() / "Data" / "Canned" / "Entry.can", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    CatchProcessExit([&] {
        CNamedResourceList<CCannedObject>& list = GetCannedObjectList();
        list.SetFolder("Canned Objects", "Canned", 0);
        if (list.GetCount() == 0 || !list.GetAt(0)) return;
        CUseCannedActionAction action;
        action.ResetToDefaults();
        action.Execute(nullptr, nullptr, nullptr, nullptr);
        CUseCannedExpressionExpression expression;
        expression.ResetToDefaults();
        float value = 0.0f;
        expression.Evaluate(nullptr, value);
    });
    GetCannedObjectList().UnloadAll();
    return 0;
}
