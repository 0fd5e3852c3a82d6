#pragma once
// netKeyExchange: the 64-bit Diffie-Hellman exchange by which two members agree on the key of
// their encrypted packets.
//
// Every copy of the program shares the modulus M (the largest safe prime below 2^56) and the
// generator g = 5. A private exponent has bits 0-54 drawn from the system's random source, bit
// 55 set and bits 56-63 clear; its public value is g^exponent mod M. The shared key of a pair is
// the other's public value raised to one's own exponent; both ends arrive at the same number.
// Values from peers may be any 64-bit number: the arithmetic is defined for all of them.
// Thread-safe.

#include <cstdint>

class netKeyExchange {
public:
    static constexpr std::uint64_t kModulus = 0x00FFFFFFFFFFF737ull;
    static constexpr std::uint64_t kGenerator = 5;

    // a × b mod M, over the full 128-bit product.
    static std::uint64_t MultiplyMod(std::uint64_t a, std::uint64_t b);
    // base^exponent mod M; an exponent of 0 gives 1.
    static std::uint64_t PowerMod(std::uint64_t base, std::uint64_t exponent);
    // A new private exponent.
    static std::uint64_t DrawPrivateKey();
    // Draws a private exponent into `privateKey` and answers its public value.
    static std::uint64_t MakeKeyPair(std::uint64_t& privateKey);
    // Whether a peer's public value can agree a key: 0, 1 and M - 1 give a key that anybody
    // knows, whatever the own exponent; M or more is no value of the group, which no peer sends.
    static bool          IsUsablePublicValue(std::uint64_t value) { return value > 1 && value < kModulus - 1; }
    // The key shared with the owner of `theirPublic`.
    static std::uint64_t SharedKey(std::uint64_t theirPublic, std::uint64_t ownPrivate)
    {
        return PowerMod(theirPublic, ownPrivate);
    }
};
