// The framework's WinMain: the process entry (platform/win32) calls it; it rebuilds the
// C runtime's argument list (the program's path first) and runs the application object.

#include "platform/mfc/WinApp.h"
#include "platform/win32/system/processes/CommandLine.h"
#include "platform/win32/system/processes/Module.h"
#include "platform/win32/system/processes/WinMain.h"

int WinMain(HINSTANCE instance, HINSTANCE /*previousInstance*/, char* commandLine, int /*showCommand*/)
{
    char program[4096] = {};
    GetModuleFileNameA(instance, program, sizeof program);
    std::vector<std::string> arguments =
        SplitCommandLine(QuoteProgramName(program) + " " + (commandLine ? commandLine : ""));
    return AfxWinMain(std::move(arguments));
}
