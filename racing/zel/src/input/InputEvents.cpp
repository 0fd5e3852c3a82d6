// The window-message side of input: the event queue, the game window's mouse messages, key
// message helpers, update callbacks, the dead zone and the emulated save device.

#include "platform/win32/ui/Messages.h"
#include "platform/win32/ui/Window.h"
#include "racing/zel/src/input/InputState.h"

namespace {

// The first of nested presses takes the mouse capture, so that the release reaches the window
// even when the pointer has left it; the last release gives it back.
void Press(HWND window, std::uint32_t bit, int type, int x, int y, int modifiers) {
    g_io.mouse.messageButtons |= bit;
    if (g_io.captureDepth++ == 0)
        SetCapture(window);
    ioPushEvent(type, x, y, modifiers);
}

void Release(std::uint32_t bit, int type, int x, int y, int modifiers) {
    g_io.mouse.messageButtons &= ~bit;
    if (g_io.captureDepth > 0 && --g_io.captureDepth == 0)
        ReleaseCapture();
    ioPushEvent(type, x, y, modifiers);
}

} // namespace

float ioApplyDeadZone(float value, float zone) {
    if (value >= -zone && value <= zone)
        return 0.0f;
    return value > zone ? (value - zone) / (1.0f - zone) : (value + zone) / (1.0f - zone);
}

float ioApplyDefaultDeadZone(float value) { return ioApplyDeadZone(value, 0.1f); }

void ioPushEvent(int type, int x, int y, int modifiers) {
    // Moves coalesce: a move after a move only updates the newest position.
    if (g_io.head != g_io.tail && type == ioEventMove && g_io.events[g_io.head].type == ioEventMove) {
        g_io.events[g_io.head].x = x;
        g_io.events[g_io.head].y = y;
        return;
    }
    const int next = (g_io.head + 1) % ioEventQueueSize;
    if (next == g_io.tail)
        return;  // full: dropped
    g_io.head = next;
    g_io.events[next] = {type, x, y, modifiers};
}

bool ioPopEvent(ioEvent& out) {
    if (g_io.head == g_io.tail)
        return false;
    g_io.tail = (g_io.tail + 1) % ioEventQueueSize;
    out = g_io.events[g_io.tail];
    return true;
}

int ioModifierBits(std::uint32_t keyFlags) {
    return (keyFlags & 0x1 ? 1 : 0) | (keyFlags & 0x2 ? 2 : 0) | (keyFlags & 0x10 ? 4 : 0);
}

int ioScanCodeFromMessage(LPARAM lParam) {
    const int code = static_cast<int>((static_cast<std::uintptr_t>(lParam) >> 16) & 0xFF);
    if (!(static_cast<std::uintptr_t>(lParam) & (1u << 24)))
        return code;
    // Extended keys: the right-hand and cursor-block keys have their own codes.
    switch (code) {
    case 28: case 29: case 53: case 56: case 71: case 72: case 73:
    case 75: case 77: case 79: case 80: case 81: case 82: case 83:
        return code + 128;
    default:
        return code;
    }
}

LRESULT ioWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const int modifiers = ioModifierBits(static_cast<std::uint32_t>(wParam));
    const int x = static_cast<int>(static_cast<float>(GET_X_LPARAM(lParam)) * ioWindowScale[0]);
    const int y = static_cast<int>(static_cast<float>(GET_Y_LPARAM(lParam)) * ioWindowScale[1]);
    const bool extra2 = HIWORD(wParam) == 2;
    switch (message) {
    case WM_MOUSEMOVE:
        g_io.mouse.windowX = x;
        g_io.mouse.windowY = y;
        ioPushEvent(ioEventMove, x, y, modifiers);
        return 0;
    case WM_LBUTTONDOWN: Press(window, 0x1, ioEventLeftDown, x, y, modifiers); return 0;
    case WM_LBUTTONUP:   Release(0x1, ioEventLeftUp, x, y, modifiers); return 0;
    case WM_RBUTTONDOWN: Press(window, 0x2, ioEventRightDown, x, y, modifiers); return 0;
    case WM_RBUTTONUP:   Release(0x2, ioEventRightUp, x, y, modifiers); return 0;
    case WM_MBUTTONDOWN: Press(window, 0x4, ioEventMiddleDown, x, y, modifiers); return 0;
    case WM_MBUTTONUP:   Release(0x4, ioEventMiddleUp, x, y, modifiers); return 0;
    case WM_XBUTTONDOWN:
        Press(window, extra2 ? 0x10 : 0x8, extra2 ? ioEventExtra2Down : ioEventExtra1Down, x, y, modifiers);
        return TRUE;
    case WM_XBUTTONUP:
        Release(extra2 ? 0x10 : 0x8, extra2 ? ioEventExtra2Up : ioEventExtra1Up, x, y, modifiers);
        return TRUE;
    case WM_MOUSEWHEEL:
        g_io.mouse.messageWheel += GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
        ioPushEvent(ioEventWheel, GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA, 0, modifiers);
        return 0;
    case WM_CAPTURECHANGED:
        g_io.mouse.messageButtons = 0;
        g_io.captureDepth = 0;
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

bool ioAddUpdateCallback(void (*callback)()) {
    for (auto& slot : g_io.updateCallbacks)
        if (!slot) {
            slot = callback;
            return true;
        }
    return false;
}

void ioRemoveUpdateCallback(void (*callback)()) {
    for (auto& slot : g_io.updateCallbacks)
        if (slot == callback)
            slot = nullptr;
}

void ioCardIssue(ioCardCommand command) { g_io.cardCommand = command; }

bool ioCardSync(int* result) {
    switch (g_io.cardCommand) {
    case ioCardNone:
        return true;
    case ioCardQueryPresent:
    case ioCardQueryFormatted:
        *result = 1;  // saves go to disk: the emulated card is always there and ready
        break;
    default:
        *result = -99;
        break;
    }
    g_io.cardCommand = ioCardNone;
    return true;
}
