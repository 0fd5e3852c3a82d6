/*
 * Turns keyboard and controller state into events for twelve logical keys. Each enabled Update
 * saves the last held flags in m_wasHeld, refills m_held and m_strength from the devices, then
 * asks Due which keys fire and Blocked which of those stay silent. The IsKey queries answer from
 * the arrays that pass leaves behind. Keys are plain indexes, so the tables below must keep the
 * same order.
 */
#include "racing/zel/src/ui/Input.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/ui/Clock.h"

namespace {
constexpr std::uint32_t kEventIds[uiInput::kKeys] = {
    0xC0000BB8, 0xC0000BB9, 0xC0000BCC, 0xC0000BCD, 0xC0000BBA, 0xC0000BBB,
    0xC0000BBC, 0xC0000BBD, 0xC0000BEA, 0xC0000BEB, 0xC0000BEC, 0xC0000BED,
};
// The order in which the pseudo id 0x80000C1C registers the twelve events.
constexpr int kRegistrationOrder[uiInput::kKeys] = {0, 1, 4, 5, 6, 7, 2, 3, 8, 9, 10, 11};
constexpr std::uint32_t kFactoryScanCodes[uiInput::kKeys] = {28, 14, 57, 15, 200, 208, 203, 205, 59, 60, 61, 62};
constexpr std::uint32_t kPadMasks[uiInput::kKeys] = {64, 16, 2048, 256, 4096, 16384, 32768, 8192, 32, 128, 1, 2};

constexpr float kFirstRepeat = 0.5f;
constexpr float kNextRepeat = 0.15f;
constexpr BYTE  kDrivingDevice = 22;
constexpr float kStickThreshold = 0.7f;

// Bit 0 is the keyboard; each higher hex digit is one controller, its bits the groups PadBit
// tests. The digit 3 turns on direction pad and stick but not keys 8-11.
std::uint32_t g_defaultDeviceMask = 0x33331;
std::uint32_t g_defaultScanCodes[uiInput::kKeys];

// A controller bit group: 0 direction pad (keys 4-7), 1 stick, 2 keys 8-11.
bool PadBit(std::uint32_t mask, int pad, int group) { return (mask & (0x10u << (4 * pad + group))) != 0; }
bool AnyPadBit(std::uint32_t mask, int pad) { return (mask & (0x70u << (4 * pad))) != 0; }

// Maps 128 to 0 and 255 to 1; 0 lands slightly past -1, at about -1.008.
float Stick(std::uint8_t analog) { return (static_cast<float>(analog) - 128.0f) / 127.0f; }
}  // namespace

// Also discards earlier SetDefault changes; inputs that already exist keep the values their
// constructor copied.
void uiInput::InitKeyTables()
{
    g_defaultDeviceMask = 0x33331;
    std::copy(std::begin(kFactoryScanCodes), std::end(kFactoryScanCodes), g_defaultScanCodes);
}

void uiInput::SetDefaultDeviceMask(std::uint32_t mask) { g_defaultDeviceMask = mask; }

void uiInput::SetDefaultScanCode(int key, std::uint32_t code)
{
    if (key >= 0 && key < kKeys)
        g_defaultScanCodes[key] = code;
}

std::uint32_t uiInput::GetEventIdMatchingKeyId(int key)
{
    if (key < 0 || key >= kKeys) {
        coreFatalf("uiInput::GetEventIdMatchingKeyId: unsupported key id: %d", key);
        return 0;
    }
    return kEventIds[key];
}

uiInput::uiInput(const char* name, uiMaster* parent) : uiWidget(name, parent, true, true), m_deviceMask(g_defaultDeviceMask)
{
    std::copy(std::begin(kPadMasks), std::end(kPadMasks), m_padMask);
    std::copy(std::begin(g_defaultScanCodes), std::end(g_defaultScanCodes), m_scanCode);
    std::fill(std::begin(m_repeat), std::end(m_repeat), std::uint8_t{1});
    AttachToParent(100000);
}

bool uiInput::IsA(const char* name) const { return std::strcmp(name, "uiInput") == 0 || uiWidget::IsA(name); }

void uiInput::SetScanCode(int key, std::uint32_t code)
{
    if (key >= 0 && key < kKeys)
        m_scanCode[key] = code;
}

void uiInput::SetPadMask(int key, std::uint32_t mask)
{
    if (key >= 0 && key < kKeys)
        m_padMask[key] = mask;
}

void uiInput::SetRepeat(int key, bool allowed)
{
    if (key >= 0 && key < kKeys)
        m_repeat[key] = allowed;
}

void uiInput::AddEventHandlerForElement(uiWidget* target, std::uint32_t eventId, uiHandler handler)
{
    if (eventId != uiEvent::kAllKeys) {
        uiWidget::AddEventHandlerForElement(target, eventId, handler);
        return;
    }
    for (int key : kRegistrationOrder)
        uiWidget::AddEventHandlerForElement(target, kEventIds[key], handler);
}

void uiInput::RemoveEventHandlerForElement(uiWidget* target, std::uint32_t eventId)
{
    if (eventId != uiEvent::kAllKeys) {
        uiWidget::RemoveEventHandlerForElement(target, eventId);
        return;
    }
    // Must cover the same ids as the add above, as the pseudo id itself is not registered.
    for (int key : kRegistrationOrder)
        uiWidget::RemoveEventHandlerForElement(target, kEventIds[key]);
}

bool uiInput::Blocked(int key) const
{
    // Mask bit 1 pairs keys 4 and 5, bit 2 pairs 6 and 7, bit 4 pairs 0 and 1. Bit 8 works one
    // way: key 2 silences key 0, but not the reverse. The default mask of 7 leaves bit 8 off.
    const std::uint32_t m = m_conflictMask;
    switch (key) {
    case 0: return ((m & 4) && m_held[1]) || ((m & 8) && m_held[2]);
    case 1: return (m & 4) && m_held[0];
    case 4: return (m & 1) && m_held[5];
    case 5: return (m & 1) && m_held[4];
    case 6: return (m & 2) && m_held[7];
    case 7: return (m & 2) && m_held[6];
    default: return false;
    }
}

bool uiInput::Due(int key, float now) const
{
    if ((m_flags & (kEnabled | kUpdatedSinceEnable)) != (kEnabled | kUpdatedSinceEnable) || !m_held[key])
        return false;
    if (!m_wasHeld[key])
        return true;
    // The wait runs from the last firing: a key pressed at 10.0 repeats once past 10.5 and, if
    // that repeat came at 10.52, again once past 10.67.
    return m_repeat[key] && now - m_lastEvent[key] > (m_longDelay[key] ? kFirstRepeat : kNextRepeat);
}

void uiInput::ReadDevices()
{
    std::fill(std::begin(m_held), std::end(m_held), std::uint8_t{0});
    std::fill(std::begin(m_strength), std::end(m_strength), 0.0f);
    // Keeps the strongest of the sources, so a light stick push cannot lower a pressed key.
    auto raise = [this](int key, float value) { m_strength[key] = std::max(m_strength[key], value); };

    if (m_deviceMask & 1) {
        for (int key = 0; key < kKeys; ++key) {
            if (m_scanCode[key] < 256 && ioKeyDown(static_cast<int>(m_scanCode[key]))) {
                m_held[key] = 1;
                raise(key, m_pressStrength);
            }
        }
    }
    const int pads = std::min(ioJoystickCount(), 4);
    for (int p = 0; p < pads; ++p) {
        const std::uint32_t buttons = ioGetPad(p).buttons;
        const bool          driving = ioGetJoystick(p).devType == kDrivingDevice;
        for (int key = 0; key < kKeys; ++key) {
            // Keys 0-3 work if any group of the controller is on; the others need their own group.
            const bool group = key < 4 ? AnyPadBit(m_deviceMask, p)
                                       : PadBit(m_deviceMask, p, key < 8 ? 0 : 2);
            if (!group || !(buttons & m_padMask[key]))
                continue;
            m_held[key] = 1;
            if (!(driving && key >= 4 && key < 8))
                raise(key, m_pressStrength);
        }
        // Direction keys of a driving device count as held but carry no strength, so they can fire
        // while GetStrength gives 0, unless a later controller raises it.
        if (driving && PadBit(m_deviceMask, p, 0))
            for (int key = 4; key < 8; ++key)
                m_strength[key] = 0.0f;
        if (!PadBit(m_deviceMask, p, 1) || driving)
            continue;
        const float x = Stick(ioGetPad(p).analog[0]);
        const float y = Stick(ioGetPad(p).analog[1]);
        // Holding uses the fixed threshold, not m_deadZone: analog 39 gives -0.701 and holds key
        // 4, while 40 gives -0.693 and does not.
        if (y < -kStickThreshold) m_held[4] = 1;
        if (y > kStickThreshold) m_held[5] = 1;
        if (x < -kStickThreshold) m_held[6] = 1;
        if (x > kStickThreshold) m_held[7] = 1;
        const float dx = ioApplyDeadZone(x, m_deadZone);
        const float dy = ioApplyDeadZone(y, m_deadZone);
        raise(dx < 0.0f ? 6 : 7, std::fabs(dx));
        raise(dy < 0.0f ? 4 : 5, std::fabs(dy));
    }
}

void uiInput::Update()
{
    uiWidget::Update();
    if (!IsEnabled())
        return;
    if (m_flushed) {
        // Flush cleared m_held, so copying it here would make keys still down look like new
        // presses.
        std::fill(std::begin(m_wasHeld), std::end(m_wasHeld), std::uint8_t{1});
        m_flushed = false;
    } else {
        std::copy(std::begin(m_held), std::end(m_held), m_wasHeld);
    }
    // All devices are read before the first event goes out, so Blocked sees the full state of this
    // update.
    ReadDevices();
    const float now = uiNow();
    for (int key = 0; key < kKeys; ++key) {
        m_fired[key] = Due(key, now);
        if (!m_fired[key])
            continue;
        // A blocked key still counts as fired and restarts its wait; only the event is held back,
        // which is why IsKeyFired and IsKeyFiredFiltered can differ.
        if (!Blocked(key))
            PostEvent(kEventIds[key]);
        m_longDelay[key] = !m_wasHeld[key];
        m_lastEvent[key] = now;
    }
}

void uiInput::Flush()
{
    m_flushed = true;
    const float now = uiNow();
    for (int key = 0; key < kKeys; ++key) {
        m_lastEvent[key] = now;
        m_wasHeld[key] = 1;
        m_held[key] = 0;
        m_longDelay[key] = 1;
    }
}

bool uiInput::IsKeyDown(int key) const
{
    // Update leaves m_held as it was while the input is disabled, so the enabled flag has to be
    // checked here too.
    if (key < 0 || key >= kKeys || (m_flags & (kEnabled | kUpdatedSinceEnable)) != (kEnabled | kUpdatedSinceEnable))
        return false;
    return m_held[key] && !Blocked(key);
}

bool uiInput::IsKeyFired(int key) const
{
    if (key < 0 || key >= kKeys || (m_flags & (kEnabled | kUpdatedSinceEnable)) != (kEnabled | kUpdatedSinceEnable))
        return false;
    return m_fired[key] != 0;
}

bool uiInput::IsKeyFiredFiltered(int key) const { return IsKeyFired(key) && !Blocked(key); }
