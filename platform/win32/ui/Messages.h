#pragma once
// Window messages and the thread's message queue.
//
// One queue for the process (the programs are single-threaded where they use windows). The
// back end turns device input into posted messages each time `PeekMessageA` looks, so input is
// read in the same order as on Windows: posted messages first, then WM_QUIT once the queue is
// empty, then WM_PAINT for windows that need painting. `SendMessageA` calls the window
// procedure at once. `MsgWaitForMultipleObjects` lets a loop sleep until input arrives.
// Parameters keep Win32's bit layouts (see the README). Main thread only.

#include "platform/win32/Win32Types.h"
#include "platform/win32/system/handles/KernelObject.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct MSG {
    HWND   hwnd;
    UINT   message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD  time;
    POINT  pt;
};

constexpr UINT WM_NULL            = 0x0000;
constexpr UINT WM_CREATE          = 0x0001;
constexpr UINT WM_DESTROY         = 0x0002;
constexpr UINT WM_MOVE            = 0x0003;
constexpr UINT WM_SIZE            = 0x0005;
constexpr UINT WM_ACTIVATE        = 0x0006;
constexpr UINT WM_SETFOCUS        = 0x0007;
constexpr UINT WM_KILLFOCUS       = 0x0008;
constexpr UINT WM_PAINT           = 0x000F;
constexpr UINT WM_CLOSE           = 0x0010;
constexpr UINT WM_QUIT            = 0x0012;
constexpr UINT WM_ERASEBKGND      = 0x0014;
constexpr UINT WM_SHOWWINDOW      = 0x0018;
constexpr UINT WM_ACTIVATEAPP     = 0x001C;
constexpr UINT WM_SETCURSOR       = 0x0020;
constexpr UINT WM_NCDESTROY       = 0x0082;
constexpr UINT WM_CONTEXTMENU     = 0x007B;
constexpr UINT WM_KEYDOWN         = 0x0100;
constexpr UINT WM_KEYUP           = 0x0101;
constexpr UINT WM_CHAR            = 0x0102;
constexpr UINT WM_SYSKEYDOWN      = 0x0104;
constexpr UINT WM_SYSKEYUP        = 0x0105;
constexpr UINT WM_SYSCHAR         = 0x0106;
constexpr UINT WM_SYSCOMMAND      = 0x0112;
constexpr UINT WM_MOUSEMOVE       = 0x0200;
constexpr UINT WM_LBUTTONDOWN     = 0x0201;
constexpr UINT WM_LBUTTONUP       = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK   = 0x0203;
constexpr UINT WM_RBUTTONDOWN     = 0x0204;
constexpr UINT WM_RBUTTONUP       = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK   = 0x0206;
constexpr UINT WM_MBUTTONDOWN     = 0x0207;
constexpr UINT WM_MBUTTONUP       = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK   = 0x0209;
constexpr UINT WM_MOUSEWHEEL      = 0x020A;
constexpr UINT WM_XBUTTONDOWN     = 0x020B;
constexpr UINT WM_XBUTTONUP       = 0x020C;
constexpr UINT WM_XBUTTONDBLCLK   = 0x020D;
constexpr UINT WM_CAPTURECHANGED  = 0x0215;
constexpr UINT WM_QUERYNEWPALETTE = 0x030F;
constexpr UINT WM_PALETTEISCHANGING = 0x0310;
constexpr UINT WM_PALETTECHANGED  = 0x0311;
constexpr UINT WM_USER            = 0x0400;
constexpr UINT WM_APP             = 0x8000;

// WM_ACTIVATE: low word of wParam.
constexpr WORD WA_INACTIVE    = 0;
constexpr WORD WA_ACTIVE      = 1;
constexpr WORD WA_CLICKACTIVE = 2;

// WM_SIZE: wParam.
constexpr WPARAM SIZE_RESTORED  = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;

// WM_SYSCOMMAND: wParam (low four bits are used by the system).
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_CLOSE    = 0xF060;
constexpr WPARAM SC_KEYMENU  = 0xF100;
constexpr WPARAM SC_RESTORE  = 0xF120;

// WM_SETCURSOR: hit test in the low word of lParam.
constexpr WORD HTNOWHERE = 0;
constexpr WORD HTCLIENT  = 1;
constexpr WORD HTCAPTION = 2;

// Mouse messages: wParam flags; WM_XBUTTON*: the button in the high word.
constexpr WPARAM MK_LBUTTON  = 0x0001;
constexpr WPARAM MK_RBUTTON  = 0x0002;
constexpr WPARAM MK_SHIFT    = 0x0004;
constexpr WPARAM MK_CONTROL  = 0x0008;
constexpr WPARAM MK_MBUTTON  = 0x0010;
constexpr WPARAM MK_XBUTTON1 = 0x0020;
constexpr WPARAM MK_XBUTTON2 = 0x0040;
constexpr WORD   XBUTTON1    = 0x0001;
constexpr WORD   XBUTTON2    = 0x0002;
constexpr int    WHEEL_DELTA = 120;

// PeekMessageA.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE   = 0x0001;

// MsgWaitForMultipleObjects: the kinds of queued message that end a wait.
constexpr DWORD QS_KEY            = 0x0001;
constexpr DWORD QS_MOUSEMOVE      = 0x0002;
constexpr DWORD QS_MOUSEBUTTON    = 0x0004;
constexpr DWORD QS_POSTMESSAGE    = 0x0008;
constexpr DWORD QS_TIMER          = 0x0010;
constexpr DWORD QS_PAINT          = 0x0020;
constexpr DWORD QS_SENDMESSAGE    = 0x0040;
constexpr DWORD QS_HOTKEY         = 0x0080;
constexpr DWORD QS_ALLPOSTMESSAGE = 0x0100;
constexpr DWORD QS_RAWINPUT       = 0x0400;
constexpr DWORD QS_MOUSE          = QS_MOUSEMOVE | QS_MOUSEBUTTON;
constexpr DWORD QS_INPUT          = QS_MOUSE | QS_KEY | QS_RAWINPUT;
constexpr DWORD QS_ALLEVENTS      = QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY;
constexpr DWORD QS_ALLINPUT       = QS_ALLEVENTS | QS_SENDMESSAGE;

inline LPARAM MAKELPARAM(int low, int high)
{
    return static_cast<LPARAM>(static_cast<std::int32_t>(
        (static_cast<std::uint32_t>(high & 0xFFFF) << 16) | static_cast<std::uint32_t>(low & 0xFFFF)));
}
inline WPARAM MAKEWPARAM(int low, int high) { return static_cast<WPARAM>(static_cast<std::uint32_t>(MAKELPARAM(low, high))); }
inline int GET_X_LPARAM(LPARAM l) { return static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(l))); }
inline int GET_Y_LPARAM(LPARAM l) { return static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(l))); }
inline short GET_WHEEL_DELTA_WPARAM(WPARAM w) { return static_cast<short>(HIWORD(w)); }

// Takes the next message (filtered by window and message range, 0 and 0: all). False when
// there is none; in the headless back end that is one pass of the main loop.
BOOL    PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
// Posts WM_CHAR / WM_SYSCHAR for a key-down message that types a character.
BOOL    TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);
BOOL    PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void    PostQuitMessage(int exitCode);
// Ids from 0xC000 up, the same id for the same name (case-insensitive); 0 for an empty name.
UINT    RegisterWindowMessageA(const char* name);
// Sleeps until a message of a kind in `wakeMask` is in the queue (WAIT_OBJECT_0 + count) or
// `milliseconds` passed (WAIT_TIMEOUT; INFINITE: no limit). Unlike Windows it also returns at
// once for messages that were already queued before the call, so a loop that drains the queue
// before it waits loses nothing either way. Only the input form is kept: `count` must be 0
// (else WAIT_FAILED with ERROR_INVALID_PARAMETER). Headless, a wait that no queued or scripted
// input ends moves the virtual clock by its time-out at once; an endless one moves it to the
// end of the pass, since scripted input only comes with the next pass (Headless.h).
DWORD   MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                  DWORD wakeMask);
// Milliseconds (GetTickCount) when the last message was taken by PeekMessageA.
LONG    GetMessageTime();

// Empties the queue and forgets a posted quit (tests).
void    ResetMessageQueue();
