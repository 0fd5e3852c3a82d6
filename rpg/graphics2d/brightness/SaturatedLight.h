#pragma once
// Per-pixel light of the screen light types. Plain forms saturate through tables indexed by
// field + light (or field - light, offset by the field's range), wide enough for every sum, so
// no comparison happens per pixel.

#include "rpg/graphics2d/brightness/ScreenLightBlitTypes.h"

#include <array>
#include <cstdint>

namespace screenlight {

// Index v = 0 .. 2 x Limit + 1: min(v, Limit) << Shift.
template <std::uint32_t Limit, std::uint32_t Shift>
constexpr std::array<std::uint32_t, 2 * (Limit + 1)> MakeAddTable()
{
    std::array<std::uint32_t, 2 * (Limit + 1)> table{};
    for (std::uint32_t v = 0; v < table.size(); ++v)
        table[v] = (v < Limit ? v : Limit) << Shift;
    return table;
}
// Index v + Limit + 1 for v = -(Limit + 1) .. Limit: max(v, 0) << Shift.
template <std::uint32_t Limit, std::uint32_t Shift>
constexpr std::array<std::uint32_t, 2 * (Limit + 1)> MakeSubtractTable()
{
    std::array<std::uint32_t, 2 * (Limit + 1)> table{};
    for (std::uint32_t i = Limit + 1; i < table.size(); ++i)
        table[i] = (i - (Limit + 1)) << Shift;
    return table;
}

inline constexpr auto AddRed565       = MakeAddTable<31, 11>();
inline constexpr auto AddGreen565     = MakeAddTable<63, 5>();
inline constexpr auto AddRed555       = MakeAddTable<31, 10>();
inline constexpr auto AddGreen555     = MakeAddTable<31, 5>();
inline constexpr auto AddBlue         = MakeAddTable<31, 0>();
inline constexpr auto SubtractRed565   = MakeSubtractTable<31, 11>();
inline constexpr auto SubtractGreen565 = MakeSubtractTable<63, 5>();
inline constexpr auto SubtractRed555   = MakeSubtractTable<31, 10>();
inline constexpr auto SubtractGreen555 = MakeSubtractTable<31, 5>();
inline constexpr auto SubtractBlue     = MakeSubtractTable<31, 0>();

// 5-6-5 pixel c (low 16 bits) with light added to / removed from each field.
inline std::uint32_t AddLight565(std::uint32_t c, const LightAmount& l)
{
    return AddRed565[((c >> 11) & 31) + l.m_light5] | AddGreen565[((c >> 5) & 63) + l.m_light6] |
           AddBlue[(c & 31) + l.m_light5];
}
inline std::uint32_t SubtractLight565(std::uint32_t c, const LightAmount& l)
{
    return SubtractRed565[((c >> 11) & 31) + 32 - l.m_light5] | SubtractGreen565[((c >> 5) & 63) + 64 - l.m_light6] |
           SubtractBlue[(c & 31) + 32 - l.m_light5];
}
// 5-5-5 pixel q with light added to / removed from each 5-bit field.
inline std::uint32_t AddLight555(std::uint32_t q, const LightAmount& l)
{
    return AddRed555[((q >> 10) & 31) + l.m_light5] | AddGreen555[((q >> 5) & 31) + l.m_light5] |
           AddBlue[(q & 31) + l.m_light5];
}
inline std::uint32_t SubtractLight555(std::uint32_t q, const LightAmount& l)
{
    return SubtractRed555[((q >> 10) & 31) + 32 - l.m_light5] | SubtractGreen555[((q >> 5) & 31) + 32 - l.m_light5] |
           SubtractBlue[(q & 31) + 32 - l.m_light5];
}

}  // namespace screenlight
