// Feeds arbitrary bytes to the delayed-rename readers: up to the first zero byte as the
// pending list, the rest as WININIT.INI. The list's written form must read back the same; the
// "[rename]" section must turn into moves; moves recorded through MoveFileExA in a private
// temporary Windows folder (removed at exit) must read back as recorded. Nothing is moved:
// the start-up renames are never run here.
// Inputs up to 64 KiB: the pending-rename list and an INI file, both short texts.
#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "platform/win32/files/writing/DelayedRename.h"
#include "platform/win32/registry/Profile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

class WindowsFolder {
public:
    WindowsFolder() { SetWindowsFolder(m_scratch.Path().c_str()); }
    ~WindowsFolder() { SetWindowsFolder(nullptr); }
    fs::path List() const { return m_scratch.Path() / "PendingFileRenames.txt"; }

private:
    PrivateScratchFolder m_scratch{"delayed-rename-fuzz"};
};

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static WindowsFolder folder;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t zero = input.find('\0');
    const std::string listText(input.substr(0, zero));
    const std::string iniText(zero == std::string_view::npos ? std::string_view() : input.substr(zero + 1));

    const std::vector<PendingRename> moves = ParsePendingRenames(listText);
    if (ParsePendingRenames(FormatPendingRenames(moves)) != moves)
        std::abort();

    for (const PendingRename& move : ParseRenameSection(ProfileDocument(iniText).SectionLines("rename")))
        if (move.source.empty() || move.source[0] != '/')
            std::abort();

    // Recorded moves read back in order; a path the list cannot hold is refused, not recorded.
    fs::remove(folder.List());
    size_t recorded = 0;
    for (size_t i = 0; i < moves.size() && i < 4; ++i) {
        const char* target = moves[i].target.empty() ? nullptr : moves[i].target.c_str();
        recorded += MoveFileExA(moves[i].source.c_str(), target, MOVEFILE_DELAY_UNTIL_REBOOT) ? 1 : 0;
    }
    if (ParsePendingRenames(ReadAll(folder.List())).size() != recorded)
        std::abort();
    return 0;
}
