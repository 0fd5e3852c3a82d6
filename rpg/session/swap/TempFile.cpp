#include "rpg/session/swap/TempFile.h"

#include "platform/win32/files/private/PrivateFolder.h"
#include "platform/win32/files/writing/ReplacingFile.h"
#include "platform/win32/files/writing/TempFiles.h"
#include "platform/win32/system/processes/Module.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

// The program's file name without its folder, cut at its first '.' and its first blank.
std::string ProgramPrefix()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    const char* name = path;
    for (const char* at = path; *at; ++at)
        if (*at == '/' || *at == '\\') name = at + 1;
    const std::string prefix(name);
    return prefix.substr(0, prefix.find_first_of(". "));
}

}  // namespace

void DeleteTempFile(char*& field)
{
    if (!field) return;
    ::unlink(field);
    delete[] field;
    field = nullptr;
}

bool NewTempFile(char*& field)
{
    if (field)
        ::unlink(field);
    else
        field = new char[kTempFileNameSize];
    field[0] = '\0';
    // With its separator, so that the name is joined with '/' rather than '\'.
    const std::string folder = PrivateUserFolder("swap");
    char name[MAX_PATH] = {};
    if (!folder.empty() && GetTempFileNameA((folder + "/").c_str(), ProgramPrefix().c_str(), 0, name) != 0) {
        const std::size_t length = std::strlen(name);
        if (length < kTempFileNameSize) {
            std::memcpy(field, name, length + 1);
            return true;
        }
        ::unlink(name);
    }
    delete[] field;
    field = nullptr;
    return false;
}

bool ReadTempFile(const char* path, std::vector<std::uint8_t>& bytes, std::size_t limit)
{
    bytes.clear();
    const int fd = ::open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool read = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) <= limit;
    if (read) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (read && done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            read = got > 0;
            if (read) done += static_cast<std::size_t>(got);
        }
    }
    ::close(fd);
    if (!read) bytes.clear();
    return read;
}

bool WriteTempFile(const char* path, const void* bytes, std::size_t size)
{
    // A temporary file serves only the running game (a crash leaves nothing that reads it), so it
    // is replaced whole but not flushed to the disk: map changes and saves need not wait for it.
    return ReplaceFileContents(path, bytes, size, 0600, false);
}

bool IsTempFilePath(const char* path)
{
    if (!path) return false;
    const std::string folder = PrivateUserFolder("swap") + "/";
    const std::string name(path);
    return folder.size() > 1 && name.compare(0, folder.size(), folder) == 0 &&
           name.find('/', folder.size()) == std::string::npos && name.find("..") == std::string::npos;
}
