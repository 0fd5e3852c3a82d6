/*
 * Answers the input back end interface from one in-memory state, which tests write to directly and
 * a session script feeds through a listener. Each read drains what may be seen once (key taps,
 * queued key events, mouse motion and wheel), while held keys, buttons and joystick states
 * persist. Effect calls append to a log, or fail while the state says so. The listener is
 * registered when the back end is first requested, so scripted events arrive only after that.
 */
#include "platform/directinput8/headless/HeadlessInput.h"

#include "platform/win32/headless/Headless.h"

#include <cmath>
#include <cstring>

namespace {

class HeadlessBackend final : public di8Backend {
public:
    void ReadKeyboard(BYTE keys[256]) override {
        std::memcpy(keys, m_state.keys, 256);
        // Laid over the held state: a key pressed and released since the last read is 0 in keys,
        // yet reads 0x80 this once.
        m_state.taps.AddTo(keys);
    }

    int TakeKeyEvents(DIDEVICEOBJECTDATA* out, int max) override {
        int n = 0;
        while (n < max && !m_state.keyEvents.empty()) {
            out[n++] = m_state.keyEvents.front();
            m_state.keyEvents.pop_front();
        }
        return n;
    }

    bool ReadMouse(DIMOUSESTATE2& state) override {
        if (m_state.mouseLost)
            return false;
        state = m_state.mouse;
        // Buttons persist. A lost mouse returns before this, so its motion waits for the next
        // successful read.
        m_state.mouse.lX = m_state.mouse.lY = m_state.mouse.lZ = 0;
        return true;
    }

    int JoystickCount() override { return static_cast<int>(m_state.joysticks.size()); }
    const di8JoystickInfo& Joystick(int index) override { return m_state.joysticks[index].info; }

    bool ReadJoystick(int index, DIJOYSTATE2& state) override {
        const di8HeadlessJoystick& j = m_state.joysticks[index];
        if (j.lost)
            return false;
        state = j.state;
        return true;
    }

    void SetAutocenter(int index, bool on) override { m_state.joysticks[index].autocenter = on; }

    int CreateEffect(int joystick, const di8EffectParams& params) override {
        if (m_state.failEffects)
            return -1;
        const int handle = m_nextHandle++;
        m_state.effectLog.push_back({di8EffectCall::Create, joystick, handle, params});
        return handle;
    }
    bool UpdateEffect(int handle, const di8EffectParams& params) override {
        return Log(di8EffectCall::Update, handle, params);
    }
    bool StartEffect(int handle, DWORD) override { return Log(di8EffectCall::Start, handle, {}); }
    bool StopEffect(int handle) override { return Log(di8EffectCall::Stop, handle, {}); }
    bool UnloadEffect(int handle) override { return Log(di8EffectCall::Unload, handle, {}); }

    di8HeadlessState m_state;
    int              m_nextHandle = 1;

private:
    bool Log(di8EffectCall::Op op, int handle, const di8EffectParams& params) {
        if (m_state.failEffects)
            return false;
        // These calls know only the handle, so the joystick is logged as -1; the Create entry with
        // the same handle names it.
        m_state.effectLog.push_back({op, -1, handle, params});
        return true;
    }
};

HeadlessBackend g_headless;

void OnScriptedDevice(const HeadlessDeviceEvent& event) {
    di8HeadlessState& state = g_headless.m_state;
    switch (event.kind) {
    case HeadlessDeviceEvent::Kind::Key:       state.Key(di8KeyCodeOf(event.keyNumber), event.down); break;
    case HeadlessDeviceEvent::Kind::MouseMove: state.PointerTo(event.x, event.y); break;
    case HeadlessDeviceEvent::Kind::Button:    state.Button(event.button, event.down); break;
    case HeadlessDeviceEvent::Kind::Wheel:     state.Wheel(event.notches); break;
    }
}

} // namespace

void di8HeadlessState::Key(int code, bool down) {
    keys[code & 0xFF] = down ? 0x80 : 0;
    DIDEVICEOBJECTDATA event{};
    event.dwOfs = static_cast<DWORD>(code & 0xFF);
    event.dwData = down ? 0x80 : 0;
    keyEvents.push_back(event);
    if (down)
        taps.Pressed(code);
}

void di8HeadlessState::PointerTo(int x, int y) {
    // Adds up moves between reads: after a read at (30, 40), a move to (25, 50) gives -5, 10.
    mouse.lX += x - pointer.x;
    mouse.lY += y - pointer.y;
    pointer = POINT{x, y};
}

void di8HeadlessState::Button(int button, bool down) {
    if (button >= 0 && button < 8)
        mouse.rgbButtons[button] = down ? 0x80 : 0;
}

// One notch is 120 units, so 2 notches add 240 and half a notch 60.
void di8HeadlessState::Wheel(float notches) { mouse.lZ += static_cast<LONG>(std::lround(notches * 120.0f)); }

di8HeadlessState& di8Headless() { return g_headless.m_state; }

void di8NoteCooperativeWindow(bool keyboard, HWND window) {
    (keyboard ? g_headless.m_state.keyboardWindow : g_headless.m_state.mouseWindow) = window;
}

void di8HeadlessReset() {
    // The pointer returns to (0, 0) too, so the next scripted move is measured from there. The
    // listener stays registered.
    g_headless.m_state = di8HeadlessState{};
    g_headless.m_nextHandle = 1;
}

di8Backend& di8HeadlessBackend() {
    // A static's initializer runs once, so later calls don't register again; the comma expression
    // only supplies a value to store.
    static const bool listening = (SetHeadlessDeviceListener(&OnScriptedDevice), true);
    (void)listening;
    return g_headless;
}
