// QURN as a whole: started as a program on the demo adventure that the tree's generator writes,
// on the headless back end with a scripted session, and on the sdl back end under a virtual X
// server, where its window must have the screen mode's size and show the intro picture that the
// headless run's screenshot keeps (the menu after it moves on its own).

#include "rpg/tests/DemoGame.h"
#include "rpg/tests/KeptScreenshot.h"
#include "rpg/tests/SessionScript.h"

#include "rpg/models/compiler/main/DemoContent.h"

#include "platform/win32/headless/Headless.h"
#include "platform/win32/system/handles/KernelObject.h"
#include "platform/win32/system/handles/Mutex.h"
#include "platform/win32/system/processes/CommandLine.h"
#include "platform/win32/system/processes/Launch.h"
#include "platform/win32/tests/XWindowTestSupport.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <signal.h>
#include <string>
#include <set>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kCategoryFolder = "Categories/Entity Categories";

// A private lock and registry folder, and the session script, for the copies a test starts.
class Qurn : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / ("qurn-e2e-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_folder);
        SetVariable("PLATFORM_LOCK_DIR", m_folder.c_str());
        SetVariable("PLATFORM_REGISTRY_DIR", (m_folder / "registry").c_str());
        SetVariable("PLATFORM_BACKEND", "headless");
        SetVariable("PLATFORM_SCRIPT", nullptr);
        SetLockFolder(m_folder.string());
    }
    // The tests of other fixtures that run later in this process find the lock folder and the
    // variables as they were (a script left named would be read at their first pass).
    void TearDown() override
    {
        SetLockFolder("");
        while (!m_variables.empty()) m_variables.pop_back();   // the last set first
        fs::remove_all(m_folder);
    }

    // Sets the variable (null: takes it away) until the test ends.
    void SetVariable(const char* name, const char* value)
    {
        m_variables.push_back(std::make_unique<CScopedVariable>(name, value));
    }

    void Script(const std::string& text)
    {
        const fs::path path = m_folder / "session.txt";
        std::ofstream(path) << WithScriptBound(text);
        SetVariable("PLATFORM_SCRIPT", path.c_str());
    }

    // Starts QURN (or the program named) into the guard, which ends it with the test.
    static void Start(CStartedProgram& copy, const std::string& program = QURN_PROGRAM, const char* arguments = " /SkipMovies")
    {
        EXPECT_TRUE(copy.Start('"' + program + '"' + arguments));
    }

    // A game folder with a copy of QURN and the demo adventure.
    fs::path MakeDemoGame()
    {
        const fs::path game = m_folder / "game";
        CopyDemoGame(game);
        fs::copy_file(QURN_PROGRAM, game / "QURN");
        return game;
    }

    // Starts QURN on the sdl back end in a demo game folder on the test's X server and answers its
    // window, or 0 when none appeared.
    Window StartOnX(CStartedProgram& qurn, Display* display)
    {
        SetVariable("PLATFORM_BACKEND", "sdl");
        SetVariable("SDL_AUDIODRIVER", "dummy");
        SetVariable("ASAN_OPTIONS", "detect_leaks=0");   // the X libraries keep memory to the end
        Start(qurn, (MakeDemoGame() / "QURN").string(), "");
        Window window = 0;
        for (int i = 0; i < 12000 && !(window = FindXWindowNamed(display, DefaultRootWindow(display), "VARNHOLD", qurn.Id())); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return window;
    }

    // Starts QURN in the game folder with its standard error going to a file, and answers its
    // exit code and what it wrote there.
    std::pair<DWORD, std::string> RunCapturingErrors(const fs::path& game, const char* arguments = " /SkipMovies")
    {
        const fs::path errors = m_folder / "errors.txt";
        const std::string line =
            JoinCommandLine({"/bin/sh", "-c", std::string("exec \"$0\"") + arguments + " 2>\"$1\"", (game / "QURN").string(),
                             errors.string()});
        CStartedProgram qurn;
        EXPECT_TRUE(qurn.Start(line));
        const DWORD code = qurn.Finish(kRunBackstopMilliseconds);
        std::stringstream text;
        text << std::ifstream(errors).rdbuf();
        return {code, text.str()};
    }

    fs::path                                      m_folder;
    std::vector<std::unique_ptr<CScopedVariable>> m_variables;   // set by this test, in order
};

// The fixture's test leaves this process's environment as it found it.
TEST(QurnFixture, PutsBackTheVariablesAndTheLockFolderItChanged)
{
    struct CQurnTest : Qurn {
        void TestBody() override { Script("1 close\n"); }
        using Qurn::SetUp;
        using Qurn::TearDown;
    };
    const char* const kNames[] = {"PLATFORM_LOCK_DIR", "PLATFORM_REGISTRY_DIR", "PLATFORM_BACKEND", "PLATFORM_SCRIPT"};
    CScopedVariable   lock(kNames[0], "/nowhere/locks"), registry(kNames[1], "/nowhere/registry"), backend(kNames[2], "sdl");
    CScopedVariable   script(kNames[3], nullptr);
    const std::string lockFolder = GetLockFolder();
    {
        CQurnTest test;
        test.SetUp();
        test.TestBody();
        test.TearDown();
    }
    EXPECT_STREQ(std::getenv(kNames[0]), "/nowhere/locks");
    EXPECT_STREQ(std::getenv(kNames[1]), "/nowhere/registry");
    EXPECT_STREQ(std::getenv(kNames[2]), "sdl");
    EXPECT_EQ(std::getenv(kNames[3]), nullptr);
    EXPECT_EQ(GetLockFolder(), lockFolder);
}

TEST_F(Qurn, HeadlessSessionClosingTheWindowEndsWithZero)
{
    Script("# a few passes once the game runs, a key, then the close box\n40 keydown Tab\n41 keyup Tab\n42 mousemove 10 10\n60 close\n");
    const fs::path game = MakeDemoGame();
    // The full game's data holds this model; the demo alone is a limited set, which records no
    // install folder (the main-menu screenshot test checks that).
    fs::copy_file(game / "Data" / "Cache" / "Models" / "Hero.mdl16", game / "Data" / "Cache" / "Models" / "Dragon_Chaos.mdl16");
    CStartedProgram qurn;
    Start(qurn, (game / "QURN").string());
    ASSERT_EQ(qurn.Finish(kRunBackstopMilliseconds), 0u);
    // The game's creation recorded where it is installed.
    std::stringstream registry;
    registry << std::ifstream(m_folder / "registry" / "HKEY_LOCAL_MACHINE.reg").rdbuf();
    const std::string folder = game.string() + "/";
    EXPECT_NE(registry.str().find("key :SOFTWARE\\Marrick\\Varnhold\nvalue :InstallPath 1 :" + folder + "%00\n"),
              std::string::npos)
        << registry.str();
}

// QURN on the demo shows the intro picture in place of the missing movie, with the texts of its
// overlay in the demo's fonts, while start-up loads; then the main menu with the game's pointer
// on the eye. Screenshots of both, taken by the session script, must match the kept ones.
TEST_F(Qurn, HeadlessFirstScreensMatchTheKeptScreenshots)
{
    const fs::path game = MakeDemoGame();
    const fs::path intro = m_folder / "intro.tga", first = m_folder / "first.tga";
    Script("20 screenshot " + intro.string() + "\n150 mousemove " + std::to_string(demo::kMenuEyeX) + " " +
           std::to_string(demo::kMenuEyeY) + "\n160 screenshot " + first.string() +
           "\n161 close\n");
    CStartedProgram qurn;
    Start(qurn, (game / "QURN").string(), "");
    ASSERT_EQ(qurn.Finish(kRunBackstopMilliseconds), 0u);
    ExpectScreenshotMatches(intro, "IntroScreen.tga");
    ExpectScreenshotMatches(first, "FirstScreen.tga");
}

// The intro picture fades out to black, and the main menu fades in once the data has loaded and
// the rest of the intro's three seconds has passed: a few passes of black, not seconds of it.
TEST_F(Qurn, HeadlessFirstMenuFollowsTheIntroPictureAfterAFewBlackPasses)
{
    const fs::path game = MakeDemoGame();
    constexpr int kFirstShot = 10, kLastShot = 80, kMostBlackPasses = 24;
    const auto shot = [&](int pass) { return m_folder / ("pass" + std::to_string(pass) + ".tga"); };
    std::string script;
    for (int pass = kFirstShot; pass <= kLastShot; ++pass) script += std::to_string(pass) + " screenshot " + shot(pass).string() + "\n";
    Script(script + std::to_string(kLastShot + 1) + " close\n");
    CStartedProgram qurn;
    Start(qurn, (game / "QURN").string(), "");
    ASSERT_EQ(qurn.Finish(kRunBackstopMilliseconds), 0u);

    int introShown = -1, menuShown = -1, blackPasses = 0;
    for (int pass = kFirstShot; pass <= kLastShot && menuShown < 0; ++pass) {
        int width = 0, height = 0;
        const std::vector<std::uint32_t> pixels = DecodeScreenshot(ReadBytes(shot(pass)), width, height);
        // The pointer alone may stand on the black.
        const auto lit = std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t pixel) { return pixel != 0; });
        const bool black = static_cast<std::size_t>(lit) * 100 < pixels.size();
        if (!black && introShown < 0) introShown = pass;
        else if (black && introShown >= 0) ++blackPasses;
        else if (!black && blackPasses > 0) menuShown = pass;
    }
    ASSERT_GE(introShown, 0) << "the intro picture was shown";
    EXPECT_GE(menuShown, 0) << "the menu came out of the black by pass " << kLastShot;
    EXPECT_LE(blackPasses, kMostBlackPasses) << "the intro came at pass " << introShown << ", the menu at pass " << menuShown;
}

// From the main menu its hot keys open its windows in its place: L the load window (the fresh
// demo has no saves: "No Files Found"), Escape cancels back to the menu, S the character
// creator on its first page. Screenshots of both must match the kept ones.
TEST_F(Qurn, HeadlessMenuOpensTheLoadWindowAndTheCharacterCreator)
{
    const fs::path game = MakeDemoGame();
    const fs::path load = m_folder / "load.tga", creator = m_folder / "creator.tga";
    Script("150 keydown L\n151 keyup L\n160 screenshot " + load.string() +
           "\n161 keydown Esc\n162 keyup Esc\n170 keydown S\n171 keyup S\n180 screenshot " + creator.string() +
           "\n181 close\n");
    CStartedProgram qurn;
    Start(qurn, (game / "QURN").string(), "");
    ASSERT_EQ(qurn.Finish(kRunBackstopMilliseconds), 0u);
    ExpectScreenshotMatches(load, "LoadWindowScreen.tga");
    ExpectScreenshotMatches(creator, "CharacterCreatorScreen.tga");
}

// Configure on the main menu opens the configuration window; its Sound Configuration replaces it
// with the sound options until DONE, and Controls Configuration opens the controls window on top,
// whose CANCEL without changes closes it.
TEST_F(Qurn, HeadlessMenuConfigureOpensTheSoundOptionsAndTheControlsWindow)
{
    const fs::path game = MakeDemoGame();
    const fs::path configure = m_folder / "configure.tga", sound = m_folder / "sound.tga",
                   controls = m_folder / "controls.tga";
    Script("150 keydown C\n151 keyup C\n160 screenshot " + configure.string() + "\n161 keydown S\n162 keyup S\n170 screenshot " +
           sound.string() + "\n171 keydown Esc\n172 keyup Esc\n180 keydown C\n181 keyup C\n190 screenshot " +
           controls.string() + "\n191 keydown Esc\n192 keyup Esc\n200 close\n");
    CStartedProgram qurn;
    Start(qurn, (game / "QURN").string(), "");
    ASSERT_EQ(qurn.Finish(kRunBackstopMilliseconds), 0u);
    ExpectScreenshotMatches(configure, "ConfigureWindowScreen.tga");
    ExpectScreenshotMatches(sound, "SoundOptionsScreen.tga");
    ExpectScreenshotMatches(controls, "ControlsWindowScreen.tga");
}

// The session loads its start-up resources and opens the main menu; F10 writes what is shown to
// "Screen Shot 00.TGA", which must match the kept picture.
TEST_F(Qurn, HeadlessStartShowsTheMainMenuInTheScreenShot)
{
    Script("# F10 once the game runs, then the close box\n30 keydown F10\n31 keyup F10\n300 close\n");
    const fs::path game = MakeDemoGame();
    CStartedProgram qurn;
    Start(qurn, (game / "QURN").string());
    ASSERT_EQ(qurn.Finish(kRunBackstopMilliseconds), 0u);
    ExpectScreenshotMatches(game / "Data" / "Screen Shot 00.TGA", "MainMenuScreenShot.tga");
    // The demo is a limited data set: no install folder recorded, in either hive.
    std::stringstream registry;
    for (const char* hive : {"HKEY_LOCAL_MACHINE.reg", "HKEY_CURRENT_USER.reg"}) {
        registry << std::ifstream(m_folder / "registry" / hive).rdbuf();
        registry.clear();  // a hive never written leaves the stream failed
    }
    EXPECT_EQ(registry.str().find("InstallPath"), std::string::npos) << registry.str();
}

// Start-up with everything it can load ahead asked for in the configuration file: the ground and
// animated textures are read then, the map files and voice-overs scanned; the menu screen that F10
// keeps is the same.
TEST_F(Qurn, HeadlessStartPreloadingTheTexturesShowsTheSameMenuScreenShot)
{
    Script("# F10 once the game runs, then the close box\n30 keydown F10\n31 keyup F10\n300 close\n");
    const fs::path game = MakeDemoGame();
    const fs::path data = game / "Data";
    std::ofstream(game / "Varnhold.CFG", std::ios::binary) << "[Options]\r\nPre-load all textures=1\r\nPre-load all models=1\r\n";

    CStartedProgram qurn;
    Start(qurn, (game / "QURN").string());
    ASSERT_EQ(qurn.Finish(kRunBackstopMilliseconds), 0u);
    ExpectScreenshotMatches(data / "Screen Shot 00.TGA", "MainMenuScreenShot.tga");
}

// The demo with one name that start-up requires taken away at a time: the fatal not-found box names
// it, and the program ends with -1 through the one exit, never by a crash.
TEST_F(Qurn, EachRequiredStartupNameMissingEndsWithTheBoxNamingIt)
{
    const struct {
        const char* file;
        const char* name;
    } cases[] = {
        {"Damage Types/Unavoidable.txt", "Unavoidable"},
        {"Resources/QURN Primary Skin Theme.JWindowSkin", "QURN Primary Skin Theme"},
        {"Cache/Resources/Pointer.seq16", "Pointer"},
        {"Categories/Entity Categories/Player.txt", "Player"},
        {"Resources/Game Types/QuestMode.KGT", "QuestMode"},
        {"Resources/Fonts/Loading Font.FONT.TXT", "Loading Font"},
        {"Resources/AutoMap Options.txt", "AutoMap Options"},
        {"Resources/Interaction Types/Walk Here.Cursor.txt", "Walk Here"},
        {"Cache/Resources/Eye.seq16", "Eye"},
        {"Sounds/Main Menu fly loop.wav", "Main Menu fly loop.wav"},
        // Without the head the plain menu opens, and the demo has none of its numbered backgrounds.
        {"Cache/Resources/Menu Head.seq16", "Background "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Script("# never reached: start-up ends at the missing name\n600 close\n");
        const fs::path game = MakeDemoGame();
        ASSERT_TRUE(fs::remove(game / "Data" / c.file));
        const auto [code, errors] = RunCapturingErrors(game);
        EXPECT_EQ(code, 255u);  // -1
        EXPECT_NE(errors.find("Fatal Not Found Error"), std::string::npos) << errors;
        EXPECT_NE(errors.find(std::string("The item we are looking for is \"") + c.name), std::string::npos) << errors;
        // The way out after the box touches nothing already torn down (the checked build says so).
        EXPECT_EQ(errors.find("AddressSanitizer"), std::string::npos) << errors;
        fs::remove_all(game);
    }
}

// A name missing during a game ends it the same way: the not-found box names it, and the way out
// from the middle of a game, with its sounds playing, touches nothing already torn down and leaves
// nothing behind (the checked build says so). Here the Target button's first body-part picture.
TEST_F(Qurn, ANameMissingDuringAGameEndsWithTheBoxAndNothingBreaksOnTheWayOut)
{
    Script("150 keydown S\n151 keyup S\n"                                                       // Start Game
           "172 mousemove 40 120\n173 buttondown left\n174 buttonup left\n"                      // Aldric
           "176 mousemove 437 565\n177 buttondown left\n178 buttonup left\n"                     // Begin
           "220 mousemove 20 454\n221 buttondown left\n222 buttonup left\n"                      // Target
           "# never reached: the game ends at the missing picture\n400 close\n");
    const fs::path game = MakeDemoGame();
    ASSERT_TRUE(fs::remove(game / "Data/Cache/Resources/Arms Pressed.frm16"));
    const auto [code, errors] = RunCapturingErrors(game);
    EXPECT_EQ(code, 255u);  // -1
    EXPECT_NE(errors.find("The item we are looking for is \"Arms Pressed\""), std::string::npos) << errors;
    EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
}

// A damaged picture that start-up shows is named on standard error in one line: the intro picture
// is skipped and the program goes on; a menu background whose record does not read leaves the menu
// black and goes on; one whose record is corrupt beyond reading ends with the frame error box.
TEST_F(Qurn, DamagedStartupPicturesAreNamedInOneLine)
{
    const struct {
        const char* file;
        std::size_t keep;     // bytes left of the file
        std::size_t corrupt;  // a byte of the file set to 0xFF, or 0
        DWORD       code;
    } cases[] = {
        {"Interface/Intro.tga", 40, 0, 0u},
        {"Cache/Interface/Menu Background.frm16", 30, 0, 0u},
        {"Cache/Interface/Menu Background.frm16", 0, 19, 255u},  // the pixel block's byte count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.corrupt ? " corrupt" : " cut short"));
        Script("200 close\n");
        const fs::path game = MakeDemoGame();
        const fs::path file = game / "Data" / c.file;
        std::string bytes = ReadBytes(file);
        if (c.keep) bytes.resize(c.keep);
        if (c.corrupt) bytes[c.corrupt] = '\xFF';
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        const auto [code, errors] = RunCapturingErrors(game, "");
        EXPECT_EQ(code, c.code);
        const std::string line = std::string("Cannot use the game file \"") + c.file + "\"";
        ASSERT_NE(errors.find(line), std::string::npos) << errors;
        EXPECT_EQ(errors.find(line, errors.find(line) + 1), std::string::npos) << "named once: " << errors;
        fs::remove_all(game);
    }
}

// Start-up takes the entity categories from "Categories/Entity Categories" and lists the canned
// objects of "Resources"; categories anywhere else are not found, which ends the program.
TEST_F(Qurn, HeadlessStartFindsTheEntityCategoriesInTheirFolderBesideACannedObject)
{
    const struct {
        bool        moved;  // the categories lie directly in "Categories"
        DWORD       code;
    } cases[] = {{false, 0u}, {true, 255u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moved ? "categories elsewhere" : "categories in their folder");
        Script("40 close\n");
        const fs::path game = MakeDemoGame();
        const fs::path data = game / "Data";
        fs::create_directories(data / "Resources");
        std::ofstream(data / "Resources" / "Greeting.can", std::ios::binary)
            << "CCannedObject\r\n{\r\n\tObject=CConstant\r\n\t{\r\n\t\tConstant Value=2\r\n\t}\r\n}\r\n";
        if (c.moved)
            for (const char* name : {"Player", "Enemy", "Player Friend"})
                fs::rename(data / kCategoryFolder / (std::string(name) + ".txt"),
                           data / "Categories" / (std::string(name) + ".txt"));
        CStartedProgram qurn;
        Start(qurn, (game / "QURN").string());
        EXPECT_EQ(qurn.Finish(kRunBackstopMilliseconds), c.code);
        fs::remove_all(game);
    }
}

// A run that never closes ends at its script's bound, after the passes the script gives it,
// however slowly they come; it says so on standard error.
TEST_F(Qurn, HeadlessSessionThatOutrunsItsScriptEndsAtItsBound)
{
    Script("# the menu opens and nobody closes it\n60 bound\n");
    const auto [code, errors] = RunCapturingErrors(MakeDemoGame());
    EXPECT_EQ(code, kHeadlessScriptBoundExitCode);
    EXPECT_NE(errors.find("PLATFORM_SCRIPT: the program still runs at pass 60"), std::string::npos) << errors;
}

TEST_F(Qurn, UninstallWordEndsWithZeroBeforeAnyFrame)
{
    Script("# never reached: the uninstall mode ends during start-up\n600 close\n");
    CStartedProgram qurn;
    Start(qurn, QURN_PROGRAM, " REMOVE");
    ASSERT_EQ(qurn.Finish(kRunBackstopMilliseconds), 0u);
}

TEST_F(Qurn, EndsWithAnErrorWhenItCannotReachItsDisplay)
{
    const fs::path game = MakeDemoGame();
    CStartedProgram qurn;
    {
        CScopedVariable backend("PLATFORM_BACKEND", "sdl");
        CScopedVariable display("DISPLAY", ":65001");  // a display that no server serves
        CScopedVariable leaks("ASAN_OPTIONS", "detect_leaks=0");  // the desktop libraries keep memory to the end
        Start(qurn, (game / "QURN").string());
    }
    EXPECT_EQ(qurn.Finish(kRunBackstopMilliseconds), 4u);
}

// The instance mutex that a copy of QURN holds in the lock folder, once one does; empty when none
// did within the bound.
std::string HeldInstanceMutex(const fs::path& locks)
{
    for (int i = 0; i < 12000; ++i) {
        for (const fs::directory_entry& entry : fs::directory_iterator(locks)) {
            const std::string name = entry.path().stem().string();
            if (entry.path().extension() != ".lock" || name.rfind("KivCurrentlyRunningMutex ", 0) != 0) continue;
            if (HANDLE held = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, name.c_str())) {
                CloseHandle(held);
                return name;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

// While a copy runs in its game folder, a second copy of the same folder shows "Program Already
// Running" and ends with -1; one in a game folder of its own (a second player's) plays.
TEST_F(Qurn, SecondCopyOfTheSameGameFolderShowsAlreadyRunningOneOfAnotherFolderPlays)
{
    struct SCase {
        const char* folder;
        DWORD       exitCode;
        const char* errors;
    };
    const SCase cases[] = {
        {"game", 255u,   // -1
         "Program Already Running: This program is already running.  Click on the button on the Windows task bar "
         "to activate it.\n"},
        {"second player", 0u, ""},
    };
    CStartedProgram first;
    Start(first, (MakeDemoGame() / "QURN").string());   // no script: runs until stopped
    ASSERT_FALSE(HeldInstanceMutex(m_folder).empty());
    CopyDemoGame(m_folder / "second player");
    fs::copy_file(QURN_PROGRAM, m_folder / "second player" / "QURN");
    Script("300 close\n");

    for (const SCase& test : cases) {
        // The second copy's standard error (where the headless back end writes its message boxes)
        // goes to a file.
        const fs::path errors = m_folder / (std::string(test.folder) + ".err");
        const std::string line = JoinCommandLine(
            {"/bin/sh", "-c", "exec \"$0\" /SkipMovies 2>\"$1\"", (m_folder / test.folder / "QURN").string(), errors.string()});
        CStartedProgram second;
        ASSERT_TRUE(second.Start(line));
        EXPECT_EQ(second.Finish(kRunBackstopMilliseconds), test.exitCode) << test.folder;
        std::stringstream text;
        text << std::ifstream(errors).rdbuf();
        EXPECT_EQ(text.str(), test.errors) << test.folder;
    }

    EXPECT_EQ(first.Finish(0), STILL_ACTIVE);
    ::kill(static_cast<pid_t>(first.Id()), SIGTERM);
    first.Finish(kRunBackstopMilliseconds);
}

// Whether the window shows the picture (0x00RRGGBB pixels, top row first) pixel for pixel.
bool ShowsPicture(Display* display, Window window, int width, int height, const std::vector<std::uint32_t>& picture)
{
    XImage* image = XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    bool same = picture.size() == std::size_t(width) * std::size_t(height);
    for (int y = 0; y < height && same; ++y)
        for (int x = 0; x < width && same; ++x)
            same = (XGetPixel(image, x, y) & 0xFFFFFF) == picture[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    XDestroyImage(image);
    return same;
}

// Run by the test below on a private X server: QURN on the sdl back end, in a small game folder of its
// own with the sample data, opens "VARNHOLD" at the screen mode's size (800 x 600 by default) and
// shows the intro picture as the headless run's kept screenshot has it, in a window the desktop
// frames and may move; it ends with 0 when the window manager's close arrives.
TEST_F(Qurn, DISABLED_SdlWindowUnderX)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    int width = 0, height = 0;
    const std::vector<std::uint32_t> reference =
        DecodeScreenshot(ReadBytes(fs::path(QURN_TEST_DATA) / "IntroScreen.tga"), width, height);
    ASSERT_FALSE(reference.empty()) << "no reference screenshot";
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    CStartedProgram qurn;
    Window window = StartOnX(qurn, display);
    EXPECT_NE(window, 0u);
    if (window) {
        // The mode is set and the picture presented a little after the window appears. A window
        // that goes away meanwhile (SDL may make its window again) is looked up afresh.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        XWindowAttributes attributes{};
        bool same = false;
        for (int i = 0; i < 12000; ++i) {
            if (!XGetWindowAttributes(display, window, &attributes)) {
                window = FindXWindowNamed(display, DefaultRootWindow(display), "VARNHOLD", qurn.Id());
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            if (attributes.width == 800 && attributes.height == 600 &&
                (same = ShowsPicture(display, window, attributes.width, attributes.height, reference)))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(attributes.width, 800);
        EXPECT_EQ(attributes.height, 600);
        EXPECT_TRUE(same) << "the window does not show the headless run's intro picture";

        // A window the desktop frames (a title bar to move and close it by: no hints, or hints
        // that ask for a frame), placed in the middle of the screen, not pinned where the program
        // sees it.
        EXPECT_NE(XWindowDecorations(display, window), 0);
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
        EXPECT_EQ(x, (DisplayWidth(display, DefaultScreen(display)) - 800) / 2);
        EXPECT_EQ(y, (DisplayHeight(display, DefaultScreen(display)) - 600) / 2);
        // Moved as by its title bar, it stays where it was put: until the window goes, on the
        // close below, nothing moves it elsewhere.
        XSelectInput(display, window, StructureNotifyMask);
        XMoveWindow(display, window, 10, 30);
        XSync(display, False);
        SendXWindowClose(display, window);
        bool gone = false;
        for (int i = 0; i < 12000 && !gone; ++i) {
            while (!gone && XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == ConfigureNotify && event.xconfigure.window == window) {
                    EXPECT_TRUE(event.xconfigure.x == 10 && event.xconfigure.y == 30)
                        << "moved to " << event.xconfigure.x << ", " << event.xconfigure.y;
                }
                gone = event.type == DestroyNotify || event.type == UnmapNotify;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    XCloseDisplay(display);
    if (window) {
        EXPECT_EQ(qurn.Finish(kRunBackstopMilliseconds), 0u);
    }
}

TEST_F(Qurn, SdlWindowUnderXvfb)
{
    RunUnderXvfb("Qurn.DISABLED_SdlWindowUnderX");
}

// Run by the test below on a private X server: with a file that start-up needs missing, QURN on
// the sdl back end shows its fatal box, whose text is paragraphs far wider than the screen. The box is
// wrapped to the screen: it lies wholly on it, and with it its OK button; closed, QURN ends with -1.
TEST_F(Qurn, DISABLED_FatalBoxUnderX)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    SetVariable("PLATFORM_BACKEND", "sdl");
    SetVariable("SDL_AUDIODRIVER", "dummy");
    SetVariable("ASAN_OPTIONS", "detect_leaks=0");   // the X libraries keep memory to the end
    const fs::path game = MakeDemoGame();
    fs::remove(game / "Data" / "Damage Types" / "Unavoidable.txt");
    CStartedProgram qurn;
    Start(qurn, (game / "QURN").string());
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const std::string caption = std::string("\"RuvaZuzur Explanation\" - Fatal Not Found Error");
    Window box = 0;
    for (int i = 0; i < 12000 && !(box = FindXWindowNamed(display, DefaultRootWindow(display), caption.c_str())); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(box, 0u) << "no box appeared";
    if (box) {
        // The box takes its final size when it is mapped.
        XWindowAttributes attributes{};
        for (int i = 0; i < 12000 && XGetWindowAttributes(display, box, &attributes) && attributes.map_state != IsViewable; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display, box, DefaultRootWindow(display), 0, 0, &x, &y, &child);
        const int screenWidth = DisplayWidth(display, DefaultScreen(display));
        const int screenHeight = DisplayHeight(display, DefaultScreen(display));
        EXPECT_EQ(attributes.map_state, IsViewable);
        EXPECT_TRUE(x >= 0 && y >= 0 && x + attributes.width <= screenWidth && y + attributes.height <= screenHeight)
            << "the box lies at " << x << ", " << y << ", " << attributes.width << " x " << attributes.height << " on a "
            << screenWidth << " x " << screenHeight << " screen";
        SendXWindowClose(display, box);
    }
    XCloseDisplay(display);
    EXPECT_EQ(qurn.Finish(kRunBackstopMilliseconds), 255u);   // -1
}

TEST_F(Qurn, FatalBoxUnderXvfb)
{
    RunUnderXvfb("Qurn.DISABLED_FatalBoxUnderX");
}

// The window's 800 x 600 pixels (0x00RRGGBB, top row first); empty while it is not mapped at
// that size.
std::vector<std::uint32_t> WindowPixels(Display* display, Window window)
{
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });   // the window may not be mapped yet
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable ||
        attributes.width != 800 || attributes.height != 600)
        return {};
    XImage* image = XGetImage(display, window, 0, 0, 800, 600, AllPlanes, ZPixmap);
    if (!image)
        return {};
    std::vector<std::uint32_t> pixels;
    pixels.reserve(800 * 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return pixels;
}

// Whether the window comes to pass the check within two minutes, the X pointer warped to (x, y)
// of the window before each look.
template <typename Check>
bool ComesTo(Display* display, Window window, int x, int y, Check check)
{
    for (int i = 0; i < 12000; ++i) {
        XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
        XSync(display, False);
        if (const std::vector<std::uint32_t> pixels = WindowPixels(display, window); !pixels.empty() && check(pixels))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Run by the test below on a private X server: QURN on the sdl back end, on the demo, comes to its
// main menu, which with the mouse on the menu's eye equals the headless run's kept picture of it
// with the game's pointer there, but for the dust motes drifting through the light (they move
// with real time here). Moved, the game's pointer follows the mouse: the arrow's pixels leave the
// eye and stand where the mouse went; moved back, it is on the eye again.
TEST_F(Qurn, DISABLED_MainMenuUnderX)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    int width = 0, height = 0;
    const std::vector<std::uint32_t> menu = DecodeScreenshot(ReadBytes(fs::path(QURN_TEST_DATA) / "FirstScreen.tga"), width, height);
    ASSERT_EQ(width * height, 800 * 600) << "no kept screenshot of the menu";
    // The arrow's body in the kept picture: the points of its box that have the colour just
    // inside its tip.
    constexpr int kArrowWidth = 16, kArrowHeight = 24;
    const std::uint32_t body = menu[std::size_t((demo::kMenuEyeY + 5) * 800 + demo::kMenuEyeX + 1)];
    std::vector<std::pair<int, int>> arrow;
    for (int dy = 0; dy < kArrowHeight; ++dy)
        for (int dx = 0; dx < kArrowWidth; ++dx)
            if (menu[std::size_t((demo::kMenuEyeY + dy) * 800 + demo::kMenuEyeX + dx)] == body) arrow.emplace_back(dx, dy);
    ASSERT_GT(arrow.size(), 20u) << "no arrow on the eye in the kept picture";
    const auto arrowAt = [&](int x, int y) {
        return [&arrow, body, x, y](const std::vector<std::uint32_t>& pixels) {
            for (const auto& [dx, dy] : arrow)
                if (pixels[std::size_t((y + dy) * 800 + x + dx)] != body) return false;
            return true;
        };
    };
    const auto showsMenu = [&](const std::vector<std::uint32_t>& pixels) {
        std::size_t differ = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) differ += pixels[i] != menu[i];
        return differ < pixels.size() / 100 && arrowAt(demo::kMenuEyeX, demo::kMenuEyeY)(pixels);
    };

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    CStartedProgram qurn;
    Window window = StartOnX(qurn, display);
    EXPECT_NE(window, 0u);
    if (window) {
        constexpr int kAwayX = 700, kAwayY = 500;
        EXPECT_TRUE(ComesTo(display, window, demo::kMenuEyeX, demo::kMenuEyeY, showsMenu)) << "no menu with the pointer on the eye";
        const auto arrowAway = arrowAt(kAwayX, kAwayY);
        const auto arrowOnEye = arrowAt(demo::kMenuEyeX, demo::kMenuEyeY);
        EXPECT_TRUE(ComesTo(display, window, kAwayX, kAwayY,
                            [&](const std::vector<std::uint32_t>& pixels) { return arrowAway(pixels) && !arrowOnEye(pixels); }))
            << "the pointer did not follow the mouse";
        EXPECT_TRUE(ComesTo(display, window, demo::kMenuEyeX, demo::kMenuEyeY, showsMenu)) << "the pointer did not come back";
        SendXWindowClose(display, window);
    }
    XCloseDisplay(display);
    if (window) {
        EXPECT_EQ(qurn.Finish(kRunBackstopMilliseconds), 0u);
    }
}

TEST_F(Qurn, MainMenuUnderXvfb)
{
    RunUnderXvfb("Qurn.DISABLED_MainMenuUnderX");
}

} // namespace
