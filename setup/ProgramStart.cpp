#include "setup/ProgramStart.h"

#include "platform/win32/CommandLine.h"
#include "platform/win32/KernelObject.h"
#include "platform/win32/Launch.h"
#include "platform/win32/WindowsPath.h"

bool StartProgram(const std::string& program, const std::vector<std::string>& arguments, bool wait)
{
    // The process layer takes the program as Linux names it; our paths may use '\'.
    const std::string path = ResolveWindowsPath(program.c_str());
    std::string commandLine = QuoteProgramName(path);
    if (!arguments.empty())
        commandLine += " " + JoinCommandLine(arguments);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started))
        return false;
    if (wait)
        WaitForSingleObject(started.hProcess, INFINITE);
    CloseHandle(started.hProcess);
    CloseHandle(started.hThread);
    return true;
}
