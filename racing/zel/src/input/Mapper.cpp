/*
 * Binds input sources, each a kind and a code, to values owned by the caller, and recomputes those
 * values on every Update. Source turns the state of one key, mouse, pad or joystick input into a
 * byte from 0 to 255, and a value with several bindings takes the highest. Update reads what
 * ioUpdate has stored, so it belongs after it in the frame. Save and Load keep the bindings in a
 * file without the value pointers, so a map can be loaded only after the same number of bindings
 * has been added, in the same order as when it was saved.
 */
#include "racing/zel/src/input/Mapper.h"

#include <cstring>

#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/input/Input.h"

namespace {

// Shared by all mappers and compared only for equality, so wrapping from 255 to 0 does no harm to
// the comparison within one update. Each mapper's Update advances it, so a value bound in two
// mappers would be started afresh by each.
std::uint8_t g_frame = 0;  // advanced once per mapper update

// The highest byte value, so a pressed key or button wins over any analog source bound to the same
// value.
constexpr std::uint8_t kOn = 255;
// Mouse positions are in the game's 640 x 480 screen.
constexpr float kScreenScale[2] = {1.0f / 640.0f, 1.0f / 480.0f};
// Exactly four characters without a terminating zero, so it has to be compared with memcmp and not
// as a string.
constexpr char kMagic[4] = {'C', 'M', 'A', 'P'};

std::uint8_t ToByte(float v) {
    // Written as a negated test so that a NaN also gives 0. Clamping comes first because
    // converting a float outside the byte's range is undefined.
    if (!(v > 0.0f))
        return 0;
    return v >= 255.0f ? 255 : static_cast<std::uint8_t>(v);
}

// On a short read v keeps its old value, so the result must be checked before v is used.
bool ReadU32(Stream* s, std::uint32_t& v) {
    std::uint8_t b[4];
    if (s->Read(b, 4) != 4)
        return false;
    v = coreLoadU32(b);
    return true;
}

bool WriteU32(Stream* s, std::uint32_t v) {
    std::uint8_t b[4];
    coreStoreU32(b, v);
    return s->Write(b, 4) == 4;
}

// The hat points up (0), right (1), down (2) or left (3).
bool PovPoints(DWORD angle, int direction) {
    // Must come first: as a plain number the centred value would count as both up and left.
    // Diagonals point two ways, so 13500 is right and down.
    if (angle == 0xFFFFFFFF)
        return false;
    switch (direction) {
    case 0:  return angle > 27000 || angle < 9000;
    case 1:  return angle >= 1 && angle <= 17999;
    case 2:  return angle >= 9001 && angle <= 26999;
    default: return angle >= 18001;
    }
}

} // namespace

// Keeps the pointer, not a copy, so the value must outlive the mapper's use of it. When the table
// is full the value is left untouched and nothing will update it.
void ioMapper::Add(std::int32_t kind, std::int32_t code, ioValue* value) {
    if (m_count == kMaxBindings) {
        coreWarningf("ioMapper::Add - more than %d bindings; ignored", kMaxBindings);
        return;
    }
    m_bindings[m_count++] = {kind, code, value};
    *value = ioValue{};
}

// Two bindings on one value make either source enough to raise it. Each takes its own place in the
// table and in the saved file.
void ioMapper::AddPair(std::int32_t kind, std::int32_t code1, std::int32_t code2, ioValue* value) {
    Add(kind, code1, value);
    Add(kind, code2, value);
}

std::uint8_t ioMapper::Source(const Binding& b) const {
    const ioMouseState& mouse = ioMouse();
    const int code = b.code;
    // Joystick kinds need a controller that was found at start, while pad kinds need only a valid
    // pad, so keyboard input through pad 0 works with no controller.
    const bool joystick = m_padIndex >= 0 && m_padIndex < ioJoystickCount();
    const bool pad = m_padIndex >= 0 && m_padIndex < ioMaxPads;
    switch (b.kind) {
    case ioKindKey: {
        if (!ioKeyDown(code))
            return 0;
        // Alt+Tab switches programs: Tab does not count in the frame Alt went down.
        const bool altPressed = (ioKeyDown(56) && !ioKeyWasDown(56)) || (ioKeyDown(184) && !ioKeyWasDown(184));
        return code == 15 && altPressed ? 0 : kOn;
    }
    case ioKindMousePosition:
        // The code is also the index into kScreenScale, so other codes must be turned away first.
        if (code != 0 && code != 1)
            return 0;
        // The middle of the screen, x = 320, gives 127; positions beyond an edge are clamped to 0
        // or 255.
        return ToByte(static_cast<float>(code == 0 ? mouse.windowX : mouse.windowY) * kScreenScale[code] * 255.0f);
    case ioKindMouseMotion:
        if (code != 0 && code != 1)
            return 0;
        // No movement reads as 128, and a motion of -10 as 118, so this source does not rest at 0.
        return static_cast<std::uint8_t>(((code == 0 ? mouse.motionX : mouse.motionY) + 128) & 0xFF);
    case ioKindMouseAllButtons:
        // All bits of the mask must be down. A mask of 0 is on in every frame here and off in
        // every frame for the any-button kind.
        return (mouse.buttons & std::uint32_t(code)) == std::uint32_t(code) ? kOn : 0;
    case ioKindMouseAnyButton:
        return (mouse.buttons & std::uint32_t(code)) ? kOn : 0;
    case ioKindMouseWheel:
        if (!ioUseWheel)
            return 0;
        // Code 0 is one direction of the wheel and code 1 the other; how many notches were turned
        // makes no difference.
        return (code == 0 && mouse.wheel >= 1) || (code == 1 && mouse.wheel < 0) ? kOn : 0;
    case ioKindPadAllButtons:
        return pad && (ioGetPad(m_padIndex).buttons & std::uint32_t(code)) == std::uint32_t(code) ? kOn : 0;
    case ioKindPadAnyButton:
        return pad && (ioGetPad(m_padIndex).buttons & std::uint32_t(code)) ? kOn : 0;
    case ioKindPadAnalog:
        return pad && code >= 0 && code < 4 ? ioGetPad(m_padIndex).analog[code] : 0;
    case ioKindJoystickButton:
        // Returns the device's own byte, 0x80 for a pressed button, and not kOn.
        return joystick && code >= 0 && code < 128 ? ioGetJoystick(m_padIndex).state.rgbButtons[code] : 0;
    case ioKindJoystickAxis: {
        if (!joystick || code < 0 || code >= 8)
            return 0;
        const DIJOYSTATE2& s = ioGetJoystick(m_padIndex).state;
        // The order fixes the meaning of codes 0 to 7 in saved maps, so it must not change.
        const LONG axes[8] = {s.lX, s.lY, s.lZ, s.lRx, s.lRy, s.lRz, s.rglSlider[0], s.rglSlider[1]};
        return ToByte(static_cast<float>(axes[code] / 256));
    }
    case ioKindJoystickPov:
        if (!joystick || code < 0 || code / 4 >= 4)
            return 0;
        // The code packs hat and direction: code 6 is hat 1 pointing down, as 6 / 4 = 1 and 6 % 4
        // = 2.
        return PovPoints(ioGetJoystick(m_padIndex).state.rgdwPOV[code / 4], code % 4) ? kOn : 0;
    default:
        return 0;
    }
}

void ioMapper::Update() {
    ++g_frame;
    for (int i = 0; i < m_count; ++i) {
        ioValue* v = m_bindings[i].value;
        // A value with two bindings is met twice in this loop. The stamp makes the second meeting
        // do nothing; otherwise previous would be overwritten with the 0 just stored.
        if (v->stamp != g_frame) {
            v->previous = v->value;
            v->value = 0;
            v->stamp = g_frame;
        }
    }
    for (int i = 0; i < m_count; ++i) {
        const std::uint8_t v = Source(m_bindings[i]);
        // Keeps the strongest source: a key at 255 and an axis at 100 on the same value give 255,
        // whatever their order.
        if (v > m_bindings[i].value->value)
            m_bindings[i].value->value = v;
    }
}

// Writes a 12-byte header and then 12 bytes per binding, so three bindings take 48 bytes. The
// first failed write ends it and gives false.
bool ioMapper::Write(Stream* stream, std::uint32_t version) const {
    bool ok = stream->Write(kMagic, 4) == 4 && WriteU32(stream, version) && WriteU32(stream, std::uint32_t(m_count));
    for (int i = 0; ok && i < m_count; ++i)
        ok = WriteU32(stream, std::uint32_t(m_bindings[i].kind)) && WriteU32(stream, std::uint32_t(m_bindings[i].code)) &&
             stream->Write(m_bindings[i].value, 4) == 4;
    return ok;
}

bool ioMapper::Read(Stream* stream, std::uint32_t version) {
    char magic[4] = {};
    std::uint32_t fileVersion = 0, count = 0;
    const bool header = stream->Read(magic, 4) == 4 && ReadU32(stream, fileVersion) && ReadU32(stream, count);
    // Entries are matched to bindings by position alone, so the counts must agree. That also keeps
    // the loops below within read, as m_count cannot exceed kMaxBindings.
    if (!header || std::memcmp(magic, kMagic, 4) != 0 || fileVersion != version || count != std::uint32_t(m_count)) {
        coreErrorf("ioMapper::Load - bad version or different number of ioValues");
        return false;
    }
    // Everything is read and checked before anything changes.
    struct { std::uint32_t kind, code; ioValue value; } read[kMaxBindings];
    for (int i = 0; i < m_count; ++i) {
        // The kind is still unsigned here, so a negative one in the file is a huge number and is
        // refused too. Codes are not checked, because Source tests their range when it uses them.
        if (!ReadU32(stream, read[i].kind) || !ReadU32(stream, read[i].code) ||
            stream->Read(&read[i].value, 4) != 4 || read[i].kind > ioKindJoystickPov) {
            coreErrorf("ioMapper::Load - bad binding %d", i);
            return false;
        }
    }
    for (int i = 0; i < m_count; ++i) {
        m_bindings[i].kind = static_cast<std::int32_t>(read[i].kind);
        m_bindings[i].code = static_cast<std::int32_t>(read[i].code);
        *m_bindings[i].value = read[i].value;
    }
    return true;
}

bool ioMapper::Load(const char* name, std::uint32_t version) {
    datAssetManager* assets = datAssetManager::GetCurrent();
    StreamLocalScope local;  // control maps are the player's files, never an archive's
    Stream* stream = assets ? assets->Open("", name, "pcmap") : nullptr;
    if (!stream)
        return false;
    // The stream is closed whether or not reading succeeds. When this is false, the bindings and
    // values are as they were before the call.
    const bool ok = Read(stream, version);
    stream->Close();
    return ok;
}

bool ioMapper::Save(const char* name, std::uint32_t version) const {
    datAssetManager* assets = datAssetManager::GetCurrent();
    // Uses the same empty folder argument and "pcmap" extension as Load, so a map is found again
    // under the name it was saved with.
    Stream* stream = assets ? assets->Create("", name, "pcmap") : nullptr;
    if (!stream)
        return false;
    const bool ok = Write(stream, version);
    stream->Close();
    return ok;
}
