#pragma once
// ReplacingFile
//
// Writes a whole file so that readers see its old contents or its new ones, never a mix, and so
// that nothing planted at its name is written through. The bytes go to a new temporary file in
// the target's folder, created exclusively and never through a link (O_CREAT | O_EXCL |
// O_NOFOLLOW); `Commit` flushes it to the disk and renames it over the target, which replaces
// a link at the target's name instead of following it. A failed write, a failed commit, or
// destruction without a commit removes the temporary and leaves the old file whole. The writer
// holds a lock on its temporary until the commit, and each new write of a target first removes
// the temporaries of that target that no writer holds (what a killed process left), so none
// stays for good. Paths are
// Linux paths (Windows paths go through WindowsPath.h first). Failures leave errno set.
//
// Also here, for files written in place: `OpenForWritingNoFollow`, the one open for writing that
// neither follows a link at the name nor lets one be planted while the file is created.
// One object per write; an object is not shared between threads.

#include <cstddef>
#include <string>

class ReplacingFile {
public:
    // Creates the temporary beside `path`, with the permissions `mode` (before the umask).
    explicit ReplacingFile(const std::string& path, unsigned mode = 0644);
    // The same for the entry `name` of an open folder (a descriptor, O_PATH will do; borrowed).
    ReplacingFile(int folderFd, const std::string& name, unsigned mode = 0644);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // Appends bytes; false once any write has failed.
    bool Write(const void* bytes, std::size_t size);
    // Flushes (unless told not to: scratch files that nothing reads after a crash), closes and
    // renames over the target; false (and the target untouched) on failure.
    bool Commit(bool flushToDisk = true);

private:
    void Abandon();

    int         m_nFolder;  // AT_FDCWD for a path
    std::string m_Path;
    std::string m_Temporary;
    int         m_fd = -1;
    bool        m_bFailed = false;
};

// The whole file at once, as above.
bool ReplaceFileContents(const std::string& path, const void* bytes, std::size_t size, unsigned mode = 0644,
                         bool flushToDisk = true);

// Removes the temporaries that replacing writes of `path` left when they were cut off before
// their commit (a process killed mid-write): the plain files "<name>.<8 hex digits>.tmp"
// beside it that no writer holds; anything else is left alone, and so is a write under way. Each
// replacing write does this for its target; a program may also do it at its start.
void RemoveAbandonedReplacements(const std::string& path);

// Opens `path` with the open flags `flags` (for writing) without following a link at the name
// (ELOOP): an existing file is opened as it is; a missing one, with O_CREAT, is created
// exclusively, so nothing planted meanwhile is opened instead. What kind of file was opened is
// the caller's to check. The descriptor (close-on-exec), or -1 with errno set.
int OpenForWritingNoFollow(const std::string& path, int flags, unsigned mode = 0644);
