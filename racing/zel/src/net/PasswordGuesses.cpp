/*
 * Keeps an unordered table of addresses with their wrong-guess counts; MayGuess only reads it, and
 * the caller reports the outcome of a checked guess through OnWrongGuess or OnRightGuess.
 */
#include "racing/zel/src/net/PasswordGuesses.h"

#include <algorithm>

int netPasswordGuesses::Find(std::uint32_t address) const
{
    for (int i = 0; i < m_Count; ++i)
        if (m_Addresses[i].address == address)
            return i;
    return -1;
}

bool netPasswordGuesses::MayGuess(std::uint32_t address, std::uint32_t now) const
{
    const int known = Find(address);
    if (known < 0 || m_Addresses[known].wrong < kFreeGuesses)
        return true;
    const std::uint32_t doublings = std::min<std::uint32_t>(m_Addresses[known].wrong - kFreeGuesses, 31);
    // After three wrong guesses the wait is 1000 ms, after four 2000; nine would give 64000 and
    // get 60000. At 31 doublings the 64-bit value still fits.
    const std::uint64_t wait = std::min<std::uint64_t>(std::uint64_t(kFirstWaitMs) << doublings, kLongestWaitMs);
    return now - m_Addresses[known].last >= wait;
}

void netPasswordGuesses::OnWrongGuess(std::uint32_t address, std::uint32_t now)
{
    int known = Find(address);
    if (known < 0) {
        if (m_Count < kMaxAddresses) {
            known = m_Count++;
        } else {
            // The address whose latest wrong guess is oldest makes room.
            known = 0;
            // Compares ages, not times, so a wrapped clock still orders them.
            for (int i = 1; i < m_Count; ++i)
                if (now - m_Addresses[i].last > now - m_Addresses[known].last)
                    known = i;
        }
        m_Addresses[known] = {address, 0, now};
    }
    ++m_Addresses[known].wrong;
    m_Addresses[known].last = now;
}

void netPasswordGuesses::OnRightGuess(std::uint32_t address)
{
    const int known = Find(address);
    // The last entry fills the gap, since order carries no meaning here.
    if (known >= 0)
        m_Addresses[known] = m_Addresses[--m_Count];
}
