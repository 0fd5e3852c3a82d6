/*
 * Exercises the main window, the message pump, the frame loop and the start-up checks on the
 * headless platform. Messages are posted or scripted, a pump turns them into pointer and keyboard
 * state, and the tests then read that state or the counter, which runs on virtual time. Window
 * classes, the keyboard, the game services and the current folder are shared by the process, so
 * tests reset or restore what they touch. Paths that end the process are either caught as an exit
 * code or run in a child process.
 */
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/shell/AppShell.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/core/shell/GameServices.h"
#include "rpg/core/shell/input/KeyboardState.h"
#include "rpg/core/shell/system/Clock.h"
#include "rpg/core/shell/system/HostServices.h"

#include "platform/win32/files/Folders.h"
#include "platform/win32/headless/Headless.h"
#include "platform/win32/internal/WindowState.h"
#include "platform/win32/system/processes/Module.h"
#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"
#include "platform/win32/ui/Messages.h"
#include "platform/win32/ui/VirtualKeys.h"
#include "platform/win32/ui/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

// A window of the game's class and procedure, as WinMain makes it, with pointer fields of
// its own; the keyboard starts clear.
class Shell : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears windows and classes left by earlier tests; registering "WinGameClass" a second
        // time would fail.
        ResetWindows();
        ResetMessageQueue();
        ResetMessageBoxRecord();
        LoadHeadlessScript("", nullptr);
        GetGameServices().pointerInput = &pointer;
        WNDCLASSA c{};
        c.style = CS_DBLCLKS;
        c.lpfnWndProc = MainWindowProc;
        c.lpszClassName = "WinGameClass";
        ASSERT_NE(RegisterClassA(&c), 0);
        window = CreateWindowExA(WS_EX_APPWINDOW, "WinGameClass", "VARNHOLD", WS_POPUP | WS_VISIBLE | WS_SYSMENU, 0,
                                 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        // The keyboard is one instance for the whole process, so keys left down by another test
        // would show up here.
        keys.ClearAll(true);
        RegisterShellMessages();
    }
    void TearDown() override
    {
        // The services hold a plain pointer to a member of this fixture, which must not outlive
        // it.
        GetGameServices().pointerInput = nullptr;
        ResetWindows();
        keys.ClearAll(true);
    }
    void Post(UINT message, WPARAM wParam, LPARAM lParam) { PostMessageA(window, message, wParam, lParam); }
    // Packs a key number as Windows does: the scan code in bits 16 to 23, the extended-key flag in
    // bit 24 and a repeat count of 1. Key 0x14B is above 255, so it becomes scan code 0x4B with
    // the flag set, 0x014B0001.
    static LPARAM KeyLParam(unsigned keyNumber) { return static_cast<LPARAM>((keyNumber & 0xFF) << 16 | (keyNumber > 255 ? 1 << 24 : 0) | 1); }

    SPointerInput   pointer;
    CKeyboardState& keys = CKeyboardState::GetInstance();
    HWND            window = nullptr;
};

TEST(ControlCodes, FromVirtualKeys)
{
    CKeyboardState& keys = CKeyboardState::GetInstance();
    keys.ClearAll(true);
    // No Ctrl key is down for this table, so Tab and the digits give 0 here and a code only in the
    // loop further down. The entry 0x100 + VK_LEFT shows that the whole value is compared, not its
    // low byte.
    struct Case {
        WPARAM        key;
        std::uint32_t code;
    } const plain[] = {
        {VK_PRIOR, 7}, {VK_NEXT, 15}, {VK_END, 14}, {VK_HOME, 5}, {VK_LEFT, 11}, {VK_UP, 6}, {VK_RIGHT, 12},
        {VK_DOWN, 10}, {VK_INSERT, 16}, {VK_DELETE, 17}, {VK_F1, 19}, {VK_F2, 30}, {VK_F3, 0}, {VK_F4, 20},
        {VK_F5, 2}, {VK_F6, 28}, {VK_F7, 21}, {VK_F8, 23}, {VK_F9, 29}, {VK_F10, 25}, {VK_F11, 26},
        {VK_F12, 0}, {VK_TAB, 0}, {'5', 0}, {'A', 0}, {8, 0}, {123, 0}, {0x100 + VK_LEFT, 0},
    };
    for (const Case& c : plain)
        EXPECT_EQ(TranslateKeyToControlCode(c.key), c.code) << c.key;
    // The left and the right Ctrl key; the right one is an extended key and so numbered 256
    // higher. Each is released before the next pass, so that each is shown to work alone.
    for (std::uint32_t ctrl : {29u, 285u}) {
        keys.KeyDown(ctrl);
        EXPECT_EQ(TranslateKeyToControlCode(VK_TAB), 9u);
        EXPECT_EQ(TranslateKeyToControlCode('0'), std::uint32_t('0'));
        EXPECT_EQ(TranslateKeyToControlCode('9'), std::uint32_t('9'));
        EXPECT_EQ(TranslateKeyToControlCode(VK_LEFT), 11u);
        keys.KeyUp(ctrl);
    }
    keys.ClearAll(true);
}

TEST_F(Shell, PumpRecordsInputBeforeDispatch)
{
    // Coordinates are signed 16-bit halves: 0xFFF0 must read as -16, not 65520.
    Post(WM_MOUSEMOVE, 0, MAKELPARAM(0xFFF0, -5));   // left of and above the window: both negative
    Post(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    Post(WM_MBUTTONDOWN, MK_MBUTTON, 0);
    Post(WM_MBUTTONUP, 0, 0);
    Post(WM_RBUTTONDBLCLK, MK_RBUTTON, 0);
    Post(WM_XBUTTONDOWN, MAKEWPARAM(0, XBUTTON1), 0);
    Post(WM_XBUTTONDOWN, MAKEWPARAM(0, XBUTTON2), 0);
    Post(WM_MOUSEWHEEL, MAKEWPARAM(0, -240), 0);
    Post(RegisterWindowMessageA("MSWHEEL_ROLLMSG"), 60, 0);
    PumpMessages();
    EXPECT_EQ(pointer.m_nX, -16);
    EXPECT_EQ(pointer.m_nY, -5);
    // The middle button, 4, is missing because it was released again; the right one, 2, counts as
    // pressed although only its double-click message came.
    EXPECT_EQ(pointer.m_nButtons, 1u | 2u | 8u | 16u);  // the extra buttons are buttons 4 and 5
    // A plain press of an extra button is expected here too, while plain presses of the left and
    // middle buttons are not.
    EXPECT_EQ(pointer.m_nDoubleClicks, 2u | 8u | 16u);
    // One notch is 120: -240 gives -2 and the registered wheel message with 60 adds 0.5.
    EXPECT_FLOAT_EQ(pointer.m_Wheel, -1.5f);

    Post(WM_KEYDOWN, VK_F1, KeyLParam(0x3B));
    Post(WM_KEYDOWN, VK_LEFT, KeyLParam(0x14B));
    Post(WM_KEYUP, VK_LEFT, KeyLParam(0x14B));
    Post(WM_CHAR, 0x141, 0);   // the low byte only
    Post(WM_CONTEXTMENU, 0, -1);
    PumpMessages();
    EXPECT_TRUE(keys.IsKeyDown(0x3B));
    EXPECT_FALSE(keys.IsKeyDown(0x14B));
    // The press is remembered after the key is up, so a tap within one pump is not lost.
    EXPECT_TRUE(keys.WasKeyPressed(0x14B));
    std::vector<std::uint32_t> typed;
    while (std::uint32_t code = keys.ReadTypedChar())
        typed.push_back(code);
    // Everything typed shares one queue in message order: F1 as 19, the left arrow as 11, the low
    // byte of 0x141, then 18 for the context menu. Key releases add nothing.
    EXPECT_EQ(typed, (std::vector<std::uint32_t>{19, 11, 0x41, 18}));
}

// A click pressed and let go within one pump (shorter than a frame) reads as held at the next
// frame's read and as let go at the one after; a held button reads as held at every read.
TEST_F(Shell, AClickShorterThanAFrameReadsAsHeldOnce)
{
    Post(WM_RBUTTONDOWN, MK_RBUTTON, 0);
    Post(WM_RBUTTONUP, 0, 0);
    Post(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    PumpMessages();
    EXPECT_EQ(pointer.m_nButtons, 1u) << "only the left button is still down";
    EXPECT_EQ(pointer.TakeButtons(), 1u | 2u);
    EXPECT_EQ(pointer.TakeButtons(), 1u);
    Post(WM_LBUTTONUP, 0, 0);
    PumpMessages();
    EXPECT_EQ(pointer.TakeButtons(), 0u);
}

TEST_F(Shell, TabTypesNineThroughItsCharacterOnlyUnlessCtrlIsHeld)
{
    // The leading number says in which pump after loading the event arrives: Tab alone in the
    // first, Ctrl and Tab in the second.
    LoadHeadlessScript("0 keydown Tab\n0 keyup Tab\n1 keydown Ctrl\n1 keydown Tab\n", nullptr);
    PumpMessages();
    EXPECT_EQ(keys.ReadTypedChar(), 9u);   // WM_CHAR of Tab
    // A second 9 here would mean that the key-down message had typed one as well as the character
    // message.
    EXPECT_EQ(keys.ReadTypedChar(), 0u);
    PumpMessages();
    EXPECT_EQ(keys.ReadTypedChar(), 9u);   // the key-down message with Ctrl held; Ctrl+Tab types no character
    EXPECT_EQ(keys.ReadTypedChar(), 0u);
}

TEST_F(Shell, NestedPumpReturnsAtOnce)
{
    // Static because the window procedure is a plain function and cannot reach the test's ordinary
    // locals.
    static bool s_nestedSawSecond = false;
    static bool s_secondDispatched = false;
    struct Nested {
        static LRESULT Proc(HWND w, UINT m, WPARAM wp, LPARAM lp)
        {
            if (m == WM_USER) {
                // Runs while the outer pump is still dispatching. If this call handled messages,
                // the second one, already queued, would be dispatched before the flag is copied.
                PumpMessages();
                s_nestedSawSecond = s_secondDispatched;
                return 0;
            }
            if (m == WM_USER + 1)
                s_secondDispatched = true;
            return MainWindowProc(w, m, wp, lp);
        }
    };
    WNDCLASSA c{};
    c.lpfnWndProc = Nested::Proc;
    c.lpszClassName = "Nested";
    RegisterClassA(&c);
    HWND nested = CreateWindowExA(0, "Nested", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    PostMessageA(nested, WM_USER, 0, 0);
    PostMessageA(nested, WM_USER + 1, 0, 0);
    PumpMessages();
    EXPECT_FALSE(s_nestedSawSecond);
    EXPECT_TRUE(s_secondDispatched);
}

TEST_F(Shell, LosingActivationForgetsEveryKey)
{
    auto game = std::make_unique<CGameBase>(1.0f / 90, 1.0f / 30, 1.0f / 6);
    PumpMessages();
    EXPECT_TRUE(IsActiveForFrames());
    // Sets up a held key, a remembered press and a waiting character, so all three kinds of state
    // are seen to go. The key-up of a key released while another window is active never arrives
    // here, and the key would otherwise stay down.
    keys.KeyDown(0x1E);
    keys.PushTypedChar('a');
    LoadHeadlessScript("0 deactivate\n", nullptr);
    PumpMessages();
    EXPECT_FALSE(IsActiveForFrames());
    EXPECT_FALSE(keys.IsKeyDown(0x1E));
    EXPECT_FALSE(keys.WasKeyPressed(0x1E));
    EXPECT_EQ(keys.ReadTypedChar(), 0u);
    // Being minimized stops the frames just as losing activation does; the two events come in
    // separate pumps so that each state can be checked.
    LoadHeadlessScript("0 activate\n1 minimize\n", nullptr);
    PumpMessages();
    EXPECT_TRUE(IsActiveForFrames());
    PumpMessages();
    EXPECT_FALSE(IsActiveForFrames());
}

// A game that notes the counter at its last update.
class CTimedGame : public CGameBase {
public:
    CTimedGame() : CGameBase(1.0f / 90, 1.0f / 30, 1.0f / 6) {}
    void Update(float seconds) override
    {
        // Noted before the base class does its work, so the time from here to the end of a turn is
        // the wait that follows the update.
        m_nLastUpdateAt = ReadCounter();
        CGameBase::Update(seconds);
    }
    std::int64_t m_nLastUpdateAt = 0;
};

TEST_F(Shell, MainLoopSleepsUntilTheNextFrameIsDue)
{
    CTimedGame game;
    RunMainLoopTurn();   // takes the activation; the first frame makes up for the time before it
    for (int turn = 0; turn < 3; ++turn) {
        const std::uint32_t updates = game.GetUpdateCount();
        const std::int64_t  start = ReadCounter();
        RunMainLoopTurn();
        // A pass, the wait included, gathers 16.7 ms: one update, then the 1/90 s until the
        // next frame would run, in whole milliseconds.
        EXPECT_EQ(game.GetUpdateCount(), updates + 1);
        // The wait is part of the pass and does not lengthen it.
        EXPECT_EQ(ReadCounter() - start, std::int64_t(kHeadlessPassMicroseconds));
        // The headless counter counts microseconds. 1/90 s is 11111 of them, rounded up to 12 ms;
        // rounding down would wake the loop before the frame is due.
        EXPECT_EQ(ReadCounter() - game.m_nLastUpdateAt, 12000);
    }

    // Inactive, the game runs no frame and the pump sleeps 100 ms a pass.
    LoadHeadlessScript("0 deactivate\n", nullptr);
    // Taken before the turn that delivers the deactivation, so that turn must not run an update
    // either.
    const std::uint32_t updates = game.GetUpdateCount();
    RunMainLoopTurn();
    ASSERT_FALSE(IsActiveForFrames());
    const std::int64_t start = ReadCounter();
    RunMainLoopTurn();
    EXPECT_EQ(game.GetUpdateCount(), updates);
    EXPECT_EQ(ReadCounter() - start, std::int64_t(100000 + kHeadlessPassMicroseconds));
}

TEST_F(Shell, SystemMenuKeysAreSwallowedAndCloseEndsWithZero)
{
    struct Case {
        WPARAM  key;
        LRESULT result;
    } const cases[] = {{VK_MENU, 0}, {VK_F10, 0}, {VK_SPACE, 0}, {VK_LWIN, 0}, {VK_APPS, 0}};
    // Result 0 marks the key as handled. Left to the default window procedure, Alt or F10 would
    // activate the window's menu and hold up the game loop.
    for (const Case& c : cases)
        EXPECT_EQ(MainWindowProc(window, WM_SYSKEYDOWN, c.key, 0), c.result);
    EXPECT_EQ(MainWindowProc(window, WM_SYSCOMMAND, SC_KEYMENU, 0), 0);
    EXPECT_EQ(MainWindowProc(window, WM_ERASEBKGND, 0, 0), 1);
    // A nonzero result tells Windows that the cursor has been dealt with and stops further
    // processing.
    EXPECT_EQ(MainWindowProc(window, WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 1);

    // Shutting down is for good, so it runs in a child process that reports what it saw.
    EXPECT_EXIT(
        {
            new CGameBase(1.0f / 90, 1.0f / 30, 1.0f / 6);   // the window procedure deletes it
            LoadHeadlessScript("1 close\n", nullptr);
            const auto code = CatchProcessExit([] {
                // The loop has no end of its own: the scripted close in the second pump exits the
                // process, which the surrounding call turns into a returned code. The child
                // reports success only if that code is 0, the game is gone and shutdown is
                // flagged.
                for (;;)
                    PumpMessages();
            });
            std::_Exit(code == 0u && GetGame() == nullptr && IsShuttingDown() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(MainWindow, FatalWhenTheClassCannotBeRegisteredThenFittedToTheScreen)
{
    ResetWindows();
    ResetMessageBoxRecord();
    static const StringResource title(1, "VARNHOLD");
    // Occupies the class name beforehand, so that the registration inside `CreateMainWindow`
    // fails.
    WNDCLASSA taken{};
    taken.lpfnWndProc = DefWindowProcA;
    taken.lpszClassName = "WinGameClass";
    RegisterClassA(&taken);
    // Exit code -1, seen as an unsigned 32-bit number.
    EXPECT_EQ(CatchProcessExit([] { CreateMainWindow(nullptr); }), 0xFFFFFFFFu);
    EXPECT_EQ(LastMessageBox().caption, "\"RuvaZuzur Explanation\" - FATAL ERROR");
    EXPECT_EQ(LastMessageBox().text, "Can't register my game class");

    ResetWindows();
    CreateMainWindow(nullptr);
    const HWND window = GetMainWindow();
    char text[16];
    GetWindowTextA(window, text, sizeof text);
    EXPECT_STREQ(text, "VARNHOLD");
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & WS_POPUP, WS_POPUP);

    GetGameServices().screenExists = [] { return true; };
    GetGameServices().getScreenWidth = [] { return std::int32_t(640); };
    GetGameServices().getScreenHeight = [] { return std::int32_t(480); };
    // Starts partly off the screen and far too small, so both the move and the resize must happen
    // for the checks to pass.
    SetWindowPos(window, nullptr, -50, -60, 10, 10, SWP_NOZORDER);
    FitWindowToScreen();
    const auto style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    // Fitting turns the borderless popup into a captioned window. The client area, not the outer
    // frame, has to match the 640 x 480 screen, and the frame's corner goes to that of the work
    // area, clear of a taskbar.
    EXPECT_EQ(style & WS_POPUP, 0u);
    EXPECT_EQ(style & (WS_CAPTION | WS_MINIMIZEBOX), WS_CAPTION | WS_MINIMIZEBOX);
    RECT client, rect, work;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
    GetWindowRect(window, &rect);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(rect.left, work.left);
    EXPECT_EQ(rect.top, work.top);
    GetGameServices().screenExists = nullptr;
    ResetWindows();
}

TEST(StartupChecks, DiskSpaceBelowTwoHundredMegabytesStops)
{
    char name[260];
    ASSERT_TRUE(GetProgramBaseName(name, sizeof name));
    // The limit itself is enough and one byte less is not. Megabytes are decimal and cut, not
    // rounded: 199999999 / 1000000 is reported as 199.
    SetFreeDiskSpaceOverride(200000000);
    EXPECT_FALSE(CatchProcessExit(CheckFreeDiskSpace).has_value());
    SetFreeDiskSpaceOverride(199999999);
    ResetMessageBoxRecord();
    EXPECT_EQ(CatchProcessExit(CheckFreeDiskSpace), 0xFFFFFFFFu);
    EXPECT_EQ(LastMessageBox().caption, "Insufficient Space");
    EXPECT_EQ(LastMessageBox().text, std::string(name) + " requires at least 200 MB available hard drive space to run.\n"
                                     "You only have 199 MB Available.\nPlease free up more space in order to run " +
                                     name + ".");
    SetFreeDiskSpaceOverride(-1);
}

TEST(StartupChecks, FolderThatCannotTakeAFileShowsErrorAndLeavesNothing)
{
    // The current folder belongs to the whole process; it is restored before the temporary one is
    // removed, or later tests would start in a folder that no longer exists.
    const auto before = std::filesystem::current_path();
    const auto folder = std::filesystem::temp_directory_path() / ("shell-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    EXPECT_TRUE(CheckFolderWritable());
    EXPECT_FALSE(std::filesystem::exists(folder / "TestDestinationReadibility.txt"));
    // A folder in the way of the test file stands for a drive that cannot be written.
    std::filesystem::create_directory(folder / "TestDestinationReadibility.txt");
    ResetMessageBoxRecord();
    EXPECT_FALSE(CheckFolderWritable());
    EXPECT_EQ(LastMessageBox().caption, "Error");
    // Finding the text at position 0 is a test for how the message begins.
    EXPECT_EQ(LastMessageBox().text.rfind("Executable path is not writable.  If you launched", 0), 0u);
    // The temporary path may itself lead through a link, so the resolved form is what the box is
    // expected to show.
    EXPECT_NE(LastMessageBox().text.find(std::filesystem::canonical(folder).string()), std::string::npos)
        << "the box names the folder: " << LastMessageBox().text;
    std::filesystem::current_path(before);
    std::filesystem::remove_all(folder);
}

TEST(StartupChecks, AProbeNameHeldByALinkIsClearedAndWhatItPointsToLeftAlone)
{
    const auto before = std::filesystem::current_path();
    const auto folder = std::filesystem::temp_directory_path() / ("shell-links-" + std::to_string(::getpid()));
    const auto victim = folder / "outside.txt";
    std::filesystem::create_directories(folder / "game");
    std::ofstream(victim) << "outside";
    std::filesystem::current_path(folder / "game");
    std::filesystem::create_symlink(victim, "TestDestinationReadibility.txt");
    EXPECT_TRUE(CheckFolderWritable());
    // Looks at the name itself; a plain existence check would follow a link and answer for its
    // target.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("TestDestinationReadibility.txt")));
    // A write to a name the program gives never goes through a link there.
    std::filesystem::create_symlink(victim, "Written.dat");
    CFileStream literal;
    // The open must fail although creating is allowed, and the unchanged text read below shows
    // that nothing reached the target.
    EXPECT_FALSE(literal.OpenLiteral("Written.dat", kOpenCreate | kOpenWrite));
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "outside");
    std::filesystem::current_path(before);
    std::filesystem::remove_all(folder);
}

} // namespace
