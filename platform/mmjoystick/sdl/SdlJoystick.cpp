// The SDL2 driver of the multimedia joystick stand-in: the joysticks SDL finds when the driver
// starts, read at each call. SDL axes (-32768 … 32767) are moved to 0 … 65535; the first hat is
// the point of view.

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/mmjoystick/internal/JoystickBackend.h"
#include "platform/win32/sdl/SdlHat.h"

namespace {

constexpr int kMaxJoysticks = 16;
constexpr int kMaxButtons = 32;

class SdlJoystick final : public mmjBackend {
public:
    SdlJoystick() {
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        // SDL_NumJoysticks is negative on failure; the minimum is then negative too, the loop does
        // not run and the driver has no devices.
        const int count = std::min(SDL_NumJoysticks(), kMaxJoysticks);
        for (int i = 0; i < count; ++i)
            Open(i);
    }

    UINT DeviceCount() override { return static_cast<UINT>(m_sticks.size()); }
    const mmjDeviceInfo& Device(UINT id) override { return m_sticks[id].info; }

    bool ReadPosition(UINT id, mmjPosition& position) override {
        // Brings SDL's joystick state up to date here, so reads do not depend on an event loop
        // running.
        SDL_JoystickUpdate();
        SDL_Joystick* j = m_sticks[id].device;
        if (!SDL_JoystickGetAttached(j))
            return false;
        DWORD* axes[6] = {&position.x, &position.y, &position.z, &position.r, &position.u, &position.v};
        const int axisCount = std::min(SDL_JoystickNumAxes(j), 6);
        // Axes the device lacks keep what the caller put in `position`. -32768 becomes 0, 0
        // becomes 32768 and 32767 becomes 65535.
        for (int a = 0; a < axisCount; ++a)
            *axes[a] = static_cast<DWORD>(SDL_JoystickGetAxis(j, a) + 32768);
        // Cleared first because the loop below only sets bits.
        position.buttons = 0;
        const int buttons = std::min(SDL_JoystickNumButtons(j), kMaxButtons);
        for (int b = 0; b < buttons; ++b)
            if (SDL_JoystickGetButton(j, b))
                position.buttons |= DWORD(1) << b;
        // No hat gives -1, which the next line turns into JOY_POVCENTERED.
        const int angle = SDL_JoystickNumHats(j) > 0 ? SdlHatAngle(SDL_JoystickGetHat(j, 0)) : -1;
        position.pov = angle < 0 ? JOY_POVCENTERED : DWORD(angle);
        return true;
    }

private:
    struct Stick {
        SDL_Joystick* device;
        mmjDeviceInfo info;
    };

    // A device that fails to open takes no slot, so ids stay dense but can differ from SDL's
    // indices: if index 0 fails, index 1 becomes id 0.
    void Open(int index) {
        SDL_Joystick* device = SDL_JoystickOpen(index);
        if (!device)
            return;
        Stick s{device, {}};
        // SDL may have no name for a device; the default one then stays.
        if (const char* name = SDL_JoystickName(device))
            s.info.name = name;
        s.info.axes = static_cast<UINT>(std::max(SDL_JoystickNumAxes(device), 0));
        s.info.buttons = static_cast<UINT>(std::clamp(SDL_JoystickNumButtons(device), 0, kMaxButtons));
        s.info.hasPov = SDL_JoystickNumHats(device) > 0;
        m_sticks.push_back(s);
    }

    std::vector<Stick> m_sticks;
};

} // namespace

mmjBackend& mmjSdlBackend() {
    static SdlJoystick backend;
    return backend;
}
