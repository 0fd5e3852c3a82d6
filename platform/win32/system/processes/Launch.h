#pragma once
// Starting programs and opening documents. Never through a shell: the command line is split
// into arguments here (CommandLine.h) and the program is started with posix_spawn, so no text
// on it is ever interpreted. Main thread only.

#include "platform/win32/Win32Types.h"

struct STARTUPINFOA {
    DWORD cb;
    char* lpReserved;
    char* lpDesktop;
    char* lpTitle;
    DWORD dwX, dwY, dwXSize, dwYSize, dwXCountChars, dwYCountChars, dwFillAttribute;
    DWORD dwFlags;
    WORD  wShowWindow;
    WORD  cbReserved2;
    BYTE* lpReserved2;
    HANDLE hStdInput, hStdOutput, hStdError;
};
constexpr DWORD STARTF_USESHOWWINDOW = 0x00000001;

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD  dwProcessId;
    DWORD  dwThreadId;
};

constexpr DWORD STILL_ACTIVE = 259;

// Starts `application` (else the first argument of `commandLine`) with the arguments of
// `commandLine` after its first. A program named with a folder or drive is a Windows path,
// matched as the file calls match theirs (WindowsPath.h); a bare name is looked up on PATH.
// `currentDirectory` (or null) is the new process's folder. Creation flags, environment and
// inheritance are accepted and ignored (every descriptor of ours is close-on-exec). The
// process handle waits for the process (WaitForSingleObject) and gives its exit code; the
// thread handle is a plain handle. Close both.
BOOL CreateProcessA(const char* application, char* commandLine, const SECURITY_ATTRIBUTES* processAttributes,
                    const SECURITY_ATTRIBUTES* threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    void* environment, const char* currentDirectory, STARTUPINFOA* startup,
                    PROCESS_INFORMATION* information);
// STILL_ACTIVE while the process runs, then its exit status (or 128 + signal).
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);

constexpr int SE_ERR_FNF       = 2;
constexpr int SE_ERR_NOASSOC   = 31;
// Opens a document or address with the desktop's opener: the program named by the
// environment variable PLATFORM_OPENER, else "xdg-open", started with the item as its one
// argument and left to run on its own. Only the verbs "open" and null are known. Answers a
// value above 32 when the opener started, else an SE_ERR_ code.
HINSTANCE ShellExecuteA(HWND window, const char* verb, const char* file, const char* parameters,
                        const char* directory, int showCommand);
