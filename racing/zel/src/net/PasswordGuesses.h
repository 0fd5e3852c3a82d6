#pragma once
// netPasswordGuesses: how a host slows an address that keeps guessing its session password.
//
// The first kFreeGuesses wrong passwords from an address cost nothing; after that the address
// waits before its next guess is checked: kFirstWaitMs after its latest wrong guess, doubled for
// each wrong guess since, up to kLongestWaitMs. A guess that comes while the address waits is
// not checked and does not lengthen the wait; a right password forgets the address. At most
// kMaxAddresses are remembered: a new one takes the place of the one whose latest wrong guess is
// oldest. Addresses are IPv4 addresses (any byte order, used as keys only); times are the
// millisecond clock, which may wrap. Fixed storage; main thread only.

#include <cstdint>

class netPasswordGuesses {
public:
    static constexpr std::uint32_t kFreeGuesses = 3;
    static constexpr std::uint32_t kFirstWaitMs = 1000;
    static constexpr std::uint32_t kLongestWaitMs = 60000;
    static constexpr int           kMaxAddresses = 64;

    // Whether a guess from the address may be checked now.
    bool MayGuess(std::uint32_t address, std::uint32_t now) const;
    void OnWrongGuess(std::uint32_t address, std::uint32_t now);
    void OnRightGuess(std::uint32_t address);

private:
    struct Address {
        std::uint32_t address;
        std::uint32_t wrong;   // wrong guesses since the last right one
        std::uint32_t last;    // ms, when the latest wrong guess came
    };

    int Find(std::uint32_t address) const;

    Address m_Addresses[kMaxAddresses] = {};
    int     m_Count = 0;
};
