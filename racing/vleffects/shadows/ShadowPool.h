#pragma once
// vlShadowPool: a fixed pool of 170 seven-word entries with a count, which each car render
// model holds eight of; what the entries mean is the car model's business. Plain data.

#include <cstdint>

class vlShadowPool {
public:
    static constexpr int kEntries = 170;

    std::uint32_t entries[kEntries][7];
    std::uint32_t count;

    vlShadowPool();
};
