// vl2 on a real X display: the sdl back end opens the graphics window, the renderer presents
// its frames into it (the legal screen of a small game), and the window manager's close ends
// the game with 0; when the X server goes away, the game ends instead of waiting on the dead
// connection.

#include "racing/vlgame/tests/PictureTestSupport.h"
#include "racing/vlgame/tests/ZipTestSupport.h"

#include "platform/win32/system/Launch.h"
#include "platform/win32/tests/XWindowTestSupport.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <poll.h>
#include <sys/wait.h>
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

// Run by the test below inside xvfb-run.
TEST(Vl2OnX, DISABLED_WindowShowsThePresentedFrames)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    ::setenv("PLATFORM_BACKEND", "sdl", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);   // the X libraries keep memory to the end
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vl2_window_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // A game whose legal screen is a blue picture with a red corner.
    std::ofstream(folder / "assets_d.dat", std::ios::binary)
        << StoredZip({{"texture_x/legal.tga", TgaPicture(640, 480, [](int x, int y) {
                           return x < 16 && y < 16 ? 0xFF0000u : 0x3060C0u;
                       })}});
    std::string line = std::string("\"") + VL2_PROGRAM + "\"";
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), nullptr, &info));
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    // A window found by its name may not be viewable yet: XGetImage then fails with BadMatch,
    // which must be a failed read to retry, not Xlib's default handler ending this test (and
    // leaving vl2 running on a display that goes away).
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Window window = 0;
    for (int i = 0; i < 6000 && !(window = FindXWindowNamed(display, DefaultRootWindow(display), "Velocar II")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(window, 0u);
    if (window) {
        // The legal screen reaches the window, the right way up, and stays while the front end
        // waits for it.
        unsigned long pixel = 0;
        for (int i = 0; i < 6000 && (pixel = PixelAt(display, window, 20, 20)) != 0x3060C0u; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(pixel, 0x3060C0u);
        EXPECT_EQ(PixelAt(display, window, 4, 4), 0xFF0000u);
        SendXWindowClose(display, window);
    }
    XCloseDisplay(display);
    EXPECT_EQ(FinishProcess(info, window ? 120000 : 1), 0u);
    std::filesystem::remove_all(folder);
}

TEST(Vl2OnX, WindowUnderXvfb)
{
    RunUnderXvfb("Vl2OnX.DISABLED_WindowShowsThePresentedFrames");
}

// A virtual X server of this test's own, on the first free display number, reachable only
// through its local socket.
class CPrivateXServer {
public:
    CPrivateXServer()
    {
        int pipeFds[2];
        if (::access("/usr/bin/Xvfb", X_OK) != 0 || ::pipe(pipeFds) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(pipeFds[0]);
            const std::string fd = std::to_string(pipeFds[1]);
            ::execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                    "800x600x24", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        // Xvfb writes its display number once it accepts connections.
        pollfd ready{pipeFds[0], POLLIN, 0};
        char number[16] = {};
        if (m_pid > 0 && ::poll(&ready, 1, 60000) == 1 && ::read(pipeFds[0], number, sizeof number - 1) > 0)
            m_display = std::string(":") + std::to_string(std::atoi(number));
        ::close(pipeFds[0]);
    }
    ~CPrivateXServer() { Stop(); }

    const std::string& Display() const { return m_display; }
    void Stop()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t       m_pid = -1;
    std::string m_display;
};

TEST(Vl2OnX, EndsWhenItsDisplayGoesAway)
{
    CPrivateXServer server;
    if (server.Display().empty())
        GTEST_SKIP() << "Xvfb is not installed or did not start";
    const char* previousDisplay = std::getenv("DISPLAY");
    const std::string savedDisplay = previousDisplay ? previousDisplay : "";
    ::setenv("DISPLAY", server.Display().c_str(), 1);
    ::setenv("PLATFORM_BACKEND", "sdl", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);   // Xlib ends the game with what it holds
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vl2_display_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // A game whose legal screen is a blue picture with a red corner.
    std::ofstream(folder / "assets_d.dat", std::ios::binary)
        << StoredZip({{"texture_x/legal.tga", TgaPicture(640, 480, [](int x, int y) {
                           return x < 16 && y < 16 ? 0xFF0000u : 0x3060C0u;
                       })}});
    std::string line = std::string("\"") + VL2_PROGRAM + "\"";
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), nullptr, &info));
    if (previousDisplay)
        ::setenv("DISPLAY", savedDisplay.c_str(), 1);
    else
        ::unsetenv("DISPLAY");

    Display* display = XOpenDisplay(server.Display().c_str());
    ASSERT_NE(display, nullptr);
    Window window = 0;
    for (int i = 0; i < 6000 && !(window = FindXWindowNamed(display, DefaultRootWindow(display), "Velocar II")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(window, 0u);
    XCloseDisplay(display);

    server.Stop();
    const DWORD code = FinishProcess(info, 120000);
    EXPECT_NE(code, STILL_ACTIVE);
    if (code == STILL_ACTIVE)
        ::kill(static_cast<pid_t>(info.dwProcessId), SIGKILL);
    std::filesystem::remove_all(folder);
}

} // namespace
#endif
