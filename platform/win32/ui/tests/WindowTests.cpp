/*
 * Drives windows, input, painting and the virtual clock through the headless back end. A script
 * queues input for numbered passes, a pump takes and dispatches it, and the tests compare two
 * records: the messages taken from the queue, and everything the window procedure received, which
 * includes messages sent to it directly. The second record is shared by the whole file, so tests
 * clear it just before the step they examine. The last test checks only how scripts are parsed.
 */
#include "platform/win32/headless/Headless.h"
#include "platform/win32/internal/DeviceInput.h"
#include "platform/win32/internal/WindowState.h"
#include "platform/win32/system/Clock.h"
#include "platform/win32/ui/Cursor.h"
#include "platform/win32/ui/Gdi.h"
#include "platform/win32/ui/Keyboard.h"
#include "platform/win32/ui/VirtualKeys.h"
#include "platform/win32/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct Seen {
    UINT   message;
    WPARAM wParam;
    LPARAM lParam;
};
// Global because a window procedure receives no pointer to the running test. It does not tell
// windows apart: every window of the test class writes to it.
std::vector<Seen> g_seen;

// Records before calling the default procedure, so messages that the default handling sends in
// turn appear after the one that caused them, such as WM_CLOSE after WM_SYSCOMMAND.
LRESULT CALLBACK_Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_seen.push_back({message, wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

class Windows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetWindows();
        ResetMessageQueue();
        ResetDeviceInput();
        LoadHeadlessScript("", nullptr);
        WNDCLASSA c{};
        // Without this style a second quick press arrives as a plain WM_LBUTTONDOWN, and the mouse
        // test expects WM_LBUTTONDBLCLK.
        c.style = CS_DBLCLKS;
        c.lpfnWndProc = CALLBACK_Record;
        c.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        c.lpszClassName = "WinGameClass";
        ASSERT_NE(RegisterClassA(&c), 0);
        g_seen.clear();
    }
    void TearDown() override { ResetWindows(); }

    // Names the class in lower case, so every use also relies on the lookup ignoring case. The
    // size asked for is 0 × 0; tests that need the pointer inside the client area size the window
    // afterwards.
    HWND CreateMain()
    {
        return CreateWindowExA(WS_EX_APPWINDOW, "wingameclass", "VARNHOLD", WS_POPUP | WS_VISIBLE | WS_SYSMENU, 0, 0,
                               0, 0, nullptr, nullptr, nullptr, nullptr);
    }
    // Takes every queued message through translate and dispatch, as a pump does.
    std::vector<MSG> Pump()
    {
        std::vector<MSG> taken;
        MSG msg;
        // Finding the queue empty ends a headless pass, so one call of this pump plays one pass of
        // the script.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            taken.push_back(msg);
            // Translation comes before dispatch so that the WM_CHAR a key types is queued ahead of
            // the next key message, and so lands in `taken` right after its key.
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        return taken;
    }
    static std::vector<UINT> Messages(const std::vector<Seen>& seen)
    {
        std::vector<UINT> ids;
        for (const Seen& s : seen)
            ids.push_back(s.message);
        return ids;
    }
    // Pass numbers count from this load, so a test can play several scripts in turn, each starting
    // at 0. ASSERT_TRUE leaves only this helper: after a script error the calling test still runs
    // on.
    void Play(const char* script)
    {
        std::string error;
        ASSERT_TRUE(LoadHeadlessScript(script, &error)) << error;
    }
};

TEST_F(Windows, CreatingAVisibleWindowActivatesIt)
{
    HWND window = CreateMain();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Messages(g_seen), (std::vector<UINT>{WM_CREATE, WM_SHOWWINDOW, WM_ACTIVATEAPP, WM_ACTIVATE, WM_SETFOCUS,
                                                   WM_SIZE, WM_MOVE}));
    EXPECT_EQ(g_seen[2].wParam, WPARAM(TRUE));
    EXPECT_EQ(LOWORD(g_seen[3].wParam), WA_ACTIVE);
    EXPECT_EQ(GetFocus(), window);
    // Room for 7 characters and the terminator. The title has 8 letters, so the last is dropped
    // and the answer is the 7 copied.
    char title[8];
    EXPECT_EQ(GetWindowTextA(window, title, sizeof title), 7);
    EXPECT_STREQ(title, "VARNHOL");   // cut to the buffer
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr), nullptr);
    WNDCLASSA again{};
    again.lpfnWndProc = CALLBACK_Record;
    again.lpszClassName = "WINGAMECLASS";
    EXPECT_EQ(RegisterClassA(&again), 0);
}

TEST_F(Windows, CloseBoxDestroysThroughTheDefaultProcedure)
{
    HWND window = CreateMain();
    Play("2 close\n");
    // Plays pass 0. The window must outlive it, since the close is due at pass 2.
    Pump();
    EXPECT_TRUE(IsWindow(window));
    g_seen.clear();
    Pump();   // pass 1
    Pump();   // pass 2: the close box
    EXPECT_FALSE(IsWindow(window));
    const auto ids = Messages(g_seen);
    EXPECT_EQ(ids.front(), WM_SYSCOMMAND);
    EXPECT_EQ(ids[1], WM_CLOSE);
    // Only the two ends of the sequence are fixed; what the window receives between WM_CLOSE and
    // WM_DESTROY is left open.
    const std::vector<UINT> tail(ids.end() - 2, ids.end());
    EXPECT_EQ(tail, (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(Windows, KeyMessagesCarryScanCodesAndTypeCharacters)
{
    HWND window = CreateMain();
    // Everything is due at pass 0, so a single pump takes it all. Alt and F4 are never released,
    // which is why Alt still reads as down at the end.
    Play("0 keydown Shift\n0 keydown A\n0 keyup A\n0 keyup Shift\n0 keydown Right Ctrl\n0 keydown Tab\n"
         "0 keyup Tab\n0 keyup Right Ctrl\n0 keydown Left\n0 keydown Alt\n0 keydown F4\n");
    const auto taken = Pump();
    ASSERT_GE(taken.size(), 4u);
    // Shift down: scan 0x2A, not extended, first press.
    EXPECT_EQ(taken[0].message, WM_KEYDOWN);
    EXPECT_EQ(taken[0].wParam, WPARAM(VK_SHIFT));
    // The low word is the repeat count, 1, and bits 16 to 23 hold the scan code. Bits 30 and 31
    // are clear: the key was up before and is now going down.
    EXPECT_EQ(static_cast<std::uint32_t>(taken[0].lParam), 0x002A0001u);
    // 'A' down, then the WM_CHAR it typed, before A's key up.
    EXPECT_EQ(taken[1].message, WM_KEYDOWN);
    EXPECT_EQ(taken[2].message, WM_CHAR);
    EXPECT_EQ(taken[2].wParam, WPARAM('A'));
    EXPECT_EQ(taken[3].message, WM_KEYUP);
    // 0xC0000000 sets bits 30 and 31, for a key that was down and is being released; 0x1E is the
    // scan code of A and the low word the repeat count.
    EXPECT_EQ(static_cast<std::uint32_t>(taken[3].lParam), 0xC01E0001u);

    // Answers the first match, or a zeroed MSG when there is none, so a `message` of 0 below means
    // that no such message was taken.
    auto find = [&](UINT message, WPARAM key) {
        for (const MSG& m : taken)
            if (m.message == message && m.wParam == key)
                return m;
        return MSG{};
    };
    // Right Ctrl is extended: key number 0x11D.
    EXPECT_EQ((static_cast<std::uint32_t>(find(WM_KEYDOWN, VK_CONTROL).lParam) >> 16) & 0x1FF, 0x11Du);
    // The mask keeps the 8 scan code bits and the extended flag above them: 0x100 + 0x4B for the
    // Left arrow.
    EXPECT_EQ((static_cast<std::uint32_t>(find(WM_KEYDOWN, VK_LEFT).lParam) >> 16) & 0x1FF, 0x14Bu);
    // Ctrl+Tab types nothing.
    EXPECT_EQ(find(WM_CHAR, '\t').message, 0u);
    // Alt is a system key; Alt+F4 carries the context bit and closes the window.
    EXPECT_EQ(find(WM_SYSKEYDOWN, VK_MENU).message, WM_SYSKEYDOWN);
    // Bit 29 says that Alt was held when the key went down.
    EXPECT_NE(find(WM_SYSKEYDOWN, VK_F4).lParam & (1 << 29), 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_LT(GetKeyState(VK_MENU), 0);
    char name[32];
    // The key number sits in bits 16 to 24, as in a key message's lParam.
    EXPECT_GT(GetKeyNameTextA(0x011D0000, name, sizeof name), 0);
    EXPECT_STREQ(name, "Right Ctrl");
}

TEST_F(Windows, MouseMessages)
{
    HWND window = CreateMain();
    // Gives the client area a size, without which the pointer could not be inside it, and an
    // origin away from 0, 0 so that client and screen coordinates differ.
    SetWindowPos(window, nullptr, 10, 20, 800, 600, SWP_NOZORDER);
    Play("0 mousemove 5 3\n0 buttondown left\n0 buttonup left\n0 doubleclick left\n0 buttondown x2\n"
         "0 wheel -1\n0 buttonup right\n");
    g_seen.clear();
    const auto taken = Pump();
    std::vector<UINT> ids;
    for (const MSG& m : taken)
        if (m.message != WM_PAINT)
            ids.push_back(m.message);
    EXPECT_EQ(ids, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_XBUTTONDOWN,
                                      WM_MOUSEWHEEL, WM_RBUTTONUP}));
    EXPECT_EQ(GET_X_LPARAM(taken[0].lParam), 5);
    EXPECT_EQ(GET_Y_LPARAM(taken[0].lParam), 3);
    EXPECT_EQ(HIWORD(taken[4].wParam), XBUTTON2);
    // One notch is 120, negative towards the user.
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(taken[5].wParam), -120);
    // The wheel message reports screen coordinates where the others use client ones: window origin
    // 10 plus client x 5.
    EXPECT_EQ(GET_X_LPARAM(taken[5].lParam), 15);   // screen coordinates
    // The cursor is chosen before each mouse message; right button up asks for the context menu.
    EXPECT_EQ(g_seen[0].message, WM_SETCURSOR);
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(g_seen[0].lParam)), HTCLIENT);
    const auto ids2 = Messages(g_seen);
    EXPECT_NE(std::find(ids2.begin(), ids2.end(), WM_CONTEXTMENU), ids2.end());
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
}

TEST_F(Windows, CaptureKeepsTheMouseWhileThePointerIsOutside)
{
    HWND window = CreateMain();
    SetWindowPos(window, nullptr, 10, 20, 800, 600, SWP_NOZORDER);
    // Plays a script from pass 0 and keeps only the mouse messages taken from the queue, so paints
    // do not disturb the counts.
    const auto mouseMessages = [&](const char* script) {
        Play(script);
        std::vector<MSG> mouse;
        for (const MSG& m : Pump())
            if (m.message >= WM_MOUSEMOVE && m.message <= WM_XBUTTONDBLCLK)
                mouse.push_back(m);
        return mouse;
    };
    // Outside the client area without the capture, the pointer is over someone else's window.
    EXPECT_TRUE(mouseMessages("0 mousemove 900 50\n0 buttondown left\n0 buttonup left\n").empty());

    EXPECT_EQ(mouseMessages("0 mousemove 5 5\n0 buttondown left\n").size(), 2u);
    EXPECT_EQ(SetCapture(window), nullptr);
    EXPECT_EQ(GetCapture(), window);
    g_seen.clear();
    // Both coordinates lie outside the 800 × 600 client area, -7 to the left and 650 below, and
    // must arrive unclamped.
    auto held = mouseMessages("0 mousemove -7 650\n0 buttonup left\n");
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].hwnd, window);
    EXPECT_EQ(GET_X_LPARAM(held[0].lParam), -7);
    EXPECT_EQ(GET_Y_LPARAM(held[0].lParam), 650);
    EXPECT_EQ(held[1].message, WM_LBUTTONUP);
    EXPECT_EQ(Messages(g_seen), (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONUP}));   // no WM_SETCURSOR

    // A child takes the capture: its parent hears of it, and the pointer is in the child's terms.
    HWND child = CreateWindowExA(0, "WinGameClass", "", WS_CHILD | WS_VISIBLE, 110, 120, 50, 50, window, nullptr,
                                 nullptr, nullptr);
    EXPECT_EQ(GetParent(child), window);
    EXPECT_EQ(GetParent(window), nullptr);
    g_seen.clear();
    EXPECT_EQ(SetCapture(child), window);
    // Exactly one message: the old holder is told, while the child, which records into the same
    // list, receives nothing for gaining the capture.
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].message, WM_CAPTURECHANGED);
    EXPECT_EQ(g_seen[0].lParam, reinterpret_cast<LPARAM>(child));
    held = mouseMessages("0 mousemove 5 5\n");
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].hwnd, child);
    // The script's 5 is still relative to the main window, so it is 15 on the screen; the child's
    // left edge is at 110, and 15 - 110 = -95.
    EXPECT_EQ(GET_X_LPARAM(held[0].lParam), -95);
    DestroyWindow(child);
    EXPECT_EQ(GetCapture(), nullptr);

    // Released by the program, or lost with the input.
    SetCapture(window);
    g_seen.clear();
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(Messages(g_seen), (std::vector<UINT>{WM_CAPTURECHANGED}));
    EXPECT_EQ(g_seen[0].lParam, 0);
    SetCapture(window);
    g_seen.clear();
    Play("0 deactivate\n");
    Pump();
    EXPECT_EQ(GetCapture(), nullptr);
    // The capture goes first, ahead of the messages that report the deactivation.
    EXPECT_EQ(Messages(g_seen)[0], WM_CAPTURECHANGED);
}

TEST_F(Windows, ActivationAndMinimising)
{
    HWND window = CreateMain();
    Play("1 deactivate\n2 minimize\n3 restore\n");
    g_seen.clear();
    // One pump for each of the passes 0 to 3.
    for (int i = 0; i < 4; ++i)
        Pump();
    std::vector<Seen> activation;
    for (const Seen& s : g_seen)
        if (s.message == WM_ACTIVATEAPP || s.message == WM_ACTIVATE || s.message == WM_SIZE)
            activation.push_back(s);
    // Two messages for the deactivation, one for minimising, as the window is already inactive by
    // then, and three for restoring. The order mirrors itself: WM_ACTIVATE comes before
    // WM_ACTIVATEAPP when leaving and after it when returning.
    ASSERT_EQ(activation.size(), 6u);
    EXPECT_EQ(activation[0].message, WM_ACTIVATE);
    EXPECT_EQ(LOWORD(activation[0].wParam), WA_INACTIVE);
    EXPECT_EQ(activation[1].message, WM_ACTIVATEAPP);
    EXPECT_EQ(activation[1].wParam, WPARAM(FALSE));
    EXPECT_EQ(activation[2].message, WM_SIZE);
    EXPECT_EQ(activation[2].wParam, SIZE_MINIMIZED);
    EXPECT_EQ(activation[3].message, WM_SIZE);
    EXPECT_EQ(activation[4].message, WM_ACTIVATEAPP);
    EXPECT_EQ(activation[5].message, WM_ACTIVATE);
    EXPECT_FALSE(IsIconic(window));
}

TEST_F(Windows, StyleChangeAndPlacement)
{
    HWND window = CreateMain();
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    EXPECT_NE(style & LONG(WS_VISIBLE), 0);
    // WS_SYSMENU stays from creation, so the frame matches the style given to AdjustWindowRect
    // below.
    SetWindowLongA(window, GWL_STYLE, (style & ~LONG(WS_POPUP)) | LONG(WS_CAPTION | WS_MINIMIZEBOX));
    RECT rect{0, 0, 800, 600};
    AdjustWindowRect(&rect, WS_CAPTION | WS_MINIMIZEBOX | WS_SYSMENU, FALSE);
    EXPECT_EQ(rect.left, -3);
    EXPECT_EQ(rect.top, -22);
    // The frame takes 3 pixels on each side and 3 + 19 = 22 above, so 806 × 625 is asked for and
    // the client area must come out at 800 × 600.
    SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
    RECT work;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work.bottom, 984);
    DWORD delay = 0, speed = 0;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETKEYBOARDDELAY, 0, &delay, 0));
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETKEYBOARDSPEED, 0, &speed, 0));
    EXPECT_EQ(delay, 1u);
    EXPECT_EQ(speed, 31u);
    EXPECT_FALSE(SystemParametersInfoA(SPI_GETKEYBOARDDELAY, 0, nullptr, 0));
    SetHeadlessScreen(640, 480, 16);
    // Colour depth is the product of the two values, so a device may split it between bits and
    // planes.
    EXPECT_EQ(GetDeviceCaps(GetDC(nullptr), BITSPIXEL) * GetDeviceCaps(GetDC(nullptr), PLANES), 16);
    // The fixture itself sets no screen, so the test leaves this mode for those that follow.
    SetHeadlessScreen(1280, 1024, 32);
}

TEST_F(Windows, PlacementMovesAndSizesTakingNegativeSizesAsZero)
{
    // 100 wide and 50 high. With SWP_NOSIZE that size moves along: from (5, 6) it reaches (105,
    // 56).
    const RECT current{10, 20, 110, 70};
    struct Case {
        int  width, height;
        UINT flags;
        RECT expected;
    } const cases[] = {
        {30, 40, 0, {5, 6, 35, 46}},
        {30, 40, SWP_NOSIZE, {5, 6, 105, 56}},
        {30, 40, SWP_NOMOVE, {10, 20, 40, 60}},
        {30, 40, SWP_NOMOVE | SWP_NOSIZE, {10, 20, 110, 70}},
        {-30, -1, 0, {5, 6, 5, 6}},
        {-30, 40, SWP_NOMOVE, {10, 20, 10, 60}},
    };
    for (const Case& c : cases) {
        const RECT r = WindowPosRect(current, 5, 6, c.width, c.height, c.flags);
        // RECT has no equality operator; vectors can be compared, and a failure prints all four
        // edges.
        EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}),
                  (std::vector<LONG>{c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}))
            << c.width << " x " << c.height << " flags " << c.flags;
    }
    HWND window = CreateMain();
    // The same rule through a real window: the width -30 becomes 0, so right equals left at 5, and
    // bottom is 6 + 40.
    ASSERT_TRUE(SetWindowPos(window, nullptr, 5, 6, -30, 40, SWP_NOZORDER));
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.right, 5);
    EXPECT_EQ(rect.bottom, 46);
}

TEST_F(Windows, PaintComesWhenTheQueueIsEmptyAndStopsOnceValidated)
{
    HWND window = CreateMain();
    PostMessageA(window, WM_USER, 1, 2);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);
    // The default procedure validates the window here. Otherwise WM_PAINT would be offered again
    // at each look at an empty queue and the final check would fail.
    DispatchMessageA(&msg);
    PostQuitMessage(5);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 5u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(RegisterWindowMessageA("MSWHEEL_ROLLMSG"), RegisterWindowMessageA("mswheel_rollmsg"));
    EXPECT_GE(RegisterWindowMessageA("MSJSTICK_VJOYD_MSGSTR"), 0xC000u);
}

TEST_F(Windows, VirtualClockMovesPerPassAndSleep)
{
    const DWORD start = GetTickCount();
    LARGE_INTEGER before, after, frequency;
    QueryPerformanceCounter(&before);
    MSG msg;
    const unsigned long passes = HeadlessPassCount();
    // No window exists, so nothing can be queued or need painting: each call finds the queue empty
    // and ends one pass.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    Sleep(100);
    QueryPerformanceCounter(&after);
    QueryPerformanceFrequency(&frequency);
    EXPECT_EQ(HeadlessPassCount(), passes + 2);
    // The counter runs in microseconds, so the 100 ms sleep adds 100000 to the two passes; the
    // sleep itself is not counted as a pass.
    EXPECT_EQ(after.QuadPart - before.QuadPart, LONGLONG(2 * kHeadlessPassMicroseconds + 100000));
    EXPECT_EQ(frequency.QuadPart, 1000000);
    // Each reading is cut to milliseconds before subtracting, as the tick count is. From 1900 to
    // 2100 microseconds the ticks go from 1 to 2, though the difference alone would give 0.
    EXPECT_EQ(GetTickCount() - start, DWORD((after.QuadPart / 1000) - (before.QuadPart / 1000)));
}

TEST(HeadlessScriptText, ReportsTheBadLine)
{
    std::string error;
    EXPECT_FALSE(LoadHeadlessScript("# ok\n1 keydown Tab\n2 keydown NoSuchKey\n", &error));
    EXPECT_EQ(error, "line 3: unknown key \"NoSuchKey\"");
    EXPECT_FALSE(LoadHeadlessScript("x close\n", &error));
    EXPECT_EQ(error, "line 1: a line starts with its pass number");
    // Extra words are refused as well as missing ones, and trailing blanks do not pass for a file
    // name.
    EXPECT_FALSE(LoadHeadlessScript("1 close now\n", &error));
    EXPECT_FALSE(LoadHeadlessScript("1 mousemove 4\n", &error));
    EXPECT_FALSE(LoadHeadlessScript("1 screenshot  \n", &error));
    EXPECT_EQ(error, "line 1: screenshot needs a file name");
    EXPECT_FALSE(LoadHeadlessScript("1 waitfile\n", &error));
    EXPECT_EQ(error, "line 1: waitfile needs a file name");
    // Blank lines, fractional wheel steps and passes listed out of order are all accepted.
    EXPECT_TRUE(LoadHeadlessScript("\n  \n5 wheel 0.5\n1 buttondown X1\n", &error));
}

} // namespace
