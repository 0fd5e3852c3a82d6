#include "setup/InstallLog.h"

#include "platform/win32/files/Files.h"
#include "platform/win32/files/confined/ConfinedFiles.h"
#include "platform/win32/files/paths/WindowsPath.h"
#include "platform/win32/system/output/Console.h"
#include "setup/FileOperations.h"
#include "setup/RegistryEntries.h"
#include "setup/SetupState.h"

#include <optional>
#include <vector>

namespace {

constexpr std::string_view kFileCopy      = "File Copy: ";
constexpr std::string_view kFileOverwrite = "File Overwrite: ";
constexpr std::string_view kFileDel       = "File Del: ";
constexpr std::string_view kMadeDir       = "Made Dir: ";
constexpr std::string_view kShellLink     = "Shell Link: ";

constexpr size_t kPiece = 511;  // characters per read, as a 512-byte buffer holds

std::string TrimLeft(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string TrimRight(const std::string& text)
{
    const size_t last = text.find_last_not_of(" \t");
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

// Said on the debugger output and in the program's log, standard error: what the log named
// stays where it is, and the user may want to remove it by hand.
void Refuse(const std::string& line, const char* why)
{
    const std::string text = "setup: refused log line \"" + line + "\": " + why + "\n";
    OutputDebugStringA(text.c_str());
    WriteConsoleA(GetStdHandle(STD_ERROR_HANDLE), text.data(), static_cast<DWORD>(text.size()), nullptr, nullptr);
}

bool HasDotDot(const std::string& path)
{
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = path.find_first_of("\\/", start);
        const std::string component = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (component == "..")
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

// Whether `path` names the same folder as `folder` (separators and case aside).
bool SameFolder(const std::string& path, const std::string& folder)
{
    auto normal = [](std::string text) {
        for (char& c : text)
            c = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        while (text.size() > 1 && text.back() == '\\')
            text.pop_back();
        return text;
    };
    return !folder.empty() && normal(path) == normal(folder);
}

// The part of `path` below `folder` ("Tools\\Group"), when `path` lies strictly inside it.
std::optional<std::string> PathBelow(std::string path, const std::string& folder)
{
    while (path.size() > 1 && IsPathSeparator(path.back()))
        path.pop_back();
    std::string below = FileNameOf(path);
    for (std::string parent = GetParentFolder(path); !parent.empty(); parent = GetParentFolder(parent)) {
        if (SameFolder(parent, folder))
            return below;
        below = FileNameOf(parent) + "\\" + below;
    }
    return std::nullopt;
}

bool IsInside(const std::string& path, const std::string& folder) { return PathBelow(path, folder).has_value(); }

std::vector<std::string> ProgramsFolders()
{
    return {ReadShellFolder(ShellFolder::Programs, false), ReadShellFolder(ShellFolder::Programs, true)};
}

// The Programs folder that holds `folder` (or is it), empty when none does.
std::string ProgramsFolderOf(const std::string& folder)
{
    for (const std::string& programs : ProgramsFolders()) {
        if (!programs.empty() && (SameFolder(folder, programs) || IsInside(folder, programs)))
            return programs;
    }
    return {};
}

// Where a logged shortcut may be deleted from: the log's own program groups (the Programs
// folder that holds the group is the folder worked on), the Desktop and Startup folders, and
// the install folder. Answers the folder worked on, empty when the link is not deletable.
std::string FolderOfDeletableLink(const std::string& link, const std::vector<std::string>& groups)
{
    if (link.size() < 4 || LowerCase(link.substr(link.size() - 4)) != ".lnk" || HasDotDot(link))
        return {};
    const std::string folder = GetParentFolder(link);
    for (const std::string& group : groups) {
        if (SameFolder(folder, group))
            return ProgramsFolderOf(group);
    }
    std::vector<std::string> places;
    for (ShellFolder kind : {ShellFolder::Desktop, ShellFolder::Startup})
        for (bool allUsers : {false, true})
            places.push_back(ReadShellFolder(kind, allUsers));
    places.push_back(SetupState::installFolder);
    for (const std::string& place : places) {
        if (SameFolder(folder, place))
            return place;
    }
    return {};
}

} // namespace

bool ForEachLogLine(const std::string& path, const std::function<void(const std::string&)>& line)
{
    return ForEachTextPiece(path, kPiece, [&line](std::string piece) {
        while (!piece.empty() && static_cast<unsigned char>(piece.back()) <= 32)
            piece.pop_back();
        line(piece);
        return true;
    });
}

void AppendLogLine(const std::string& logPath, const std::string& text)
{
    HANDLE file = CreateFileA(logPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    SetFilePointer(file, 0, nullptr, FILE_END);
    const std::string line = text + "\r\n";
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
}

void CopyFilesFromList(const std::string& listPath)
{
    ForEachLogLine(listPath, [](const std::string& line) {
        if (!line.starts_with(kFileCopy))
            return;
        const std::string rest = line.substr(kFileCopy.size());
        const size_t arrow = rest.find('>');
        if (arrow == std::string::npos) {
            if (IsPlainFileName(rest.c_str()))
                CopyMatchingFiles(rest, SetupState::setupFolder, SetupState::installFolder);
            else
                Refuse(line, "the name leaves its folder");
            return;
        }
        const std::string target = TrimLeft(rest.substr(arrow + 1));
        const std::string source = TrimRight(rest.substr(0, arrow));
        if (IsPlainFileName(source.c_str()) && IsPlainFileName(target.c_str()))
            CopyFileWithBackup(source, SetupState::setupFolder, SetupState::installFolder, target);
        else
            Refuse(line, "the name leaves its folder");
    });
}

void UndoLoggedLinksAndDirs(const std::string& logPath)
{
    std::vector<std::string> links, folders;
    const bool read = ForEachLogLine(logPath, [&](const std::string& line) {
        if (line.starts_with(kShellLink))
            links.push_back(line.substr(kShellLink.size()));
        else if (line.starts_with(kMadeDir))
            folders.push_back(line.substr(kMadeDir.size()));
    });
    if (!read)
        return;

    // The log's own program groups: folders inside a Programs folder.
    std::vector<std::string> groups;
    for (const std::string& folder : folders) {
        if (!HasDotDot(folder) && !ProgramsFolderOf(folder).empty())
            groups.push_back(folder);
        else
            Refuse(std::string(kMadeDir) + folder, "not a program group");
    }
    // Deleting and removing go relative to the folder worked on, so that a linked folder on
    // the way is never entered.
    for (const std::string& link : links) {
        const std::string folder = FolderOfDeletableLink(link, groups);
        if (const std::optional<std::string> below = folder.empty() ? std::nullopt : PathBelow(link, folder))
            DeleteShortcutInFolder(folder, *below);
        else
            Refuse(std::string(kShellLink) + link, "not a shortcut of this product's folders");
    }
    for (const std::string& group : groups) {
        const std::string programs = ProgramsFolderOf(group);
        // Remove the folder and each emptied parent, but never the Programs folder itself.
        for (std::string below = PathBelow(group, programs).value_or("");
             !below.empty() && RemoveDirectoryInFolder(programs.c_str(), below.c_str()); below = GetParentFolder(below)) {
        }
    }
}

void DeleteLoggedFiles(const std::string& logPath, const std::string& folder, const std::string& prefix)
{
    const std::vector<std::string_view> prefixes =
        prefix.empty() ? std::vector<std::string_view>{kFileCopy, kFileOverwrite, kFileDel}
                       : std::vector<std::string_view>{prefix};
    ForEachLogLine(logPath, [&](const std::string& line) {
        for (std::string_view kind : prefixes) {
            if (!line.starts_with(kind))
                continue;
            // The text from " | " on is a comment; it may cut into the prefix itself.
            const std::string uncommented = line.substr(0, line.find(" | "));
            if (uncommented.size() < kind.size()) {
                Refuse(line, "it names no file");
                continue;
            }
            std::string name = uncommented.substr(kind.size());
            const size_t arrow = name.find('>');
            if (arrow != std::string::npos)
                name = TrimLeft(name.substr(arrow + 1));
            if (IsPlainFileName(name.c_str()))
                DeleteMatchingFiles(folder, name);
            else
                Refuse(line, "the name leaves its folder");
        }
    });
}
