// Feeds arbitrary bytes to the install-log readers as a log and replays it in a private
// temporary root (removed at exit): copying from the root's package folder, deleting from its
// install folder, undoing shortcuts and groups in the shell folders its own registry names.
// No line may throw, and every piece the readers see is at most 511 characters with no
// trailing character of code 32 or less.
// Inputs up to 256 KiB: an install log, a line per step.
#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "platform/win32/registry/Profile.h"
#include "platform/win32/registry/Registry.h"
#include "setup/InstallLog.h"
#include "setup/RegistryEntries.h"
#include "setup/SetupState.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The private root, made on first use and removed when the fuzzer ends.
class Root {
public:
    Root()
    {
        const fs::path& path = m_scratch.Path();
        for (const char* folder : {"Registry", "Windows", "Package", "Inst", "Programs/Group", "Desktop", "Startup"})
            fs::create_directories(path / folder);
        for (const char* name : {"a.dll", "b.txt", "Pctrx5.exe"})
            std::ofstream(path / "Package" / name) << name;
        SetRegistryFolder((path / "Registry").string());
        SetWindowsFolder((path / "Windows").c_str());
        for (const auto& [value, folder] : {std::pair{"Programs", "Programs"}, {"Desktop", "Desktop"}, {"Startup", "Startup"}})
            WriteRegistryString(HKEY_CURRENT_USER, kShellFoldersKey, value, (path / folder).string());
        SetupState::setupFolder = (path / "Package").string();
        SetupState::installFolder = (path / "Inst").string();
    }
    const fs::path& Path() const { return m_scratch.Path(); }

private:
    PrivateScratchFolder m_scratch{"install-log-fuzz"};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Root root;
    const std::string log = (root.Path() / "fuzz.log").string();
    std::ofstream(log, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    ForEachLogLine(log, [](const std::string& piece) {
        if (piece.size() > 511 || (!piece.empty() && static_cast<unsigned char>(piece.back()) <= 32))
            std::abort();
    });
    CopyFilesFromList(log);
    DeleteLoggedFiles(log, SetupState::installFolder, {});
    UndoLoggedLinksAndDirs(log);
    return 0;
}
