/*
 * Raises numbers to powers modulo kModulus, which is all the key agreement needs: MakeKeyPair
 * raises the generator to a fresh private exponent, and SharedKey later runs the same PowerMod
 * over the peer's value.
 */
#include "racing/zel/src/net/KeyExchange.h"

#include "racing/zel/src/core/Output.h"

#include "platform/win32/system/GenRandom.h"

std::uint64_t netKeyExchange::MultiplyMod(std::uint64_t a, std::uint64_t b)
{
    return static_cast<std::uint64_t>(static_cast<unsigned __int128>(a) * b % kModulus);
}

std::uint64_t netKeyExchange::PowerMod(std::uint64_t base, std::uint64_t exponent)
{
    std::uint64_t result = 1;
    // Squares the base once per exponent bit, lowest first: exponent 5 (binary 101) multiplies in
    // base and base^4 and skips base^2.
    while (exponent != 0) {
        if (exponent & 1)
            result = MultiplyMod(result, base);
        base = MultiplyMod(base, base);
        exponent >>= 1;
    }
    return result;
}

std::uint64_t netKeyExchange::DrawPrivateKey()
{
    std::uint64_t random = 0;
    // Without the system's random source no key could be trusted.
    if (!RtlGenRandom(&random, sizeof random))
        coreFatalf("netKeyExchange::DrawPrivateKey - no random source");
    constexpr std::uint64_t kTopBit = 1ull << 55;
    return (random & (kTopBit - 1)) | kTopBit;
}

std::uint64_t netKeyExchange::MakeKeyPair(std::uint64_t& privateKey)
{
    privateKey = DrawPrivateKey();
    return PowerMod(kGenerator, privateKey);
}
