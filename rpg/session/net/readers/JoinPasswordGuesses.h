#pragma once
// CJoinPasswordGuesses
//
// How a host slows an address that keeps guessing its join password. The first kFreeGuesses
// wrong passwords from an address cost nothing; after that the address waits before its next
// guess is checked: kFirstWaitMs after its latest wrong guess, doubled for each wrong guess
// since, up to kLongestWaitMs. A guess that comes while the address waits is refused unchecked
// and does not lengthen the wait; a right password forgets the address. At most kMaxAddresses
// are remembered: a new one takes the place of the one whose latest wrong guess is oldest.
//
// Addresses are IPv4 addresses as the session reports them; times are tick counts in
// milliseconds (the difference of two is taken, so the count may wrap). Main thread only.

#include <cstdint>
#include <vector>

class CJoinPasswordGuesses {
public:
    static constexpr std::uint32_t kFreeGuesses   = 3;
    static constexpr std::uint32_t kFirstWaitMs   = 1000;
    static constexpr std::uint32_t kLongestWaitMs = 60000;
    static constexpr std::uint32_t kMaxAddresses  = 64;

    // Whether a guess from the address may be checked now.
    bool MayGuess(std::uint32_t address, std::uint32_t now) const;
    void OnWrongGuess(std::uint32_t address, std::uint32_t now);
    void OnRightGuess(std::uint32_t address);

private:
    struct SAddress {
        std::uint32_t m_nAddress;
        std::uint32_t m_nWrong;  // wrong guesses since the last right one
        std::uint32_t m_nLast;   // when the latest wrong guess came
    };

    std::vector<SAddress> m_Addresses;
};
