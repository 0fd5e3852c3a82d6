// QURN as a whole: started as a program, on the headless back end with a scripted session, and
// on the sdl back end under a virtual X server, where its window must have the screen mode's size
// and show more than one colour.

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
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <signal.h>
#include <string>
#include <set>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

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

    // Starts QURN (optionally through a launcher such as xvfb-run); answers its handle.
    PROCESS_INFORMATION Start(const std::string& prefix = std::string(), const std::string& program = QURN_PROGRAM,
                              const char* arguments = " /SkipMovies")
    {
        std::string line = prefix + '"' + program + '"' + arguments;
        PROCESS_INFORMATION info{};
        EXPECT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
        return info;
    }

    static DWORD Finish(PROCESS_INFORMATION& info, DWORD milliseconds = 120000) { return FinishProcess(info, milliseconds); }

    fs::path m_folder;
};

TEST_F(Qurn, HeadlessSessionClosingTheWindowEndsWithZero)
{
    Script("# a few passes, a key, then the close box\n2 keydown Tab\n3 keyup Tab\n4 mousemove 10 10\n6 close\n");
    PROCESS_INFORMATION info = Start();
    EXPECT_EQ(Finish(info), 0u);
    // The game's creation recorded where it is installed.
    std::stringstream registry;
    registry << std::ifstream(m_folder / "registry" / "HKEY_LOCAL_MACHINE.reg").rdbuf();
    const std::string folder = fs::path(QURN_PROGRAM).parent_path().string() + "/";
    EXPECT_NE(registry.str().find("key :SOFTWARE\\Marrick\\Varnhold\nvalue :InstallPath 1 :" + folder + "%00\n"),
              std::string::npos)
        << registry.str();
}

TEST_F(Qurn, UninstallWordEndsWithZeroBeforeAnyFrame)
{
    Script("# never reached: the uninstall mode ends during start-up\n600 close\n");
    PROCESS_INFORMATION info = Start(std::string(), QURN_PROGRAM, " REMOVE");
    EXPECT_EQ(Finish(info), 0u);
}

TEST_F(Qurn, SecondCopyShowsAlreadyRunningAndEndsWithMinusOne)
{
    PROCESS_INFORMATION first = Start();   // no script: runs until stopped
    // Wait until the first copy holds the instance mutex.
    HANDLE seen = nullptr;
    for (int i = 0; i < 3000 && !(seen = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "KivCurrentlyRunningMutex")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_NE(seen, nullptr);
    CloseHandle(seen);

    // The second copy's standard error (where the headless back end writes its message boxes)
    // goes to a file.
    const fs::path errors = m_folder / "second.err";
    std::string line = JoinCommandLine({"/bin/sh", "-c", "exec \"$0\" 2>\"$1\"", QURN_PROGRAM, errors.string()});
    PROCESS_INFORMATION second{};
    ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &second));
    EXPECT_EQ(Finish(second), 255u);   // -1
    std::stringstream text;
    text << std::ifstream(errors).rdbuf();
    EXPECT_EQ(text.str(), "Program Already Running: This program is already running.  Click on the button on the "
                          "Windows task bar to activate it.\n");

    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(first.hProcess, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    ::kill(static_cast<pid_t>(first.dwProcessId), SIGTERM);
    Finish(first);
}

// The number of distinct colours in the window's picture, 0 when it cannot be read.
std::size_t CountColours(Display* display, Window window, int width, int height)
{
    XImage* image = XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return 0;
    std::set<unsigned long> colours;
    for (int y = 0; y < height; y += 4)
        for (int x = 0; x < width; x += 4)
            colours.insert(XGetPixel(image, x, y));
    XDestroyImage(image);
    return colours.size();
}

// Run by the test below inside xvfb-run: QURN on the sdl back end, in a game folder of its own
// with the sample data, opens "VARNHOLD" at the screen mode's size (800 x 600 by default) and
// shows the intro picture; it ends with 0 when the window manager's close arrives.
TEST_F(Qurn, DISABLED_SdlWindowUnderX)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    ::setenv("PLATFORM_BACKEND", "sdl", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);   // the X libraries keep memory to the end
    const fs::path game = m_folder / "game";
    fs::create_directories(game);
    fs::copy(QURN_SAMPLE_DATA, game, fs::copy_options::recursive);
    fs::copy_file(QURN_PROGRAM, game / "QURN");
    PROCESS_INFORMATION info = Start(std::string(), (game / "QURN").string(), "");
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    Window window = 0;
    for (int i = 0; i < 3000 && !(window = FindXWindowNamed(display, DefaultRootWindow(display), "VARNHOLD", info.dwProcessId)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(window, 0u);
    if (window) {
        // The mode is set and the picture presented a little after the window appears. A window
        // that goes away meanwhile (SDL may make its window again) is looked up afresh.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        XWindowAttributes attributes{};
        std::size_t colours = 0;
        for (int i = 0; i < 3000; ++i) {
            if (!XGetWindowAttributes(display, window, &attributes)) {
                window = FindXWindowNamed(display, DefaultRootWindow(display), "VARNHOLD", info.dwProcessId);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            if (attributes.width == 800 && attributes.height == 600 &&
                (colours = CountColours(display, window, attributes.width, attributes.height)) > 1)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(attributes.width, 800);
        EXPECT_EQ(attributes.height, 600);
        EXPECT_GT(colours, 1u) << "the window shows one colour only";
        SendXWindowClose(display, window);
    }
    XCloseDisplay(display);
    EXPECT_EQ(Finish(info, window ? 120000 : 1), 0u);
}

TEST_F(Qurn, SdlWindowUnderXvfb)
{
    RunUnderXvfb("Qurn.DISABLED_SdlWindowUnderX");
}

} // namespace
