/*
 * Turns raw multimedia joystick readings into axis values and one word of state bits. Open probes
 * the device and stores an offset and scale for each axis; Poll applies them, then the dead zone,
 * the drift guard and the release filter. Until an Open has succeeded, Poll reads no device and
 * reports 0.
 */
#include "rpg/core/shell/input/Joystick.h"

#include "platform/mmjoystick/MmJoystick.h"
#include "platform/win32/system/Clock.h"
#include "rpg/core/text/LocalizedCaption.h"

#include <cmath>

namespace {

CLocalizedCaption s_NoJoystick("NO JOYSTICK");

constexpr float         kDriftDistance = 0.35f;
constexpr std::uint32_t kDriftTimeMs = 30000;

// Within the dead zone: 0; beyond it the rest of the travel is stretched back to the full range.
float ApplyDeadZone(float raw, float zone, float scale)
{
    if (raw < -zone)
        return (raw + zone) * scale;
    // With zone 0.2 and scale 1.25, raw 0.6 gives (0.6 - 0.2) * 1.25 = 0.5; the result grows from
    // 0 at the zone's edge instead of jumping to 0.2.
    if (raw > zone)
        return (raw - zone) * scale;
    return 0.0f;
}

// Hat angle in hundredths of a degree; the ranges overlap so diagonals set two bits.
std::uint32_t HatBits(DWORD pov)
{
    if (pov == JOY_POVCENTERED)
        return 0;
    std::uint32_t bits = 0;
    // Up needs two ranges because it spans the wrap at 36000. An angle of 4500 is below 7500 and
    // above 1500, so it sets up and right.
    if ((pov > 28500 && pov < 36001) || pov < 7500)
        bits |= CJoystick::kHatUp;
    if (pov > 1500 && pov < 16500)
        bits |= CJoystick::kHatRight;
    if (pov > 10500 && pov < 25500)
        bits |= CJoystick::kHatDown;
    if (pov > 19500 && pov < 34500)
        bits |= CJoystick::kHatLeft;
    return bits;
}

bool ReadPosition(std::uint32_t device, JOYINFOEX& info)
{
    info = JOYINFOEX{};
    info.dwSize = sizeof info;
    info.dwFlags = JOY_RETURNALL;
    return joyGetPosEx(device, &info) == JOYERR_NOERROR;
}

}  // namespace

CJoystick::CJoystick(std::uint32_t device) : m_nDevice(device)
{
    Open(device);
}

CJoystick& CJoystick::GetInstance()
{
    static CJoystick joystick(0);
    return joystick;
}

bool CJoystick::Open(std::uint32_t device)
{
    m_nDevice = device;
    // Reset ahead of the early returns, so a failed open leaves the placeholder name and a closed
    // device.
    m_Name = s_NoJoystick.GetCString();
    m_nReleasedMask = 0;
    m_bOpened = false;
    if (joyGetNumDevs() < device)
        return false;
    JOYCAPSA caps;
    JOYINFOEX position;
    // The position is read only to prove that a stick answers; its values are not used.
    if (joyGetDevCapsA(device, &caps, sizeof caps) != JOYERR_NOERROR || !ReadPosition(device, position))
        return false;
    m_nOffsetX = -static_cast<std::int32_t>(caps.wXmin);
    m_nOffsetY = -static_cast<std::int32_t>(caps.wYmin);
    m_nOffsetZ = -static_cast<std::int32_t>(caps.wZmin);
    m_nOffsetR = -static_cast<std::int32_t>(caps.wRmin);
    // X and Y scale to a span of 2, from which Poll subtracts 1; Z and R scale to a span of 1 and
    // stay unsigned.
    m_fRangeScaleX = 2.0f / static_cast<float>(static_cast<std::int64_t>(caps.wXmax) - caps.wXmin);
    m_fRangeScaleY = 2.0f / static_cast<float>(static_cast<std::int64_t>(caps.wYmax) - caps.wYmin);
    m_fRangeScaleZ = 1.0f / static_cast<float>(static_cast<std::int64_t>(caps.wZmax) - caps.wZmin);
    m_fRangeScaleR = 1.0f / static_cast<float>(static_cast<std::int64_t>(caps.wRmax) - caps.wRmin);
    // The result is ignored: when only the OEM key is found, that key's text remains as the name.
    GetOemName(device, m_Name);
    m_Name.TrimLeft();
    m_Name.TrimRight();
    if (m_Name.IsEmpty())
        m_Name = "Unknown Joystick";
    m_bOpened = true;
    return true;
}

std::uint32_t CJoystick::Poll()
{
    m_fX = m_fY = 0.0f;
    std::uint32_t state = 0;
    JOYINFOEX position;
    if (m_bOpened && ReadPosition(m_nDevice, position)) {
        const auto axis = [](DWORD value, std::int32_t offset, float scale) {
            return static_cast<float>(static_cast<std::int32_t>(value) + offset) * scale;
        };
        m_fX = ApplyDeadZone(axis(position.dwXpos, m_nOffsetX, m_fRangeScaleX) - 1.0f, m_fDeadZoneX, m_fScaleX);
        m_fY = ApplyDeadZone(axis(position.dwYpos, m_nOffsetY, m_fRangeScaleY) - 1.0f, m_fDeadZoneY, m_fScaleY);
        m_fZ = axis(position.dwZpos, m_nOffsetZ, m_fRangeScaleZ);
        m_fR = axis(position.dwRpos, m_nOffsetR, m_fRangeScaleR);
        // Must precede the direction bits, so that a stick judged to be at rest sets none.
        GuardAgainstDrift();
        if (m_fY < 0) state |= kUp;
        if (m_fY > 0) state |= kDown;
        if (m_fX < 0) state |= kLeft;
        if (m_fX > 0) state |= kRight;
        state |= position.dwButtons & kButtonMask;
        state |= HatBits(position.dwPOV);
    }
    // The mask is empty after Open, so the first poll reports 0. A failed read has state 0 and
    // thus marks every bit as released.
    m_nState = state & m_nReleasedMask;
    m_nReleasedMask |= ~state;
    return m_nState;
}

void CJoystick::GuardAgainstDrift()
{
    const std::uint32_t now = GetTickCount();
    if (!m_bRestKnown) {
        m_bRestKnown = true;
        m_fRestX = m_fX;
        m_fRestY = m_fY;
        // Backdated by the full limit: the first poll still passes the position on, but one
        // millisecond later an unmoved stick counts as centred.
        m_nRestTick = now - kDriftTimeMs;
    }
    if (std::fabs(m_fX - m_fRestX) > kDriftDistance || std::fabs(m_fY - m_fRestY) > kDriftDistance) {
        m_fRestX = m_fX;
        m_fRestY = m_fY;
        m_nRestTick = now;
    }
    // Unsigned subtraction keeps the elapsed time right when the tick count wraps to 0.
    if (now - m_nRestTick > kDriftTimeMs)
        m_fX = m_fY = 0.0f;
}
