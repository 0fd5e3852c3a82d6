#pragma once
// Reaching entries below one folder without a symbolic link leading out of it: the walk that
// ConfinedFiles.h (deleting what outside input names) and CrtFiles.h (the C runtime's files for
// paths from data) share.
//
// The folder is opened as named (a link on the way to it is the caller's choice and is
// followed). A path below it is a Windows path: '\' and '/' separate, empty and "." components
// count for nothing, and an absolute path, a drive prefix or a ".." component is refused
// (ERROR_ACCESS_DENIED). Each component is matched without regard to case in the folder opened
// before it, as Windows matches (an exact match wins), and opened relative to that folder.
// Whether links below the folder are followed is the caller's choice (`LinksBelowFolder`).
// Failures set the last error: a folder on the way that is missing or not a folder gives
// ERROR_PATH_NOT_FOUND, a link that leads out ERROR_ACCESS_DENIED. Thread-safe (no state
// shared between objects).

#include "platform/win32/Win32Types.h"

#include <optional>
#include <string>
#include <vector>

enum class LinksBelowFolder {
    // No link is followed: a folder that is a link is not entered, a file that is a link is
    // not opened.
    NeverFollowed,
    // Links are followed while they stay below the folder. The kernel checks the whole
    // resolution as it opens (openat2 with RESOLVE_BENEATH), so a link swapped in meanwhile
    // cannot lead out either. Where the kernel lacks openat2, no link is followed.
    FollowedWhileInside,
};

// An open file descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    Descriptor(Descriptor&& other) noexcept : m_fd(other.Release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept;
    ~Descriptor();

    int  Get() const { return m_fd; }
    int  Release();                                   // the caller closes it from now on
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd;
};

// The components of `relative`; nothing for an absolute path, a drive prefix or a ".." part.
// Null is the folder itself, as "" is.
std::optional<std::vector<std::string>> SplitPathBelow(const char* relative);

// A folder reached below the folder worked on (or that folder itself).
class ConfinedFolder {
public:
    // Opens `folder`, then each of `parts` below it; with makeMissing, missing folders are made
    // on the way. Nothing, with the last error set, when one cannot be opened.
    static std::optional<ConfinedFolder> Open(const char* folder, const std::vector<std::string>& parts,
                                              LinksBelowFolder links, bool makeMissing);

    int                      Fd() const { return m_here.Get(); }        // opened with O_PATH
    std::vector<std::string> EntryNames() const;                         // all but "." and ".."
    // The entry named `name` without regard to case (an exact match wins); `name` when none is.
    std::string              FindEntry(const std::string& name) const;
    // Opens the entry `name` with open() flags (O_CLOEXEC added); errno tells a failure.
    Descriptor               OpenEntry(const std::string& name, int flags) const;
    // Deletes the entry `name` itself (a link, never what it points to): a folder is refused
    // (ERROR_ACCESS_DENIED), a file held in use stays (ERROR_SHARING_VIOLATION, FileLocks.h).
    BOOL                     DeleteFile(const std::string& name) const;

private:
    ConfinedFolder(Descriptor root, LinksBelowFolder links);
    bool Enter(const std::string& name, bool makeMissing);

    Descriptor       m_root;
    Descriptor       m_here;
    std::string      m_below;                                            // m_here's path below m_root
    LinksBelowFolder m_links;
};

// An entry that a path below a folder names: the folder holding it, open, and its name there.
struct ConfinedEntry {
    ConfinedFolder folder;
    std::string    name;
};

// The entry `relative` names below `folder`; with makeFolders, the folders on its way are made
// when missing. Nothing, with the last error set, for a refused or empty path or a folder on
// the way that cannot be opened.
std::optional<ConfinedEntry> FindEntryBelow(const char* folder, const char* relative, LinksBelowFolder links,
                                            bool makeFolders = false);

// Deletes the file or link `relative` names below `folder`, as ConfinedFolder::DeleteFile does.
BOOL DeleteFileBelow(const char* folder, const char* relative, LinksBelowFolder links);

// Sets the last error and answers FALSE, so that a failing call can return it.
BOOL FailWith(DWORD error);
// The same with the error errno names.
BOOL FailWithErrno();
