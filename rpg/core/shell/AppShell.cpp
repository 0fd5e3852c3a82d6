/*
 * Starts the program, owns its main window and drives the game one turn at a time. WinMain makes
 * the startup checks, creates the window and the game, then loops: each turn drains the message
 * queue, tells the game whether it is active, runs a frame and waits as long as the frame asks.
 * Input is recorded from the queue before dispatch, while the window procedure handles activation,
 * painting and closing. Both sides share the file-level flags, and the rest of the game is reached
 * through optional function pointers that are tested before use. The loop has no exit: Quit ends
 * the process.
 */
#include "rpg/core/shell/AppShell.h"

#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/files/devices/OsFileServices.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/core/shell/GameServices.h"
#include "rpg/core/shell/input/KeyboardState.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/core/text/TextRoutines.h"

#include "platform/win32/files/Files.h"
#include "platform/win32/files/Folders.h"
#include "platform/win32/system/Clock.h"
#include "platform/win32/system/handles/KernelObject.h"
#include "platform/win32/system/handles/Mutex.h"
#include "platform/win32/system/processes/Module.h"
#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/Cursor.h"
#include "platform/win32/ui/Gdi.h"
#include "platform/win32/ui/MessageBox.h"
#include "platform/win32/ui/Messages.h"
#include "platform/win32/ui/VirtualKeys.h"
#include "platform/win32/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Null until CreateWindowExA returns. Messages sent during that call already reach MainWindowProc,
// which therefore works with its own window argument.
HWND      g_hMainWindow = nullptr;
HINSTANCE g_hInstance = nullptr;
bool      g_bAppActive = false;
bool      g_bMinimised = false;
// True while PumpMessages is on the stack.
bool      g_bPumping = false;
// Zero means not registered yet. Uses test for that first, since 0 is also a valid message number
// (WM_NULL).
UINT      g_nWheelMessage = 0;
UINT      g_nJoystickMessage = 0;
bool      g_bShuttingDown = false;

constexpr const char*   kInstanceMutex = "KivCurrentlyRunningMutex";
constexpr const char*   kClassName = "WinGameClass";
constexpr const char*   kProbeFile = "TestDestinationReadibility.txt";
// Decimal megabytes: this is the 200 MB named in the message of CheckFreeDiskSpace, so change both
// together.
constexpr std::uint64_t kRequiredFreeBytes = 200000000;

// A key message's key number: the scan code plus 256 for extended keys (lParam bits 16-24).
std::uint32_t KeyNumber(LPARAM lParam) { return (static_cast<std::uint32_t>(lParam) >> 16) & 0x1FF; }

// The held-button bit of an extra button's message: 8 for the first, 16 for the second.
std::uint32_t ExtraButtonBit(WPARAM wParam) { return HIWORD(wParam) == XBUTTON2 ? 16u : 8u; }

// Windows counts 120 per wheel notch, with a sign for the direction, so a delta of -240 adds -2.
// Adding rather than assigning keeps several wheel messages from one pump.
void AddWheel(SPointerInput* pointer, short delta)
{
    if (pointer)
        pointer->m_Wheel += static_cast<float>(delta) * (1.0f / 120.0f);
}

// Writes what the game reads of an input message before it is dispatched.
void RecordInput(const MSG& msg)
{
    SPointerInput* pointer = GetGameServices().pointerInput;
    CKeyboardState& keys = CKeyboardState::GetInstance();
    // This number is known only at run time, so it can't be a case label. It carries the delta in
    // the low word, WM_MOUSEWHEEL in the high word.
    if (g_nWheelMessage != 0 && msg.message == g_nWheelMessage) {
        AddWheel(pointer, static_cast<short>(LOWORD(msg.wParam)));
        return;
    }
    // Sets both the held bit and the unread-press bit. Release clears only the held bit, so a
    // click that begins and ends within one pump still leaves its unread press for the game.
    auto press = [pointer](std::uint32_t bit, bool doubleClick) {
        if (pointer) {
            pointer->m_nButtons |= bit;
            pointer->m_nUnreadPresses |= bit;
            if (doubleClick)
                pointer->m_nDoubleClicks |= bit;
        }
    };
    auto release = [pointer](std::uint32_t bit) {
        if (pointer)
            pointer->m_nButtons &= ~bit;
    };
    switch (msg.message) {
    case WM_MOUSEWHEEL:
        AddWheel(pointer, static_cast<short>(HIWORD(msg.wParam)));
        break;
    case WM_MOUSEMOVE:
        if (pointer) {
            // The casts to short keep the sign: client coordinates can be negative, for example on
            // a monitor to the left or while the mouse is captured.
            pointer->m_nX = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(msg.lParam)));
            pointer->m_nY = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(msg.lParam)));
        }
        break;
    case WM_LBUTTONDOWN:   press(1, false); break;
    case WM_RBUTTONDOWN:   press(2, false); break;
    case WM_MBUTTONDOWN:   press(4, false); break;
    // The window class asks for double clicks, so the second press arrives as this message instead
    // of a button-down and must set the held bit as well.
    case WM_LBUTTONDBLCLK: press(1, true); break;
    case WM_RBUTTONDBLCLK: press(2, true); break;
    case WM_MBUTTONDBLCLK: press(4, true); break;
    case WM_LBUTTONUP:     release(1); break;
    case WM_RBUTTONUP:     release(2); break;
    case WM_MBUTTONUP:     release(4); break;
    // Extra buttons: buttons 4 and 5, the bits 8 and 16 after the middle button's 4 (a button
    // number + 7 would make the second 9, which reads as buttons 1 and 4 held).
    case WM_XBUTTONDOWN:
    case WM_XBUTTONDBLCLK: press(ExtraButtonBit(msg.wParam), true); break;
    case WM_XBUTTONUP:     release(ExtraButtonBit(msg.wParam)); break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Only keys with a control code give a nonzero value here. A letter key gives 0, and its
        // character follows as WM_CHAR once TranslateMessage has run.
        keys.PushTypedChar(TranslateKeyToControlCode(msg.wParam));
        keys.KeyDown(KeyNumber(msg.lParam));
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        keys.KeyUp(KeyNumber(msg.lParam));
        break;
    case WM_CHAR:
    case WM_SYSCHAR:
        keys.PushTypedChar(LOBYTE(msg.wParam));
        break;
    case WM_CONTEXTMENU:
        // 18 is not among the codes TranslateKeyToControlCode returns, so the context menu request
        // stays distinct from those keys.
        keys.PushTypedChar(18);
        break;
    default:
        break;
    }
}

// An unset service counts as no screen, so callers need no test of their own.
bool ScreenExists()
{
    const SGameServices& s = GetGameServices();
    return s.screenExists && s.screenExists();
}

bool ScreenIsFullScreen()
{
    const SGameServices& s = GetGameServices();
    return s.isScreenFullScreen && s.isScreenFullScreen();
}

// Passes on the combined state, so a minimised window counts as inactive even while it has the
// activation. Without a game it does nothing.
void TellGameActivation()
{
    if (CGameBase* game = GetGame())
        game->SetAppActive(IsActiveForFrames());
}

// What WM_QUIT does, and WM_CLOSE and WM_DESTROY after posting it: the game ends with 0.
[[noreturn]] void Quit()
{
    // Sound stops before anything is torn down, and the shutdown flag is set before the game is
    // deleted, so code run by its destructor can already ask IsShuttingDown. ExitProcess then ends
    // the program from inside the window procedure, without returning to the main loop.
    const SGameServices& shell = GetGameServices();
    if (shell.stopAllSounds)
        shell.stopAllSounds();
    if (GetGameServices().activateSound)
        GetGameServices().activateSound(false);
    SetShuttingDown();
    delete GetGame();   // its destructor clears the global pointer
    ExitProcess(0);
}

[[noreturn]] void FatalStartupError(const char* text)
{
    ShowErrorBox("FATAL ERROR", text);
    ExitProcess(static_cast<UINT>(-1));
}

} // namespace

void WaitForNextFrame(float seconds)
{
    // Written as a negated comparison so that NaN returns as well as zero and negative times.
    if (!(seconds > 0.0f))
        return;
    // Rounds up so that a fraction of a millisecond doesn't become a wait of 0, and caps the wait
    // at one second: 0.0165 s gives 17 ms, 5 s gives 1000 ms.
    const float milliseconds = std::ceil(std::min(seconds * 1000.0f, 1000.0f));
    // With no handles to wait for, only new input or the timeout ends the wait, so a message
    // doesn't have to sit out the rest of the frame.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(milliseconds), QS_ALLINPUT);
}

void WaitOutFrame(DWORD start, DWORD milliseconds)
{
    // Unsigned subtraction stays right when the tick counter wraps: start 0xFFFFFFF0 and now 0x10
    // give 32.
    const DWORD spent = GetTickCount() - start;
    // The comparison must come before the subtraction: 20 ms spent of 16 would wrap to a huge
    // unsigned remainder.
    if (spent < milliseconds) WaitForNextFrame(static_cast<float>(milliseconds - spent) * 0.001f);
}

HWND GetMainWindow() { return g_hMainWindow; }

HINSTANCE GetAppInstance() { return g_hInstance; }

bool IsActiveForFrames() { return g_bAppActive && !g_bMinimised; }

void SetShuttingDown() { g_bShuttingDown = true; }

bool IsShuttingDown() { return g_bShuttingDown; }

std::uint32_t TranslateKeyToControlCode(WPARAM virtualKey)
{
    // The limits are VK_TAB (9) and VK_F11 (122), the lowest and highest keys handled below.
    if (virtualKey < 9 || virtualKey > 122)
        return 0;
    const CKeyboardState& keys = CKeyboardState::GetInstance();
    // Key numbers as recorded by KeyNumber: 29 is the left Ctrl key, and 285 is the same scan code
    // plus 256 for the extended right one.
    const bool control = keys.IsKeyDown(29) || keys.IsKeyDown(285);
    // Virtual key codes of the digits equal their characters, so Ctrl+5 returns '5'. Without Ctrl
    // the result is 0, as the plain digit arrives through WM_CHAR.
    if (virtualKey >= '0' && virtualKey <= '9')
        return control ? static_cast<std::uint32_t>(virtualKey) : 0;
    switch (virtualKey) {
    case VK_TAB:    return control ? 9 : 0;
    case VK_PRIOR:  return 7;
    case VK_NEXT:   return 15;
    case VK_END:    return 14;
    case VK_HOME:   return 5;
    case VK_LEFT:   return 11;
    case VK_UP:     return 6;
    case VK_RIGHT:  return 12;
    case VK_DOWN:   return 10;
    case VK_INSERT: return 16;
    case VK_DELETE: return 17;
    case VK_F1:     return 19;
    case VK_F2:     return 30;
    case VK_F4:     return 20;
    case VK_F5:     return 2;
    case VK_F6:     return 28;
    case VK_F7:     return 21;
    case VK_F8:     return 23;
    case VK_F9:     return 29;
    case VK_F10:    return 25;
    case VK_F11:    return 26;
    default:        return 0;
    }
}

void PumpMessages()
{
    // A dispatched message can run code that pumps again; the nested call returns at once and
    // leaves the queue to the outer loop.
    if (g_bPumping)
        return;
    g_bPumping = true;
    MSG msg;
    for (;;) {
        bool found;
        // Tested anew for each message, because the one just dispatched may have activated or
        // minimised the window.
        if (IsActiveForFrames()) {
            found = PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
        } else if (GetGame() != nullptr && GetGame()->KeepsRunningWhenInactive()) {
            // A brief pause gives up processor time while the game goes on in the background.
            Sleep(1);
            found = PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
        } else {
            // Nothing needs to run, so each look at the queue waits a tenth of a second.
            Sleep(100);
            found = PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
            // Asks the window itself, so a restored window is noticed even if no message has
            // updated the flag.
            g_bMinimised = IsIconic(g_hMainWindow) != FALSE;
        }
        if (!found)
            break;
        RecordInput(msg);
        // Posts the WM_CHAR belonging to a key press; a later pass of this loop fetches and
        // records it.
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    g_bPumping = false;
}

void RunMainLoopTurn()
{
    PumpMessages();
    // Read after pumping, since the messages may have changed the activation. The game pointer is
    // fetched afterwards for the same reason.
    const bool active = IsActiveForFrames();
    CGameBase* game = GetGame();
    if (game)
        game->SetActive(active);
    // RunFrame returns the seconds to wait before the next frame. A game paused in the background
    // skips both, and the long sleep in PumpMessages then keeps the loop from spinning.
    if (game && (active || game->KeepsRunningWhenInactive()))
        WaitForNextFrame(game->RunFrame());
}

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (g_nJoystickMessage != 0 && message == g_nJoystickMessage)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_CLOSE:
    case WM_DESTROY:
        PostQuitMessage(0);
        // Never returns, so this case can't fall into the next one.
        Quit();
    case WM_QUIT:
        Quit();
    case WM_MOVE:
    case WM_SIZE:
        g_bMinimised = IsIconic(window) != FALSE;
        TellGameActivation();
        // A full-screen window is put back at the top left corner with its size unchanged,
        // whatever moved it.
        if (ScreenIsFullScreen() && ScreenExists()) {
            RECT rect;
            GetWindowRect(window, &rect);
            MoveWindow(window, 0, 0, rect.right - rect.left, rect.bottom - rect.top, TRUE);
        }
        break;
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
        // For WM_ACTIVATE, 1 is activation and 2 activation by a mouse click; WM_ACTIVATEAPP sends
        // 1 when the program gains activation. Zero means it was lost.
        g_bAppActive = LOWORD(wParam) == 1 || LOWORD(wParam) == 2;
        g_bMinimised = HIWORD(wParam) != 0;
        if (CGameBase* game = GetGame()) {
            game->SetAppActive(IsActiveForFrames());
            CKeyboardState& keys = CKeyboardState::GetInstance();
            // Key releases go to the window that has the focus, so a key held during a switch
            // would otherwise stay down here for good.
            keys.ClearAll(true);
            keys.ClearPressed(true);
            keys.ClearDown(true);
            game->ResetRateCounters();
        }
        break;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint marks the window area as painted. It is needed even when nothing is flipped,
        // or Windows would keep sending WM_PAINT.
        BeginPaint(window, &paint);
        const SGameServices& shell = GetGameServices();
        if (ScreenExists() && !ScreenIsFullScreen() && shell.flipScreen)
            shell.flipScreen();
        EndPaint(window, &paint);
        return 1;
    }
    case WM_ERASEBKGND:
        // Nonzero claims the background is erased, which keeps the black class brush from flashing
        // over the picture.
        return 1;
    case WM_SETCURSOR:
        // The low word tells which part of the window the mouse is over. In the client area the
        // nonzero result stops Windows from restoring the class arrow; borders and caption get the
        // default cursors.
        if (LOWORD(static_cast<std::uintptr_t>(lParam)) == HTCLIENT) {
            if (GetGameServices().chooseCursor)
                GetGameServices().chooseCursor();
            return 1;
        }
        break;
    case WM_SYSKEYDOWN:
        switch (LOBYTE(wParam)) {
        case VK_MENU:
        case VK_SPACE:
        case VK_LWIN:
        case VK_RWIN:
        case VK_APPS:
        case VK_F10:
            // RecordInput has already stored the key by now, so the game still sees it; only the
            // default handling is dropped.
            return 0;   // no system menu
        default:
            break;
        }
        break;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of the command internally, so they are masked off before
        // comparing.
        if ((wParam & 0xFFF0) == SC_KEYMENU)
            return 0;
        break;
    case WM_QUERYNEWPALETTE:
        if (ScreenExists() && GetGame())
            TellGameActivation();
        break;
    case WM_PALETTEISCHANGING:
        TellGameActivation();
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void FitWindowToScreen()
{
    DWORD style = static_cast<DWORD>(GetWindowLongA(g_hMainWindow, GWL_STYLE));
    style &= ~(WS_POPUP | WS_BORDER | WS_DLGFRAME | WS_MINIMIZEBOX);
    // WS_CAPTION consists of WS_BORDER and WS_DLGFRAME, so both come back here. The net change is
    // that the popup style goes and a caption with a minimise box is there.
    style |= WS_CAPTION | WS_MINIMIZEBOX;
    SetWindowLongA(g_hMainWindow, GWL_STYLE, static_cast<LONG>(style));

    const SGameServices& shell = GetGameServices();
    const bool screen = ScreenExists() && shell.getScreenWidth && shell.getScreenHeight;
    RECT rect{0, 0, screen ? shell.getScreenWidth() : kDefaultScreenWidth,
              screen ? shell.getScreenHeight() : kDefaultScreenHeight};
    // Grows the wanted client size by the frame and caption of this style. Left and top become
    // negative, which is why the outer size is taken as right minus left.
    AdjustWindowRect(&rect, style, FALSE);
    SetWindowPos(g_hMainWindow, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(g_hMainWindow, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    RECT work;
    RECT window;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(g_hMainWindow, &window);
    // Corrects only the left and top edges, so the caption stays within reach: a left edge of -8
    // with a work area from 0 becomes 0. A window larger than the work area still runs over at the
    // right and bottom.
    const LONG left = window.left < work.left ? work.left : window.left;
    const LONG top = window.top < work.top ? work.top : window.top;
    if (left != window.left || top != window.top)
        SetWindowPos(g_hMainWindow, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void RegisterShellMessages()
{
    // Windows gives the same number to each program that registers the same string, so these match
    // what the sender posts.
    g_nJoystickMessage = RegisterWindowMessageA("MSJSTICK_VJOYD_MSGSTR");
    g_nWheelMessage = RegisterWindowMessageA("MSWHEEL_ROLLMSG");
}

// Adds the folder's hash as eight hex digits: 0x12ABCD gives "KivCurrentlyRunningMutex 0012ABCD".
// Folders with equal hashes share a name and so count as one.
std::string InstanceMutexName(const char* gameFolder)
{
    char hash[16];
    std::snprintf(hash, sizeof hash, " %08X", static_cast<unsigned>(HashLoose(gameFolder, -1)));
    return std::string(kInstanceMutex) + hash;
}

bool EnsureSingleInstance()
{
    // One copy per game folder: a second player on the machine plays from a game folder of his
    // own, where his settings, characters and saved games are his.
    char folder[4096] = {};
    GetProgramFolder(folder, sizeof folder);
    const std::string name = InstanceMutexName(folder);
    // The mere existence of the mutex is the sign; no one waits on it. Closing this handle leaves
    // the other copy's mutex in place.
    if (HANDLE other = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, name.c_str())) {
        CloseHandle(other);
        MessageBoxA(nullptr,
                    "This program is already running.  Click on the button on the Windows task bar to activate it.",
                    "Program Already Running", MB_OK);
        return false;
    }
    // Held, never closed: the mutex goes when the process ends.
    CreateMutexA(nullptr, FALSE, name.c_str());
    return true;
}

void CheckFreeDiskSpace()
{
    char folder[4096];
    if (!GetProgramFolder(folder, sizeof folder))
        return;
    const char* root = folder;
    if (root[0] == '\\' && root[1] == '\\')
        root += 2;
    // For "C:\Games\Rpg" the prefix is empty, and the text up to and including the first backslash
    // gives "C:\", the form with a trailing backslash that GetDiskFreeSpaceA needs.
    std::string drive(folder, static_cast<std::size_t>(root - folder));
    const char* slash = std::strchr(root, '\\');
    drive.append(root, slash ? static_cast<std::size_t>(slash - root + 1) : std::strlen(root));
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
    // If the space can't be found out, the game starts anyway.
    if (!GetDiskFreeSpaceA(drive.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters))
        return;
    // The first factor is widened so that the whole product is 64-bit: 8 sectors of 512 bytes
    // times 2000000 clusters is 8192000000, too much for 32 bits.
    const std::uint64_t freeBytes = std::uint64_t(sectorsPerCluster) * bytesPerSector * freeClusters;
    if (freeBytes >= kRequiredFreeBytes)
        return;
    char name[MAX_PATH] = "";
    GetProgramBaseName(name, sizeof name);
    char text[1024];
    std::snprintf(text, sizeof text,
                  "%s requires at least %i MB available hard drive space to run.\nYou only have %i MB Available.\n"
                  "Please free up more space in order to run %s.",
                  name, 200, static_cast<int>(freeBytes / 1000000), name);
    MessageBoxA(nullptr, text, "Insufficient Space", MB_OK);
    ExitProcess(static_cast<UINT>(-1));
}

void CreateMainWindow(HINSTANCE instance)
{
    WNDCLASSA windowClass{};
    // Without this style Windows sends no double-click messages, and RecordInput would see two
    // plain presses.
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassA(&windowClass))
        FatalStartupError("Can't register my game class");

    // Holds 50 characters and the terminator; LoadStringA cuts a longer title, and the title stays
    // empty if the resource is absent.
    char title[51] = "";
    LoadStringA(instance, 1, title, sizeof title);
    // Starts as a popup of zero size. FitWindowToScreen sizes it later if the game has made a
    // screen that isn't full screen.
    g_hMainWindow = CreateWindowExA(WS_EX_APPWINDOW, kClassName, title, WS_POPUP | WS_VISIBLE | WS_SYSMENU, 0, 0, 0,
                                    0, nullptr, nullptr, instance, nullptr);
    if (g_hMainWindow == nullptr)
        FatalStartupError("Can't allocate my window");
    UpdateWindow(g_hMainWindow);
    SetFocus(g_hMainWindow);
}

// The probe's name is relative, so the current folder must already be the program's folder;
// WinMain sets it just before.
bool CheckFolderWritable()
{
    // Whatever holds the name goes first (a link goes as a link, not what it points to), so the
    // probe is a file made here and now and nothing planted is written through.
    DeleteFileA(kProbeFile);
    CFileStream probe;
    if (!probe.OpenLiteral(kProbeFile, kOpenCreate | kOpenWrite)) {
        // The box names the folder too, so a player knows which one to make writable.
        char folder[MAX_PATH] = "";
        GetCurrentDirectoryA(sizeof folder, folder);
        const std::string text = std::string("Executable path is not writable.  If you launched the application "
                                             "directly from the CD, please run the installer to install the "
                                             "application.\n\nThe folder that cannot be written: ") +
                                 folder;
        ShowPlainMessageBox("Error", text.c_str());
        return false;
    }
    // Closed before the deletion, since an open handle can keep Windows from removing the file.
    probe.Close();
    DeleteFileA(kProbeFile);
    return true;
}

int WinMain(HINSTANCE instance, HINSTANCE, char* commandLine, int)
{
    // Comes before anything visible, so a second copy shows only its message and leaves.
    if (!EnsureSingleInstance())
        return -1;
    SetCommandLineText(commandLine);
    g_hInstance = instance;
    CheckFreeDiskSpace();

    CreateMainWindow(instance);
    RegisterShellMessages();
    SetCurrentFolderToProgram();
    if (!CheckFolderWritable())
        return 0;

    LogBeginSection("Setup Game");
    // The window and the current folder are ready by this point, so the game can use both while it
    // is being created.
    if (GetGameServices().createGame)
        GetGameServices().createGame();
    LogEndSection();

    // Has to follow createGame, as the screen services are asked for the size the window should
    // have.
    if (ScreenExists() && !ScreenIsFullScreen())
        FitWindowToScreen();

    for (;;)
        RunMainLoopTurn();
}
