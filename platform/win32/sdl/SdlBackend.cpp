#include "platform/win32/internal/DeviceInput.h"
#include "platform/win32/internal/Win32Backend.h"
#include "platform/win32/internal/WindowState.h"
#include "platform/win32/sdl/SdlKeys.h"
#include "platform/win32/sdl/SdlShutdown.h"
#include "platform/win32/system/handles/KernelObject.h"
#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"
#include "platform/win32/ui/MessageBoxText.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr UINT kNoDisplayExitCode = 4;

Uint32 SdlBoxFlags(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:        return SDL_MESSAGEBOX_ERROR;
    case MB_ICONEXCLAMATION: return SDL_MESSAGEBOX_WARNING;
    default:                 return SDL_MESSAGEBOX_INFORMATION;
    }
}

const char* ButtonText(int id)
{
    switch (id) {
    case IDOK:     return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT:  return "Abort";
    case IDRETRY:  return "Retry";
    case IDIGNORE: return "Ignore";
    case IDYES:    return "Yes";
    case IDNO:     return "No";
    default:       return "?";
    }
}

// Sizes in pixels of the text and buttons of SDL's boxes, at their largest (its X11 boxes
// draw with a 12-point core font; a scaled Type 1 font draws lines of 23 pixels, and the
// margins and the button row take 130 pixels).
constexpr int kWidestCharacter = 9;
constexpr int kLineHeight      = 24;
constexpr int kButtonRow       = 136;
constexpr int kTextMargin      = 16;   // on each side of the text

SDL_Window* NativeOf(const WindowState& w) { return static_cast<SDL_Window*>(w.native); }

// Whether SDL's box for `text` (laid out already) stays on the screen when `owner` is its
// parent. SDL's X11 boxes centre on their parent from the parent's position counted twice,
// which a window manager's frame hides (the parent then lies near its frame's corner) but a
// bare display does not: a parent away from the screen's corner pushes the box, and its
// buttons, off the screen. The box's size is taken at its widest.
bool BoxFitsOverOwner(SDL_Window* owner, const std::string& text, const ScreenInfo& screen)
{
    int lines = 1, longest = 0, length = 0;
    for (const char c : text) {
        length = c == '\n' ? 0 : length + 1;
        lines += c == '\n';
        longest = std::max(longest, length);
    }
    const int width = longest * kWidestCharacter + 2 * kTextMargin;
    const int height = lines * kLineHeight + kButtonRow;
    int x = 0, y = 0, ownerWidth = 0, ownerHeight = 0;
    SDL_GetWindowPosition(owner, &x, &y);
    SDL_GetWindowSize(owner, &ownerWidth, &ownerHeight);
    x = 2 * x + (ownerWidth - width) / 2;
    y = 2 * y + (ownerHeight - height) / 3;
    return x >= 0 && y >= 0 && x + width <= screen.width && y + height <= screen.height;
}

bool IsInvisibleDriver(const char* name)
{
    return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

class Sdl final : public Win32Backend {
public:
    const char* Name() const override { return "sdl"; }

    int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type) override
    {
        int ids[3] = {};
        const int count = MessageBoxButtons(type, ids);
        const int defaultId = MessageBoxDefaultAnswer(type);
        SDL_MessageBoxButtonData buttons[3] = {};
        for (int i = 0; i < count; ++i) {
            buttons[i].buttonid = ids[i];
            buttons[i].text = ButtonText(ids[i]);
            if (ids[i] == defaultId)
                buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        }
        // Escape answers Cancel when there is one, else the last button.
        buttons[count - 1].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        SDL_MessageBoxData box{};
        box.flags = SdlBoxFlags(type);
        const WindowState* ownerState = FindWindowState(owner);
        box.window = ownerState ? NativeOf(*ownerState) : nullptr;
        box.title = caption;
        // SDL's boxes do not wrap: a long line would push the box, and its buttons, off the
        // screen. The text is laid out for the screen; whatever does not fit goes to standard
        // error, and so does the whole box when none can be shown.
        const ScreenInfo screen = Screen();
        bool cut = false;
        const std::string fitted = FitMessageBoxText(text, std::clamp(screen.width / 2 / kWidestCharacter, 20, 100),
                                                     std::max(3, (screen.height * 2 / 3 - kButtonRow) / kLineHeight), &cut);
        box.message = fitted.c_str();
        // Where the parent would push the box off the screen, the box goes without one: SDL
        // centres it on the screen then, where it always fits.
        if (box.window && !BoxFitsOverOwner(box.window, fitted, screen))
            box.window = nullptr;
        box.numbuttons = count;
        box.buttons = buttons;
        int chosen = 0;
        if (!Start() || SDL_ShowMessageBox(&box, &chosen) != 0) {
            PrintMessageBox(caption, text);
            return 0;
        }
        if (cut)
            PrintMessageBox(caption, text);
        return chosen < 0 ? ids[count - 1] : chosen;
    }

    std::uint64_t Microseconds() override
    {
        using namespace std::chrono;
        return static_cast<std::uint64_t>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
    }

    void Sleep(DWORD milliseconds) override { SDL_Delay(milliseconds); }

    void PollInput() override
    {
        if (!Start())
            return;
        SDL_Event event;
        while (SDL_PollEvent(&event))
            Translate(event);
    }

    void OnQueueEmpty() override {}

    bool WaitForInput(DWORD milliseconds) override
    {
        if (!Start()) {
            SDL_Delay(milliseconds);   // no input can come
            return false;
        }
        if (milliseconds == INFINITE)
            return SDL_WaitEvent(nullptr) == 1;
        return SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<DWORD>(milliseconds, INT_MAX))) == 1;
    }

    void WindowCreated(WindowState& w) override
    {
        if (!Start())
            return;
        const RECT client = ClientRectOnScreen(w);
        Uint32 flags = SDL_WINDOW_HIDDEN;
        if ((w.style & WS_CAPTION) != WS_CAPTION)
            flags |= SDL_WINDOW_BORDERLESS;
        SDL_Window* native = SDL_CreateWindow(w.title.c_str(), client.left, client.top,
                                              std::max(1, int(client.right - client.left)),
                                              std::max(1, int(client.bottom - client.top)), flags);
        if (native == nullptr) {
            SDL_Log("SDL_CreateWindow: %s", SDL_GetError());
            return;
        }
        SDL_SetWindowData(native, "hwnd", w.handle);
        w.native = native;
    }

    void WindowDestroyed(WindowState& w) override
    {
        if (SDL_Window* native = NativeOf(w))
            SDL_DestroyWindow(native);
        w.native = nullptr;
    }

    void WindowChanged(WindowState& w) override
    {
        SDL_Window* native = NativeOf(w);
        if (native == nullptr)
            return;
        if (w.title != SDL_GetWindowTitle(native))
            SDL_SetWindowTitle(native, w.title.c_str());
        SDL_SetWindowBordered(native, (w.style & WS_CAPTION) == WS_CAPTION || w.showsScreen ? SDL_TRUE : SDL_FALSE);
        const RECT client = ClientRectOnScreen(w);
        int x = 0, y = 0, width = 0, height = 0;
        SDL_GetWindowPosition(native, &x, &y);
        SDL_GetWindowSize(native, &width, &height);
        const int wantWidth = std::max(1, int(client.right - client.left));
        const int wantHeight = std::max(1, int(client.bottom - client.top));
        const bool resized = width != wantWidth || height != wantHeight;
        if (resized)
            SDL_SetWindowSize(native, wantWidth, wantHeight);
        if (w.showsScreen) {
            // Placed where a desktop puts a new window when it shows the screen or the screen's
            // size changes; otherwise only the user moves it.
            if (resized || SDL_GetWindowData(native, "placed") == nullptr) {
                SDL_SetWindowData(native, "placed", native);
                SDL_SetWindowPosition(native, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
            }
        } else if (x != client.left || y != client.top) {
            SDL_SetWindowPosition(native, client.left, client.top);
        }
        const bool shown = (SDL_GetWindowFlags(native) & SDL_WINDOW_SHOWN) != 0;
        if (w.visible && !shown)
            SDL_ShowWindow(native);
        else if (!w.visible && shown)
            SDL_HideWindow(native);
        const bool minimized = (SDL_GetWindowFlags(native) & SDL_WINDOW_MINIMIZED) != 0;
        if (w.visible && w.iconic && !minimized)
            SDL_MinimizeWindow(native);
        else if (w.visible && !w.iconic && minimized)
            SDL_RestoreWindow(native);
    }

    void RaiseWindow(WindowState& w) override
    {
        if (SDL_Window* native = NativeOf(w))
            SDL_RaiseWindow(native);
    }

    void PutClipboardText(const std::string& text) override
    {
        if (Start()) SDL_SetClipboardText(text.c_str());
    }

    bool GetClipboardText(std::string* text) override
    {
        if (!Start() || !SDL_HasClipboardText()) return false;
        char* held = SDL_GetClipboardText();
        if (!held) return false;
        *text = held;
        SDL_free(held);
        return true;
    }

    void ShowPointer(bool arrow) override
    {
        if (Start())
            SDL_ShowCursor(arrow ? SDL_ENABLE : SDL_DISABLE);
    }

    void MovePointer(int x, int y) override
    {
        if (Start())
            SDL_WarpMouseGlobal(x, y);
    }

    void CaptureMouse(bool on) override
    {
        // Best effort: without it (no window has the input) the pointer is only followed
        // inside the window, as before the capture.
        if (Start())
            SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
    }

    ScreenInfo Screen() override
    {
        ScreenInfo screen{1024, 768, 32, RECT{0, 0, 1024, 768}};
        SDL_DisplayMode mode;
        if (Start() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            screen.width = mode.w;
            screen.height = mode.h;
            // 24-bit modes are stored in 32-bit pixels, as Windows reports them.
            screen.bitsPerPixel = SDL_BITSPERPIXEL(mode.format) == 24 ? 32 : int(SDL_BITSPERPIXEL(mode.format));
            SDL_Rect usable;
            if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
                screen.workArea = RECT{usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
            else
                screen.workArea = RECT{0, 0, mode.w, mode.h};
        }
        return screen;
    }

private:
    bool Start()
    {
        if (m_started)
            return m_ready;
        m_started = true;
        // Ctrl+C ends the program as usual instead of becoming an SDL_QUIT nobody reads.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        m_ready = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        // When no display answers, SDL falls back to a driver that shows nothing; unless that
        // driver was asked for by name, it is no display either.
        if (m_ready && !std::getenv("SDL_VIDEODRIVER") && IsInvisibleDriver(SDL_GetCurrentVideoDriver())) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            SDL_SetError("no display answered");
            m_ready = false;
        }
        if (!m_ready) {
            // No window can open and no input can come, so the program could only wait for ever.
            const char* display = std::getenv("DISPLAY");
            std::fprintf(stderr, "Cannot reach the display \"%s\" (%s); use PLATFORM_BACKEND=headless to run without one.\n",
                         display ? display : "", SDL_GetError());
            ExitProcess(kNoDisplayExitCode);
        }
        QuitSdlAtExit();
        return m_ready;
    }

    static HWND WindowOf(Uint32 windowId)
    {
        SDL_Window* native = SDL_GetWindowFromID(windowId);
        return native ? static_cast<HWND>(SDL_GetWindowData(native, "hwnd")) : nullptr;
    }

    static MouseButton ButtonOf(Uint8 button)
    {
        switch (button) {
        case SDL_BUTTON_RIGHT:  return MouseButton::Right;
        case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
        case SDL_BUTTON_X1:     return MouseButton::X1;
        case SDL_BUTTON_X2:     return MouseButton::X2;
        default:                return MouseButton::Left;
        }
    }

    void Translate(const SDL_Event& event)
    {
        switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (const KeyInfo* key = FindKeyBySdlScancode(event.key.keysym.scancode))
                OnKeyEvent(*key, event.type == SDL_KEYDOWN, event.key.repeat != 0);
            break;
        case SDL_MOUSEMOTION:
            OnMouseMove(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            OnMouseMove(event.button.x, event.button.y);
            OnMouseButton(ButtonOf(event.button.button), event.type == SDL_MOUSEBUTTONDOWN, event.button.clicks == 2);
            break;
        case SDL_MOUSEWHEEL:
            OnMouseWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY : event.wheel.preciseY);
            break;
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(event.window);
            break;
        default:
            break;
        }
    }

    void TranslateWindowEvent(const SDL_WindowEvent& e)
    {
        const HWND window = WindowOf(e.windowID);
        WindowState* state = FindWindowState(window);
        if (state == nullptr)
            return;
        switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: OnWindowActivated(window, true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:   OnWindowActivated(window, false); break;
        case SDL_WINDOWEVENT_MINIMIZED:    OnWindowMinimized(window, true); break;
        case SDL_WINDOWEVENT_RESTORED:     OnWindowMinimized(window, false); break;
        case SDL_WINDOWEVENT_EXPOSED:      OnWindowExposed(window); break;
        case SDL_WINDOWEVENT_CLOSE:        OnWindowCloseRequested(window); break;
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // Our own changes echo back here too; they match the rectangle and send nothing.
            int x = 0, y = 0, width = 0, height = 0;
            SDL_GetWindowPosition(NativeOf(*state), &x, &y);
            SDL_GetWindowSize(NativeOf(*state), &width, &height);
            OnClientRectChanged(window, RECT{x, y, x + width, y + height});
            break;
        }
        default:
            break;
        }
    }

    bool m_started = false;
    bool m_ready = false;
};

} // namespace

Win32Backend& SdlBackend()
{
    static Sdl backend;
    return backend;
}
