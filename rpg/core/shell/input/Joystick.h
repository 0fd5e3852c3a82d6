#pragma once
// CJoystick: one joystick read through the system's multimedia joystick calls.
//
// The stick's axes become numbers from -1 to 1 past a dead zone of 0.2 (negative y is up), the
// throttle and rudder numbers from 0 to 1; directions, hat and buttons fold into one state word:
// bits 0-23 buttons 1-24, 24 hat left, 25 hat right, 26 hat up, 27 hat down, 28 stick left,
// 29 right, 30 up, 31 down. A bit is reported only once it has been seen released since the
// device was opened, so a button held at start-up does not fire. A stick that has not moved by
// more than 0.35 for 30 s counts as centred, so a drifting stick does not steer. Without a
// device, every poll reports 0. Key and button names for the controls screen come from the
// system's registry when the driver gives them. Main thread only.

#include "rpg/core/text/Str.h"

#include <cstdint>

class CJoystick {
public:
    static constexpr std::uint32_t kButtonMask = 0x00FFFFFF;
    static constexpr std::uint32_t kHatLeft = 1u << 24, kHatRight = 1u << 25, kHatUp = 1u << 26, kHatDown = 1u << 27;
    static constexpr std::uint32_t kLeft = 1u << 28, kRight = 1u << 29, kUp = 1u << 30, kDown = 1u << 31;
    static constexpr int           kNoCanDo = 166;        // GetOemName's failure

    explicit CJoystick(std::uint32_t device);

    // The joystick of device 0, opened on first use.
    static CJoystick& GetInstance();

    // Re-reads the capabilities and forgets which bits were released; false without a device.
    bool          Open(std::uint32_t device);
    std::uint32_t Poll();                                  // the state word

    const char* GetName() const { return m_Name.GetCString(); }
    float       GetX() const    { return m_fX; }
    float       GetY() const    { return m_fY; }
    float       GetZ() const    { return m_fZ; }           // throttle, 0 … 1
    float       GetR() const    { return m_fR; }           // rudder, 0 … 1

    // "Left", "Hat Up", "Button 3" or the driver's own name of the button.
    void GetButtonName(int bit, CStr& text) const;
    // "Joy " and the names of the set bits, lowest first, joined by "+".
    void GetButtonsName(std::uint32_t mask, CStr& text) const;
    // The device's display name from the registry: 0, or kNoCanDo with the text read so far.
    static int GetOemName(std::uint32_t device, CStr& text);

private:
    static constexpr float kDeadZone = 0.2f;

    void  GuardAgainstDrift();

    std::uint32_t m_nDevice;
    float         m_fDeadZoneX = kDeadZone, m_fScaleX = 1.0f / (1.0f - kDeadZone);
    float         m_fDeadZoneY = kDeadZone, m_fScaleY = 1.0f / (1.0f - kDeadZone);
    float         m_fX = 0, m_fY = 0;
    float         m_fZ = 0, m_fR = 0;
    std::int32_t  m_nOffsetX = 0, m_nOffsetY = 0, m_nOffsetZ = 0, m_nOffsetR = 0;
    float         m_fRangeScaleX = 0, m_fRangeScaleY = 0;
    float         m_fRangeScaleZ = 0, m_fRangeScaleR = 0;
    std::uint32_t m_nState = 0;
    CStr          m_Name;
    std::uint32_t m_nReleasedMask = 0;
    float         m_fRestX = 0, m_fRestY = 0;
    std::uint32_t m_nRestTick = 0;
    bool          m_bRestKnown = false;                    // the first poll sets the rest position
    bool          m_bOpened = false;
};
