/*
 * Builds one quoted command line from program and arguments, starts the process and optionally
 * waits for it.
 */
#include "setup/ProgramStart.h"

#include "platform/win32/system/handles/KernelObject.h"
#include "platform/win32/system/processes/CommandLine.h"
#include "platform/win32/system/processes/Launch.h"

bool StartProgram(const std::string& program, const std::vector<std::string>& arguments, bool wait)
{
    std::string commandLine = QuoteProgramName(program);
    if (!arguments.empty()) {
        commandLine += ' ';
        commandLine += JoinCommandLine(arguments);
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    // The program is also passed by itself, so Windows does not have to work out from the command
    // line where its name ends.
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started))
        return false;
    if (wait)
        WaitForSingleObject(started.hProcess, INFINITE);
    // Closing the handles does not end the process; without it each start would leak two.
    CloseHandle(started.hProcess);
    CloseHandle(started.hThread);
    return true;
}
