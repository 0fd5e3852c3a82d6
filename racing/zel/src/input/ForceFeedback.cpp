/*
 * Opens attached game controllers and plays driving effects on the wheels among them through
 * DirectInput. ioFFDevices().Init() has to run before an ioForceFeedback is built, because the
 * constructor copies the wheel pointers once. The public play methods check the channel, pack
 * their arguments into Params and pass them to Play, which creates, updates or starts the effect
 * as needed. The playing flags and m_last record what was last sent, and two suspended tables
 * remember what a slide or a flight interrupted, so that StopEffect can pass it to Resume.
 */
#include "racing/zel/src/input/ForceFeedback.h"

#include <cmath>
#include <cstdarg>

#include "platform/win32/system/output/Console.h"
#include "platform/win32/system/output/WindowsFormat.h"
#include "platform/win32/system/processes/Module.h"

ioForceFeedback* FORCEFEEDBACK = nullptr;

namespace {

// Diagnostics of this module go to the debugger output only.
void Debugf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// wvsprintfA has no floating-point formats, so messages may use integers and strings only.
void Debugf(const char* format, ...) {
    char line[1024];  // wvsprintfA writes at most 1024 bytes
    std::va_list args;
    va_start(args, format);
    wvsprintfA(line, format, args);
    va_end(args);
    OutputDebugStringA(line);
}

bool ValidChannel(int channel) { return channel >= 0 && channel < ioForceChannels; }

// Indexed by the waveform argument of PlaySurface, 0 to 4. Play compares these pointers, not the
// GUID contents, to notice a change of waveform.
const GUID* const kSurfaceWaves[5] = {&GUID_Sine, &GUID_Square, &GUID_Triangle, &GUID_SawtoothUp,
                                      &GUID_SawtoothDown};

// The two debugger lines of a stop request for an effect that is not playing.
const char* const kNotPlaying[ioForceFeedback::kKindCount][2] = {
    {"WARNING: trying to stop spring force but none is", "currently playing.\n"},
    {"WARNING: trying to stop constant force but none is", "currently playing.\n"},
    {"WARNING: trying to stop damper force but none is", "currently playing.\n"},
    {"WARNING: trying to stop side collision force but", "none is currently playing.\n"},
    {"WARNING: trying to stop frontal collision force but", "none is currently playing.\n"},
    {"WARNING: trying to stop dirt road effect but none is", "currently playing.\n"},
    {"WARNING: trying to stop bumpy road effect but none", "is currently playing.\n"},
    {"WARNING: trying to stop slippery road effect but", "none is currently playing.\n"},
    {"WARNING: trying to stop surface effect but none is", "currently playing.\n"},
    {"WARNING: trying to stop car airborne effect but none", "is currently playing.\n"},
};

// Effects held back by the airborne state, in the order they resume.
constexpr int kAirborneHeld[] = {ioForceFeedback::kSpring,   ioForceFeedback::kConstant,
                                 ioForceFeedback::kDamper,   ioForceFeedback::kDirtRoad,
                                 ioForceFeedback::kBumpyRoad, ioForceFeedback::kSlipperyRoad,
                                 ioForceFeedback::kSurface};

enum class Family { Condition, Constant, Periodic };

// Decides which parameter structure Describe fills in, so it must agree with the effect set that
// SlotOf picks for the same kind.
Family FamilyOf(int kind) {
    switch (kind) {
    case ioForceFeedback::kSpring:
    case ioForceFeedback::kDamper:
    case ioForceFeedback::kSlipperyRoad: return Family::Condition;
    case ioForceFeedback::kConstant:
    case ioForceFeedback::kSideCollision: return Family::Constant;
    default: return Family::Periodic;
    }
}

const char* FamilyText(int kind, bool create) {
    switch (FamilyOf(kind)) {
    case Family::Condition: return create ? "condition effect" : "condition force";
    case Family::Constant:  return create ? "constant effect" : "constant force";
    default:                return create ? "periodic effect" : "periodic force";
    }
}

} // namespace

// ---- the device layer -----------------------------------------------------------------------

ioForceFeedbackDevices& ioFFDevices() {
    static ioForceFeedbackDevices devices;
    return devices;
}

// DirectInput calls this once per attached controller, with the device layer passed through the
// void pointer. Controllers take slots in enumeration order, and the enumeration ends once both
// slots are filled.
BOOL ioForceFeedbackDevices::Open(const DIDEVICEINSTANCEA* instance, void* self) {
    auto* d = static_cast<ioForceFeedbackDevices*>(self);
    if (d->m_deviceCount >= ioForceChannels)
        return DIENUM_STOP;
    IDirectInputDevice8A* device = nullptr;
    // A controller that cannot be created takes no slot, so the next one found gets its index.
    if (FAILED(d->m_interface->CreateDevice(instance->guidInstance, &device, nullptr)))
        return DIENUM_CONTINUE;
    const int i = d->m_deviceCount++;
    // The low byte of dwDevType is the device type; the higher bits hold the subtype and flags and
    // would spoil the comparisons below.
    const BYTE type = static_cast<BYTE>(instance->dwDevType & 0xFF);
    d->m_devices[i] = device;
    d->m_joystick[i] = type == DI8DEVTYPE_JOYSTICK;
    d->m_gamepad[i] = type == DI8DEVTYPE_GAMEPAD;
    d->m_wheel[i] = type == DI8DEVTYPE_DRIVING;
    if (d->m_wheel[i]) {
        // A wheel's built-in centring would otherwise add its own pull to the spring effect played
        // here.
        DIPROPDWORD off{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, DIPROPAUTOCENTER_OFF};
        device->SetProperty(DIPROP_AUTOCENTER, &off.diph);
    }
    return DIENUM_CONTINUE;
}

namespace {

BOOL CountActuator(const DIDEVICEOBJECTINSTANCEA* object, void* count) {
    if (object->dwFlags & DIDOI_FFACTUATOR)
        ++*static_cast<int*>(count);
    return DIENUM_CONTINUE;
}

} // namespace

// Returns false only when DirectInput itself cannot be created; finding no controller still counts
// as success and leaves the channels empty. Channel n simply gets the n-th opened controller.
bool ioForceFeedbackDevices::Init() {
    void* out = nullptr;
    if (FAILED(DirectInput8Create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8A, &out, nullptr)))
        return false;
    m_interface = static_cast<IDirectInput8A*>(out);
    m_interface->EnumDevices(DI8DEVCLASS_GAMECTRL, Open, this, DIEDFL_ATTACHEDONLY);
    for (int channel = 0; channel < ioForceChannels; ++channel) {
        m_channelDevice[channel] = m_devices[channel];
        m_axes[channel] = 0;
        if (m_channelDevice[channel]) {
            int actuators = 0;
            m_channelDevice[channel]->EnumObjects(CountActuator, &actuators, DIDFT_AXIS);
            // Capped at two because the axis tables in Describe and the condition buffers in
            // Create and Update have room for two. A device with three actuators is driven on two
            // axes, and one with none gets 0, which makes Usable refuse it.
            m_axes[channel] = actuators < 2 ? actuators : 2;
        }
    }
    return true;
}

// Each device is released once, through the channel table, and both pointers to it are cleared.
// ioForceFeedback keeps borrowed copies that are not cleared here, so it has to be destroyed
// first.
void ioForceFeedbackDevices::Shutdown() {
    for (int channel = 0; channel < ioForceChannels; ++channel)
        if (m_channelDevice[channel]) {
            m_channelDevice[channel]->Unacquire();
            m_channelDevice[channel]->Release();
            m_channelDevice[channel] = m_devices[channel] = nullptr;
        }
    if (m_interface) {
        // The interface goes after the devices it created; the reset that follows sets the device
        // count back to 0, so a later Init fills the slots from the start.
        m_interface->Release();
        m_interface = nullptr;
    }
    *this = ioForceFeedbackDevices{};
}

// ---- the manager ----------------------------------------------------------------------------

namespace {

struct RangeRequest {
    IDirectInputDevice8A* device;
};

BOOL SetAxisRange(const DIDEVICEOBJECTINSTANCEA* object, void* ref) {
    // DIPH_BYID applies the range to the one axis being enumerated, so each axis reports -10000 to
    // 10000 whatever its hardware resolution.
    DIPROPRANGE range{{sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), object->dwType, DIPH_BYID}, -10000, 10000};
    static_cast<RangeRequest*>(ref)->device->SetProperty(DIPROP_RANGE, &range.diph);
    return DIENUM_CONTINUE;
}

} // namespace

// Only wheels are copied into m_device. A joystick or gamepad keeps its channel in the device
// layer, but HasDevice reports false for it and its effects are refused.
ioForceFeedback::ioForceFeedback(HWND window) {
    ioForceFeedbackDevices& devices = ioFFDevices();
    for (int channel = 0; channel < ioForceChannels; ++channel)
        if (devices.GetDevice(channel) && devices.IsWheel(channel)) {
            devices.GetDevice(channel)->SetDataFormat(&c_dfDIJoystick2);
            // DirectInput needs exclusive access for force feedback. Foreground mode means the
            // device is lost whenever the window is not in front, which is why Start, Stop and
            // Unload call Acquire again.
            devices.GetDevice(channel)->SetCooperativeLevel(window, DISCL_EXCLUSIVE | DISCL_FOREGROUND);
        }
    for (int channel = 0; channel < ioForceChannels; ++channel) {
        IDirectInputDevice8A* device = devices.GetChannelDevice(channel);
        if (device && devices.IsWheel(channel)) {
            RangeRequest request{device};
            device->EnumObjects(SetAxisRange, &request, DIDFT_AXIS);
            m_device[channel] = device;
        }
    }
    // The table holds thousandths cut towards zero, so 45 degrees gives 707, 90 gives 1000 and 225
    // gives -707. PlayConstantAtAngle divides by 1000 again.
    for (int i = 0; i < 360; ++i)
        m_sine[i] = static_cast<int>(std::sin(static_cast<float>(i) * 3.1415927f * (1.0f / 180.0f)) * 1000.0f);
}

// Goes through the sets slot by slot rather than by kind, so an effect is freed whether or not it
// is playing. The devices are borrowed and are left alone.
ioForceFeedback::~ioForceFeedback() {
    for (ioForceEffectSet* set : {&m_condition, &m_constant, &m_periodic, &m_unused[0], &m_unused[1]})
        for (auto& channel : set->effect)
            for (IDirectInputEffect*& effect : channel)
                if (effect) {
                    effect->Unload();
                    effect->Release();
                    effect = nullptr;
                }
}

// Maps a kind to the set and index that hold its effect pointer and playing flag. kAirborne has no
// effect of its own and would fall into the surface slot, so callers must deal with it before
// asking for a slot.
ioForceFeedback::Slot ioForceFeedback::SlotOf(int kind) {
    switch (kind) {
    case kSpring:           return {&m_condition, 0};
    case kDamper:           return {&m_condition, 1};
    case kSlipperyRoad:     return {&m_condition, 2};
    case kConstant:         return {&m_constant, 0};
    case kSideCollision:    return {&m_constant, 1};
    case kFrontalCollision: return {&m_periodic, 0};
    case kDirtRoad:         return {&m_periodic, 1};
    case kBumpyRoad:        return {&m_periodic, 2};
    default:                return {&m_periodic, 3};
    }
}

bool ioForceFeedback::HasDevice(int channel) const { return ValidChannel(channel) && m_device[channel]; }

bool ioForceFeedback::IsPlaying(int channel, int kind) const {
    if (!ValidChannel(channel) || kind < 0 || kind >= kKindCount)
        return false;
    // Airborne is a state of the channel, not an effect, and has its own flag.
    if (kind == kAirborne)
        return m_airborne[channel];
    // SlotOf returns a writable set and so is not const; the slot is only read here.
    auto* self = const_cast<ioForceFeedback*>(this);
    const Slot slot = self->SlotOf(kind);
    return slot.set->playing[channel][slot.index];
}

// Common gate of the play methods. The channel range is tested first because the later tests index
// arrays with it. A missing wheel is reported, while an airborne channel or a device without force
// axes is refused silently.
bool ioForceFeedback::Usable(int channel, bool checkAirborne) {
    if (!ValidChannel(channel))
        return false;
    if (!m_device[channel]) {
        Debugf("ERROR: trying to play a force on channel %d but no", channel);
        Debugf("wheel/joystick opened.\n");
        return false;
    }
    if (checkAirborne && m_airborne[channel])
        return false;
    return ioFFDevices().GetAxisCount(channel) > 0;
}

// Fills in the DirectInput description that Create and Update send. The structure ends up pointing
// at the static tables below and at the caller's buffer, so that buffer must stay alive until the
// DirectInput call returns.
void ioForceFeedback::Describe(int channel, int kind, const Params& p, DIEFFECT& e, void* specific) {
    static DWORD axes[2] = {DIJOFS_X, DIJOFS_Y};
    static LONG direction[2] = {1, 0};
    static LONG springDirection[2] = {1, 1};
    static DIENVELOPE noEnvelope = {sizeof(DIENVELOPE), 0, 0, 0, 0};
    static DIENVELOPE frontalEnvelope = {sizeof(DIENVELOPE), 0, 0, 0, 20000};
    e = DIEFFECT{};
    e.dwSize = sizeof(DIEFFECT);
    e.dwFlags = DIEFF_CARTESIAN | DIEFF_OBJECTOFFSETS;
    // DirectInput counts time in microseconds: a frontal collision lasts 150 ms and fades out over
    // its last 20 ms, while the other kinds run until stopped.
    e.dwDuration = kind == kFrontalCollision ? 150000 : INFINITE_DURATION;
    e.dwGain = 10000;
    e.dwTriggerButton = DIEB_NOTRIGGER;
    e.cAxes = static_cast<DWORD>(ioFFDevices().GetAxisCount(channel));
    e.rgdwAxes = axes;
    e.rglDirection = kind == kSpring ? springDirection : direction;
    switch (FamilyOf(kind)) {
    case Family::Condition: {
        auto* c = static_cast<DICONDITION*>(specific);
        // A damper with a positive coefficient resists movement. The slippery road negates it, so
        // a value of 3000 is sent as -3000 and the wheel feels loose instead of heavy.
        const LONG coefficient = kind == kSpring ? p.c : (kind == kSlipperyRoad ? -p.a : p.a);
        const DWORD saturation = kind == kSpring ? static_cast<DWORD>(p.b) : 10000;
        // Only the spring uses an offset and its own saturation; the dampers stay centred at 0 and
        // may reach the full 10000.
        c[0] = {kind == kSpring ? p.a : 0, coefficient, coefficient, saturation, saturation, 0};
        // Written even for a device with one axis, so the buffer must always hold two conditions;
        // the size set next tells DirectInput how many to read.
        c[1] = {0, 8000, 8000, 8000, 8000, 500};  // the second axis, when the device has one
        e.cbTypeSpecificParams = sizeof(DICONDITION) * (e.cAxes > 1 ? 2 : 1);
        break;
    }
    case Family::Constant:
        static_cast<DICONSTANTFORCE*>(specific)->lMagnitude = p.a;
        e.lpEnvelope = &noEnvelope;
        e.cbTypeSpecificParams = sizeof(DICONSTANTFORCE);
        break;
    case Family::Periodic: {
        static const DWORD kPeriods[] = {75000, 65000, 100000};
        // The table is in microseconds and starts at kFrontalCollision, so dirt road has index 1
        // and 65000. A surface brings its period in milliseconds: 40 becomes 40000.
        const DWORD period = kind == kSurface ? static_cast<DWORD>(p.b) * 1000 : kPeriods[kind - kFrontalCollision];
        *static_cast<DIPERIODIC*>(specific) = {static_cast<DWORD>(p.a), 0, 0, period};
        e.lpEnvelope = kind == kFrontalCollision ? &frontalEnvelope : &noEnvelope;
        e.cbTypeSpecificParams = sizeof(DIPERIODIC);
        break;
    }
    }
    e.lpvTypeSpecificParams = specific;
}

bool ioForceFeedback::Create(int channel, int kind, const Params& p) {
    const Slot slot = SlotOf(kind);
    IDirectInputEffect*& effect = slot.set->effect[channel][slot.index];
    // CreateEffect overwrites the pointer, so an effect already in the slot must be released
    // first. Unload also clears the playing flag, which leaves the caller to start the new effect.
    if (effect)
        Unload(channel, kind);
    DIEFFECT e;
    // Two conditions are the largest of the parameter structures, so one buffer serves each
    // family.
    alignas(8) unsigned char specific[2 * sizeof(DICONDITION)];
    Describe(channel, kind, p, e, specific);
    if (FAILED(m_device[channel]->CreateEffect(*p.kind, &e, &effect, nullptr))) {
        // An empty slot makes the next Play try to create the effect again.
        effect = nullptr;
        Debugf("ERROR: Failed to create %s on channel %d\n", FamilyText(kind, true), channel);
        return false;
    }
    m_last[channel][kind] = p;
    return true;
}

// Needs an effect in the slot. m_last changes only on success, so after a failure the same
// parameters still count as new and are sent again by the next Play.
bool ioForceFeedback::Update(int channel, int kind, const Params& p) {
    const Slot slot = SlotOf(kind);
    DIEFFECT e;
    alignas(8) unsigned char specific[2 * sizeof(DICONDITION)];
    Describe(channel, kind, p, e, specific);
    if (FAILED(slot.set->effect[channel][slot.index]->SetParameters(&e, DIEP_ALLPARAMS))) {
        Debugf("ERROR: Failed to update %s on channel %d\n", FamilyText(kind, false), channel);
        return false;
    }
    m_last[channel][kind] = p;
    return true;
}

void ioForceFeedback::Start(int channel, int kind) {
    const Slot slot = SlotOf(kind);
    Debugf("Starting force on channel %d\n", channel);
    IDirectInputEffect* effect = slot.set->effect[channel][slot.index];
    if (!effect) {
        Debugf("ERROR: Trying to start force effect on channel %d but we have an invalid effectid\n", channel);
        return;
    }
    // The wheel may have been lost while the window was in the background, and an effect cannot be
    // started on a device that is not acquired.
    m_device[channel]->Acquire();
    if (FAILED(effect->Start(1, 0))) {
        Debugf("ERROR: Failed to start force effect on channel %d\n", channel);
        return;
    }
    // Set only after a successful start, so a failed one is tried again by the next Play with the
    // same parameters.
    slot.set->playing[channel][slot.index] = true;
}

void ioForceFeedback::Stop(int channel, int kind) {
    const Slot slot = SlotOf(kind);
    Debugf("Stopping force on channel %d\n", channel);
    IDirectInputEffect* effect = slot.set->effect[channel][slot.index];
    if (!effect) {
        Debugf("ERROR: Trying to stop force effect on channel %d but we have an invalid effectid\n", channel);
        return;
    }
    m_device[channel]->Acquire();
    if (FAILED(effect->Stop())) {
        Debugf("ERROR: Failed to stop force effect on channel %d\n", channel);
        return;
    }
    // If the device refuses the stop, the flag stays set and the effect still counts as playing.
    slot.set->playing[channel][slot.index] = false;
}

void ioForceFeedback::Unload(int channel, int kind) {
    const Slot slot = SlotOf(kind);
    Debugf("Unloading force on channel %d\n", channel);
    IDirectInputEffect*& effect = slot.set->effect[channel][slot.index];
    if (!effect) {
        Debugf("ERROR: Trying to unload force effect on channel %d but we have an invalid effectid\n", channel);
        return;
    }
    m_device[channel]->Acquire();
    if (FAILED(effect->Unload()))
        Debugf("ERROR: Failed to unload force effect on channel %d\n", channel);
    // Released even when the device reports a failed unload, so the slot is empty afterwards in
    // either case.
    effect->Release();
    effect = nullptr;
    slot.set->playing[channel][slot.index] = false;
}

// Sends as little as possible. An idle slot gets an effect created, updated or left as it is, and
// is then started; a playing one is touched only when its parameters differ from m_last. Resuming
// with unchanged parameters therefore comes down to a plain Start.
void ioForceFeedback::Play(int channel, int kind, const Params& p) {
    const Slot slot = SlotOf(kind);
    IDirectInputEffect* effect = slot.set->effect[channel][slot.index];
    if (!slot.set->playing[channel][slot.index]) {
        if (!effect) {
            if (!Create(channel, kind, p))
                return;
        } else if (!(p == m_last[channel][kind])) {
            // A new surface waveform is another kind of effect: made anew, not updated.
            if (kind == kSurface && p.kind != m_last[channel][kind].kind) {
                if (!Create(channel, kind, p))
                    return;
            } else if (!Update(channel, kind, p)) {
                return;
            }
        }
        Start(channel, kind);
        return;
    }
    if (p == m_last[channel][kind])
        return;
    if (kind == kSurface && p.kind != m_last[channel][kind].kind) {
        // Create unloads the playing effect and clears its flag, so the new waveform stays silent
        // until it is started.
        if (Create(channel, kind, p))
            Start(channel, kind);
        return;
    }
    Update(channel, kind, p);
}

void ioForceFeedback::PlaySpring(int channel, int offset, int saturation, int coefficient) {
    // A slide holds the spring back, so a request made during it is dropped without being
    // recorded; the spring later resumes with the values from before the slide.
    if (IsPlaying(channel, kSlipperyRoad) || !Usable(channel, true))
        return;
    Play(channel, kSpring, {&GUID_Spring, offset, saturation, coefficient});
}

void ioForceFeedback::PlayConstant(int channel, int magnitude) {
    if (!Usable(channel, true))
        return;
    m_lastConstantInput[channel] = magnitude;
    // The sine of 90 degrees is 1000 in the table, so when Resume goes through PlayConstantAtAngle
    // the magnitude comes back unchanged.
    m_lastAngle[channel] = 90;
    Play(channel, kConstant, {&GUID_ConstantForce, magnitude, 0, 0});
}

void ioForceFeedback::PlayConstantAtAngle(int channel, int magnitude, int angle) {
    // The double remainder brings negative angles into 0 to 359, the range of the table: -90
    // becomes 270, and a magnitude of 5000 is then sent as -5000.
    const int degrees = ((angle % 360) + 360) % 360;
    const int pull = static_cast<int>(static_cast<long long>(magnitude) * m_sine[degrees] / 1000);
    PlayConstant(channel, pull);
    // PlayConstant has just stored the scaled pull with 90 degrees, so the original pair must be
    // written after it, or Resume would scale the wrong value. It is stored even while airborne,
    // so a held constant force comes back with the latest request.
    if (ValidChannel(channel)) {
        m_lastConstantInput[channel] = magnitude;
        m_lastAngle[channel] = degrees;
    }
}

void ioForceFeedback::PlayDamper(int channel, int coefficient) {
    if (IsPlaying(channel, kSlipperyRoad) || !Usable(channel, true))
        return;
    Play(channel, kDamper, {&GUID_Damper, coefficient, 0, 0});
}

void ioForceFeedback::PlayFrontalCollision(int channel, int magnitude) {
    // Passes false for the airborne check, so a collision is felt in mid-air too.
    if (!Usable(channel, false))
        return;
    Play(channel, kFrontalCollision, {&GUID_Square, magnitude, 0, 0});
}

void ioForceFeedback::PlayDirtRoad(int channel, int magnitude) {
    if (!Usable(channel, true))
        return;
    Play(channel, kDirtRoad, {&GUID_Sine, magnitude, 0, 0});
}

void ioForceFeedback::PlayBumpyRoad(int channel, int magnitude) {
    if (!Usable(channel, true))
        return;
    Play(channel, kBumpyRoad, {&GUID_Square, magnitude, 0, 0});
}

void ioForceFeedback::PlaySlipperyRoad(int channel, int coefficient) {
    if (!Usable(channel, true))
        return;
    // The slide holds back the centring forces until it ends.
    for (int held : {kDamper, kSpring})
        if (IsPlaying(channel, held)) {
            // Stop keeps the effect and m_last, so Resume can bring the force back. Later calls
            // during the same slide find it already stopped and leave the mark set.
            Stop(channel, held);
            m_slipperySuspended[channel][held] = true;
        }
    Play(channel, kSlipperyRoad, {&GUID_Damper, coefficient, 0, 0});
}

void ioForceFeedback::PlaySurface(int channel, int waveform, int magnitude, int periodMs) {
    if (waveform < 0 || waveform > 4 || !Usable(channel, true))
        return;
    // The period is capped at 150 ms. The waveform index travels in c, which Describe does not use
    // for a surface; it is there so that Resume can pass it back.
    Play(channel, kSurface, {kSurfaceWaves[waveform], magnitude, periodMs < 150 ? periodMs : 150, waveform});
}

// Goes through the public play methods so their checks apply again: a spring stays silent if the
// channel is still sliding or airborne.
void ioForceFeedback::Resume(int channel, int kind) {
    const Params& p = m_last[channel][kind];
    switch (kind) {
    case kSpring:       PlaySpring(channel, p.a, p.b, p.c); break;
    case kConstant:     PlayConstantAtAngle(channel, m_lastConstantInput[channel], m_lastAngle[channel]); break;
    case kDamper:       PlayDamper(channel, p.a); break;
    case kDirtRoad:     PlayDirtRoad(channel, p.a); break;
    case kBumpyRoad:    PlayBumpyRoad(channel, p.a); break;
    case kSlipperyRoad: PlaySlipperyRoad(channel, p.a); break;
    case kSurface:      PlaySurface(channel, p.c, p.a, p.b); break;
    default:            break;
    }
}

void ioForceFeedback::StartAirborne(int channel) {
    if (!ValidChannel(channel))
        return;
    if (!m_device[channel]) {
        Debugf("ERROR: trying to play a force on channel %d but no", channel);
        Debugf("wheel/joystick opened.\n");
        return;
    }
    // A second call during the same flight changes nothing, so the marks made at take-off survive.
    if (m_airborne[channel] || ioFFDevices().GetAxisCount(channel) == 0)
        return;
    m_airborne[channel] = true;
    // A spring or damper already held by a slide is not playing and gets no mark here; it returns
    // when the slide ends.
    for (int held : kAirborneHeld)
        if (IsPlaying(channel, held)) {
            Stop(channel, held);
            m_airborneSuspended[channel][held] = true;
        }
}

void ioForceFeedback::StopEffect(int channel, int kind) {
    if (!ValidChannel(channel) || kind < 0 || kind >= kKindCount || !m_device[channel])
        return;
    if (!IsPlaying(channel, kind)) {
        // The message table is indexed by kind, so its rows must keep the order of the Kind enum.
        Debugf("%s", kNotPlaying[kind][0]);
        Debugf("%s", kNotPlaying[kind][1]);
        return;
    }
    if (kind == kAirborne) {
        // Cleared before the loop because the play methods behind Resume refuse an airborne
        // channel.
        m_airborne[channel] = false;
        for (int held : kAirborneHeld)
            if (m_airborneSuspended[channel][held]) {
                // The mark is cleared before resuming, so each held effect is brought back once
                // per flight, even if it cannot start.
                m_airborneSuspended[channel][held] = false;
                Resume(channel, held);
            }
        return;
    }
    // The slippery effect has to stop before the loop below, because PlaySpring and PlayDamper
    // refuse while it is playing.
    Stop(channel, kind);
    if (kind == kSlipperyRoad)
        for (int held : {kDamper, kSpring})
            if (m_slipperySuspended[channel][held]) {
                m_slipperySuspended[channel][held] = false;
                Resume(channel, held);
            }
}

// Defines the one-argument stop methods. The axis check keeps them quiet on a channel without
// force feedback, where StopEffect could otherwise print its not-playing warning on every call.
#define STOP_SHORTCUT(Name, kind)                                        \
    void ioForceFeedback::Name(int channel) {                            \
        if (ValidChannel(channel) && ioFFDevices().GetAxisCount(channel) > 0) \
            StopEffect(channel, kind);                                   \
    }
STOP_SHORTCUT(StopSpring, kSpring)
STOP_SHORTCUT(StopConstant, kConstant)
STOP_SHORTCUT(StopDamper, kDamper)
STOP_SHORTCUT(StopDirtRoad, kDirtRoad)
STOP_SHORTCUT(StopBumpyRoad, kBumpyRoad)
STOP_SHORTCUT(StopSlipperyRoad, kSlipperyRoad)
STOP_SHORTCUT(StopSurface, kSurface)
STOP_SHORTCUT(StopAirborne, kAirborne)
#undef STOP_SHORTCUT
