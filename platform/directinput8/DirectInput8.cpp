// The DirectInput objects: the interface, its devices and their effects, over the active back end.

#include "platform/directinput8/DirectInput8.h"

#include <cstring>
#include <type_traits>

#include "platform/directinput8/internal/InputBackend.h"

// Our own identifiers: nothing outside this layer compares them with other values.
const GUID GUID_SysKeyboard      = {0x6B650000, 0x0001, 0x0000, {'d', 'i', '8', 'k', 'e', 'y', 0, 0}};
const GUID GUID_SysMouse         = {0x6B650000, 0x0002, 0x0000, {'d', 'i', '8', 'm', 'o', 'u', 0, 0}};
const GUID GUID_Spring           = {0x6B650001, 0x0001, 0x0000, {'d', 'i', '8', 'f', 'x', 0, 0, 1}};
const GUID GUID_Damper           = {0x6B650001, 0x0002, 0x0000, {'d', 'i', '8', 'f', 'x', 0, 0, 2}};
const GUID GUID_ConstantForce    = {0x6B650001, 0x0003, 0x0000, {'d', 'i', '8', 'f', 'x', 0, 0, 3}};
const GUID GUID_Sine             = {0x6B650001, 0x0004, 0x0000, {'d', 'i', '8', 'f', 'x', 0, 0, 4}};
const GUID GUID_Square           = {0x6B650001, 0x0005, 0x0000, {'d', 'i', '8', 'f', 'x', 0, 0, 5}};
const GUID GUID_Triangle         = {0x6B650001, 0x0006, 0x0000, {'d', 'i', '8', 'f', 'x', 0, 0, 6}};
const GUID GUID_SawtoothUp       = {0x6B650001, 0x0007, 0x0000, {'d', 'i', '8', 'f', 'x', 0, 0, 7}};
const GUID GUID_SawtoothDown     = {0x6B650001, 0x0008, 0x0000, {'d', 'i', '8', 'f', 'x', 0, 0, 8}};
const IID  IID_IDirectInput8W        = {0x6B650002, 0x0001, 0x0000, {'d', 'i', '8', 'i', 'f', 0, 0, 1}};
const IID  IID_IDirectInput8A        = {0x6B650002, 0x0002, 0x0000, {'d', 'i', '8', 'i', 'f', 0, 0, 2}};
const IID  IID_IDirectInputDevice8W  = {0x6B650002, 0x0003, 0x0000, {'d', 'i', '8', 'i', 'f', 0, 0, 3}};
const IID  IID_IDirectInputDevice8A  = {0x6B650002, 0x0004, 0x0000, {'d', 'i', '8', 'i', 'f', 0, 0, 4}};
const IID  IID_IDirectInputEffect    = {0x6B650002, 0x0005, 0x0000, {'d', 'i', '8', 'i', 'f', 0, 0, 5}};

const DIDATAFORMAT c_dfDIKeyboard  = {sizeof(DIDATAFORMAT), 16, 0x2, 256, 256, nullptr};
// The object counts match the state structs in the header: three axes and eight buttons make 11
// here. For the joystick, eight axes, four hats, 128 buttons and 24 velocity, acceleration and
// force values make 164.
const DIDATAFORMAT c_dfDIMouse2    = {sizeof(DIDATAFORMAT), 16, 0x2, sizeof(DIMOUSESTATE2), 11, nullptr};
const DIDATAFORMAT c_dfDIJoystick2 = {sizeof(DIDATAFORMAT), 16, 0x1, sizeof(DIJOYSTATE2), 164, nullptr};

namespace {

constexpr int kMaxJoysticks = 4;
// The slot order is shared by SetProperty, which takes an axis offset as 4 * slot, and by the
// pointer table in GetDeviceState. Change them together.
constexpr int kAxisSlots = 8;  // X, Y, Z, Rx, Ry, Rz and two sliders
// GetDeviceState divides by this when it rescales, so back-end axis values are taken to run from 0
// to 65535.
constexpr LONG kDefaultMax = 65535;

// The index goes into the second field, so a GUID names a position in the back end's list. The
// first field differs from that of the keyboard and mouse GUIDs, which keeps CreateDevice's
// comparisons apart.
GUID JoystickGuid(int index) {
    return {0x6B650003, static_cast<std::uint16_t>(index), 0x0000, {'d', 'i', '8', 'j', 'o', 'y', 0, 0}};
}

// N is deduced from the destination array. Each byte becomes one character without any decoding,
// and the step through unsigned char stops sign extension: byte 0xE9 becomes 0x00E9 in a WCHAR,
// not 0xFFE9.
template <typename Char, std::size_t N>
void CopyName(Char (&out)[N], const std::string& name) {
    // The i + 1 < N test keeps room for the terminator, so a 260-character field takes at most 259
    // characters and longer names are cut.
    std::size_t i = 0;
    for (; i + 1 < N && i < name.size(); ++i)
        out[i] = static_cast<Char>(static_cast<unsigned char>(name[i]));
    out[i] = 0;
}

// Copies a DIEFFECT into plain parameters; false for a malformed one.
bool ReadEffect(const GUID& kind, const DIEFFECT* e, di8EffectParams& out) {
    static const struct { const GUID* guid; di8EffectKind kind; } kKinds[] = {
        {&GUID_Spring, di8EffectKind::Spring},       {&GUID_Damper, di8EffectKind::Damper},
        {&GUID_ConstantForce, di8EffectKind::Constant}, {&GUID_Sine, di8EffectKind::Sine},
        {&GUID_Square, di8EffectKind::Square},       {&GUID_Triangle, di8EffectKind::Triangle},
        {&GUID_SawtoothUp, di8EffectKind::SawtoothUp}, {&GUID_SawtoothDown, di8EffectKind::SawtoothDown}};
    bool known = false;
    for (const auto& k : kKinds)
        if (*k.guid == kind) {
            out.kind = k.kind;
            known = true;
        }
    // The null test must come before cAxes is read. The limit of two axes also bounds the writes
    // to out.direction below.
    if (!known || !e || e->cAxes > 2)
        return false;
    out.duration = e->dwDuration;
    out.gain = e->dwGain;
    out.axes = e->cAxes;
    for (DWORD i = 0; i < e->cAxes && e->rglDirection; ++i)
        out.direction[i] = e->rglDirection[i];
    // The envelope is copied by value, so the caller's structure need not outlive the call.
    // Without one, hasEnvelope keeps its initial value.
    if (e->lpEnvelope) {
        out.envelope = *e->lpEnvelope;
        out.hasEnvelope = true;
    }
    const void* specific = e->lpvTypeSpecificParams;
    const DWORD size = e->cbTypeSpecificParams;
    switch (out.kind) {
    case di8EffectKind::Spring:
    case di8EffectKind::Damper: {
        // A DICONDITION is 24 bytes, so 24 gives one condition and 48 gives two. A size of 30
        // leaves a remainder of 6 and 72 gives a count of 3; both are refused before the copy.
        const DWORD count = size / sizeof(DICONDITION);
        if (!specific || count == 0 || count > 2 || size % sizeof(DICONDITION))
            return false;
        std::memcpy(out.condition, specific, count * sizeof(DICONDITION));
        return true;
    }
    case di8EffectKind::Constant:
        if (!specific || size != sizeof(DICONSTANTFORCE))
            return false;
        out.magnitude = static_cast<const DICONSTANTFORCE*>(specific)->lMagnitude;
        return true;
    // The four periodic kinds share this branch. A new kind added to the table above lands here
    // too unless it gets its own case, and would then need a DIPERIODIC block.
    default:
        if (!specific || size != sizeof(DIPERIODIC))
            return false;
        out.periodic = *static_cast<const DIPERIODIC*>(specific);
        return true;
    }
}

// A thin handle on an effect held by the back end: Device::CreateEffect makes one after the back
// end has issued the handle. The calls are forwarded, and a refusal by the back end comes back as
// E_FAIL.
class Effect final : public ComObject<IDirectInputEffect> {
public:
    Effect(GUID kind, int handle) : m_kind(kind), m_handle(handle) {}

    // The flags are not consulted, so the whole DIEFFECT is read again each time. It must be
    // complete, including the type-specific block that suits the kind fixed at creation.
    HRESULT SetParameters(const DIEFFECT* effect, DWORD) override {
        di8EffectParams params;
        if (!ReadEffect(m_kind, effect, params))
            return DIERR_INVALIDPARAM;
        return di8ActiveBackend().UpdateEffect(m_handle, params) ? DI_OK : E_FAIL;
    }
    HRESULT Start(DWORD iterations, DWORD) override {
        return di8ActiveBackend().StartEffect(m_handle, iterations) ? DI_OK : E_FAIL;
    }
    HRESULT Stop() override { return di8ActiveBackend().StopEffect(m_handle) ? DI_OK : E_FAIL; }
    HRESULT Unload() override { return di8ActiveBackend().UnloadEffect(m_handle) ? DI_OK : E_FAIL; }

private:
    GUID m_kind;
    int  m_handle;
};

enum class DeviceKind { Keyboard, Mouse, Joystick };

// One class serves the three device kinds and branches on m_kind. The expected order is
// SetDataFormat, then Acquire, then reads. Char matters just for the names handed out by
// EnumObjects.
template <typename Char>
class Device final : public ComObject<IDirectInputDevice8_T<Char>> {
public:
    using Base = IDirectInputDevice8_T<Char>;

    // The index selects a joystick; keyboard and mouse pass 0 and do not use it. The starting
    // range equals the back end's own, so GetDeviceState leaves axes untouched until DIPROP_RANGE
    // changes them.
    Device(DeviceKind kind, int index) : m_kind(kind), m_index(index) {
        for (int i = 0; i < kAxisSlots; ++i) {
            m_min[i] = 0;
            m_max[i] = kDefaultMax;
        }
    }

    HRESULT GetCapabilities(DIDEVCAPS* caps) override {
        if (!caps)
            return DIERR_INVALIDPARAM;
        // dwSize belongs to the caller, so it is saved across the memset and put back.
        const DWORD size = caps->dwSize;
        std::memset(caps, 0, sizeof *caps);
        caps->dwSize = size;
        caps->dwFlags = DIDC_ATTACHED;
        switch (m_kind) {
        case DeviceKind::Keyboard: caps->dwDevType = 0x13; caps->dwButtons = 256; break;
        case DeviceKind::Mouse:    caps->dwDevType = 0x12; caps->dwAxes = 3; caps->dwButtons = 8; break;
        case DeviceKind::Joystick: {
            const di8JoystickInfo& info = Info();
            caps->dwDevType = info.devType;
            caps->dwAxes = static_cast<DWORD>(info.axes);
            caps->dwButtons = static_cast<DWORD>(info.buttons);
            caps->dwPOVs = static_cast<DWORD>(info.povs);
            if (info.ffAxes > 0)
                caps->dwFlags |= DIDC_FORCEFEEDBACK;
            break;
        }
        }
        return DI_OK;
    }

    // Keyboard and mouse succeed without a single callback; objects are listed for joysticks
    // alone.
    HRESULT EnumObjects(typename Base::ObjectCallback callback, void* ref, DWORD flags) override {
        if (!callback)
            return DIERR_INVALIDPARAM;
        if (m_kind != DeviceKind::Joystick)
            return DI_OK;
        const di8JoystickInfo& info = Info();
        // One object is reused for the whole enumeration, so a callback must copy what it wants to
        // keep.
        DIDEVICEOBJECTINSTANCE_T<Char> object{};
        object.dwSize = sizeof object;
        // Axes, then buttons, then hats; a filter keeps the kinds it names.
        const struct { DWORD type; int count; DWORD firstOffset, step; const char* name; } groups[] = {
            {DIDFT_ABSAXIS, info.axes, 0, 4, "Axis"},
            {DIDFT_PSHBUTTON, info.buttons, 48, 1, "Button"},
            {DIDFT_POV, info.povs, 32, 4, "Hat"}};
        for (const auto& g : groups) {
            // DIDFT_ALL is zero, so it needs its own test: the mask alone would skip every group.
            if (flags != DIDFT_ALL && !(flags & g.type))
                continue;
            for (int i = 0; i < g.count; ++i) {
                // Force feedback is reported on the first ffAxes axes, counted from X.
                const bool actuator = g.type == DIDFT_ABSAXIS && i < info.ffAxes;
                // Offsets follow DIJOYSTATE2: axis 3 is at 12 (lRx), hat 1 at 32 + 4 = 36 and
                // button 5 at 48 + 5 = 53.
                object.dwOfs = g.firstOffset + g.step * static_cast<DWORD>(i);
                // Axis 1 with an actuator gives 0x2 | 0x100 | 0x01000000 = 0x01000102.
                // DIDFT_GETINSTANCE recovers the 1, which lets SetProperty accept this value with
                // DIPH_BYID.
                object.dwType = g.type | DIDFT_MAKEINSTANCE(static_cast<DWORD>(i)) | (actuator ? DIDFT_FFACTUATOR : 0);
                object.dwFlags = actuator ? DIDOI_FFACTUATOR : 0;
                CopyName(object.tszName, std::string(g.name) + " " + std::to_string(i));
                if (callback(&object, ref) == DIENUM_STOP)
                    return DI_OK;
            }
        }
        return DI_OK;
    }

    // The header is the first member of the property structs, which is what permits the casts
    // below. The caller must pass the struct that belongs to the property, as dwSize is not
    // checked.
    HRESULT SetProperty(DIPROPID property, const DIPROPHEADER* header) override {
        if (!header)
            return DIERR_INVALIDPARAM;
        switch (property) {
        case DIPROP_BUFFERSIZE:
            m_bufferSize = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
            return DI_OK;
        case DIPROP_AUTOCENTER:
            if (m_kind != DeviceKind::Joystick)
                return DIERR_UNSUPPORTED;
            di8ActiveBackend().SetAutocenter(m_index,
                                             reinterpret_cast<const DIPROPDWORD*>(header)->dwData != DIPROPAUTOCENTER_OFF);
            return DI_OK;
        case DIPROP_RANGE: {
            if (m_kind != DeviceKind::Joystick)
                return DIERR_UNSUPPORTED;
            const auto* range = reinterpret_cast<const DIPROPRANGE*>(header);
            // An empty or reversed range is refused before any slot changes.
            if (range->lMin >= range->lMax)
                return DIERR_INVALIDPARAM;
            // Several ways to name an axis lead to the same slot: DIPH_BYID with 0x202 (instance
            // 2, absolute axis) and DIPH_BYOFFSET with 8 both choose slot 2, which is lZ.
            // DIPH_DEVICE sets all eight.
            for (int i = 0; i < kAxisSlots; ++i) {
                const bool chosen = header->dwHow == DIPH_DEVICE ||
                                    (header->dwHow == DIPH_BYID && DIDFT_GETINSTANCE(header->dwObj) == DWORD(i) &&
                                     (header->dwObj & DIDFT_AXIS)) ||
                                    (header->dwHow == DIPH_BYOFFSET && header->dwObj == DWORD(4 * i));
                if (chosen) {
                    m_min[i] = range->lMin;
                    m_max[i] = range->lMax;
                }
            }
            return DI_OK;
        }
        default:
            return DIERR_UNSUPPORTED;
        }
    }

    HRESULT Acquire() override {
        // A format must be set first, because GetDeviceState checks the caller's buffer size
        // against it.
        if (!m_format)
            return DIERR_INVALIDPARAM;
        m_acquired = true;
        return DI_OK;
    }
    HRESULT Unacquire() override {
        m_acquired = false;
        return DI_OK;
    }

    HRESULT GetDeviceState(DWORD size, void* data) override {
        if (!m_acquired)
            return DIERR_NOTACQUIRED;
        if (!data || !m_format || size != m_format->dwDataSize)
            return DIERR_INVALIDPARAM;
        di8Backend& backend = di8ActiveBackend();
        switch (m_kind) {
        case DeviceKind::Keyboard:
            backend.ReadKeyboard(static_cast<BYTE*>(data));
            return DI_OK;
        case DeviceKind::Mouse:
            // A failed read drops the acquisition through Lost, so the caller sees DIERR_INPUTLOST
            // once and then DIERR_NOTACQUIRED until it calls Acquire again.
            if (!backend.ReadMouse(*static_cast<DIMOUSESTATE2*>(data)))
                return Lost();
            return DI_OK;
        case DeviceKind::Joystick: {
            DIJOYSTATE2 state;
            if (!backend.ReadJoystick(m_index, state))
                return Lost();
            LONG* axes[kAxisSlots] = {&state.lX,  &state.lY,  &state.lZ,           &state.lRx,
                                      &state.lRy, &state.lRz, &state.rglSlider[0], &state.rglSlider[1]};
            // Maps 0..65535 linearly onto the chosen range, with the division truncating. For
            // -1000..1000, raw 65535 gives 1000, and raw 32767 gives -1000 + 65534000 / 65535 =
            // -1000 + 999 = -1. The product is formed in long long because 65535 times a width of
            // 65535 exceeds a 32-bit LONG.
            for (int i = 0; i < kAxisSlots; ++i)
                if (m_min[i] != 0 || m_max[i] != kDefaultMax)
                    *axes[i] = static_cast<LONG>(m_min[i] + (static_cast<long long>(*axes[i]) * (m_max[i] - m_min[i])) / kDefaultMax);
            std::memcpy(data, &state, sizeof state);
            return DI_OK;
        }
        }
        return DIERR_INVALIDPARAM;
    }

    HRESULT GetDeviceData(DWORD objectDataSize, DIDEVICEOBJECTDATA* data, DWORD* inOut, DWORD) override {
        if (!inOut || objectDataSize != sizeof(DIDEVICEOBJECTDATA))
            return DIERR_INVALIDPARAM;
        if (!m_acquired)
            return DIERR_NOTACQUIRED;
        // Buffered data exists for the keyboard alone; other kinds report zero events and succeed.
        if (m_kind != DeviceKind::Keyboard) {
            *inOut = 0;
            return DI_OK;
        }
        DIDEVICEOBJECTDATA scratch[64];
        // The request is capped by the buffer size, which starts at 0, so no key events are
        // delivered until DIPROP_BUFFERSIZE is set.
        DWORD want = *inOut < m_bufferSize ? *inOut : m_bufferSize;
        // With no output array the events go to scratch and the caller learns just their number.
        // The cap keeps that within its 64 entries: a buffer size of 100 and a request for 200
        // give 100, then 64.
        if (!data && want > 64)
            want = 64;
        const int n = di8ActiveBackend().TakeKeyEvents(data ? data : scratch, static_cast<int>(want));
        *inOut = static_cast<DWORD>(n);
        return DI_OK;
    }

    HRESULT SetDataFormat(const DIDATAFORMAT* format) override {
        if (!format || m_acquired)
            return DIERR_INVALIDPARAM;
        // The pointer is kept, not a copy, so the format must outlive its use by the device. The
        // c_df constants do, being globals.
        m_format = format;
        return DI_OK;
    }
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override {
        // Converting to bool makes the comparison work: both flags set, or neither, compare equal
        // and are refused. Exactly one must be given.
        const bool exclusive = flags & DISCL_EXCLUSIVE, shared = flags & DISCL_NONEXCLUSIVE;
        if (exclusive == shared)
            return DIERR_INVALIDPARAM;
        if (m_kind != DeviceKind::Joystick)
            di8NoteCooperativeWindow(m_kind == DeviceKind::Keyboard, window);
        return DI_OK;
    }

    HRESULT CreateEffect(const GUID& kind, const DIEFFECT* effect, IDirectInputEffect** out, IUnknown*) override {
        if (!out)
            return DIERR_INVALIDPARAM;
        *out = nullptr;
        // The kind is tested first because Info looks up m_index as a joystick, and the index of 0
        // in a keyboard or mouse device would name the first controller.
        if (m_kind != DeviceKind::Joystick || Info().ffAxes == 0)
            return DIERR_UNSUPPORTED;
        di8EffectParams params;
        if (!ReadEffect(kind, effect, params))
            return DIERR_INVALIDPARAM;
        const int handle = di8ActiveBackend().CreateEffect(m_index, params);
        // Negative means failure; zero is a valid handle.
        if (handle < 0)
            return E_FAIL;
        *out = new Effect(kind, handle);
        return DI_OK;
    }

    // Nothing is fetched here, since GetDeviceState reads the back end directly. DI_NOEFFECT is
    // S_FALSE, which still counts as success.
    HRESULT Poll() override { return m_kind == DeviceKind::Joystick ? DI_OK : DI_NOEFFECT; }

private:
    const di8JoystickInfo& Info() const { return di8ActiveBackend().Joystick(m_index); }
    HRESULT Lost() {
        m_acquired = false;
        return DIERR_INPUTLOST;
    }

    DeviceKind          m_kind;
    int                 m_index;
    const DIDATAFORMAT* m_format = nullptr;
    bool                m_acquired = false;
    DWORD               m_bufferSize = 0;
    // Indexed by axis slot, and filled by the constructor because these arrays have no
    // initialiser.
    LONG                m_min[kAxisSlots];
    LONG                m_max[kAxisSlots];
};

// Keeps no device list of its own: creation and enumeration both ask the back end for the current
// controllers.
template <typename Char>
class DirectInput final : public ComObject<IDirectInput8_T<Char>> {
public:
    using Base = IDirectInput8_T<Char>;

    HRESULT CreateDevice(const GUID& guid, IDirectInputDevice8_T<Char>** device, IUnknown*) override {
        if (!device)
            return DIERR_INVALIDPARAM;
        *device = nullptr;
        // The pointer cleared above doubles as the not-found mark: if no GUID matches, it is still
        // null and the result is DIERR_DEVICENOTREG.
        if (guid == GUID_SysKeyboard)
            *device = new Device<Char>(DeviceKind::Keyboard, 0);
        else if (guid == GUID_SysMouse)
            *device = new Device<Char>(DeviceKind::Mouse, 0);
        else
            for (int i = 0; i < JoystickCount(); ++i)
                if (guid == JoystickGuid(i))
                    *device = new Device<Char>(DeviceKind::Joystick, i);
        return *device ? DI_OK : DIERR_DEVICENOTREG;
    }

    HRESULT EnumDevices(DWORD deviceClass, typename Base::DeviceCallback callback, void* ref, DWORD flags) override {
        if (!callback)
            return DIERR_INVALIDPARAM;
        // Just controllers are enumerated, even for DI8DEVCLASS_ALL. Other classes succeed with no
        // callbacks; the keyboard and mouse are created directly by their GUIDs.
        if (deviceClass != DI8DEVCLASS_ALL && deviceClass != DI8DEVCLASS_GAMECTRL)
            return DI_OK;
        for (int i = 0; i < JoystickCount(); ++i) {
            const di8JoystickInfo& info = di8ActiveBackend().Joystick(i);
            if ((flags & DIEDFL_FORCEFEEDBACK) && info.ffAxes == 0)
                continue;
            DIDEVICEINSTANCE_T<Char> instance{};
            instance.dwSize = sizeof instance;
            instance.guidInstance = JoystickGuid(i);
            // The product GUID repeats the instance GUID, so two controllers of the same model
            // still have different product GUIDs.
            instance.guidProduct = JoystickGuid(i);
            instance.dwDevType = info.devType;
            CopyName(instance.tszInstanceName, info.instance);
            CopyName(instance.tszProductName, info.product);
            if (callback(&instance, ref) == DIENUM_STOP)
                break;
        }
        return DI_OK;
    }

private:
    // Both the enumeration and CreateDevice go through this cap. If the back end reports six
    // controllers, indices 0 to 3 can be used.
    static int JoystickCount() {
        const int n = di8ActiveBackend().JoystickCount();
        return n < kMaxJoysticks ? n : kMaxJoysticks;
    }
};

} // namespace

HRESULT DirectInput8Create(HINSTANCE, DWORD version, const IID& iid, void** out, IUnknown*) {
    if (!out)
        return DIERR_INVALIDPARAM;
    *out = nullptr;
    // The version must match exactly; a newer or older number is refused before any object is
    // made.
    if (version != DIRECTINPUT_VERSION)
        return DIERR_NOTINITIALIZED;
    // The cast to the interface comes before the pointer becomes void*, because the caller will
    // use the stored address as that interface.
    if (iid == IID_IDirectInput8W)
        *out = static_cast<IDirectInput8W*>(new DirectInput<WCHAR>);
    else if (iid == IID_IDirectInput8A)
        *out = static_cast<IDirectInput8A*>(new DirectInput<char>);
    else
        return E_NOINTERFACE;
    return DI_OK;
}
