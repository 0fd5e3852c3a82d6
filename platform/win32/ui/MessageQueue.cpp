/*
 * Messages wait in one queue held in file-level state, which has no lock. Quit is a flag and the
 * paint messages made here come from window state, so both are built when `PeekMessageA` looks and
 * finds no matching queued message. Typed characters go to the front of the queue, and dispatching
 * ends in a direct call of the window procedure. Waiting polls the same sources as peeking, so
 * that a sleep ends for whatever a peek could find.
 */
#include "platform/win32/ui/Messages.h"

#include "platform/win32/internal/DeviceInput.h"
#include "platform/win32/internal/Win32Backend.h"
#include "platform/win32/internal/WindowState.h"
#include "platform/win32/system/Clock.h"
#include "platform/win32/system/LastError.h"
#include "platform/win32/ui/KeyTable.h"
#include "platform/win32/ui/Keyboard.h"
#include "platform/win32/ui/VirtualKeys.h"

#include <cctype>
#include <deque>
#include <string>
#include <strings.h>
#include <vector>

namespace {

std::deque<MSG>          g_queue;
bool                     g_quitPosted = false;
int                      g_quitCode = 0;
LONG                     g_messageTime = 0;
std::vector<std::string> g_registered;   // id 0xC000 + i

bool Passes(const MSG& msg, HWND window, UINT low, UINT high)
{
    // A null `window` matches messages of every window; otherwise the handles must be equal. The
    // message range includes both ends.
    if (window != nullptr && msg.hwnd != window)
        return false;
    return (low == 0 && high == 0) || (msg.message >= low && msg.message <= high);
}

MSG Make(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return MSG{window, message, wParam, lParam, GetTickCount(), POINT{}};
}

// The character a key types with the current modifiers, 0 for none.
char TypedCharacter(const KeyInfo& key)
{
    // The top bit of the key state means "down", which makes the signed value negative.
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    // Ctrl together with Alt does not count as control, so such a key types its plain or shifted
    // character.
    const bool control = GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0;
    const bool letter = key.virtualKey >= 'A' && key.virtualKey <= 'Z';
    if (control) {
        // Ctrl with a letter gives its place in the alphabet: 'C' is 0x43 - 0x41 + 1 = 3.
        if (letter)
            return static_cast<char>(key.virtualKey - 'A' + 1);
        switch (key.virtualKey) {
        case VK_OEM_4:   return 27;
        case VK_OEM_5:   return 28;
        case VK_OEM_6:   return 29;
        case VK_RETURN:  return 10;
        case VK_BACK:    return 127;
        default:         return 0;
        }
    }
    // The low bit is Caps Lock's toggle state. It affects letters only, and Shift with Caps Lock
    // cancels out to the plain character.
    const bool caps = letter && (GetKeyState(VK_CAPITAL) & 1);
    return shift != caps ? key.shifted : key.normal;
}

// The MsgWaitForMultipleObjects kind of a queued message.
DWORD KindOf(UINT message)
{
    if (message >= WM_KEYDOWN && message <= WM_SYSCHAR)
        return QS_KEY;
    if (message == WM_MOUSEMOVE)
        return QS_MOUSEMOVE;
    // WM_MOUSEWHEEL (0x020A) lies inside this range, so the wheel counts as a button.
    if (message >= WM_LBUTTONDOWN && message <= WM_XBUTTONDBLCLK)
        return QS_MOUSEBUTTON;
    return QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
}

// The kinds of the messages that PeekMessageA would find now.
DWORD QueuedKinds()
{
    DWORD kinds = 0;
    for (const MSG& msg : g_queue)
        kinds |= KindOf(msg.message);
    // A posted quit is not in `g_queue`; without this a wait would sleep through it.
    if (g_quitPosted)
        kinds |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
    if (WindowNeedingPaint(nullptr))
        kinds |= QS_PAINT;
    return kinds;
}

} // namespace

BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (msg == nullptr)
        return FALSE;
    // Polled first, so input that arrives now can be returned by this same call.
    ActiveBackend().PollInput();
    for (auto it = g_queue.begin(); it != g_queue.end(); ++it) {
        if (!Passes(*it, window, filterMin, filterMax))
            continue;
        *msg = *it;
        if (removeFlags & PM_REMOVE) {
            g_queue.erase(it);
            OnKeyMessageTaken(msg->message, msg->lParam);
        }
        // Only queued messages set this time; quit and paint leave it as it was.
        g_messageTime = static_cast<LONG>(msg->time);
        return TRUE;
    }
    const MSG quit = Make(nullptr, WM_QUIT, static_cast<WPARAM>(g_quitCode), 0);
    // Quit belongs to no window, so a call that filters by window leaves it pending.
    if (g_quitPosted && window == nullptr && Passes(quit, nullptr, filterMin, filterMax)) {
        *msg = quit;
        if (removeFlags & PM_REMOVE)
            g_quitPosted = false;
        return TRUE;
    }
    if (const HWND painting = WindowNeedingPaint(window);
        painting && Passes(Make(painting, WM_PAINT, 0, 0), window, filterMin, filterMax)) {
        *msg = Make(painting, WM_PAINT, 0, 0);   // stays until the window is validated
        return TRUE;
    }
    // Also reached when messages are queued but the filter lets none of them through.
    ActiveBackend().OnQueueEmpty();
    return FALSE;
}

BOOL TranslateMessage(const MSG* msg)
{
    if (msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    // Bits 16 to 23 hold the scan code and bit 24 the extended flag: an lParam of 0x011C0001 gives
    // 0x11C.
    const unsigned number = (static_cast<std::uint32_t>(msg->lParam) >> 16) & 0x1FF;
    const KeyInfo* key = FindKeyByNumber(number);
    const char typed = key ? TypedCharacter(*key) : 0;
    if (typed == 0)
        return FALSE;
    // The character is read before any input that followed the key, as on Windows.
    const UINT message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // The cast through unsigned char keeps characters above 127 from being sign-extended in
    // wParam.
    g_queue.push_front(Make(msg->hwnd, message, static_cast<unsigned char>(typed), msg->lParam));
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg)
{
    if (msg == nullptr || msg->hwnd == nullptr)
        return 0;
    return SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null window is accepted; `DispatchMessageA` later drops such a message, so the loop must
    // handle it itself.
    if (window != nullptr && FindWindowState(window) == nullptr)
        return FALSE;
    g_queue.push_back(Make(window, message, wParam, lParam));
    return TRUE;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WindowState* state = FindWindowState(window);
    if (state == nullptr || state->proc == nullptr)
        return 0;
    // The procedure may destroy the window, so `state` must not be used after this call.
    return state->proc(window, message, wParam, lParam);
}

void PostQuitMessage(int exitCode)
{
    g_quitPosted = true;
    g_quitCode = exitCode;
}

UINT RegisterWindowMessageA(const char* name)
{
    if (name == nullptr || *name == '\0')
        return 0;
    // The id is the index in the list, so the third distinct name gets 0xC002. Entries are never
    // removed, not even by `ResetMessageQueue`, or ids already given out would change meaning.
    for (std::size_t i = 0; i < g_registered.size(); ++i)
        if (strcasecmp(g_registered[i].c_str(), name) == 0)
            return static_cast<UINT>(0xC000 + i);
    g_registered.emplace_back(name);
    return static_cast<UINT>(0xC000 + g_registered.size() - 1);
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE*, BOOL, DWORD milliseconds, DWORD wakeMask)
{
    if (count != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    Win32Backend& backend = ActiveBackend();
    const std::uint64_t start = backend.Microseconds();
    for (;;) {
        backend.PollInput();
        // Checked before the time-out, so a wait of 0 milliseconds still reports messages that are
        // there.
        if (QueuedKinds() & wakeMask)
            return WAIT_OBJECT_0 + count;
        DWORD left = INFINITE;
        if (milliseconds != INFINITE) {
            // Measured from the start on each pass, so unrelated wake-ups do not lengthen the
            // wait: woken after 30 of 100 milliseconds, it sleeps at most 70 more.
            const std::uint64_t waited = (backend.Microseconds() - start) / 1000;
            if (waited >= milliseconds)
                return WAIT_TIMEOUT;
            left = milliseconds - static_cast<DWORD>(waited);
        }
        // Input that makes no message of the kinds asked for (a window moved by the program
        // itself, say) wakes the back end but not the caller.
        if (!backend.WaitForInput(left))
            return WAIT_TIMEOUT;
    }
}

LONG GetMessageTime() { return g_messageTime; }

void ResetMessageQueue()
{
    g_queue.clear();
    g_quitPosted = false;
    g_quitCode = 0;
}
