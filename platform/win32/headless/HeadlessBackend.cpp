#include "platform/win32/headless/Headless.h"
#include "platform/win32/headless/HeadlessScript.h"
#include "platform/win32/internal/Win32Backend.h"
#include "platform/win32/internal/WindowState.h"
#include "platform/win32/system/handles/KernelObject.h"
#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"
#include "platform/win32/ui/MessageBoxText.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

namespace {

class Headless final : public Win32Backend {
public:
    const char* Name() const override { return "headless"; }

    int ShowMessageBox(HWND, const char* text, const char* caption, UINT type) override
    {
        PrintMessageBox(caption, text);
        return MessageBoxDefaultAnswer(type);
    }

    std::uint64_t Microseconds() override { return m_now.load(); }

    void Sleep(DWORD milliseconds) override
    {
        // Only the main loop's thread moves virtual time; other threads really wait, so a
        // helper thread cannot make the session run differently. A session that idles in real
        // time sleeps in real time too, so that a loop waiting on another process (the network
        // wait for a phase) does not count its time-outs down faster than that process runs.
        if (std::this_thread::get_id() == m_mainThread)
            PassTime(std::uint64_t(milliseconds) * 1000);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

    void PollInput() override
    {
        LoadScriptFromEnvironment();
        m_waitingForFile = false;
        while (m_next < m_events.size() && m_events[m_next].pass <= m_pass) {
            const ScriptEvent& e = m_events[m_next];
            if (e.kind == ScriptEvent::Kind::WaitFile && !std::filesystem::exists(e.path)) {
                m_waitingForFile = true;
                return;
            }
            ++m_next;
            Play(e);
        }
    }

    void OnQueueEmpty() override
    {
        // The passes of a wait for a file do not count, so the events after it keep their distance.
        if (!m_waitingForFile)
            ++m_pass;
        PassTime(RestOfPass());
        m_waitedThisPass = 0;
    }

    bool WaitForInput(DWORD milliseconds) override
    {
        // Scripted input comes only with the next pass, so nothing ends the wait early.
        const std::uint64_t step = milliseconds == INFINITE ? RestOfPass() : std::uint64_t(milliseconds) * 1000;
        PassTime(step);
        m_waitedThisPass += step;
        return false;
    }

    void WindowCreated(WindowState&) override {}
    void WindowDestroyed(WindowState&) override {}
    void WindowChanged(WindowState&) override {}
    void RaiseWindow(WindowState&) override {}
    void ShowPointer(bool arrow) override { m_pointerShown = arrow; }
    // Scripted pointers go where the script says; the point is only kept for a look.
    void MovePointer(int x, int y) override { m_pointerMovedTo = POINT{x, y}; }
    void CaptureMouse(bool) override {}   // scripted pointers reach any position anyway

    ScreenInfo Screen() override { return m_screen; }

    void PutClipboardText(const std::string& text) override { m_clipboard = text, m_clipboardHoldsText = true; }
    bool GetClipboardText(std::string* text) override
    {
        if (m_clipboardHoldsText) *text = m_clipboard;
        return m_clipboardHoldsText;
    }

    unsigned long PassCount() const { return m_pass; }
    bool PointerShown() const { return m_pointerShown; }
    POINT PointerMovedTo() const { return m_pointerMovedTo; }
    void SetScreen(int width, int height, int bits)
    {
        m_screen.width = width;
        m_screen.height = height;
        m_screen.bitsPerPixel = bits;
        m_screen.workArea = RECT{0, 0, width, height > 40 ? height - 40 : height};
    }

    void SetScreenshotWriter(bool (*writer)(const char*)) { m_screenshotWriter = writer; }
    void SetDeviceListener(void (*listener)(const HeadlessDeviceEvent&)) { m_deviceListener = listener; }

    bool ScreenshotsAhead()
    {
        LoadScriptFromEnvironment();
        for (std::size_t i = m_next; i < m_events.size(); ++i)
            if (m_events[i].kind == ScriptEvent::Kind::Screenshot)
                return true;
        return false;
    }

    void AddClockListener(void (*listener)())
    {
        std::lock_guard hold(m_listenerLock);
        for (auto* known : m_listeners)
            if (known == listener)
                return;
        m_listeners.push_back(listener);
    }

    bool Load(const std::string& text, std::string* error)
    {
        std::vector<ScriptEvent> events;
        std::string why;
        if (!ParseHeadlessScript(text, events, why)) {
            if (error)
                *error = why;
            return false;
        }
        m_scriptChecked = true;
        m_hasScript = true;
        m_events = std::move(events);
        m_next = 0;
        m_waitingForFile = false;
        m_pass = 0;
        return true;
    }

private:
    // Time that the main loop lets go by. A scripted session runs on the virtual clock alone, as
    // fast as it can; without a script nobody drives the program, and while the script waits for
    // a file another process drives it, so then it idles in real time too and a pass takes at
    // least its step whether the loop waited in it or not.
    void PassTime(std::uint64_t microseconds)
    {
        Advance(microseconds);
        if (!m_hasScript || m_waitingForFile)
            std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
    }

    // Moves the clock (main thread only), running the listeners after each pass-sized step.
    void Advance(std::uint64_t microseconds)
    {
        if (m_inListeners || !HasListeners()) {
            m_now += microseconds;
            return;
        }
        do {
            const std::uint64_t step = std::min<std::uint64_t>(microseconds, kHeadlessPassMicroseconds);
            m_now += step;
            microseconds -= step;
            RunListeners();
        } while (microseconds > 0);
    }

    bool HasListeners()
    {
        std::lock_guard hold(m_listenerLock);
        return !m_listeners.empty();
    }

    void RunListeners()
    {
        std::vector<void (*)()> listeners;
        {
            std::lock_guard hold(m_listenerLock);
            listeners = m_listeners;
        }
        m_inListeners = true;
        for (auto* listener : listeners)
            listener();
        m_inListeners = false;
    }

    // What is left of the current pass's step once the waits for input in it are counted.
    std::uint64_t RestOfPass() const
    {
        return m_waitedThisPass < kHeadlessPassMicroseconds ? kHeadlessPassMicroseconds - m_waitedThisPass : 0;
    }

    void LoadScriptFromEnvironment()
    {
        if (m_scriptChecked)
            return;
        m_scriptChecked = true;
        const char* path = std::getenv("PLATFORM_SCRIPT");
        if (path == nullptr || *path == '\0')
            return;
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        std::string error = file ? std::string() : "cannot be read";
        if (!file || !Load(text.str(), &error)) {
            std::fprintf(stderr, "PLATFORM_SCRIPT %s: %s\n", path, error.c_str());
            ExitProcess(3);
        }
    }

    void Play(const ScriptEvent& e)
    {
        using Kind = ScriptEvent::Kind;
        TellDevice(e);
        switch (e.kind) {
        case Kind::KeyDown:     OnKeyEvent(*e.key, true, false); break;
        case Kind::KeyUp:       OnKeyEvent(*e.key, false, false); break;
        case Kind::MouseMove:   OnMouseMove(e.x, e.y); break;
        case Kind::ButtonDown:  OnMouseButton(e.button, true, false); break;
        case Kind::ButtonUp:    OnMouseButton(e.button, false, false); break;
        case Kind::DoubleClick: OnMouseButton(e.button, true, true); break;
        case Kind::Wheel:       OnMouseWheel(e.notches); break;
        case Kind::Activate:    OnWindowActivated(Target(), true); break;
        case Kind::Deactivate:  OnWindowActivated(Target(), false); break;
        case Kind::Minimize:    OnWindowMinimized(Target(), true); break;
        case Kind::Restore:     OnWindowMinimized(Target(), false); break;
        case Kind::Close:       OnWindowCloseRequested(Target()); break;
        case Kind::Screenshot:  WriteScreenshot(e.path); break;
        case Kind::WaitFile:    break;   // passed once the file exists (PollInput)
        case Kind::Bound:
            // Ended at once, as a kill would end it: the program is in the middle of its work,
            // and no way out of its own starts from there.
            std::fprintf(stderr, "PLATFORM_SCRIPT: the program still runs at pass %lu, the session's bound\n", e.pass);
            std::fflush(nullptr);
            std::_Exit(int(kHeadlessScriptBoundExitCode));
        }
    }

    // The device stand-ins that read the keyboard and the mouse themselves see what the
    // script's input did to them.
    void TellDevice(const ScriptEvent& e)
    {
        using Kind = ScriptEvent::Kind;
        if (!m_deviceListener)
            return;
        HeadlessDeviceEvent device;
        switch (e.kind) {
        case Kind::KeyDown:
        case Kind::KeyUp:
            device.kind = HeadlessDeviceEvent::Kind::Key;
            device.keyNumber = e.key->keyNumber;
            device.down = e.kind == Kind::KeyDown;
            break;
        case Kind::MouseMove:
            device.kind = HeadlessDeviceEvent::Kind::MouseMove;
            device.x = e.x, device.y = e.y;
            break;
        case Kind::ButtonDown:
        case Kind::ButtonUp:
        case Kind::DoubleClick:
            device.kind = HeadlessDeviceEvent::Kind::Button;
            device.button = static_cast<int>(e.button);
            device.down = e.kind != Kind::ButtonUp;
            break;
        case Kind::Wheel:
            device.kind = HeadlessDeviceEvent::Kind::Wheel;
            device.notches = e.notches;
            break;
        default:
            return;
        }
        m_deviceListener(device);
    }

    void WriteScreenshot(const std::string& path)
    {
        if (!m_screenshotWriter || !m_screenshotWriter(path.c_str())) {
            std::fprintf(stderr, "PLATFORM_SCRIPT screenshot %s: no picture was written\n", path.c_str());
            std::fflush(stderr);
        }
    }

    // The window the desktop acts on: the input window, remembered so that it can be
    // activated or restored again after it lost the input.
    HWND Target()
    {
        if (const HWND window = InputWindow())
            m_lastInputWindow = window;
        return m_lastInputWindow;
    }

    std::atomic<std::uint64_t> m_now{10'000'000};
    std::thread::id            m_mainThread = std::this_thread::get_id();
    unsigned long              m_pass = 0;
    std::uint64_t              m_waitedThisPass = 0;
    bool                       m_hasScript = false;
    std::vector<ScriptEvent>   m_events;
    std::size_t                m_next = 0;
    bool                       m_waitingForFile = false;   // the next event waits for its file
    bool                       m_scriptChecked = false;
    bool                       m_pointerShown = true;
    POINT                      m_pointerMovedTo{-1, -1};
    std::string                m_clipboard;  // the in-memory clipboard
    bool                       m_clipboardHoldsText = false;
    HWND                       m_lastInputWindow = nullptr;
    std::mutex                 m_listenerLock;
    std::vector<void (*)()>    m_listeners;
    bool                       m_inListeners = false;   // main thread only
    ScreenInfo                 m_screen{1280, 1024, 32, RECT{0, 0, 1280, 984}};
    bool                     (*m_screenshotWriter)(const char*) = nullptr;
    void                     (*m_deviceListener)(const HeadlessDeviceEvent&) = nullptr;
};

Headless& Instance()
{
    static Headless backend;
    return backend;
}

} // namespace

Win32Backend& HeadlessBackend() { return Instance(); }

void AddHeadlessClockListener(void (*listener)()) { Instance().AddClockListener(listener); }

unsigned long HeadlessPassCount() { return Instance().PassCount(); }

bool LoadHeadlessScript(const std::string& text, std::string* error) { return Instance().Load(text, error); }

void SetHeadlessScreen(int width, int height, int bitsPerPixel) { Instance().SetScreen(width, height, bitsPerPixel); }

bool HeadlessPointerShown() { return Instance().PointerShown(); }

void HeadlessPointerMovedTo(int* x, int* y)
{
    const POINT at = Instance().PointerMovedTo();
    *x = at.x, *y = at.y;
}

void SetHeadlessScreenshotWriter(bool (*writer)(const char* path)) { Instance().SetScreenshotWriter(writer); }

void SetHeadlessDeviceListener(void (*listener)(const HeadlessDeviceEvent&)) { Instance().SetDeviceListener(listener); }

bool HeadlessScreenshotsAhead() { return Instance().ScreenshotsAhead(); }
