// The SDL2 driver of the DirectInput stand-in: keyboard state and key events (watched as SDL
// queues them, so the Windows stand-in still receives every event), relative mouse motion and
// wheel, up to four joysticks, and haptic effects on those that have them.

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "platform/directinput8/internal/InputBackend.h"
#include "platform/directinput8/internal/KeyTaps.h"
#include "platform/win32/sdl/SdlHat.h"
#include "platform/win32/sdl/SdlKeys.h"

namespace {

constexpr int kMaxJoysticks = 4;

// Maps DirectInput's -10000..10000 to SDL's signed 16-bit range: 5000 becomes 16383. The product
// is formed in 64 bits so no LONG can overflow it, and 12000 is held at 32767.
Sint16 ToSdlLevel(LONG v) { return static_cast<Sint16>(std::clamp<long long>(v * 32767LL / 10000, -32767, 32767)); }
// The same for magnitudes without a sign, 0..10000 to 0..65535: 5000 becomes 32767.
Uint16 ToSdlUnsigned(DWORD v) { return static_cast<Uint16>(std::min<long long>(v * 65535LL / 10000, 65535)); }
// SDL counts in milliseconds. The infinite value has to be picked out first, since dividing it
// would give a finite length of about 71 minutes.
Uint32 ToSdlLength(DWORD microseconds) {
    return microseconds == INFINITE_DURATION ? SDL_HAPTIC_INFINITY : microseconds / 1000;
}

// Input comes by two routes. Held keys, mouse buttons and joysticks are polled from SDL at each
// read; key events, taps, motion and wheel are gathered by Watch as events are queued, and handed
// over and cleared by the next read.
class SdlInput final : public di8Backend {
public:
    SdlInput() {
        // -1 marks a scancode without a DirectInput code; ReadKeyboard and Watch both skip it.
        std::fill(std::begin(m_codeOf), std::end(m_codeOf), -1);
        SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_HAPTIC);
        for (int s = 0; s < SDL_NUM_SCANCODES; ++s)
            if (const KeyInfo* key = FindKeyBySdlScancode(s))
                m_codeOf[s] = di8KeyCodeOf(key->keyNumber);
        // Comes after the table is filled, because Watch may run from here on and looks codes up
        // in it.
        SDL_AddEventWatch(&SdlInput::Watch, this);
        // SDL_NumJoysticks is negative on failure, and the loop then opens nothing. Joysticks are
        // opened only here, so one plugged in later isn't added.
        const int count = std::min(SDL_NumJoysticks(), kMaxJoysticks);
        for (int i = 0; i < count; ++i)
            OpenJoystick(i);
    }

    void ReadKeyboard(BYTE keys[256]) override {
        std::memset(keys, 0, 256);
        int n = 0;
        const Uint8* state = SDL_GetKeyboardState(&n);
        for (int s = 0; s < n && s < SDL_NUM_SCANCODES; ++s)
            if (state[s] && m_codeOf[s] >= 0)
                keys[m_codeOf[s]] = 0x80;
        // SDL's state shows only the keys down now; this adds those already released since the
        // last read.
        m_taps.AddTo(keys);
    }

    int TakeKeyEvents(DIDEVICEOBJECTDATA* out, int max) override {
        const int n = std::min<int>(max, static_cast<int>(m_keyEvents.size()));
        // Copies the oldest n and then removes just those, so events beyond max wait for the next
        // call in order.
        std::copy_n(m_keyEvents.begin(), n, out);
        m_keyEvents.erase(m_keyEvents.begin(), m_keyEvents.begin() + n);
        return n;
    }

    bool ReadMouse(DIMOUSESTATE2& state) override {
        std::memset(&state, 0, sizeof state);
        state.lX = m_motionX;
        state.lY = m_motionY;
        // SDL counts whole notches, DirectInput 120 units to a notch: 2 notches read as 240.
        state.lZ = m_wheel * 120;
        m_motionX = m_motionY = m_wheel = 0;
        const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
        // Listed in DirectInput's button order, left, right, middle; SDL numbers the middle button
        // second, so its bits can't be taken in sequence.
        static const Uint32 kMasks[5] = {SDL_BUTTON_LMASK, SDL_BUTTON_RMASK, SDL_BUTTON_MMASK, SDL_BUTTON_X1MASK,
                                         SDL_BUTTON_X2MASK};
        for (int i = 0; i < 5; ++i)
            state.rgbButtons[i] = (buttons & kMasks[i]) ? 0x80 : 0;
        return true;
    }

    int JoystickCount() override { return static_cast<int>(m_joysticks.size()); }
    const di8JoystickInfo& Joystick(int index) override { return m_joysticks[index].info; }

    bool ReadJoystick(int index, DIJOYSTATE2& state) override {
        // Refreshes SDL's joystick state, so the values are current even if no events were pumped
        // since the last read.
        SDL_JoystickUpdate();
        SDL_Joystick* j = m_joysticks[index].device;
        // Checked before state is touched, as the interface promises to leave it alone when the
        // device is lost.
        if (!j || !SDL_JoystickGetAttached(j))
            return false;
        std::memset(&state, 0, sizeof state);
        LONG* axes[8] = {&state.lX, &state.lY, &state.lZ, &state.lRx, &state.lRy, &state.lRz,
                         &state.rglSlider[0], &state.rglSlider[1]};
        const int axisCount = std::min(SDL_JoystickNumAxes(j), 8);
        // Shifts SDL's -32768..32767 to 0..65535. An axis the stick lacks reads 32767, the centre,
        // rather than 0, which would look like full deflection.
        for (int a = 0; a < 8; ++a)
            *axes[a] = a < axisCount ? LONG(SDL_JoystickGetAxis(j, a)) + 32768 : 32767;
        const int buttons = std::min(SDL_JoystickNumButtons(j), 128);
        for (int b = 0; b < buttons; ++b)
            state.rgbButtons[b] = SDL_JoystickGetButton(j, b) ? 0x80 : 0;
        // A hat the stick lacks reads as centred, 0xFFFFFFFF; 0 would mean pushed up.
        for (int h = 0; h < 4; ++h)
            state.rgdwPOV[h] = h < SDL_JoystickNumHats(j) ? HatAngle(SDL_JoystickGetHat(j, h)) : 0xFFFFFFFF;
        return true;
    }

    void SetAutocenter(int index, bool on) override {
        if (SDL_Haptic* h = m_joysticks[index].haptic)
            if (SDL_HapticQuery(h) & SDL_HAPTIC_AUTOCENTER)
                SDL_HapticSetAutocenter(h, on ? 100 : 0);
    }

    int CreateEffect(int joystick, const di8EffectParams& params) override {
        SDL_Haptic* h = m_joysticks[joystick].haptic;
        if (!h)
            return -1;
        SDL_HapticEffect effect = ToSdl(params);
        const int id = SDL_HapticNewEffect(h, &effect);
        if (id < 0)
            return -1;
        // SDL numbers effects per haptic device, so two sticks may both have an effect 0. One
        // counter for all sticks keeps the handles distinct, and the map leads back to device and
        // id.
        const int handle = m_nextHandle++;
        m_effects[handle] = {h, id};
        return handle;
    }
    bool UpdateEffect(int handle, const di8EffectParams& params) override {
        const auto it = m_effects.find(handle);
        if (it == m_effects.end())
            return false;
        SDL_HapticEffect effect = ToSdl(params);
        // SDL answers 0 for success and a negative number for failure, hence the comparison here
        // and in the calls below.
        return SDL_HapticUpdateEffect(it->second.haptic, it->second.id, &effect) == 0;
    }
    bool StartEffect(int handle, DWORD iterations) override {
        const auto it = m_effects.find(handle);
        return it != m_effects.end() && SDL_HapticRunEffect(it->second.haptic, it->second.id, iterations) == 0;
    }
    bool StopEffect(int handle) override {
        const auto it = m_effects.find(handle);
        return it != m_effects.end() && SDL_HapticStopEffect(it->second.haptic, it->second.id) == 0;
    }
    bool UnloadEffect(int handle) override {
        const auto it = m_effects.find(handle);
        if (it == m_effects.end())
            return false;
        // The entry holds the device and id, so it's erased only after SDL has destroyed the
        // effect. A second unload of the same handle then finds nothing and answers false.
        SDL_HapticDestroyEffect(it->second.haptic, it->second.id);
        m_effects.erase(it);
        return true;
    }

private:
    struct Stick {
        SDL_Joystick*   device = nullptr;
        SDL_Haptic*     haptic = nullptr;
        di8JoystickInfo info;
    };
    struct EffectSlot {
        SDL_Haptic* haptic;
        int         id;
    };

    // A stick that fails to open is left out, so an index into m_joysticks needn't equal SDL's: if
    // SDL's 1 fails, its 2 is stored at 1.
    void OpenJoystick(int i) {
        Stick s;
        s.device = SDL_JoystickOpen(i);
        if (!s.device)
            return;
        const char* name = SDL_JoystickName(s.device);
        s.info.product = s.info.instance = name ? name : "Joystick";
        switch (SDL_JoystickGetType(s.device)) {
        case SDL_JOYSTICK_TYPE_WHEEL:          s.info.devType = DI8DEVTYPE_DRIVING; break;
        case SDL_JOYSTICK_TYPE_GAMECONTROLLER: s.info.devType = DI8DEVTYPE_GAMEPAD; break;
        default:                               s.info.devType = DI8DEVTYPE_JOYSTICK; break;
        }
        s.info.axes = SDL_JoystickNumAxes(s.device);
        s.info.buttons = SDL_JoystickNumButtons(s.device);
        s.info.povs = SDL_JoystickNumHats(s.device);
        if (SDL_JoystickIsHaptic(s.device) == SDL_TRUE) {
            s.haptic = SDL_HapticOpenFromJoystick(s.device);
            if (s.haptic)
                s.info.ffAxes = std::clamp(SDL_HapticNumAxes(s.haptic), 1, 2);
        }
        m_joysticks.push_back(s);
    }

    static DWORD HatAngle(Uint8 hat) {
        const int angle = SdlHatAngle(hat);
        return angle < 0 ? 0xFFFFFFFF : DWORD(angle);
    }

    // SDL2 has no square wave: square effects play as sines.
    static SDL_HapticEffect ToSdl(const di8EffectParams& p) {
        // A union: each case below fills just the member for its kind. Clearing the whole of it
        // first leaves the fields not set here at zero.
        SDL_HapticEffect e;
        std::memset(&e, 0, sizeof e);
        SDL_HapticDirection direction{};
        direction.type = SDL_HAPTIC_CARTESIAN;
        direction.dir[0] = p.direction[0];
        direction.dir[1] = p.direction[1];
        switch (p.kind) {
        case di8EffectKind::Spring:
        case di8EffectKind::Damper: {
            e.condition.type = p.kind == di8EffectKind::Spring ? SDL_HAPTIC_SPRING : SDL_HAPTIC_DAMPER;
            e.condition.length = ToSdlLength(p.duration);
            // The second test keeps the index within the two-element condition array whatever axes
            // says.
            for (DWORD a = 0; a < p.axes && a < 2; ++a) {
                const DICONDITION& c = p.condition[a];
                e.condition.right_sat[a] = ToSdlUnsigned(c.dwPositiveSaturation);
                e.condition.left_sat[a] = ToSdlUnsigned(c.dwNegativeSaturation);
                e.condition.right_coeff[a] = ToSdlLevel(c.lPositiveCoefficient);
                e.condition.left_coeff[a] = ToSdlLevel(c.lNegativeCoefficient);
                // A negative dead band counts as none; cast to DWORD unchecked, it would turn into
                // a huge number and saturate at 65535.
                e.condition.deadband[a] = ToSdlUnsigned(static_cast<DWORD>(std::max<LONG>(c.lDeadBand, 0)));
                e.condition.center[a] = ToSdlLevel(c.lOffset);
            }
            break;
        }
        case di8EffectKind::Constant:
            e.constant.type = SDL_HAPTIC_CONSTANT;
            e.constant.direction = direction;
            e.constant.length = ToSdlLength(p.duration);
            e.constant.level = ToSdlLevel(p.magnitude);
            break;
        default: {
            static const Uint16 kWaves[] = {SDL_HAPTIC_SINE, SDL_HAPTIC_SINE, SDL_HAPTIC_TRIANGLE,
                                            SDL_HAPTIC_SAWTOOTHUP, SDL_HAPTIC_SAWTOOTHDOWN};
            // Depends on the periodic kinds being declared last and in this order: Triangle minus
            // Sine is 2, the third entry. A kind added or moved in di8EffectKind must be matched
            // in this table.
            e.periodic.type = kWaves[static_cast<int>(p.kind) - static_cast<int>(di8EffectKind::Sine)];
            e.periodic.direction = direction;
            e.periodic.length = ToSdlLength(p.duration);
            // Microseconds to milliseconds, capped to fit 16 bits: 100000 becomes 100.
            e.periodic.period = static_cast<Uint16>(std::min<DWORD>(p.periodic.dwPeriod / 1000, 65535));
            e.periodic.magnitude = ToSdlLevel(static_cast<LONG>(p.periodic.dwMagnitude));
            e.periodic.offset = ToSdlLevel(p.periodic.lOffset);
            // Hundredths of a degree, wrapped to one turn: 45000 becomes 9000.
            e.periodic.phase = static_cast<Uint16>(p.periodic.dwPhase % 36000);
            if (p.hasEnvelope) {
                e.periodic.attack_length = static_cast<Uint16>(p.envelope.dwAttackTime / 1000);
                e.periodic.attack_level = ToSdlUnsigned(p.envelope.dwAttackLevel);
                e.periodic.fade_length = static_cast<Uint16>(p.envelope.dwFadeTime / 1000);
                e.periodic.fade_level = ToSdlUnsigned(p.envelope.dwFadeLevel);
            }
            break;
        }
        }
        return e;
    }

    // Sees every event as SDL queues it; the Windows stand-in still takes them from the queue.
    static int Watch(void* self, SDL_Event* event) {
        auto* input = static_cast<SdlInput*>(self);
        switch (event->type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The system's auto-repeat is dropped, so a key held down yields one press and one
            // release.
            if (event->key.repeat)
                break;
            const int code = input->m_codeOf[event->key.keysym.scancode];
            if (code >= 0) {
                DIDEVICEOBJECTDATA d{};
                d.dwOfs = static_cast<DWORD>(code);
                d.dwData = event->type == SDL_KEYDOWN ? 0x80 : 0;
                d.dwTimeStamp = event->key.timestamp;
                d.dwSequence = ++input->m_sequence;
                input->m_keyEvents.push_back(d);
                // Noted apart from the event queue, since a program may read only the state and
                // never take the events.
                if (event->type == SDL_KEYDOWN)
                    input->m_taps.Pressed(code);
                // Each event adds one entry, so removing one is enough to hold the queue at 256.
                if (input->m_keyEvents.size() > 256)  // nobody reads: keep the newest
                    input->m_keyEvents.erase(input->m_keyEvents.begin());
            }
            break;
        }
        case SDL_MOUSEMOTION:
            // Relative steps are summed, so motion spread over several events reaches the next
            // ReadMouse whole.
            input->m_motionX += event->motion.xrel;
            input->m_motionY += event->motion.yrel;
            break;
        case SDL_MOUSEWHEEL:
            input->m_wheel += event->wheel.y;
            break;
        default:
            break;
        }
        // SDL ignores what a watch returns, so 0 doesn't drop the event.
        return 0;
    }

    int m_codeOf[SDL_NUM_SCANCODES];
    std::vector<DIDEVICEOBJECTDATA> m_keyEvents;
    di8KeyTaps m_taps;
    DWORD m_sequence = 0;
    // The wheel is kept in notches; ReadMouse converts it.
    LONG m_motionX = 0, m_motionY = 0, m_wheel = 0;
    std::vector<Stick> m_joysticks;
    std::map<int, EffectSlot> m_effects;
    int m_nextHandle = 1;
};

} // namespace

di8Backend& di8SdlBackend() {
    static SdlInput* input = new SdlInput;  // lives as long as the process, like SDL's own state
    return *input;
}
