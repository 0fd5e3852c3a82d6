// The racing game's WinMain: the program's arguments as the C runtime splits them, then the
// game's entry.

#include "racing/vlgame/game/GameMain.h"

#include "platform/win32/system/processes/CommandLine.h"
#include "platform/win32/system/processes/WinMain.h"

#include <string>
#include <vector>

int WinMain(HINSTANCE, HINSTANCE, char* commandLine, int)
{
    std::vector<std::string> words = SplitCommandLine(std::string("vl2 ") + commandLine);
    std::vector<char*>       arguments;
    for (std::string& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    return vlProgramMain(static_cast<int>(words.size()), arguments.data());
}
