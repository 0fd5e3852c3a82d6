// The process entry of every program: joins the machine the program lies in, then hands
// WinMain the command line after the program name.

#include "platform/win32/system/MachineFolder.h"
#include "platform/win32/system/processes/CommandLine.h"
#include "platform/win32/system/processes/Module.h"
#include "platform/win32/system/processes/Process.h"
#include "platform/win32/system/processes/WinMain.h"
#include "platform/win32/ui/Window.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    JoinProgramsMachine();
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::string commandLine = JoinCommandLine(arguments);
    const int result = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWDEFAULT);
    ExitProcess(static_cast<UINT>(result));
}
