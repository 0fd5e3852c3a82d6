/*
 * Stores two bits per key and a ring of typed codes. KeyDown, KeyUp and PushTypedChar record
 * input; the query methods read it, and most of them consume the pressed bit they report. The
 * clearing methods pump messages before they clear, unless noPump is set.
 */
#include "rpg/core/shell/input/KeyboardState.h"

#include "rpg/core/shell/AppShell.h"

CKeyboardState& CKeyboardState::GetInstance()
{
    static CKeyboardState state;
    return state;
}

void CKeyboardState::KeyDown(std::uint32_t key)
{
    if (key < kKeyCount)
        m_Keys[key] |= kDown | kPressed;
}

void CKeyboardState::KeyUp(std::uint32_t key)
{
    // The pressed bit stays, so a tap that begins and ends between two polls is still seen by
    // WasKeyPressed.
    if (key < kKeyCount)
        m_Keys[key] &= ~kDown;
}

bool CKeyboardState::IsKeyDown(std::uint32_t key) const
{
    if (key == 0)
        return true;
    return key < kKeyCount && (m_Keys[key] & kDown) != 0;
}

bool CKeyboardState::WasKeyPressed(std::uint32_t key)
{
    if (key >= kKeyCount)
        return false;
    // A held key answers true on every call, because only the pressed bit is cleared.
    const bool result = (m_Keys[key] & (kDown | kPressed)) != 0;
    m_Keys[key] &= ~kPressed;
    return result;
}

std::uint32_t CKeyboardState::FirstKeyDownOrPressed()
{
    for (std::uint32_t key = 1; key < kKeyCount; ++key)
        if (m_Keys[key] & (kDown | kPressed)) {
            m_Keys[key] &= ~kPressed;
            return key;
        }
    return 0;
}

std::uint32_t CKeyboardState::FirstKeyPressed()
{
    for (std::uint32_t key = 1; key < kKeyCount; ++key)
        if (m_Keys[key] & kPressed) {
            m_Keys[key] &= ~kPressed;
            return key;
        }
    return 0;
}

std::uint32_t CKeyboardState::FirstKeyPressedExcept(std::uint32_t excluded)
{
    for (std::uint32_t key = 1; key < kKeyCount; ++key) {
        if ((m_Keys[key] & kPressed) == 0)
            continue;
        m_Keys[key] &= ~kPressed;
        // The scan stops at the first other key, so pressed bits of higher keys survive for the
        // next call.
        if (key != excluded)
            return key;
    }
    return 0;
}

void CKeyboardState::ClearBit(std::uint32_t bit, bool noPump)
{
    if (!noPump)
        PumpMessages();
    for (std::uint32_t key = 1; key < kKeyCount; ++key)
        m_Keys[key] &= ~bit;
}

void CKeyboardState::ClearPressed(bool noPump) { ClearBit(kPressed, noPump); }

void CKeyboardState::ClearDown(bool noPump) { ClearBit(kDown, noPump); }

void CKeyboardState::ClearAll(bool noPump)
{
    ClearPressed(noPump);
    ClearDown(noPump);
    FlushTypedChars(noPump);
    if (!noPump)
        PumpMessages();
}

void CKeyboardState::PushTypedChar(std::uint32_t code)
{
    // ReadTypedChar returns 0 for an empty ring, so 0 cannot be a stored code.
    if (code == 0)
        return;
    m_Ring[m_nWrite] = static_cast<std::uint8_t>(code);
    m_nWrite = (m_nWrite + 1) % kRingSize;
    // When full, write and read index coincide and the oldest code has just been overwritten.
    // After 11 pushes into a fresh ring both are 1, and the second code is the oldest.
    if (m_nCount == kRingSize)
        m_nRead = (m_nRead + 1) % kRingSize;   // the oldest code is dropped
    else
        ++m_nCount;
}

std::uint32_t CKeyboardState::ReadTypedChar()
{
    if (m_nCount == 0)
        return 0;
    const std::uint32_t code = m_Ring[m_nRead];
    m_nRead = (m_nRead + 1) % kRingSize;
    --m_nCount;
    return code;
}

void CKeyboardState::FlushTypedChars(bool noPump)
{
    if (!noPump)
        PumpMessages();
    m_nCount = 0;
    // Read and write index must meet when the count is 0, or the next read would return an old
    // code.
    m_nRead = m_nWrite;
}
