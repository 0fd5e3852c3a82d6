#pragma once
// A scratch folder of this process's own, for fuzz targets that need files on disk: a fresh
// folder with an unguessable name (mkdtemp, owner-only) in the user's private folder
// (PrivateFolder.h), where no other user can plant a link or read what is written. It goes,
// with everything in it, when the object goes: a static one when the process exits normally
// (a process that crashes leaves it behind for a look). A process that cannot have one aborts,
// as its caller has nowhere else to write.

#include "platform/win32/files/private/PrivateFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

class PrivateScratchFolder {
public:
    // "<prefix>-" and six random characters.
    explicit PrivateScratchFolder(const std::string& prefix)
    {
        const std::string parent = PrivateUserFolder();
        std::string pattern = parent + "/" + prefix + "-XXXXXX";
        if (parent.empty() || !::mkdtemp(pattern.data()))
            std::abort();
        m_path = pattern;
    }
    ~PrivateScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    PrivateScratchFolder(const PrivateScratchFolder&) = delete;
    PrivateScratchFolder& operator=(const PrivateScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

    // Replaces the file `name` in the folder with `size` bytes.
    void WriteFile(const std::string& name, const void* bytes, std::size_t size) const
    {
        std::ofstream(m_path / name, std::ios::binary | std::ios::trunc)
            .write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    }

private:
    std::filesystem::path m_path;
};
