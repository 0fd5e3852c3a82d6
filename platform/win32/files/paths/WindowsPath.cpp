/*
 * Walks a Windows path once from left to right and builds the Linux path in one string, looking up
 * each component in the folder built so far. Once a name is missing, the rest is copied without
 * asking the disk. The check for plain file names looks at characters alone.
 */
#include "platform/win32/files/paths/WindowsPath.h"

#include <cctype>
#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// lstat does not follow links, so a link whose target is missing still counts as an existing name.
bool Exists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// The entry of `folder` whose name equals `name` without regard to case; empty when none.
std::string FindCaseless(const std::string& folder, const std::string& name)
{
    // The folder is empty for the first component of a relative path.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return {};
    std::string found;
    while (const dirent* entry = ::readdir(dir)) {
        if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

} // namespace

std::string ResolveWindowsPath(const char* windowsPath)
{
    if (!windowsPath)
        return {};
    const char* p = windowsPath;
    // isalpha needs an unsigned value, as a negative char is undefined there. p[1] is read only
    // after a letter, so it is at worst the terminator.
    const bool drive = std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':';
    if (drive)
        p += 2;
    const bool absolute = !drive && IsSeparator(p[0]);
    // Leading "." components name the current folder; they go, with the separators after them,
    // however many: ".\\\\Varnhold.CFG" (a folder ".\\" joined to a name with one more "\\")
    // is "Varnhold.CFG", never "/Varnhold.CFG".
    for (;;) {
        while (IsSeparator(*p))
            ++p;
        if (p[0] != '.' || !(IsSeparator(p[1]) || p[1] == '\0'))
            break;
        ++p;
    }

    std::string result;
    if (absolute)
        result = "/";
    bool resolving = true;
    while (*p) {
        while (IsSeparator(*p))
            ++p;
        const char* end = p;
        while (*end && !IsSeparator(*end))
            ++end;
        if (end == p)
            break;
        std::string component(p, end);
        const bool last = *end == '\0';
        // Empty or ending in '/', so a component can be appended directly.
        std::string folder = result;
        if (resolving && component != "." && component != "..") {
            if (!Exists(folder + component)) {
                std::string match = FindCaseless(folder, component);
                // Nothing can exist below a missing folder: for "data\new\File.txt" the search
                // stops at "new".
                if (match.empty())
                    resolving = false;
                else
                    component = match;
            }
        }
        result += component;
        if (!last)
            result += '/';
        p = end;
    }
    if (result.empty())
        result.assign(1, '.');
    return result;
}

bool IsPlainFileName(const char* name)
{
    return name && *name && !std::strpbrk(name, "\\/:") && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}
