/*
 * Does the disk work beneath the virtual file system with Win32 calls and C runtime files.
 * Searches go through FindFirstFileA, and the time queries share a helper that passes over folders
 * and dot names. OpenDiskFile and ReplaceDiskFile split on the literal-path flag: a literal path
 * is used directly, while a game path goes through calls confined to the root folder. Missing
 * folders come from CreateFolderPath, whose result is mostly ignored because it is also false when
 * the folder is already there.
 */
#include "rpg/core/files/devices/OsFileServices.h"

#include "rpg/core/files/devices/FileDevice.h"
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/text/Str.h"
#include "rpg/core/text/TextRoutines.h"

#include "platform/win32/files/FileAttributes.h"
#include "platform/win32/files/Files.h"
#include "platform/win32/files/Folders.h"
#include "platform/win32/files/confined/CrtFiles.h"
#include "platform/win32/files/paths/WindowsPath.h"
#include "platform/win32/files/writing/ReplacingFile.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

constexpr std::uint64_t kTicksPerSecond      = 10000000;     // file times count 100 ns
constexpr std::uint64_t kSecondsFrom1601To1970 = 11644473600;

std::uint64_t ToFileTime(const FILETIME& time)
{
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

bool HasWildcards(const char* path) { return std::strpbrk(path, "*?") != nullptr; }

// The first entry matching `pattern` that is a file whose name does not begin with ".".
bool FindFirstPlainFile(const char* pattern, WIN32_FIND_DATAA* found)
{
    const HANDLE find = FindFirstFileA(pattern, found);
    if (find == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    // "." and ".." are passed over here too. When no plain file is left, `found` still holds the
    // last entry skipped, so callers may read it only after true.
    while ((found->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || found->cFileName[0] == '.') {
        if (!FindNextFileA(find, found)) {
            ok = false;
            break;
        }
    }
    FindClose(find);
    return ok;
}

// The folder part of a path with its separator ("Saves/" of "Saves/a.sav"), or "" for none.
std::string FolderPartOf(const char* path)
{
    const char* name = GetFileNamePart(path);
    return std::string(path, static_cast<size_t>(name - path));
}

// Also false for a folder that already exists; CreateFolderPath relies on this to tell a new
// folder from an old one.
bool CreateOneFolder(const std::string& path) { return CreateDirectoryA(path.c_str(), nullptr) != FALSE; }

int g_logSectionDepth = 0;

}  // namespace

bool FileExistsOnDisk(const char* path)
{
    WIN32_FIND_DATAA found;
    const HANDLE find = FindFirstFileA(path, &found);
    if (find == INVALID_HANDLE_VALUE) return false;
    FindClose(find);
    return true;
}

bool IsReadOnly(const char* path)
{
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

void SetReadOnly(const char* path, bool on)
{
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    SetFileAttributesA(path, on ? attributes | FILE_ATTRIBUTE_READONLY : attributes & ~FILE_ATTRIBUTE_READONLY);
}

bool IsWritable(const char* path)
{
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_READONLY) == 0;
    return FileExistsOnDisk((FolderPartOf(path) + "*.*").c_str());
}

// For "A/B/C" with nothing there, the inner loop fails on "A/B" and makes "A"; the next round
// makes "A/B", and the one after that makes "A/B/C" and returns true. Each round adds one folder,
// so the outer loop ends. If the whole chain exists, every attempt fails until no separator is
// left, and the answer is false.
bool CreateFolderPath(const char* path)
{
    std::string full(path);
    if (!full.empty() && IsPathSeparator(full.back())) full.pop_back();
    for (;;) {
        if (CreateOneFolder(full)) return true;
        // Walk up until a folder can be made, then try the whole chain again from the top.
        std::string cut = full;
        for (;;) {
            size_t at = cut.find_last_of('\\');
            if (at == std::string::npos) at = cut.find_last_of('/');
            if (at == std::string::npos) return false;
            cut.resize(at);
            if (CreateOneFolder(cut)) break;
        }
    }
}

bool IsNewerOnDisk(const char* path, const char* otherPath)
{
    WIN32_FIND_DATAA found;
    // A missing other file counts as time 0, so an existing file is newer than one that is not
    // there. The time is copied out now because the search below reuses `found`.
    const std::uint64_t otherTime =
        FindFirstPlainFile(otherPath, &found) ? ToFileTime(found.ftLastWriteTime) : 0;

    const HANDLE find = FindFirstFileA(path, &found);
    if (find == INVALID_HANDLE_VALUE) return false;
    const bool anyMatch = HasWildcards(path);
    bool newer = false;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || found.cFileName[0] == '.') continue;
        newer = ToFileTime(found.ftLastWriteTime) > otherTime;
        // With wildcards one newer match is enough and the search goes on until it is found; a
        // plain path is settled by its first file. Equal times are not newer.
        if (newer || !anyMatch) break;
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return newer;
}

bool OpenDiskFile(CFileDevice* device, const char* path, UINT flags)
{
    const bool writing = flags & kOpenWrite;
    const bool creating = writing && (flags & (kOpenCreate | kOpenAppend));
    // "r+b" needs an existing file and keeps its contents, "wb" empties or creates it, and "ab"
    // creates it if needed and writes at the end. Append wins when create is set as well.
    const char* mode = !writing ? "rb" : !creating ? "r+b" : (flags & kOpenAppend) ? "ab" : "wb";
    const bool clearReadOnly = writing && (flags & kOpenClearReadOnly);

    if (flags & kOpenLiteralPath) {
        if (clearReadOnly && IsReadOnly(path)) SetReadOnly(path, false);
        if (device->OpenFile(path, mode)) return true;
        // Making folders can only help when the file is absent; an existing file that would not
        // open has failed for another reason.
        if (!creating || !(flags & kOpenMakeFolders) || FileExistsOnDisk(path)) return false;
        CreateFolderPath(FolderPartOf(path).c_str());
        return device->OpenFile(path, mode);
    }

    // A game path stays inside the root: the attribute is cleared only on a file found there.
    const char* root = GetRootFolder();
    // Opening for reading first proves that the file is reached inside the root. The device is
    // closed again before the attribute changes, so that it is free for the real open below. A
    // file found only through the current folder keeps its attribute.
    if (clearReadOnly && device->OpenFileInside(root, path, "rb", false)) {
        device->Close();
        const CStr full = GetDiskPath(path, flags);
        if (IsReadOnly(full.GetCString())) SetReadOnly(full.GetCString(), false);
    }
    if (creating) {
        const bool makeFolders = flags & kOpenMakeFolders;
        if (device->OpenFileInside(root, path, mode, makeFolders)) return true;
        // The root itself is a folder the program names, made as it stands.
        if (!makeFolders || FileExistsOnDisk(root) || !CreateFolderPath(root)) return false;
        return device->OpenFileInside(root, path, mode, true);
    }
    // A read or update tries the root, then the current folder.
    return device->OpenFileInside(root, path, mode, false) || device->OpenFileInside(".", path, mode, false);
}

bool ReplaceDiskFile(const char* path, const void* bytes, int size, UINT flags)
{
    // Tested before the casts below, where a negative size would turn into a huge unsigned one.
    // Size 0 is valid and gives an empty file.
    if (size < 0) return false;
    if (flags & kOpenLiteralPath) {
        if ((flags & kOpenMakeFolders) && !FileExistsOnDisk(path)) CreateFolderPath(FolderPartOf(path).c_str());
        return ReplaceFileContents(ResolveWindowsPath(path), bytes, static_cast<std::size_t>(size));
    }
    const char* root = GetRootFolder();
    const bool makeFolders = flags & kOpenMakeFolders;
    if (makeFolders && !FileExistsOnDisk(root)) CreateFolderPath(root);
    return ReplaceFileInside(root, path, bytes, static_cast<std::size_t>(size), makeFolders);
}

std::uint64_t GetDiskFileTime(const char* path, int kind)
{
    // Only a file that could be opened for reading has times: no folder, no wildcard.
    WIN32_FIND_DATAA found;
    if (HasWildcards(path) || !FindFirstPlainFile(path, &found)) return 0;
    switch (kind) {
    case kFileTimeCreation:   return ToFileTime(found.ftCreationTime);
    case kFileTimeLastAccess: return ToFileTime(found.ftLastAccessTime);
    default:                  return ToFileTime(found.ftLastWriteTime);
    }
}

std::uint64_t DosDateTimeToFileTime(WORD dosDate, WORD dosTime)
{
    std::tm local{};
    // The date packs the day in bits 0-4, the month in 5-8 and the years since 1980 in 9-15; the
    // time packs half seconds, minutes and hours in the same way. 0x5821 is 1 January 2024 (44 +
    // 80 = 124 in tm_year), and 0x645C is 12:34:56.
    local.tm_mday  = dosDate & 0x1F;
    local.tm_mon   = ((dosDate >> 5) & 0x0F) - 1;
    local.tm_year  = (dosDate >> 9) + 80;
    local.tm_sec   = (dosTime & 0x1F) * 2;
    local.tm_min   = (dosTime >> 5) & 0x3F;
    local.tm_hour  = dosTime >> 11;
    // Lets mktime work out whether daylight saving time applied on that date.
    local.tm_isdst = -1;
    // The bit fields can hold more than a clock or calendar allows, such as month 15 or second 62,
    // and mktime would roll these over into another date instead of failing.
    if (local.tm_mday == 0 || local.tm_mon < 0 || local.tm_mon > 11 || local.tm_hour > 23 || local.tm_min > 59 ||
        local.tm_sec > 59)
        return 0;
    const std::time_t seconds = std::mktime(&local);
    if (seconds == static_cast<std::time_t>(-1)) return 0;
    // Second 0 of 1970 becomes 116444736000000000 ticks.
    return (static_cast<std::uint64_t>(seconds) + kSecondsFrom1601To1970) * kTicksPerSecond;
}

void GetCurrentDosDateTime(WORD* dosDate, WORD* dosTime)
{
    // Local time, the zone in which DosDateTimeToFileTime reads the fields back.
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    // The year field cannot go below 1980, so an earlier clock is written as year 0. Odd seconds
    // are lost in the halving: 57 reads back as 56.
    const int year = local->tm_year < 80 ? 0 : local->tm_year - 80;
    *dosDate = static_cast<WORD>((year << 9) | ((local->tm_mon + 1) << 5) | local->tm_mday);
    *dosTime = static_cast<WORD>((local->tm_hour << 11) | (local->tm_min << 5) | (local->tm_sec / 2));
}

void MakeUniqueFileNameOnDisk(CStr& out, const char* pattern)
{
    // The pattern's number has to change the name, since a free name is what ends the search. The
    // name is only chosen, no file is created for it.
    for (int counter = 0;; ++counter) {
        // The first call only measures, so the buffer can be sized for any pattern; a negative
        // length means the formatting failed and leaves `out` empty.
        const int length = std::snprintf(nullptr, 0, pattern, counter);
        if (length < 0) {
            out.Empty();
            return;
        }
        char* buffer = out.GetBufferDiscard(length);
        std::snprintf(buffer, static_cast<size_t>(length) + 1, pattern, counter);
        out.ReleaseBuffer(length);
        if (!FileExistsOnDisk(out.GetCString())) return;
    }
}

bool GetTempFileNameIn(CStr& out, const char* prefix)
{
    char folderText[257];
    const DWORD length = GetTempPathA(sizeof folderText, folderText);
    // GetTempPathA gives 0 on failure, and the size it needs when the buffer is too small.
    if (length == 0 || length >= sizeof folderText) return false;
    std::string folder(folderText, length);
    if (!IsPathSeparator(folder.back())) folder += '/';

    // As Windows does: up to three letters of the prefix, four hex digits, ".TMP".
    const std::string stem = folder + std::string(prefix ? prefix : "").substr(0, 3);
    const unsigned start = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (unsigned i = 0; i < 0xFFFF; ++i) {
        char name[16];
        // The remainder runs from 0 to 0xFFFE, so the digits run from 0001 to FFFF and 0000 is not
        // used.
        std::snprintf(name, sizeof name, "%04X.TMP", ((start + i) % 0xFFFF) + 1);
        const std::string path = stem + name;
        // CREATE_NEW fails on an existing file, so the test for a free name and its creation are
        // one step. Only a name already in use leads to another try; other errors end the search.
        const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            out = path.c_str();
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    }
    return false;
}

bool MakeBackup(const char* path)
{
    if (!FileExistsOnDisk(path)) return false;
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (!IsWritable(path)) return false;
    } else if (attributes & FILE_ATTRIBUTE_READONLY) {
        return false;
    }

    // "Saves/a.sav" goes to "Backup/Saves/a.sav.BAK", relative to the current folder.
    const std::string backup = std::string("Backup/") + path + ".BAK";
    CreateFolderPath(FolderPartOf(backup.c_str()).c_str());
    // MoveFileA does not replace an existing file, so the older backup has to go first.
    DeleteFileA(backup.c_str());
    return MoveFileA(path, backup.c_str()) != FALSE;
}

void LogBeginSection(const char*) { ++g_logSectionDepth; }

// Has to be paired with LogBeginSection; the count is not held at zero.
void LogEndSection() { --g_logSectionDepth; }

int GetLogSectionDepth() { return g_logSectionDepth; }
