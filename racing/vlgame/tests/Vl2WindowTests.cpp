// vl2 on a real X display: the sdl back end opens the graphics window, the renderer presents
// its frames into it, and the window manager's close ends the game with 0.

#include "platform/win32/system/KernelObject.h"
#include "platform/win32/system/Launch.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

#ifdef VL2_PROGRAM
namespace {

Window FindWindowNamed(Display* display, Window root, const char* title)
{
    Window parent = 0, unused = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &unused, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            if (std::strcmp(name, title) == 0)
                found = children[i];
            XFree(name);
        }
        if (!found)
            found = FindWindowNamed(display, children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}

unsigned long PixelAt(Display* display, Window window, int x, int y)
{
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel;
}

DWORD Finish(PROCESS_INFORMATION& info, DWORD milliseconds)
{
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(info.hProcess, milliseconds) == WAIT_OBJECT_0)
        GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
    return code;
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
    Window window = 0;
    for (int i = 0; i < 6000 && !(window = FindWindowNamed(display, DefaultRootWindow(display), "Velocar II")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(window, 0u);
    if (window) {
        // Frames cleared to the frame bracket's colour (10, 10, 30) reach the window.
        unsigned long pixel = 0;
        for (int i = 0; i < 6000 && (pixel = PixelAt(display, window, 20, 20)) != 0x0A0A1Eu; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(pixel, 0x0A0A1Eu);
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = window;
        close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &close);
        XFlush(display);
    }
    XCloseDisplay(display);
    EXPECT_EQ(Finish(info, window ? 120000 : 1), 0u);
    std::filesystem::remove_all(folder);
}

TEST(Vl2OnX, WindowUnderXvfb)
{
    if (::access("/usr/bin/xvfb-run", X_OK) != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    self[length] = '\0';
    std::string line = std::string("xvfb-run -a \"") + self +
                       "\" --gtest_also_run_disabled_tests --gtest_filter=Vl2OnX.DISABLED_WindowShowsThePresentedFrames";
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
    EXPECT_EQ(Finish(info, 300000), 0u);
}

} // namespace
#endif
