// vl2 on a real X display: the sdl back end opens the graphics window, the renderer presents
// its frames into it (the legal screen of a small game), and the window manager's close ends
// the game with 0; when the X server goes away, the game ends instead of waiting on the dead
// connection, and a display it cannot reach at start ends it with an error. The demo in data/,
// once its start-up movies and legal screen have played, shows its title in the window as the kept
// picture has it. Every game a test starts ends with the test.

#include "racing/vlgame/tests/DemoTestSupport.h"
#include "racing/vlgame/tests/PictureTestSupport.h"
#include "racing/vlgame/tests/ZipTestSupport.h"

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
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

#ifdef VL2_PROGRAM
namespace {

unsigned long PixelAt(Display* display, Window window, int x, int y)
{
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel;
}

// The game's own folder for one run, removed again on every path. It holds a small game whose
// legal screen is a blue picture with a red corner.
class CRunFolder {
public:
    explicit CRunFolder(const char* name)
        : m_path(std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_path);
        std::ofstream(m_path / "assets_d.dat", std::ios::binary)
            << StoredZip({{"texture_x/legal.tga", TgaPicture(640, 480, [](int x, int y) {
                               return x < 16 && y < 16 ? 0xFF0000u : 0x3060C0u;
                           })}});
    }
    ~CRunFolder() { std::filesystem::remove_all(m_path); }
    const char* c_str() const { return m_path.c_str(); }

private:
    std::filesystem::path m_path;
};

// A copy of the demo's game files in a folder of its own, removed again on every path.
class CDemoRunFolder {
public:
    CDemoRunFolder() : m_path(std::filesystem::temp_directory_path() / ("vl2_demo_window_" + std::to_string(::getpid())))
    {
        for (const char* file : kDemoGameFiles) {
            std::filesystem::create_directories((m_path / file).parent_path());
            std::filesystem::copy_file(DemoDataFolder() / file, m_path / file);
        }
    }
    ~CDemoRunFolder() { std::filesystem::remove_all(m_path); }
    const char* c_str() const { return m_path.c_str(); }

private:
    std::filesystem::path m_path;
};

// What the window shows now; empty when it cannot be read.
Picture WindowPicture(Display* display, Window window)
{
    Picture           picture;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes))
        return picture;
    XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return picture;
    picture.width = attributes.width;
    picture.height = attributes.height;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.pixels.push_back(std::uint32_t(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return picture;
}

// The picture's top rows.
Picture TopRows(const Picture& picture, int rows)
{
    Picture top = picture;
    top.height = std::min(rows, picture.height);
    top.pixels.resize(std::size_t(top.width) * top.height);
    return top;
}

// Starts vl2 on the sdl back end, in its own folder, on the display named (DISPLAY as it is
// when null).
bool StartVl2(CStartedProgram& game, const char* folder, const char* display)
{
    CScopedVariable backend("PLATFORM_BACKEND", "sdl");
    CScopedVariable audio("SDL_AUDIODRIVER", "dummy");
    CScopedVariable leaks("ASAN_OPTIONS", "detect_leaks=0");  // Xlib ends the game with what it holds
    std::optional<CScopedVariable> screen;
    if (display)
        screen.emplace("DISPLAY", display);
    return game.Start(std::string("\"") + VL2_PROGRAM + "\"", folder);
}

// Waits for vl2's window on the display; 0 when none came.
Window WaitForGameWindow(Display* display)
{
    Window window = 0;
    for (int i = 0; i < 12000 && !(window = FindXWindowNamed(display, DefaultRootWindow(display), "Velocar II")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return window;
}

// Run by the test below on a private X server.
TEST(Vl2OnX, DISABLED_WindowShowsThePresentedFrames)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    CRunFolder folder("vl2_window");
    CStartedProgram game;
    ASSERT_TRUE(StartVl2(game, folder.c_str(), nullptr));
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    // A window found by its name may not be viewable yet: XGetImage then fails with BadMatch,
    // which must be a failed read to retry, not Xlib's default handler ending this test.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const Window window = WaitForGameWindow(display);
    EXPECT_NE(window, 0u);
    if (window) {
        // The legal screen reaches the window, the right way up, and stays while the front end
        // waits for it.
        unsigned long pixel = 0;
        for (int i = 0; i < 12000 && (pixel = PixelAt(display, window, 20, 20)) != 0x3060C0u; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(pixel, 0x3060C0u);
        EXPECT_EQ(PixelAt(display, window, 4, 4), 0xFF0000u);
        SendXWindowClose(display, window);
    }
    XCloseDisplay(display);
    if (window) {
        EXPECT_EQ(game.Finish(120000), 0u);
    }
}

TEST(Vl2OnX, WindowUnderXvfb)
{
    RunUnderXvfb("Vl2OnX.DISABLED_WindowShowsThePresentedFrames");
}

// Run by the test below on a private X server. The smoke at the title's foot drifts with the real
// clock and rises as it goes on: the rows above where it starts, with the title's bars and its
// "Press Enter", are compared, and may differ where the first wisps reach them.
TEST(Vl2OnX, DISABLED_DemoWindowShowsTheTitle)
{
    constexpr int kStillRows = 280;
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    CDemoRunFolder  folder;
    CStartedProgram game;
    ASSERT_TRUE(StartVl2(game, folder.c_str(), nullptr));
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const Window window = WaitForGameWindow(display);
    EXPECT_NE(window, 0u);
    const Picture kept = TopRows(ReadScreenshotFile(std::string(SUBSYSTEM_SOURCE_DIR) + "/tests/pictures/demo_title.tga"), kStillRows);
    ASSERT_FALSE(kept.pixels.empty());
    Picture shown;
    const int allowed = kept.width * kept.height / 100;
    int       differing = kept.width * kept.height;
    // The start-up movies, the legal screen and the front end's first build come first; the
    // wait has a limit well inside the one RunUnderXvfb sets.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(200);
    while (window && differing > allowed && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        shown = WindowPicture(display, window);
        differing = std::min(differing, PixelsDiffering(TopRows(shown, kStillRows), kept));
    }
    if (differing > allowed && !shown.pixels.empty()) {
        const std::string taken = (std::filesystem::temp_directory_path() / "vl2_demo_window_title.tga").string();
        WritePicture(taken, shown);
        ADD_FAILURE() << differing << " pixels differ at best; the window's last picture: " << taken;
    }
    if (window)
        SendXWindowClose(display, window);
    XCloseDisplay(display);
    if (window) {
        EXPECT_EQ(game.Finish(120000), 0u);
    }
}

TEST(Vl2OnX, DemoWindowUnderXvfb)
{
    RunUnderXvfb("Vl2OnX.DISABLED_DemoWindowShowsTheTitle");
}

TEST(Vl2OnX, EndsWhenItsDisplayGoesAway)
{
    CPrivateXServer server;
    if (server.DisplayName().empty())
        GTEST_SKIP() << "Xvfb is not installed or did not start";
    CRunFolder folder("vl2_display");
    CStartedProgram game;
    ASSERT_TRUE(StartVl2(game, folder.c_str(), server.DisplayName().c_str()));

    // The window comes up first, so the server goes away under a running game.
    Display* display = XOpenDisplay(server.DisplayName().c_str());
    ASSERT_NE(display, nullptr);
    const Window window = WaitForGameWindow(display);
    XCloseDisplay(display);
    ASSERT_NE(window, 0u);

    server.Stop();
    EXPECT_NE(game.Finish(120000), STILL_ACTIVE);
}

TEST(Vl2OnX, EndsWithAnErrorWhenItCannotReachItsDisplay)
{
    // A display that no server serves.
    CRunFolder folder("vl2_nodisplay");
    CStartedProgram game;
    ASSERT_TRUE(StartVl2(game, folder.c_str(), ":65001"));
    EXPECT_EQ(game.Finish(120000), 4u);
}

} // namespace
#endif
