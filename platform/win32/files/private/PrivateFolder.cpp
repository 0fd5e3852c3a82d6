/*
 * Finds the folders for a user's files from environment variables, with the password database and
 * the temporary folder as fallbacks. Private folders are made first and checked afterwards by
 * IsPrivateFolder, so a folder found in place and one just made pass the same test. Failure is an
 * empty string throughout.
 */
#include "platform/win32/files/private/PrivateFolder.h"

#include "platform/win32/files/paths/WindowsPath.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

std::string SharedTemporaryFolder()
{
    const char* set = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    std::string folder = set && *set ? set : "/tmp";
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

} // namespace

std::string UserHomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    return {};
}

bool IsPrivateFolder(const std::string& folder)
{
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();  // a trailing '/' would follow a link
    if (path.empty())
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    // fstat asks about the folder just opened, not about whatever the path names by now. Mode 0755
    // leaves 055 under the mask and is refused; 0700 leaves 0.
    const bool ok = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
                    (info.st_mode & 077) == 0;
    ::close(fd);
    return ok;
}

std::string TakePrivateFolder(const std::string& folder, bool make)
{
    if (folder.empty())
        return {};
    // The result is not needed: mkdir fails when something is already there, and the check below
    // decides in either case.
    if (make)
        ::mkdir(folder.c_str(), 0700);
    return IsPrivateFolder(folder) ? folder : std::string();
}

std::string MakePrivateFolderIn(const std::string& parent, const std::string& prefix)
{
    std::string pattern = ResolveWindowsPath(parent.c_str());
    while (pattern.size() > 1 && pattern.back() == '/')
        pattern.pop_back();
    pattern += "/" + prefix + "XXXXXX";
    // mkdtemp writes the six characters into the string's own buffer, so `pattern` then holds the
    // real path.
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

std::string PrivateUserFolder(const std::string& name)
{
    std::string folder;
    // A runtime folder that fails the check is passed over for the temporary one, not reported.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime && IsPrivateFolder(runtime))
        folder = runtime;
    else
        folder = TakePrivateFolder(SharedTemporaryFolder() + "/platform-" + std::to_string(::geteuid()), true);
    if (folder.empty() || name.empty())
        return folder;
    return TakePrivateFolder(folder + "/" + name, true);
}

std::string UserConfigFolder(const std::string& name)
{
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::string(config) + "/" + name;
    if (const std::string home = UserHomeFolder(); !home.empty())
        return home + "/.config/" + name;
    return PrivateUserFolder(name);
}
