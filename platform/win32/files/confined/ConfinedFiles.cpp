/*
 * Deletes files and folders below a given folder by handing the path walk to ConfinedFolder with
 * links never followed. The entry is then removed by name relative to the open folder it was found
 * in.
 */
#include "platform/win32/files/confined/ConfinedFiles.h"

#include "platform/win32/files/confined/ConfinedFolder.h"
#include "platform/win32/files/paths/WindowsWildcard.h"

#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

BOOL DeleteFileInFolder(const char* folder, const char* relative)
{
    return DeleteFileBelow(folder, relative, LinksBelowFolder::NeverFollowed);
}

BOOL RemoveDirectoryInFolder(const char* folder, const char* relative)
{
    // An empty path is refused here, so the folder worked on cannot itself be removed.
    const std::optional<ConfinedEntry> entry = FindEntryBelow(folder, relative, LinksBelowFolder::NeverFollowed);
    if (!entry)
        return FALSE;
    return ::unlinkat(entry->folder.Fd(), entry->name.c_str(), AT_REMOVEDIR) == 0 ? TRUE : FailWithErrno();
}

int DeleteMatchingFilesInFolder(const char* folder, const char* relative, const char* pattern)
{
    const std::optional<std::vector<std::string>> parts = SplitPathBelow(relative);
    const std::optional<ConfinedFolder> opened =
        parts ? ConfinedFolder::Open(folder, *parts, LinksBelowFolder::NeverFollowed, false) : std::nullopt;
    if (!opened)
        return 0;
    int deleted = 0;
    // The names are collected before the first deletion, so removing entries does not disturb the
    // listing. One that cannot be deleted is skipped and not counted.
    for (const std::string& name : opened->EntryNames()) {
        if (MatchesWindowsWildcard(pattern, name.c_str()))
            deleted += opened->DeleteFile(name) ? 1 : 0;
    }
    return deleted;
}
