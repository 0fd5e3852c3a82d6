/*
 * Implements the link object, which gathers a target and a description in memory and writes them
 * out on Save as two files. Save puts the link text at the given path first, then a desktop entry
 * beside it, whose text is built from the target's host path through the quoting and escaping
 * helpers. DesktopEntryPath derives the second file's name for both Save and DeleteShellLink, so
 * the two agree on which files belong together. Failures travel through the thread's last error,
 * which the helpers keep intact across their own cleanup calls.
 */
#include "platform/shell/ShellLink.h"

#include "platform/win32/files/Files.h"
#include "platform/win32/files/paths/WindowsPath.h"
#include "platform/win32/system/LastError.h"

#include <unistd.h>

#include <cctype>
#include <string_view>

const CLSID CLSID_ShellLink  = {0x00021401, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID   IID_IShellLinkA  = {0x000214EE, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID   IID_IPersistFile = {0x0000010B, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

namespace {

bool EndsWithNoCase(std::string_view text, std::string_view tail)
{
    // Without this check the index below would wrap for a text shorter than the tail.
    if (text.size() < tail.size())
        return false;
    for (size_t i = 0; i < tail.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[text.size() - tail.size() + i])) !=
            std::tolower(static_cast<unsigned char>(tail[i])))
            return false;
    }
    return true;
}

// A Linux path for a Windows one, made absolute.
std::string HostPath(const std::string& windowsPath)
{
    std::string path = ResolveWindowsPath(windowsPath.c_str());
    // getcwd supplies the folder for a relative path, so "tools/a" in /home/u becomes
    // /home/u/tools/a. If it fails, the path stays relative.
    if (!path.empty() && path[0] != '/') {
        char folder[4096];
        if (::getcwd(folder, sizeof folder))
            path = std::string(folder) + "/" + (path == "." ? "" : path);
    }
    return path;
}

// One argument of an Exec line: quoted, with the characters the desktop entry format
// reserves inside quotes escaped, and '%' doubled so it is never a field code.
std::string ExecArgument(std::string_view argument)
{
    std::string out = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        if (c == '%')
            out += '%';
        out += c;
    }
    return out + "\"";
}

// A string value of a desktop entry: backslashes and line breaks escaped.
std::string EntryValue(std::string_view value)
{
    std::string out;
    for (char c : value) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:   out += c; break;
        }
    }
    return out;
}

// Percent-encodes each byte outside the listed set, so a space (0x20) becomes %20. The parameter
// is walked as unsigned char to keep bytes above 127 in range for isalnum and the hex table.
std::string FileUrl(const std::string& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Gives the entry its visible name: both separators count, and a ".lnk" ending is dropped, so
// "C:\Links\My Program.lnk" gives "My Program".
std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (EndsWithNoCase(name, ".lnk"))
        name.resize(name.size() - 4);
    return name;
}

bool WriteWholeFile(const std::string& path, const std::string& text)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // A short write counts as failure even when WriteFile itself reports success.
    const bool ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                    written == text.size();
    // CloseHandle may change the last error, and Save builds its result from it, so the value is
    // kept across the close.
    const DWORD error = GetLastError();
    CloseHandle(file);
    SetLastError(error);
    return ok;
}

class ShellLink final : public ComObject<IShellLinkA, IPersistFile> {
public:
    HRESULT SetPath(const char* target) override { return Set(m_target, target); }
    HRESULT SetDescription(const char* description) override { return Set(m_description, description); }

    HRESULT Save(const char* fileName, BOOL /*remember*/) override
    {
        if (!fileName || !*fileName)
            return E_INVALIDARG;
        const std::string link = fileName;
        const std::string entry = DesktopEntryPath(link);
        if (!WriteWholeFile(link, LinkText())) {
            const DWORD error = GetLastError();
            // An error of 0 would turn into S_OK and report the failed save as a success, so a
            // real error code takes its place.
            return HRESULT_FROM_WIN32(error ? error : ERROR_ACCESS_DENIED);
        }
        if (!WriteWholeFile(entry, DesktopEntryText(BaseName(link)))) {
            // The error is read before DeleteFileA can overwrite it. The link file is then
            // removed, since it should not stay without its entry.
            const DWORD error = GetLastError();
            DeleteFileA(link.c_str());
            return HRESULT_FROM_WIN32(error ? error : ERROR_ACCESS_DENIED);
        }
        return S_OK;
    }

private:
    ~ShellLink() override = default;

    // Null is refused and leaves the field as it was; an empty string is accepted.
    static HRESULT Set(std::string& field, const char* value)
    {
        if (!value)
            return E_INVALIDARG;
        field = value;
        return S_OK;
    }

    std::string LinkText() const
    {
        return "[Shell Link]\r\nTarget=" + m_target + "\r\nDescription=" + m_description + "\r\n";
    }

    std::string DesktopEntryText(const std::string& name) const
    {
        const std::string target = HostPath(m_target);
        std::string text = "[Desktop Entry]\nVersion=1.0\nName=" + EntryValue(name) + "\n";
        if (!m_description.empty())
            text += "Comment=" + EntryValue(m_description) + "\n";
        if (EndsWithNoCase(m_target, ".exe") || ::access(target.c_str(), X_OK) == 0) {
            // Two layers of escaping apply, quoting inside and the entry's string escape outside.
            // A '$' in the path becomes \$ from ExecArgument and then \\$ from EntryValue, and a
            // reader undoes them in the reverse order.
            text += "Type=Application\nExec=" + EntryValue(ExecArgument(target)) + "\nTerminal=false\n";
        } else {
            text += "Type=Link\nURL=" + EntryValue(FileUrl(target)) + "\n";
        }
        return text;
    }

    std::string m_target, m_description;
};

// ShellLink holds IUnknown twice, once through each interface, so a direct conversion would be
// ambiguous. Going by way of IShellLinkA picks one.
IUnknown* CreateShellLinkObject() { return static_cast<IShellLinkA*>(new ShellLink); }

// Defined after CLSID_ShellLink in the same file, so the id is ready when this constructor runs.
const ComClassRegistration g_shellLinkClass(CLSID_ShellLink, CreateShellLinkObject);

} // namespace

std::string DesktopEntryPath(const std::string& linkPath)
{
    std::string entry = linkPath;
    if (EndsWithNoCase(entry, ".lnk"))
        entry.resize(entry.size() - 4);
    return entry + ".desktop";
}

BOOL DeleteShellLink(const char* linkPath)
{
    if (!linkPath)
        return FALSE;
    // The answer and the last error come from the link file alone. The entry is deleted even when
    // the link could not be, and its outcome is not reported.
    const BOOL deleted = DeleteFileA(linkPath);
    const DWORD error = GetLastError();
    DeleteFileA(DesktopEntryPath(linkPath).c_str());
    SetLastError(error);
    return deleted;
}
