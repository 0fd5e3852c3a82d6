#include "racing/zel/src/snd_control/DriverStatus.h"

#include "racing/zel/src/core/LittleEndian.h"

#include <cstring>

void sndDriverStatus::Reset()
{
    std::memset(m_bytes, 0, sizeof m_bytes);
    SetStatus(kNotRunning, kCodeStopped);
}

std::uint16_t sndDriverStatus::Status() const { return coreLoadU16(m_bytes); }
std::uint16_t sndDriverStatus::Code() const { return coreLoadU16(m_bytes + 2); }

void sndDriverStatus::SetStatus(std::uint16_t status, std::uint16_t code)
{
    coreStoreU16(m_bytes, status);
    coreStoreU16(m_bytes + 2, code);
}

std::uint16_t sndDriverStatus::SfxOwner(int voice) const { return coreLoadU16(m_bytes + 204 + 2 * voice); }

void sndDriverStatus::SetSfx(int voice, int busy, int state, std::uint16_t owner)
{
    m_bytes[76 + voice] = static_cast<std::uint8_t>(busy);
    m_bytes[140 + voice] = static_cast<std::uint8_t>(state);
    coreStoreU16(m_bytes + 204 + 2 * voice, owner);
}
