#pragma once
// Force feedback of steering wheels on up to two channels (players).
//
// ioForceFeedbackDevices finds the controllers at start-up, opens up to two, turns auto-centring
// off on wheels and counts their force-feedback axes. ioForceFeedback maps the game's named
// driving effects (spring centring, constant pull, damper, collisions, road surfaces, slippery
// road, airborne) to DirectInput effects with fixed parameters: it creates an effect on first
// use, updates its parameters only when they change, starts and stops it, and holds effects back
// while the car slides (spring and damper) or flies (everything but a frontal collision).
//
// Contract: main thread only; diagnostics go to the debugger output. Channels outside 0-1 and
// effect kinds outside 0-9 are ignored. The manager owns its effects and releases them when it
// is destroyed; it never owns the devices.

#include <cstdint>

#include "platform/directinput8/DirectInput8.h"

constexpr int ioForceChannels = 2;

class ioForceFeedbackDevices {
public:
    bool Init();
    void Shutdown();

    IDirectInputDevice8A* GetDevice(int controller) const { return m_devices[controller]; }
    IDirectInputDevice8A* GetChannelDevice(int channel) const { return m_channelDevice[channel]; }
    int                   GetAxisCount(int channel) const { return m_axes[channel]; }
    bool                  IsWheel(int controller) const { return m_wheel[controller]; }
    bool                  IsJoystick(int controller) const { return m_joystick[controller]; }
    bool                  IsGamepad(int controller) const { return m_gamepad[controller]; }

private:
    static BOOL Open(const DIDEVICEINSTANCEA* instance, void* self);

    IDirectInput8A*       m_interface = nullptr;  // owned: one reference
    IDirectInputDevice8A* m_devices[ioForceChannels] = {};  // owned: one reference each
    bool                  m_joystick[ioForceChannels] = {};
    bool                  m_gamepad[ioForceChannels] = {};
    bool                  m_wheel[ioForceChannels] = {};
    int                   m_deviceCount = 0;
    IDirectInputDevice8A* m_channelDevice[ioForceChannels] = {};  // borrowed: m_devices'
    int                   m_axes[ioForceChannels] = {};
};

ioForceFeedbackDevices& ioFFDevices();

// An effect group of one DirectInput kind: 2 channels x 8 slots.
struct ioForceEffectSet {
    bool                playing[ioForceChannels][8] = {};
    IDirectInputEffect* effect[ioForceChannels][8] = {};
};

class ioForceFeedback {
public:
    enum Kind {
        kSpring = 0, kConstant, kDamper, kSideCollision, kFrontalCollision, kDirtRoad, kBumpyRoad,
        kSlipperyRoad, kSurface, kAirborne, kKindCount
    };

    explicit ioForceFeedback(HWND window);
    ~ioForceFeedback();
    ioForceFeedback(const ioForceFeedback&) = delete;
    ioForceFeedback& operator=(const ioForceFeedback&) = delete;

    bool HasDevice(int channel) const;
    bool IsPlaying(int channel, int kind) const;

    void PlaySpring(int channel, int offset, int saturation, int coefficient);
    void PlayConstant(int channel, int magnitude);
    void PlayConstantAtAngle(int channel, int magnitude, int angle);
    void PlayDamper(int channel, int coefficient);
    void PlayFrontalCollision(int channel, int magnitude);
    void PlayDirtRoad(int channel, int magnitude);
    void PlayBumpyRoad(int channel, int magnitude);
    void PlaySlipperyRoad(int channel, int coefficient);
    void PlaySurface(int channel, int waveform, int magnitude, int periodMs);

    void StartAirborne(int channel);
    void StopEffect(int channel, int kind);
    void StopSpring(int channel);
    void StopConstant(int channel);
    void StopDamper(int channel);
    void StopDirtRoad(int channel);
    void StopBumpyRoad(int channel);
    void StopSlipperyRoad(int channel);
    void StopSurface(int channel);
    void StopAirborne(int channel);

    int Sine(int degrees) const { return m_sine[degrees]; }

    // What an effect plays with; equal parameters are not sent again.
    struct Params {
        const GUID* kind = nullptr;  // borrowed: a static GUID
        int         a = 0, b = 0, c = 0;   // per effect: see the play functions
        bool operator==(const Params& o) const { return kind == o.kind && a == o.a && b == o.b && c == o.c; }
    };

private:
    struct Slot {
        ioForceEffectSet* set;  // borrowed
        int               index;
    };
    Slot SlotOf(int kind);
    bool Usable(int channel, bool checkAirborne);
    void Play(int channel, int kind, const Params& params);
    bool Create(int channel, int kind, const Params& params);
    bool Update(int channel, int kind, const Params& params);
    void Start(int channel, int kind);
    void Stop(int channel, int kind);
    void Unload(int channel, int kind);
    void Resume(int channel, int kind);
    void Describe(int channel, int kind, const Params& params, DIEFFECT& effect, void* specific);

    ioForceEffectSet      m_condition, m_constant, m_periodic, m_unused[2];
    IDirectInputDevice8A* m_device[ioForceChannels] = {};  // borrowed: the device layer's
    bool                  m_airborne[ioForceChannels] = {};
    bool                  m_slipperySuspended[ioForceChannels][kKindCount] = {};
    bool                  m_airborneSuspended[ioForceChannels][kKindCount] = {};
    Params                m_last[ioForceChannels][kKindCount] = {};
    int                   m_lastAngle[ioForceChannels] = {};
    int                   m_lastConstantInput[ioForceChannels] = {};
    int                   m_sine[360];
};

extern ioForceFeedback* FORCEFEEDBACK;
