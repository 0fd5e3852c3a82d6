// QURN as a whole: started as a program, on the headless back end with a scripted session, and
// on the sdl back end under a virtual X server, where its window must have the screen mode's size
// and show the first screen that the headless run's screenshot keeps.

#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/world/holder/tests/StartupDataFiles.h"

#include "platform/win32/system/CommandLine.h"
#include "platform/win32/system/KernelObject.h"
#include "platform/win32/system/Launch.h"
#include "platform/win32/system/Mutex.h"
#include "platform/win32/tests/XWindowTestSupport.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <signal.h>
#include <string>
#include <set>
#include <thread>
#include <unistd.h>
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
        ::setenv("PLATFORM_LOCK_DIR", m_folder.c_str(), 1);
        ::setenv("PLATFORM_REGISTRY_DIR", (m_folder / "registry").c_str(), 1);
        ::setenv("PLATFORM_BACKEND", "headless", 1);
        ::unsetenv("PLATFORM_SCRIPT");
        SetLockFolder(m_folder.string());
    }
    void TearDown() override { fs::remove_all(m_folder); }

    void Script(const std::string& text)
    {
        const fs::path path = m_folder / "session.txt";
        std::ofstream(path) << text;
        ::setenv("PLATFORM_SCRIPT", path.c_str(), 1);
    }

    // Starts QURN (or the program named) into the guard, which ends it with the test.
    static void Start(CStartedProgram& copy, const std::string& program = QURN_PROGRAM, const char* arguments = " /SkipMovies")
    {
        EXPECT_TRUE(copy.Start('"' + program + '"' + arguments));
    }

    // A game folder with a copy of QURN and the least data its start-up needs: the rules, the
    // damage type "Unavoidable", the entity categories it looks up, the "Pointer" cursor and a
    // 64 x 48 menu background of 8-pixel squares, both compiled for a 16-bit screen.
    fs::path MakeSmallGame()
    {
        const fs::path game = m_folder / "game";
        const fs::path data = game / "Data";
        fs::create_directories(data / "Damage Types");
        fs::create_directories(data / kCategoryFolder);
        fs::copy_file(QURN_PROGRAM, game / "QURN");
        std::ofstream(data / "Rules.txt", std::ios::binary) << "CRules\r\n{\r\n}\r\n";
        std::ofstream(data / "Damage Types/Unavoidable.txt", std::ios::binary) << "CDamageTypeDefinition\r\n{\r\n}\r\n";
        for (const char* name : {"Player", "Enemy", "Player Friend"})
            std::ofstream(data / kCategoryFolder / (std::string(name) + ".txt"), std::ios::binary)
                << "CCategoryDefinition\r\n{\r\n}\r\n";

        CFrame background;
        background.Create(64, 48, 16);
        const CColor colours[] = {CColor(200, 40, 40, 255), CColor(40, 80, 220, 255)};
        for (LONG y = 0; y < 48; y += 8)
            for (LONG x = 0; x < 64; x += 8) {
                RECT square{x, y, x + 8, y + 8};
                background.FillRect(&square, &colours[(x / 8 + y / 8) % 2]);
            }
        const fs::path previous = fs::current_path();
        fs::current_path(data);
        WriteFrameFile("Cache/Interface/Menu Background.frm16", background);
        WriteCursorFile("Cache/Resources/Pointer.seq16");
        fs::current_path(previous);
        return game;
    }

    fs::path m_folder;
};

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(Qurn, HeadlessSessionClosingTheWindowEndsWithZero)
{
    Script("# a few passes once the game runs, a key, then the close box\n40 keydown Tab\n41 keyup Tab\n42 mousemove 10 10\n60 close\n");
    const fs::path game = MakeSmallGame();
    CStartedProgram qurn;
    Start(qurn, (game / "QURN").string());
    EXPECT_EQ(qurn.Finish(120000), 0u);
    // The game's creation recorded where it is installed.
    std::stringstream registry;
    registry << std::ifstream(m_folder / "registry" / "HKEY_LOCAL_MACHINE.reg").rdbuf();
    const std::string folder = game.string() + "/";
    EXPECT_NE(registry.str().find("key :SOFTWARE\\Marrick\\Varnhold\nvalue :InstallPath 1 :" + folder + "%00\n"),
              std::string::npos)
        << registry.str();
}

// The pixels (0x00RRGGBB, top row first) of a run-length 24-bit TGA image written top row first;
// empty when it is not one.
std::vector<std::uint32_t> DecodeScreenshot(const std::string& image, int& width, int& height)
{
    std::vector<std::uint32_t> pixels;
    if (image.size() < 18 || image[2] != 10 || image[16] != 24)
        return pixels;
    const auto byte = [&](std::size_t at) { return std::uint32_t(static_cast<unsigned char>(image[at])); };
    width = int(byte(12) | byte(13) << 8);
    height = int(byte(14) | byte(15) << 8);
    for (std::size_t at = 18; at < image.size();) {
        const std::uint32_t packet = byte(at++);
        const std::size_t count = (packet & 0x7F) + 1, stored = packet & 0x80 ? 1 : count;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t from = at + 3 * (stored == 1 ? 0 : i);
            if (from + 3 > image.size())
                return {};
            pixels.push_back(byte(from + 2) << 16 | byte(from + 1) << 8 | byte(from));
        }
        at += 3 * stored;
    }
    if (pixels.size() != std::size_t(width) * std::size_t(height))
        pixels.clear();
    return pixels;
}

// QURN in a small game folder of its own with the sample data shows the intro picture in place of
// the missing movie, then the menu background; a screenshot of the first screen after start-up,
// taken by the session script, must match the kept one (UPDATE_QURN_SCREENSHOT writes the
// reference instead).
TEST_F(Qurn, HeadlessFirstScreenMatchesTheKeptScreenshot)
{
    const fs::path game = MakeSmallGame();
    fs::copy(QURN_SAMPLE_DATA, game, fs::copy_options::recursive | fs::copy_options::skip_existing);
    const fs::path shot = m_folder / "first.tga";
    Script("30 screenshot " + shot.string() + "\n31 close\n");
    CStartedProgram qurn;
    Start(qurn, (game / "QURN").string(), "");
    EXPECT_EQ(qurn.Finish(120000), 0u);

    const std::string image = ReadBytes(shot);
    int width = 0, height = 0;
    const std::vector<std::uint32_t> pixels = DecodeScreenshot(image, width, height);
    ASSERT_FALSE(pixels.empty()) << "no screenshot";
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_GT(std::set<std::uint32_t>(pixels.begin(), pixels.end()).size(), 1u) << "the first screen is blank";
    const fs::path reference = fs::path(QURN_TEST_DATA) / "FirstScreen.tga";
    if (std::getenv("UPDATE_QURN_SCREENSHOT")) {
        std::ofstream(reference, std::ios::binary) << image;
        GTEST_SKIP() << "reference written";
    }
    EXPECT_TRUE(image == ReadBytes(reference)) << "the first screen differs from " << reference;
}

// The session loads its start-up resources and draws the menu background centred on a black
// screen; F10 writes what is shown to "Screen Shot 00.TGA", which must match the kept picture.
TEST_F(Qurn, HeadlessStartShowsTheMenuBackgroundInTheScreenShot)
{
    Script("# F10 once the game runs, then the close box\n30 keydown F10\n31 keyup F10\n300 close\n");
    const fs::path game = MakeSmallGame();
    CStartedProgram qurn;
    Start(qurn, (game / "QURN").string());
    EXPECT_EQ(qurn.Finish(120000), 0u);
    const fs::path shot = game / "Data" / "Screen Shot 00.TGA";
    ASSERT_TRUE(fs::exists(shot));
    EXPECT_TRUE(ReadBytes(shot) == ReadBytes(fs::path(QURN_TEST_DATA) / "MenuBackgroundScreenShot.tga"))
        << "the screen shot differs from the kept picture";
}

// Start-up with everything it can load ahead asked for in the configuration file: the ground and
// animated textures are read then, the map files and voice-overs scanned; the menu screen that F10
// keeps is the same.
TEST_F(Qurn, HeadlessStartPreloadingTheTexturesShowsTheSameMenuScreenShot)
{
    Script("# F10 once the game runs, then the close box\n30 keydown F10\n31 keyup F10\n300 close\n");
    const fs::path game = MakeSmallGame();
    const fs::path data = game / "Data";
    std::ofstream(game / "Varnhold.CFG", std::ios::binary) << "[Options]\r\nPre-load all textures=1\r\nPre-load all models=1\r\n";
    fs::create_directories(data / "Levels" / "Start");
    fs::create_directories(data / "Surface Types");
    std::ofstream(data / "Levels" / "Start.kiv");
    std::ofstream(data / "Levels" / "Start" / "Welcome.wav");
    std::ofstream(data / "Surface Types" / "Generic.STY", std::ios::binary) << "CSurfaceType\r\n{\r\n}\r\n";
    CFrame grass;
    grass.Create(8, 8, 16);
    const fs::path previous = fs::current_path();
    fs::current_path(data);
    WriteFrameFile("Cache/Textures/Grass.frm16", grass);
    WriteCursorFile("Cache/Animated Textures/Lava.seq16");
    fs::current_path(previous);

    CStartedProgram qurn;
    Start(qurn, (game / "QURN").string());
    EXPECT_EQ(qurn.Finish(120000), 0u);
    const fs::path shot = data / "Screen Shot 00.TGA";
    ASSERT_TRUE(fs::exists(shot));
    EXPECT_TRUE(ReadBytes(shot) == ReadBytes(fs::path(QURN_TEST_DATA) / "MenuBackgroundScreenShot.tga"))
        << "the screen shot differs from the kept picture";
}

TEST_F(Qurn, MissingStartupResourceEndsWithTheFatalReport)
{
    Script("# never reached: start-up ends at the missing damage type\n600 close\n");
    const fs::path game = MakeSmallGame();
    fs::remove(game / "Data" / "Damage Types" / "Unavoidable.txt");
    CStartedProgram qurn;
    Start(qurn, (game / "QURN").string());
    EXPECT_EQ(qurn.Finish(120000), 255u);   // -1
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
        const fs::path game = MakeSmallGame();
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
        EXPECT_EQ(qurn.Finish(120000), c.code);
        fs::remove_all(game);
    }
}

TEST_F(Qurn, UninstallWordEndsWithZeroBeforeAnyFrame)
{
    Script("# never reached: the uninstall mode ends during start-up\n600 close\n");
    CStartedProgram qurn;
    Start(qurn, QURN_PROGRAM, " REMOVE");
    EXPECT_EQ(qurn.Finish(120000), 0u);
}

TEST_F(Qurn, EndsWithAnErrorWhenItCannotReachItsDisplay)
{
    const fs::path game = MakeSmallGame();
    CStartedProgram qurn;
    {
        CScopedVariable backend("PLATFORM_BACKEND", "sdl");
        CScopedVariable display("DISPLAY", ":65001");  // a display that no server serves
        CScopedVariable leaks("ASAN_OPTIONS", "detect_leaks=0");  // the desktop libraries keep memory to the end
        Start(qurn, (game / "QURN").string());
    }
    EXPECT_EQ(qurn.Finish(120000), 4u);
}

TEST_F(Qurn, SecondCopyShowsAlreadyRunningAndEndsWithMinusOne)
{
    CStartedProgram first;
    Start(first, (MakeSmallGame() / "QURN").string());   // no script: runs until stopped
    // Wait until the first copy holds the instance mutex.
    HANDLE seen = nullptr;
    for (int i = 0; i < 12000 && !(seen = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "KivCurrentlyRunningMutex")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_NE(seen, nullptr);
    CloseHandle(seen);

    // The second copy's standard error (where the headless back end writes its message boxes)
    // goes to a file.
    const fs::path errors = m_folder / "second.err";
    std::string line = JoinCommandLine({"/bin/sh", "-c", "exec \"$0\" 2>\"$1\"", QURN_PROGRAM, errors.string()});
    CStartedProgram second;
    ASSERT_TRUE(second.Start(line));
    EXPECT_EQ(second.Finish(120000), 255u);   // -1
    std::stringstream text;
    text << std::ifstream(errors).rdbuf();
    EXPECT_EQ(text.str(), "Program Already Running: This program is already running.  Click on the button on the "
                          "Windows task bar to activate it.\n");

    EXPECT_EQ(first.Finish(0), STILL_ACTIVE);
    ::kill(static_cast<pid_t>(first.Id()), SIGTERM);
    first.Finish(120000);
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
// shows the first screen as the headless run's kept screenshot has it, in a window the desktop
// frames and may move; it ends with 0 when the window manager's close arrives.
TEST_F(Qurn, DISABLED_SdlWindowUnderX)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    int width = 0, height = 0;
    const std::vector<std::uint32_t> reference =
        DecodeScreenshot(ReadBytes(fs::path(QURN_TEST_DATA) / "FirstScreen.tga"), width, height);
    ASSERT_FALSE(reference.empty()) << "no reference screenshot";
    ::setenv("PLATFORM_BACKEND", "sdl", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);   // the X libraries keep memory to the end
    const fs::path game = MakeSmallGame();
    fs::copy(QURN_SAMPLE_DATA, game, fs::copy_options::recursive | fs::copy_options::skip_existing);
    CStartedProgram qurn;
    Start(qurn, (game / "QURN").string(), "");
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    Window window = 0;
    for (int i = 0; i < 12000 && !(window = FindXWindowNamed(display, DefaultRootWindow(display), "VARNHOLD", qurn.Id())); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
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
        EXPECT_TRUE(same) << "the window does not show the headless run's first screen";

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
        EXPECT_EQ(qurn.Finish(120000), 0u);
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
    ::setenv("PLATFORM_BACKEND", "sdl", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);   // the X libraries keep memory to the end
    const fs::path game = MakeSmallGame();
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
    EXPECT_EQ(qurn.Finish(120000), 255u);   // -1
}

TEST_F(Qurn, FatalBoxUnderXvfb)
{
    RunUnderXvfb("Qurn.DISABLED_FatalBoxUnderX");
}

} // namespace
