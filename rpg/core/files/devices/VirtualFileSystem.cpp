/*
 * Turns game paths into devices, choosing between mounted archives and the disk below one root
 * folder. MountArchives comes first: it mounts the base archives with the current folder as root,
 * moves the root to the data folder and then mounts the zips found there. After that OpenDevice
 * decides who serves a path, and the query functions generally ask the disk before the archives.
 * The root string and the mounted flag are shared by nearly everything here. A game path that
 * would leave the root is refused as text before it reaches either side, and links are left to the
 * confined open calls.
 */
#include "rpg/core/files/devices/VirtualFileSystem.h"

#include "rpg/core/files/archives/ZipArchiveList.h"
#include "rpg/core/files/devices/FileDevice.h"
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/files/devices/OsFileServices.h"
#include "rpg/core/files/lists/FileListSink.h"
#include "rpg/core/files/lists/FileNameList.h"
#include "rpg/core/files/lists/FileSearch.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/core/text/Str.h"
#include "rpg/core/text/StringList.h"
#include "rpg/core/text/TextRoutines.h"

#include "platform/win32/files/Files.h"
#include "platform/win32/files/confined/CrtFiles.h"
#include "platform/win32/system/processes/Module.h"
#include "platform/win32/system/processes/Process.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Built on first use, so it is ready however early a caller asks. It stays "." until MountArchives
// sets the data folder, and UnmountAll does not reset it.
CStr& RootFolder()
{
    static CStr root(".");
    return root;
}

bool g_archivesMounted = false;

// Literal paths name disk files directly, so the archives are not asked for them.
bool ArchivesTakePart(UINT flags) { return g_archivesMounted && !(flags & kOpenLiteralPath); }

// The device of a write with create when an archive takes it: "archive;member" appends to that
// archive (null when it cannot), a member the archives hold is rewritten. `toArchive` tells
// whether the write belongs to an archive at all.
CFileDevice* OpenArchiveWrite(const char* path, UINT flags, bool& toArchive)
{
    if (const char* split = std::strchr(path, ';')) {
        // Set before the device is made, so that a failed append comes back as null with
        // `toArchive` true and the caller does not write a disk file instead. "a.zip;b/c.txt"
        // means member "b/c.txt" of "a.zip".
        toArchive = true;
        const std::string archive(path, split);
        return CreateZipAppendDevice(archive.c_str(), split + 1);
    }
    CFileDevice* member = ArchivesTakePart(flags) ? GetZipArchiveList().OpenMember(path, flags) : nullptr;
    toArchive = member != nullptr;
    return member;
}

CFileDevice* OpenOnDisk(const char* path, UINT flags)
{
    CFileDevice* device = new CFileDevice;
    if (OpenDiskFile(device, path, flags)) return device;
    delete device;
    return nullptr;
}

bool IsZipOnlySpec(const CFileSearchSpec& spec)
{
    return !spec.IsListingFolders() && spec.GetExtensionCount() == 1 && spec.GetExtension(0).CompareNoCase("zip") == 0;
}

// Lists the matches of one folder level, then descends (modes 0 and 1). `cut` characters of the
// base folder are left out of the listed paths.
void ScanDisk(CFileListSink& list, const CFileSearchSpec& spec, size_t cut)
{
    const char* folder = spec.GetFolder();
    const std::string base(folder, GetFileNamePart(folder));
    std::string prefix = folder;
    if (!prefix.empty() && !IsPathSeparator(prefix.back())) prefix += '/';
    prefix += spec.GetPrefix();

    WIN32_FIND_DATAA found;
    for (int i = 0; i < spec.GetExtensionCount(); ++i) {
        // An empty extension is "*": "*.*" matches every name, with or without a dot.
        const CStr& extension = spec.GetExtension(i);
        const std::string pattern = prefix + "*." + (extension.IsEmpty() ? "*" : extension.GetCString());
        const HANDLE find = FindFirstFileA(pattern.c_str(), &found);
        if (find == INVALID_HANDLE_VALUE) continue;
        do {
            const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            // A search lists either files or folders, not both. The dot test also drops "." and
            // "..".
            if (isFolder != spec.IsListingFolders() || found.cFileName[0] == '.') continue;
            // The cut is limited to the length of the base because substr throws when it starts
            // past the end.
            const std::string name = spec.IsNamesOnly() ? std::string(found.cFileName)
                                                        : base.substr(std::min(cut, base.size())) + found.cFileName;
            const std::uint64_t time = (static_cast<std::uint64_t>(found.ftLastWriteTime.dwHighDateTime) << 32) |
                                       found.ftLastWriteTime.dwLowDateTime;
            list.AddIfNew(name.c_str(), found.nFileSizeLow, time);
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }

    if (spec.GetMode() == CFileSearchSpec::kModeFolderOnly) return;
    // A search for zip files alone stays out of folders called "cache", in upper or lower case and
    // at any depth below the start.
    const bool skipCache = IsZipOnlySpec(spec);
    // "*." names the entries without an extension; those are the folders descended into.
    const HANDLE find = FindFirstFileA((base + "*.").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    // The names are collected and the search is closed before the descent, so only one search
    // handle is open at a time however deep the tree is.
    std::vector<std::string> folders;
    do {
        const char* name = found.cFileName;
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || name[0] == '.') continue;
        if (spec.GetMode() == CFileSearchSpec::kModeSkipDash && name[0] == '-') continue;
        if (skipCache && StrCompareNoCaseN(name, "cache", SIZE_MAX) == 0) continue;
        folders.push_back(base + name + "/");
    } while (FindNextFileA(find, &found));
    FindClose(find);

    for (const std::string& sub : folders) {
        // The copy keeps the extensions, prefix and mode, and only the folder changes. `cut` stays
        // the same, so deeper files keep their subfolders in the listed path.
        CFileSearchSpec deeper = spec;
        deeper.SetFolderText(sub.c_str());
        ScanDisk(list, deeper, cut);
    }
}

// The archives a scan of `folder` finds with the extension, relative to the root.
CFileSearchSpec ArchiveSpec(const char* folder, const char* extension, std::int32_t mode)
{
    CFileSearchSpec spec;
    spec.SetFolderAndExtension(folder, extension);
    spec.SetMode(mode);
    return spec;
}

void MountBaseArchives(const char* dataFolder)
{
    CZipArchiveList& archives = GetZipArchiveList();
    RootFolder() = ".";
    // The overrides are counted, then listed into entries of 80 bytes (names of at most 79
    // characters; a longer one ends the game) and sorted by name.
    constexpr int kOverrideEntryBytes = 80;
    const CFileSearchSpec spec = ArchiveSpec("./", "QVD", CFileSearchSpec::kModeFolderOnly);
    CCountingFileList counter;
    const int count = ScanFolderForFiles(counter, spec, 0);
    // The extra byte keeps the buffer from being empty when there are no overrides.
    std::vector<char> entries(static_cast<size_t>(count) * kOverrideEntryBytes + 1);
    CFileNameList overrides(kOverrideEntryBytes - 1, entries.data(), nullptr, count, kOverrideEntryBytes);
    ScanFolderForFiles(overrides, spec, 0);
    overrides.SortByName();

    char program[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
    const std::string zip = std::string(dataFolder) + ".ZIP";
    const std::string dat = std::string(dataFolder) + ".DAT";
    // The candidates are tried in order, the program's own file, then the ZIP, then the DAT, and
    // the first that mounts ends the search. GetModuleFileNameA gives 0 on failure and the full
    // buffer size when the path was cut short; both turn into "" and are skipped.
    for (const char* base : {length > 0 && length < sizeof program ? program : "", zip.c_str(), dat.c_str()}) {
        if (*base && archives.Mount(base, true, false, "/", false, kOpenLiteralPath)) {
            g_archivesMounted = true;
            break;
        }
    }
    // Each override starts a new mount root, and the newest root is asked first.
    for (int i = 0; i < overrides.GetCount(); ++i)
        if (archives.Mount(overrides.GetName(i), true, false, "/", false, kOpenLiteralPath)) g_archivesMounted = true;
}

void MountDataZips()
{
    CZipArchiveList& archives = GetZipArchiveList();
    CStringList zips;
    zips.Fill(ArchiveSpec("", "zip", CFileSearchSpec::kModeAllFolders), 0);
    bool first = true;
    for (std::uint32_t i = 0; i < zips.GetCount(); ++i) {
        // "Music/Songs.zip" shows its members under "Music/Songs/".
        const std::string file = zips.GetText(i);
        // The last four characters are ".zip": 15 characters become the 11 of "Music/Songs", and
        // the slash is added.
        const std::string mountPath = file.substr(0, file.size() - 4) + "/";
        // Only the first zip passes true here, as each override does. The flags are 0 because the
        // names are relative to the root, which must already be the data folder.
        if (!archives.Mount(file.c_str(), first, true, mountPath.c_str(), true, 0)) {
            const std::string text = "Unable to open zip file " + mountPath + " " + file + " . May be damaged file.";
            ShowErrorBox("Bad Zip file", text.c_str());
            ExitProcess(static_cast<UINT>(-1));
        }
        g_archivesMounted = true;
        first = false;
    }
}

}  // namespace

const char* GetRootFolder() { return RootFolder().GetCString(); }

const char* GetCacheFolderName() { return "Cache"; }

bool AreArchivesMounted() { return g_archivesMounted; }

bool IsPathInsideRoot(const char* path)
{
    if (!path) return false;
    // The empty string is checked before its second character is read. Any character followed by
    // ':' counts as a drive.
    if (IsPathSeparator(path[0]) || (path[0] && path[1] == ':')) return false;
    for (const char* part = path; *part;) {
        const char* end = part;
        while (*end && !IsPathSeparator(*end)) ++end;
        // Only a part of exactly two dots is refused, so "a/../b" fails while "a..b" and "..."
        // pass. An empty path has no parts and is accepted as the root itself.
        if (end - part == 2 && part[0] == '.' && part[1] == '.') return false;
        part = *end ? end + 1 : end;
    }
    return true;
}

// An empty result means the path was refused, and callers test for it before they touch the disk.
// With root "Data", "Music/a.ogg" becomes "Data/Music/a.ogg".
CStr GetDiskPath(const char* path, UINT flags)
{
    if (flags & kOpenLiteralPath) return CStr(path);
    if (!IsPathInsideRoot(path)) return CStr();
    CStr full(RootFolder());
    full.AppendChar('/');
    full.Append(path);
    return full;
}

void MountArchives(const char* dataFolder, bool skipBase, bool skipZips)
{
    // A second mount without UnmountAll in between ends the program.
    if (g_archivesMounted) ExitProcess(static_cast<UINT>(-1));
    if (!skipBase) MountBaseArchives(dataFolder);
    // Has to follow MountBaseArchives, which sets the root to ".", and precede MountDataZips,
    // which searches below the new root.
    RootFolder() = dataFolder;
    if (!skipZips) MountDataZips();
}

bool UnmountAll()
{
    if (!g_archivesMounted) return false;
    GetZipArchiveList().UnmountAll();
    g_archivesMounted = false;
    return true;
}

CFileDevice* OpenDevice(const char* path, UINT flags)
{
    if (!(flags & kOpenLiteralPath) && !IsPathInsideRoot(path)) return nullptr;
    const bool writing = flags & kOpenWrite;
    const bool creating = flags & kOpenCreate;
    const bool useDisk = !(flags & kOpenNoDisk);
    // A write with create goes to an archive if one claims the path. Otherwise it joins the other
    // writes below, which go to disk only, or fail when the disk is excluded.
    if (writing && creating) {
        bool toArchive = false;
        CFileDevice* device = OpenArchiveWrite(path, flags, toArchive);
        if (toArchive) return device;
    }

    CZipArchiveList& archives = GetZipArchiveList();
    const bool useArchives = ArchivesTakePart(flags);
    if (writing) return useDisk ? OpenOnDisk(path, flags) : nullptr;
    // A read tries three places: the archives limited by kOpenListedOnly, then the disk, then the
    // archives without that limit. A member found in the first pass therefore hides a disk file of
    // the same name, while one found only in the last gives way to it.
    if (flags & kOpenRead) {
        if (useArchives)
            if (CFileDevice* member = archives.OpenMember(path, flags | kOpenListedOnly)) return member;
        if (useDisk)
            if (CFileDevice* device = OpenOnDisk(path, flags)) return device;
        if (useArchives) return archives.OpenMember(path, flags);
    }
    return nullptr;
}

bool ReplaceWholeFile(const char* path, const void* bytes, int size, UINT flags)
{
    if (!path || size < 0 || (!(flags & kOpenLiteralPath) && !IsPathInsideRoot(path))) return false;
    // The bytes are final: no compression, read, append or whole-file read applies to them.
    flags = (flags & ~(kOpenCompressed | kOpenRead | kOpenAppend | kOpenIntoMemory)) | kOpenCreate | kOpenWrite;
    bool toArchive = false;
    if (CFileDevice* device = OpenArchiveWrite(path, flags, toArchive)) {
        CFileStream stream;
        stream.Attach(device, flags);
        const bool written = stream.Write(bytes, size) == size;
        // Close comes first in the test so that it also runs after a short write; both have to
        // succeed.
        return stream.Close() && written;
    }
    // A write meant for an archive that could not take it must not end up on disk.
    if (toArchive || (flags & kOpenNoDisk)) return false;
    // A rename would replace a read-only file, which a write in place may not open.
    if (!(flags & kOpenClearReadOnly) && IsReadOnly(GetDiskPath(path, flags).GetCString())) return false;
    return ReplaceDiskFile(path, bytes, size, flags);
}

bool FileExists(const char* path, UINT flags)
{
    // Really opens the path for reading, so archive members count as existing. The stream closes
    // it again when it goes out of scope.
    CFileStream stream;
    return (flags & kOpenLiteralPath) ? stream.OpenLiteral(path, kOpenRead) : stream.Open(path, kOpenRead);
}

bool DeletePath(const char* path, UINT flags)
{
    // Both branches act on the disk alone; a member inside an archive is not removed.
    if (flags & kOpenLiteralPath) return DeleteFileA(path) != FALSE;
    return DeleteFileInside(RootFolder().GetCString(), path) != FALSE;
}

bool CanWrite(const char* path, UINT flags)
{
    const CStr disk = GetDiskPath(path, flags);
    if (disk.IsEmpty()) return false;
    bool answer = false;
    // The archives are asked with the game path, not the disk path. When they have an answer it
    // stands, even if it is false; otherwise the disk decides.
    if (g_archivesMounted && GetZipArchiveList().CanWrite(path, &answer)) return answer;
    return IsWritable(disk.GetCString());
}

bool IsNewerThan(const char* path, const char* otherPath) { return IsNewerThan(path, 0, otherPath, 0); }

bool IsNewerThan(const char* path, UINT flags, const char* otherPath, UINT otherFlags)
{
    const CStr disk = GetDiskPath(path, flags);
    const CStr otherDisk = GetDiskPath(otherPath, otherFlags);
    if (disk.IsEmpty() || otherDisk.IsEmpty()) return false;
    // The disk can only settle the question with yes. After a no, the mounted archives are still
    // asked.
    if (IsNewerOnDisk(disk.GetCString(), otherDisk.GetCString())) return true;
    return g_archivesMounted && GetZipArchiveList().IsNewerThan(path, otherPath);
}

std::uint64_t GetPathFileTime(const char* path, UINT flags, int kind)
{
    const CStr disk = GetDiskPath(path, flags);
    if (disk.IsEmpty()) return 0;
    // A disk time of 0 means no plain file was found there, so the archives are tried next.
    if (const std::uint64_t time = GetDiskFileTime(disk.GetCString(), kind)) return time;
    return g_archivesMounted ? GetZipArchiveList().GetFileTime(path, kind) : 0;
}

void MakeUniqueFileName(CStr& out, const char* pattern, UINT flags)
{
    const bool underRoot = !(flags & kOpenLiteralPath);
    CStr full = underRoot ? GetDiskPath(pattern, 0) : CStr(pattern);
    if (full.IsEmpty()) {
        out.Empty();
        return;
    }
    MakeUniqueFileNameOnDisk(out, full.GetCString());
    // Takes the root and its slash off again, so that the result is a game path:
    // "Data/Shot003.bmp" becomes "Shot003.bmp" with a cut of 5. Names are checked against the disk
    // only.
    if (underRoot) out = out.MidFrom(RootFolder().GetLength() + 1);
}

int ScanFolderForFiles(CFileListSink& list, const CFileSearchSpec& spec, UINT flags)
{
    const bool literal = flags & kOpenLiteralPath;
    std::string folder = spec.GetFolder();
    size_t cut = 0;
    if (!literal) {
        // With root "Data" and folder "Music/", the disk is searched in "Data/Music/", and the cut
        // of 4 + 1 characters lists a match as "Music/a.ogg". A literal search cuts nothing and
        // lists the path as given.
        cut = static_cast<size_t>(RootFolder().GetLength()) + 1;
        folder = std::string(RootFolder().GetCString()) + "/" + folder;
    }
    CFileSearchSpec onDisk = spec;
    onDisk.SetFolderText(folder.c_str());
    ScanDisk(list, onDisk, cut);
    // The archives get the caller's own spec, without the root in front, because their members go
    // by game paths.
    if (g_archivesMounted) GetZipArchiveList().Search(list, spec);
    // Counts the whole list, including entries it held before this call.
    return list.GetCount();
}

bool MakeBackupInDataFolder(const char* path)
{
    // The backup moves the file away: only one that opens inside the root, not through a link
    // that points out of it.
    CFileDevice inside;
    if (!inside.OpenFileInside(RootFolder().GetCString(), path, "rb", false)) return false;
    // The file has to be closed before MakeBackup, because Windows does not move a file that the C
    // runtime holds open.
    inside.Close();
    return MakeBackup(GetDiskPath(path, 0).GetCString());
}
