/*
 * Keeps a small list of addresses with the count and time of their wrong passwords, and derives
 * from it whether the next guess may be checked. The caller asks MayGuess first, which changes
 * nothing, and then reports the outcome through OnWrongGuess or OnRightGuess.
 */
#include "rpg/session/net/readers/JoinPasswordGuesses.h"

#include <algorithm>

namespace {

template <typename Addresses>
auto FindAddress(Addresses& addresses, std::uint32_t address)
{
    return std::find_if(addresses.begin(), addresses.end(), [address](const auto& known) { return known.m_nAddress == address; });
}

}  // namespace

bool CJoinPasswordGuesses::MayGuess(std::uint32_t address, std::uint32_t now) const
{
    const auto known = FindAddress(m_Addresses, address);
    if (known == m_Addresses.end() || known->m_nWrong < kFreeGuesses) return true;
    // Three wrong guesses give no doubling and a wait of 1000 ms, five give 4000, nine give 64000,
    // cut to 60000. The limit of 31 keeps the shift within the 64-bit value.
    const std::uint32_t doublings = std::min<std::uint32_t>(known->m_nWrong - kFreeGuesses, 31);
    const std::uint64_t wait = std::min<std::uint64_t>(std::uint64_t(kFirstWaitMs) << doublings, kLongestWaitMs);
    // Unsigned subtraction survives a wrap: from 0xFFFFFF00 to 0x100 is 512 ms.
    return now - known->m_nLast >= wait;
}

void CJoinPasswordGuesses::OnWrongGuess(std::uint32_t address, std::uint32_t now)
{
    auto known = FindAddress(m_Addresses, address);
    if (known == m_Addresses.end()) {
        if (m_Addresses.size() < kMaxAddresses) {
            known = m_Addresses.insert(m_Addresses.end(), SAddress{address, 0, now});
        } else {
            // The address whose latest wrong guess is oldest makes room.
            known = std::max_element(m_Addresses.begin(), m_Addresses.end(), [now](const SAddress& a, const SAddress& b) {
                // Compares ages rather than tick counts, so the order holds across a wrap.
                return now - a.m_nLast < now - b.m_nLast;
            });
            *known = SAddress{address, 0, now};
        }
    }
    ++known->m_nWrong;
    known->m_nLast = now;
}

void CJoinPasswordGuesses::OnRightGuess(std::uint32_t address)
{
    const auto known = FindAddress(m_Addresses, address);
    if (known != m_Addresses.end()) m_Addresses.erase(known);
}
