#include "platform/win32/internal/DeviceInput.h"

#include "platform/win32/internal/WindowState.h"
#include "platform/win32/ui/Keyboard.h"
#include "platform/win32/ui/Messages.h"
#include "platform/win32/ui/VirtualKeys.h"

#include <cmath>
#include <cstring>

namespace {

// Two views of the keyboard, as on Windows: `g_async` follows the device at once; `g_sync`
// follows the key messages as the program takes them from the queue, so that a message's
// modifiers are read as they were when the key was struck.
struct KeyStates {
    bool down[256];      // by virtual key, including the left and right forms
    bool toggled[256];   // Caps Lock, Num Lock, Scroll Lock
};
KeyStates g_async;
KeyStates g_sync;
bool* const g_down = g_async.down;
POINT g_pointer{};     // client coordinates in the input window
WPARAM g_buttons = 0;  // MK_ button bits held

// The left/right form of the three modifiers, which key messages report as the generic one.
BYTE SidedKey(const KeyInfo& key)
{
    switch (key.virtualKey) {
    case VK_SHIFT:   return key.keyNumber == 0x36 ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL: return IsExtendedKey(key.keyNumber) ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU:    return IsExtendedKey(key.keyNumber) ? VK_RMENU : VK_LMENU;
    default:         return 0;
    }
}

// Records a key going down or up in one view of the keyboard.
void Apply(KeyStates& states, const KeyInfo& key, bool down)
{
    const BYTE vk = key.virtualKey;
    const BYTE sided = SidedKey(key);
    const bool wasDown = sided ? states.down[sided] : states.down[vk];
    if (down && !wasDown && (vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL))
        states.toggled[vk] = !states.toggled[vk];
    if (sided) {
        states.down[sided] = down;
        states.down[VK_SHIFT]   = states.down[VK_LSHIFT] || states.down[VK_RSHIFT];
        states.down[VK_CONTROL] = states.down[VK_LCONTROL] || states.down[VK_RCONTROL];
        states.down[VK_MENU]    = states.down[VK_LMENU] || states.down[VK_RMENU];
    } else {
        states.down[vk] = down;
    }
}

WPARAM ModifierFlags()
{
    return g_buttons | (g_down[VK_SHIFT] ? MK_SHIFT : 0) | (g_down[VK_CONTROL] ? MK_CONTROL : 0);
}

// Where a mouse message at the pointer goes, and the pointer in that window's client area: the
// capture window wherever the pointer is; else the input window while the pointer is over its
// client area (elsewhere it is over a window that is not the program's), after WM_SETCURSOR.
HWND MouseTarget(UINT mouseMessage, POINT& at)
{
    const HWND input = InputWindow();
    at = g_pointer;
    if (const HWND capture = GetCapture()) {
        if (input && input != capture) {
            const RECT from = ClientRectOnScreen(*FindWindowState(input));
            const RECT to = ClientRectOnScreen(*FindWindowState(capture));
            at.x += from.left - to.left;
            at.y += from.top - to.top;
        }
        return capture;
    }
    const WindowState* state = FindWindowState(input);
    if (state == nullptr)
        return nullptr;
    const RECT client = ClientRectOnScreen(*state);
    if (at.x < 0 || at.y < 0 || at.x >= client.right - client.left || at.y >= client.bottom - client.top)
        return nullptr;
    SendMessageA(input, WM_SETCURSOR, reinterpret_cast<WPARAM>(input), MAKELPARAM(HTCLIENT, mouseMessage));
    return FindWindowState(input) ? input : nullptr;
}

} // namespace

void OnKeyEvent(const KeyInfo& key, bool down, bool repeat)
{
    const BYTE vk = key.virtualKey;
    Apply(g_async, key, down);

    const HWND window = InputWindow();
    if (window == nullptr)
        return;
    const bool alt = g_down[VK_MENU] || (vk == VK_MENU && !down);
    const bool system = (alt && !g_down[VK_CONTROL]) || vk == VK_F10;
    const UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    std::uint32_t lParam = 1u | (std::uint32_t(key.keyNumber & 0xFF) << 16);
    if (IsExtendedKey(key.keyNumber))
        lParam |= 1u << 24;
    if (g_down[VK_MENU] && message != WM_KEYUP && message != WM_KEYDOWN)
        lParam |= 1u << 29;
    if (!down || repeat)
        lParam |= 1u << 30;
    if (!down)
        lParam |= 1u << 31;
    PostMessageA(window, message, vk, static_cast<LPARAM>(static_cast<std::int32_t>(lParam)));
}

void OnMouseMove(int x, int y)
{
    g_pointer = POINT{x, y};
    POINT at;
    if (const HWND window = MouseTarget(WM_MOUSEMOVE, at))
        PostMessageA(window, WM_MOUSEMOVE, ModifierFlags(), MAKELPARAM(at.x, at.y));
}

void OnMouseButton(MouseButton button, bool down, bool doubleClick)
{
    struct Messages {
        UINT   down, up, doubleClick;
        WPARAM flag;
        WORD   xButton;
        BYTE   virtualKey;
    };
    static const Messages kButtons[] = {
        {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, MK_LBUTTON, 0, VK_LBUTTON},
        {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, MK_RBUTTON, 0, VK_RBUTTON},
        {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, MK_MBUTTON, 0, VK_MBUTTON},
        {WM_XBUTTONDOWN, WM_XBUTTONUP, WM_XBUTTONDBLCLK, MK_XBUTTON1, XBUTTON1, 0x05},
        {WM_XBUTTONDOWN, WM_XBUTTONUP, WM_XBUTTONDBLCLK, MK_XBUTTON2, XBUTTON2, 0x06},
    };
    const Messages& m = kButtons[static_cast<int>(button)];
    g_buttons = down ? (g_buttons | m.flag) : (g_buttons & ~m.flag);
    g_down[m.virtualKey] = down;

    UINT message = down ? m.down : m.up;
    POINT at;
    const HWND window = MouseTarget(message, at);
    if (window == nullptr)
        return;
    const WindowState* state = FindWindowState(window);
    if (down && doubleClick && (state->classStyle & CS_DBLCLKS))
        message = m.doubleClick;
    const WPARAM wParam = m.xButton ? MAKEWPARAM(static_cast<int>(ModifierFlags()), m.xButton) : ModifierFlags();
    PostMessageA(window, message, wParam, MAKELPARAM(at.x, at.y));
}

void OnMouseWheel(float notches)
{
    const HWND window = InputWindow();
    if (window == nullptr)
        return;
    POINT at = g_pointer;
    ClientToScreen(window, &at);
    const int delta = static_cast<int>(std::lround(notches * WHEEL_DELTA));
    PostMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(ModifierFlags()), delta), MAKELPARAM(at.x, at.y));
}

void ResetDeviceInput()
{
    g_async = KeyStates{};
    g_sync = KeyStates{};
    g_pointer = POINT{};
    g_buttons = 0;
}

void OnKeyMessageTaken(UINT message, LPARAM lParam)
{
    if (message != WM_KEYDOWN && message != WM_KEYUP && message != WM_SYSKEYDOWN && message != WM_SYSKEYUP)
        return;
    if (const KeyInfo* key = FindKeyByNumber((static_cast<std::uint32_t>(lParam) >> 16) & 0x1FF))
        Apply(g_sync, *key, message == WM_KEYDOWN || message == WM_SYSKEYDOWN);
}

short GetKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    // The mouse buttons are not tracked per message: their device state stands in.
    const KeyStates& states = virtualKey <= VK_MBUTTON || virtualKey == 5 || virtualKey == 6 ? g_async : g_sync;
    return static_cast<short>((states.down[virtualKey] ? 0x8000 : 0) | (states.toggled[virtualKey] ? 1 : 0));
}

short GetAsyncKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    return static_cast<short>(g_async.down[virtualKey] ? 0x8000 : 0);
}

int GetKeyNameTextA(LONG lParam, char* name, int size)
{
    const unsigned number = (static_cast<std::uint32_t>(lParam) >> 16) & 0x1FF;
    const KeyInfo* key = FindKeyByNumber(number);
    if (key == nullptr || name == nullptr || size <= 0)
        return 0;
    const int length = static_cast<int>(std::strlen(key->name));
    const int copied = length < size ? length : size - 1;
    std::memcpy(name, key->name, static_cast<std::size_t>(copied));
    name[copied] = '\0';
    return copied;
}
