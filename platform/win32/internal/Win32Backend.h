#pragma once
// The driver table behind the Windows stand-in: one table of operations, two drivers, in
// sdl/ and headless/. Internal to platform/: no SDL type appears here. Main thread only.

#include "platform/win32/Win32Types.h"

#include <cstdint>
#include <string>

struct WindowState;

// The desktop as a back end reports it.
struct ScreenInfo {
    int  width = 0;
    int  height = 0;
    int  bitsPerPixel = 32;
    RECT workArea{};   // the screen less the desktop's panels
};

class Win32Backend {
public:
    virtual ~Win32Backend() = default;

    virtual const char* Name() const = 0;

    // A modal box; answers the button chosen, 0 when none could be shown.
    virtual int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type) = 0;

    // Microseconds on the back end's monotonic clock; any thread.
    virtual std::uint64_t Microseconds() = 0;
    virtual void          Sleep(DWORD milliseconds) = 0;

    // Turns device input that arrived since the last call into messages (DeviceInput.h).
    virtual void PollInput() = 0;
    // `PeekMessageA` found nothing to return.
    virtual void OnQueueEmpty() = 0;
    // Sleeps until device input may have arrived (true) or `milliseconds` passed (false;
    // INFINITE: no limit). `PollInput` then turns the input into messages.
    virtual bool WaitForInput(DWORD milliseconds) = 0;

    // A top-level window was created, destroyed, or changed its title, style, rectangle,
    // visibility or minimised state; its `native` field is the back end's.
    virtual void WindowCreated(WindowState& window) = 0;
    virtual void WindowDestroyed(WindowState& window) = 0;
    virtual void WindowChanged(WindowState& window) = 0;
    virtual void RaiseWindow(WindowState& window) = 0;

    // Shows the standard arrow over the program's windows, or no pointer.
    virtual void ShowPointer(bool arrow) = 0;
    // Moves the pointer to a point of the screen.
    virtual void MovePointer(int x, int y) = 0;
    // A window of the program took the mouse capture (or gave it back): pointer input keeps
    // coming while it is outside the program's windows.
    virtual void CaptureMouse(bool on) = 0;

    virtual ScreenInfo Screen() = 0;

    // The system clipboard's plain text: replaced by Put; Get answers false when it holds none.
    virtual void PutClipboardText(const std::string& text) = 0;
    virtual bool GetClipboardText(std::string* text) = 0;
};

// The driver in use; chooses it on the first call.
Win32Backend& ActiveBackend();

// The drivers (each in its own file).
Win32Backend& HeadlessBackend();
Win32Backend& SdlBackend();
