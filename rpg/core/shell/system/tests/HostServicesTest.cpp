/*
 * Drives the host services against the headless platform layer and compares what they return with
 * what that layer recorded. The command line, the message box record, the registry folder and the
 * screen mode are shared by the whole process, so each test sets up the state it reads. The
 * registry and launch tests work in temporary folders named after the process id, which keeps
 * parallel runs apart.
 */
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/core/text/Str.h"

#include "platform/win32/headless/Headless.h"
#include "platform/win32/registry/Registry.h"
#include "platform/win32/system/handles/KernelObject.h"
#include "platform/win32/system/processes/Launch.h"
#include "platform/win32/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

TEST(CommandLineHelpers, WordsStandOnTheirOwn)
{
    // In the line "REMOVEREMOVE REMOVE" the first two occurrences touch other letters and only the
    // third stands alone, so the search has to go on after a failed match.
    struct Case {
        const char* line;
        bool        remove;
    } const cases[] = {
        {"REMOVE", true},
        {"/SkipMovies REMOVE", true},
        {"\"REMOVE\" /x", true},
        {"C:\\REMOVED\\game", false},
        {"/Path C:\\Games\\NOREMOVE", false},
        {"remove", false},
        {"REMOVEREMOVE REMOVE", true},
        {"", false},
    };
    for (const Case& c : cases) {
        SetCommandLineText(c.line);
        EXPECT_EQ(HasCommandLineWord("REMOVE"), c.remove) << c.line;
    }
    SetCommandLineText("");
}

TEST(CommandLineHelpers, SwitchesAndValues)
{
    // "/SkipMoviesNow" is no match because a letter follows the name. A switch at the very end has
    // no value and gives the default 16, while "abc" is a value, which `atoi` reads as 0.
    struct Case {
        const char* line;
        bool        skipMovies;     // HasCommandLineSwitch("/SkipMovies")
        int         bitDepth;       // GetCommandLineInt("/ScreenBitDepth", 16)
    } const cases[] = {
        {"/ScreenBitDepth 32 /SkipMovies", true, 32},
        {"/skipmovies /ScreenBitDepth \"24\"", true, 24},
        {"/SkipMoviesNow /ScreenBitDepth", false, 16},
        {"/SkipMovies\t/ScreenBitDepth\r\n  8x", true, 8},
        {"/ScreenBitDepth abc", false, 0},
        {"/ScreenBitDepth \"17 18", false, 17},   // no closing quote: up to the next blank
        {"", false, 16},
    };
    for (const Case& c : cases) {
        SetCommandLineText(c.line);
        EXPECT_STREQ(GetCommandLineText(), c.line);
        EXPECT_EQ(HasCommandLineSwitch("/SkipMovies"), c.skipMovies) << c.line;
        EXPECT_EQ(GetCommandLineInt("/ScreenBitDepth", 16), c.bitDepth) << c.line;
    }
    SetCommandLineText("/Map \"Dark Wood.map\" /Name Ann");
    CStr value;
    ASSERT_TRUE(GetCommandLineString("/map", value));
    EXPECT_STREQ(value.GetCString(), "Dark Wood.map");
    ASSERT_TRUE(GetCommandLineString("/Name", value));
    EXPECT_STREQ(value.GetCString(), "Ann");
    EXPECT_FALSE(GetCommandLineString("/Missing", value));
    SetCommandLineText(nullptr);  // refused: the line stays
    EXPECT_STREQ(GetCommandLineText(), "/Map \"Dark Wood.map\" /Name Ann");
    SetCommandLineText("");
}

TEST(ProgramPaths, FolderPathAndBaseName)
{
    char path[4096], folder[4096], name[64];
    ASSERT_TRUE(GetProgramPath(path, sizeof path));
    ASSERT_TRUE(GetProgramFolder(folder, sizeof folder));
    ASSERT_TRUE(GetProgramBaseName(name, sizeof name));
    // The folder keeps its trailing separator, so the file name can be appended directly.
    EXPECT_EQ(std::string(path), std::string(folder) + "rpg_core_tests");
    EXPECT_EQ(folder[std::strlen(folder) - 1], '/');
    EXPECT_STREQ(name, "rpg_core_tests");
    // Five bytes hold four characters and the terminator: the base name is cut to "rpg_" and still
    // succeeds, whereas a folder that does not fit is refused, since a shortened path would name
    // something else.
    char cut[5];
    ASSERT_TRUE(GetProgramBaseName(cut, sizeof cut));
    EXPECT_STREQ(cut, "rpg_");
    EXPECT_FALSE(GetProgramFolder(cut, sizeof cut));
}

TEST(ErrorBox, CaptionPrefixAndCursor)
{
    ResetMessageBoxRecord();
    ShowErrorBox("FATAL ERROR", "Can't allocate my window");
    EXPECT_EQ(LastMessageBox().caption, "\"RuvaZuzur Explanation\" - FATAL ERROR");
    EXPECT_EQ(LastMessageBox().text, "Can't allocate my window");
    // Only the button set is compared; icon and modality bits may be present as well.
    EXPECT_EQ(LastMessageBox().type & MB_TYPEMASK, MB_OK);
    EXPECT_FALSE(HeadlessPointerShown());   // hidden again afterwards
    ShowPlainMessageBox("Error", "text");
    EXPECT_EQ(LastMessageBox().caption, "Error");
}

TEST(Registry, WriteStringGoesToTheMachineStore)
{
    const auto folder = std::filesystem::temp_directory_path() / ("hostreg-" + std::to_string(::getpid()));
    SetRegistryFolder(folder.string());
    ASSERT_TRUE(RegWriteString("SOFTWARE\\Marrick\\Varnhold", "InstallPath", "/games/varnhold/"));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Marrick\\Varnhold", 0, KEY_READ, &key), ERROR_SUCCESS);
    char text[64];
    DWORD size = sizeof text, type = 0;
    EXPECT_EQ(RegQueryValueExA(key, "InstallPath", nullptr, &type, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
    // The stored size counts the terminator: 16 characters plus 1.
    EXPECT_EQ(size, 17u);
    EXPECT_STREQ(text, "/games/varnhold/");
    RegCloseKey(key);
    std::filesystem::remove_all(folder);
}

TEST(Launching, ArgumentStaysOneArgument)
{
    const auto folder = std::filesystem::temp_directory_path() / ("launch-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The space in the file name checks that the program path is quoted too.
    const auto script = folder / "show args";
    // Writes the argument count and then each argument, each followed by a bar, so a split
    // argument would change both. The relative file name also proves that the script was started
    // in the folder given.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > args.txt\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    HANDLE process = nullptr;
    // The inner quotes and the final backslash are the hard cases of command-line quoting: left as
    // it is, that backslash would escape the closing quote.
    ASSERT_TRUE(LaunchProgram(script.c_str(), "a \"b\" c\\", 1, &process, folder.c_str()));
    // Launching does not wait for the program, so its output can be read only after the process
    // has ended.
    EXPECT_EQ(WaitForSingleObject(process, INFINITE), WAIT_OBJECT_0);
    CloseHandle(process);
    std::stringstream text;
    text << std::ifstream(folder / "args.txt").rdbuf();
    EXPECT_EQ(text.str(), "1|a \"b\" c\\|");
    EXPECT_FALSE(LaunchProgram((folder / "missing").c_str(), nullptr, 0, nullptr, nullptr));
    std::filesystem::remove_all(folder);
}

TEST(Numbers, ScalingTicksAndDepth)
{
    EXPECT_EQ(ScaleByPowerOfTwo(3, 2, 2), 6);
    EXPECT_EQ(ScaleByPowerOfTwo(3, 8, 34), 2);      // shift taken mod 32: 3 × 4 / 8 = 1.5 → 2
    // 2 to the power of 31, divided by 4, is 536870912; a signed 32-bit intermediate would have
    // turned negative.
    EXPECT_EQ(ScaleByPowerOfTwo(1, 4, 31), 536870912);
    EXPECT_EQ(ScaleByPowerOfTwo(1, 0, 1), -1);
    // -3.5 is rounded away from zero, to -4.
    EXPECT_EQ(ScaleMulDiv(-7, 1, 2), -4);
    EXPECT_LE(GetTickCount24(), 0xFFFFFFu);
    SetHeadlessScreen(1280, 1024, 16);
    EXPECT_EQ(GetScreenColourDepth(), 16);
    SetHeadlessScreen(1280, 1024, 32);
}

} // namespace
