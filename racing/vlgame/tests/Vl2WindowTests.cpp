// vl2 on a real X display: the sdl back end opens the graphics window, the renderer presents
// its frames into it, and the window manager's close ends the game with 0.

#include "platform/win32/system/Launch.h"
#include "platform/win32/tests/XWindowTestSupport.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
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
        // Frames cleared to the frame bracket's colour (10, 10, 30) reach the window.
        unsigned long pixel = 0;
        for (int i = 0; i < 6000 && (pixel = PixelAt(display, window, 20, 20)) != 0x0A0A1Eu; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(pixel, 0x0A0A1Eu);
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

} // namespace
#endif
