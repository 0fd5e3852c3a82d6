/*
 * Gives the setup program its file and text helpers: copying with replacement of files in use,
 * pattern-based copying, deleting and counting, path splitting, version reading, and piecewise
 * reading or comparing of contents. Folder searches share one enumeration helper that takes a
 * callback, and path joins share the separator rules. The copy routine moves a target it cannot
 * delete aside and hands it to the reboot deletion, which falls back to an INI section where the
 * system call fails. Failures are mostly reported through return values such as false, an empty
 * string or a smaller count.
 */
#include "setup/FileOperations.h"

#include "platform/mfc/Resources.h"
#include "platform/shell/ShellLink.h"
#include "platform/shell/VersionInfo.h"
#include "platform/win32/files/FileAttributes.h"
#include "platform/win32/files/Files.h"
#include "platform/win32/files/confined/ConfinedFiles.h"
#include "platform/win32/files/writing/DelayedRename.h"
#include "platform/win32/files/writing/FileCopy.h"
#include "platform/win32/registry/Profile.h"
#include "platform/win32/system/processes/Module.h"
#include "setup/RegistryEntries.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

bool IsDots(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

// Calls `visit` for each entry matching `search`, in the system's order, until it answers false.
void ForEachMatch(const std::string& search, const std::function<bool(const WIN32_FIND_DATAA&)>& visit)
{
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(search.c_str(), &found);
    // No match, or an unreadable folder, means `visit` is not called at all, so the callers'
    // counts stay 0.
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!visit(found))
            break;
    } while (FindNextFileA(find, &found));
    FindClose(find);
}

// The whole "[rename]" section of WININIT.INI as its lines, however long it is.
std::vector<std::string> ReadRenameSection(const std::string& wininit)
{
    std::vector<char> buffer(16384);
    DWORD length = 0;
    for (;;) {
        length = GetPrivateProfileSectionA("rename", buffer.data(), static_cast<DWORD>(buffer.size()), wininit.c_str());
        // The call returns the buffer size minus 2 when it had to cut the section short. A return
        // of 16382 for 16384 bytes therefore means truncated, and the buffer doubles to 32768 for
        // another try.
        if (length + 2 < buffer.size())
            break;
        buffer.resize(buffer.size() * 2);
    }
    std::vector<std::string> lines;
    // The entries lie one after another, each closed by a null character, with an empty entry
    // marking the end.
    for (const char* entry = buffer.data(); entry < buffer.data() + length && *entry; entry += std::strlen(entry) + 1)
        lines.emplace_back(entry);
    return lines;
}

} // namespace

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

// Folders count as existing too, which the check for the destination folder in CopyMatchingFiles
// relies on.
bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string LowerCase(std::string text)
{
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which characters above 127 can be where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool EqualsNoCase(const std::string& a, const std::string& b) { return LowerCase(a) == LowerCase(b); }

std::string WithSeparator(const std::string& folder)
{
    // An empty folder gives a lone backslash, not an empty string.
    return !folder.empty() && IsPathSeparator(folder.back()) ? folder : folder + "\\";
}

std::string FolderPlusName(const std::string& folder, const std::string& name)
{
    // Only a path that starts with a slash and holds no backslash gets a forward slash:
    // "/opt/game" and "a.txt" give "/opt/game/a.txt", while "C:\Game" gives "C:\Game\a.txt".
    const bool linuxStyle = !folder.empty() && folder.front() == '/' && folder.find('\\') == std::string::npos;
    const char separator = linuxStyle ? '/' : '\\';
    return !folder.empty() && IsPathSeparator(folder.back()) ? folder + name : folder + separator + name;
}

std::string FileNameOf(const std::string& path)
{
    const size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// Copies one file, under `newName` if that is not empty, replacing whatever holds the target name.
// The folders are compared without regard to case or a trailing separator, so "C:\Game" and
// "c:\game\" count as the same.
bool CopyFileWithBackup(const std::string& name, const std::string& source, const std::string& destination,
                        const std::string& newName)
{
    const std::string from = WithSeparator(source);
    const std::string to = WithSeparator(destination);
    const bool same = EqualsNoCase(from, to);
    if (same && newName.empty())
        return true;  // already in place
    const std::string sourcePath = from + name;
    const std::string targetPath = to + (newName.empty() ? name : newName);
    if (same) {
        // Within one folder, a missing source with the target present counts as success, as when
        // an earlier run already left the file under its new name.
        if (!FileExists(sourcePath))
            return FileExists(targetPath);
        // A target that cannot be deleted is kept as it is and reported as success; this path does
        // not move it aside.
        if (FileExists(targetPath) && !DeleteFileA(targetPath.c_str()))
            return true;
    }
    if (FileExists(targetPath)) {
        SetFileAttributesA(targetPath.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (!DeleteFileA(targetPath.c_str())) {
            // Typically in use: move it aside; the copy then takes its name.
            const std::string backup = targetPath + ".old";
            // A backup from an earlier run has to go first, because MoveFileA does not overwrite.
            // For "game.exe" the backup is "game.exe.old".
            DeleteFileA(backup.c_str());
            MoveFileA(targetPath.c_str(), backup.c_str());
            DeleteOnReboot(backup);
        }
    }
    // FALSE lets the copy overwrite. If the old file could be neither deleted nor moved, the copy
    // meets it here and its failure becomes the result.
    return CopyFileA(sourcePath.c_str(), targetPath.c_str(), FALSE) != FALSE;
}

// Returns the number of files copied. The first failed copy ends the search, so a result below the
// number of matches can mean an early stop.
int CopyMatchingFiles(const std::string& pattern, const std::string& source, const std::string& destination)
{
    int copied = 0;
    bool madeDestination = false;
    ForEachMatch(WithSeparator(source) + pattern, [&](const WIN32_FIND_DATAA& found) {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            return true;  // only files are copied
        // Runs only once a file has matched, so a pattern without matches creates no folder.
        // CreateDirectoryA makes just the last level; the parent must exist.
        if (!madeDestination && !FileExists(destination))
            CreateDirectoryA(destination.c_str(), nullptr);
        madeDestination = true;
        if (!CopyFileWithBackup(found.cFileName, source, destination))
            return false;
        ++copied;
        return true;
    });
    return copied;
}

int DeleteMatchingFiles(const std::string& folder, const std::string& pattern)
{
    return DeleteMatchingFilesIn(folder, {}, pattern);
}

int DeleteMatchingFilesIn(const std::string& folder, const std::string& below, const std::string& pattern)
{
    // Read-only files need no clearing first: the platform deletes them as any other.
    return DeleteMatchingFilesInFolder(folder.c_str(), below.c_str(), pattern.c_str());
}

void DeleteShortcutInFolder(const std::string& folder, const std::string& below)
{
    // A shortcut may be stored under its own name or under its desktop-entry name, so both are
    // deleted and neither result is checked.
    DeleteFileInFolder(folder.c_str(), below.c_str());
    DeleteFileInFolder(folder.c_str(), DesktopEntryPath(below).c_str());
}

int CountFolderEntries(const std::string& pattern, const std::string& folder)
{
    int count = 0;
    ForEachMatch(folder + "\\" + pattern, [&](const WIN32_FIND_DATAA& found) {
        // The "." and ".." entries are left out, so an empty folder searched with "*" counts 0.
        // Subfolders do count.
        count += IsDots(found.cFileName) ? 0 : 1;
        return true;
    });
    return count;
}

std::string GetParentFolder(const std::string& path)
{
    std::string text = path;
    // One trailing separator is dropped first, so "C:\Games\Foo\" gives "C:\Games" and not the
    // folder itself.
    if (!text.empty() && IsPathSeparator(text.back()))
        text.pop_back();
    const size_t separator = text.find_last_of("\\/");
    // A name without a separator, or one directly below the root such as "/opt", has no parent
    // here and gives an empty string.
    if (separator == std::string::npos || separator == 0)
        return {};
    return text.substr(0, separator);
}

std::string GetModulePath()
{
    std::vector<char> path(MAX_PATH);
    // A return that fills the buffer may be a cut path, so the size doubles from 260 and the call
    // repeats. Growth ends once the size reaches 65536 or more, which bounds the loop if the call
    // never fits.
    while (GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size())) >= path.size() - 1 &&
           path.size() < 65536)
        path.resize(path.size() * 2);
    return path.data();
}

std::string GetModuleFolder()
{
    const std::string program = GetModulePath();
    const size_t separator = program.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : program.substr(0, separator);
}

std::string GetProgramFilesDir()
{
    std::string folder = ReadRegistryString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                                            "ProgramFilesDir");
    if (folder.empty()) {
        char windows[MAX_PATH] = {};
        GetWindowsDirectoryA(windows, sizeof windows);
        const std::string text = windows;
        const size_t separator = text.find_first_of("\\/");
        // Without the registry value, the drive of the Windows folder is used: "C:\WINDOWS" is cut
        // after its first separator, giving "C:\Program Files".
        folder = (separator == std::string::npos ? text : text.substr(0, separator + 1)) + "Program Files";
    }
    if (!folder.empty() && IsPathSeparator(folder.back()))
        folder.pop_back();
    return folder;
}

// A file without version data, or with a block too short for the fixed part, gives a
// default-constructed FileVersion.
FileVersion ReadFileVersion(const std::string& path)
{
    FileVersion version;
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    if (size == 0)
        return version;
    // Rounds up to whole 32-bit words: 10 bytes need (10 + 3) / 4 = 3 words.
    std::vector<std::uint32_t> block((size + 3) / 4);  // aligned for the fixed part
    void* value = nullptr;
    UINT length = 0;
    if (!GetFileVersionInfoA(path.c_str(), handle, size, block.data()) ||
        !VerQueryValueA(block.data(), "\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO))
        return version;
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    // Each 32-bit half packs two 16-bit numbers, so 0x00010002 reads as major 1, minor 2.
    version.major   = HIWORD(fixed->dwFileVersionMS);
    version.minor   = LOWORD(fixed->dwFileVersionMS);
    version.release = HIWORD(fixed->dwFileVersionLS);
    version.build   = LOWORD(fixed->dwFileVersionLS);
    return version;
}

void DeleteOnReboot(const std::string& path)
{
    // A line break would add an entry of the name's making to either list.
    if (path.find_first_of("\r\n") != std::string::npos)
        return;
    // A null new name together with the delay flag asks the system to delete the file at the next
    // restart.
    if (MoveFileExA(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT))
        return;
    // Systems without the service read WININIT.INI's "[rename]" section at their next start.
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, sizeof windows);
    const std::string wininit = WithSeparator(windows) + "WININIT.INI";
    // Writing a section replaces it whole, so the present lines are read first and written back
    // with the new one. Setting a single key would not do, since several deletions share the key
    // "NUL".
    std::vector<std::string> lines = ReadRenameSection(wininit);
    lines.push_back("NUL=" + path);
    std::string section;
    for (const std::string& line : lines)
        section.append(line).push_back('\0');
    // The extra null character ends the list: two entries become "NUL=a", null, "NUL=b", null,
    // null.
    section.push_back('\0');
    WritePrivateProfileSectionA("rename", section.c_str(), wininit.c_str());
}

std::string LoadResString(UINT id)
{
    std::string text;
    AfxLoadString(id, text);
    return text;
}

std::string FormatText(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // The measuring pass uses up `arguments`, so the writing pass needs its own copy made
    // beforehand.
    va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    // A formatting error returns a negative length, which is turned into an empty text.
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

// Hands the file to `piece` in parts that end at a line break or at `maxChars` characters, until
// `piece` answers false. The result says only whether the file could be opened, not whether it was
// read to the end.
bool ForEachTextPiece(const std::string& path, size_t maxChars, const std::function<bool(const std::string&)>& piece)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::string text;
    char block[4096];
    DWORD got = 0;
    bool going = true;
    while (going && ReadFile(file, block, sizeof block, &got, nullptr) && got > 0) {
        for (DWORD i = 0; going && i < got; ++i) {
            text.push_back(block[i]);
            // With `maxChars` 4, "abcdef" and a line break arrive as "abcd" and then "ef" with its
            // break. `text` lives outside the block loop, so a line crossing a 4096-byte boundary
            // stays whole.
            if (block[i] == '\n' || text.size() == maxChars) {
                going = piece(text);
                text.clear();
            }
        }
    }
    // Delivers a last line that has no line break, unless the callback has already stopped.
    if (going && !text.empty())
        piece(text);
    CloseHandle(file);
    return true;
}

bool SameFileContent(const std::string& a, const std::string& b)
{
    HANDLE first = CreateFileA(a.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    HANDLE second = CreateFileA(b.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // A file that cannot be opened equals nothing, so two missing files compare as different.
    bool same = first != INVALID_HANDLE_VALUE && second != INVALID_HANDLE_VALUE;
    std::vector<char> blockA(65536), blockB(65536);
    while (same) {
        DWORD gotA = 0, gotB = 0;
        // Files of different length part here at the latest: in the block where the shorter one
        // ends, the two counts differ.
        same = ReadFile(first, blockA.data(), static_cast<DWORD>(blockA.size()), &gotA, nullptr) &&
               ReadFile(second, blockB.data(), static_cast<DWORD>(blockB.size()), &gotB, nullptr) && gotA == gotB &&
               std::memcmp(blockA.data(), blockB.data(), gotA) == 0;
        // Zero bytes with `same` still true means both files ended together, which also makes two
        // empty files equal.
        if (gotA == 0)
            break;
    }
    if (first != INVALID_HANDLE_VALUE)
        CloseHandle(first);
    if (second != INVALID_HANDLE_VALUE)
        CloseHandle(second);
    return same;
}
