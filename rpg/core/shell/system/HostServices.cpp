#include "rpg/core/shell/system/HostServices.h"

#include "rpg/core/shell/AppShell.h"
#include "rpg/core/text/Str.h"
#include "rpg/core/text/TextRoutines.h"

#include "platform/win32/files/Folders.h"
#include "platform/win32/registry/Registry.h"
#include "platform/win32/system/Clock.h"
#include "platform/win32/system/MulDiv.h"
#include "platform/win32/system/handles/KernelObject.h"
#include "platform/win32/system/processes/CommandLine.h"
#include "platform/win32/system/processes/Launch.h"
#include "platform/win32/system/processes/Module.h"
#include "platform/win32/ui/Cursor.h"
#include "platform/win32/ui/Gdi.h"
#include "platform/win32/ui/MessageBox.h"
#include "platform/win32/ui/Window.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

CStr& CommandLine()
{
    static CStr text;
    return text;
}

bool IsBlank(char c) { return c == '\t' || c == ' ' || c == '\r' || c == '\n'; }

// Copies `text` into the buffer; false when it does not fit.
bool CopyOut(const std::string& text, char* buffer, int size)
{
    if (buffer == nullptr || size <= 0 || text.size() >= static_cast<std::size_t>(size))
        return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

bool ProgramPath(std::string& path)
{
    char buffer[4096];
    const DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    if (length == 0 || length >= sizeof buffer)
        return false;
    path.assign(buffer, length);
    return true;
}

// Where a path's file name starts: behind its last backslash, else its last slash.
std::size_t NameStart(const std::string& path)
{
    std::size_t cut = path.rfind('\\');
    if (cut == std::string::npos)
        cut = path.rfind('/');
    return cut == std::string::npos ? 0 : cut + 1;
}

bool WriteString(HKEY root, const char* keyPath, const char* valueName, const char* text)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(root, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return false;
    const auto size = static_cast<DWORD>(std::strlen(text) + 1);
    const bool written = RegSetValueExA(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), size)
                         == ERROR_SUCCESS;
    RegCloseKey(key);
    return written;
}

} // namespace

const char* GetCommandLineText() { return CommandLine().GetCString(); }

void SetCommandLineText(const char* text)
{
    if (text) CommandLine() = text;
}

bool HasCommandLineSwitch(const char* name)
{
    const char* found = StrFindNoCase(GetCommandLineText(), name);
    if (found == nullptr)
        return false;
    const char behind = found[std::strlen(name)];
    return behind == '\0' || IsBlank(behind);
}

bool HasCommandLineWord(const char* word)
{
    const char*       line = GetCommandLineText();
    const std::size_t length = std::strlen(word);
    const auto        edge = [](char c) { return IsBlank(c) || c == '"'; };
    for (const char* at = std::strstr(line, word); at; at = std::strstr(at + 1, word))
        if ((at == line || edge(at[-1])) && (at[length] == '\0' || edge(at[length])))
            return true;
    return false;
}

bool GetCommandLineString(const char* name, CStr& value)
{
    const char* found = StrFindNoCase(GetCommandLineText(), name);
    if (found == nullptr)
        return false;
    const char* at = found + std::strlen(name);
    while (IsBlank(*at))
        ++at;
    if (*at == '\0')
        return false;
    const char* start = at;
    const char* end = nullptr;
    if (*at == '"') {
        start = at + 1;
        end = std::strchr(start, '"');
    }
    if (end == nullptr) {
        end = start;
        while (*end != '\0' && !IsBlank(*end))
            ++end;
    }
    value.AssignChars(start, static_cast<int>(end - start));
    return true;
}

int GetCommandLineInt(const char* name, int defaultValue)
{
    CStr value;
    if (!GetCommandLineString(name, value))
        return defaultValue;
    return std::atoi(value.GetCString());
}

bool GetProgramPath(char* buffer, int size)
{
    std::string path;
    return ProgramPath(path) && CopyOut(path, buffer, size);
}

bool GetProgramFolder(char* buffer, int size)
{
    std::string path;
    return ProgramPath(path) && CopyOut(path.substr(0, NameStart(path)), buffer, size);
}

bool GetProgramBaseName(char* buffer, int size)
{
    std::string path;
    if (!ProgramPath(path) || buffer == nullptr || size <= 0)
        return false;
    std::string name = path.substr(NameStart(path));
    name = name.substr(0, name.find('.'));
    name = name.substr(0, name.find(' '));
    name.resize(std::min(name.size(), static_cast<std::size_t>(size - 1)));
    return CopyOut(name, buffer, size);
}

bool GetTempFolder(char* buffer, int size)
{
    GetTempPathA(static_cast<DWORD>(size), buffer);
    return true;
}

void SetCurrentFolderToProgram()
{
    char folder[4096];
    if (GetProgramFolder(folder, sizeof folder))
        SetCurrentDirectoryA(folder);
}

bool LaunchProgram(const char* program, const char* argument, int mode, HANDLE* process, const char* folder)
{
    // The argument is escaped as the command line's reader expects, so a quote or a trailing
    // backslash in it can never split it into further arguments.
    std::string commandLine = '"' + std::string(program ? program : "") + '"';
    if (argument != nullptr) {
        commandLine += ' ';
        commandLine += QuoteCommandLineArgument(argument);
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = mode == 1 ? SW_HIDE : SW_SHOWNORMAL;
    PROCESS_INFORMATION information{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder, &startup,
                        &information))
        return false;
    CloseHandle(information.hThread);
    if (process != nullptr)
        *process = information.hProcess;
    else
        CloseHandle(information.hProcess);
    return true;
}

bool OpenDocument(const char* pathOrAddress)
{
    SetForegroundWindow(GetDesktopWindow());
    const HINSTANCE result = ShellExecuteA(GetDesktopWindow(), "open", pathOrAddress, nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<std::intptr_t>(result) > 32;
}

void RequestQuit() { PostMessageA(GetMainWindow(), WM_CLOSE, 0, 0); }

void ShowErrorBox(const char* title, const char* text)
{
    const std::string caption = std::string(kErrorBoxCaptionPrefix) + (title ? title : "");
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    SetForegroundWindow(GetDesktopWindow());
    MessageBoxA(GetMainWindow(), text, caption.c_str(), MB_OK);
    SetCursor(nullptr);
}

void ShowPlainMessageBox(const char* caption, const char* text) { MessageBoxA(GetMainWindow(), text, caption, MB_OK); }

int GetScreenColourDepth()
{
    const HDC screen = GetDC(nullptr);
    const int depth = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    ReleaseDC(nullptr, screen);
    return depth;
}

int ScaleByPowerOfTwo(int value, int divisor, int shift)
{
    const int bits = shift & 31;
    if (bits < 31)
        return MulDiv(value, 1 << bits, divisor);
    // 2^31 does not fit an int: value × 2^31 is (-value) × INT_MIN.
    return value == INT_MIN ? -1 : MulDiv(-value, INT_MIN, divisor);
}

int ScaleMulDiv(int a, int b, int c) { return MulDiv(a, b, c); }

std::uint32_t GetTickCount24() { return GetTickCount() & 0xFFFFFFu; }

bool RegWriteString(const char* keyPath, const char* valueName, const char* text)
{
    if (text == nullptr)
        return false;
    return WriteString(HKEY_LOCAL_MACHINE, keyPath, valueName, text)
           || WriteString(HKEY_CURRENT_USER, keyPath, valueName, text);
}
