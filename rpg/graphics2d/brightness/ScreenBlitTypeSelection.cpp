/*
 * Turns a light level into per-field amounts and picks the blit type that draws the screen.
 * Choosing a light type also stores the level in it, so each such choice overwrites the amounts
 * all its objects share.
 */
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/brightness/ScreenLightBlitTypes.h"

#include <algorithm>

void LightAmount::Set(std::int32_t level)
{
    m_level  = std::clamp(level, 0, 255);
    m_light5 = static_cast<std::uint32_t>(m_level) >> 3;
    m_light6 = static_cast<std::uint32_t>(m_level) >> 2;
}

namespace {

template <class Add, class Subtract>
CBlitType* Lit(CBlitType* otherwise, std::int32_t level, std::int32_t threshold, Add* add, Subtract* subtract)
{
    if (level >= threshold) {
        add->SetLightLevel(level);
        return add;
    }
    if (level <= -threshold) {
        subtract->SetLightLevel(-level);
        return subtract;
    }
    return otherwise;
}

}  // namespace

CBlitType* SelectScreenBlitType(CBlitType* requested, float fadeLevel, float brightness, bool screenIs565)
{
    if (requested != GetNormalBlitType())
        return requested;
    const float  x     = fadeLevel * brightness - 1.0f;
    std::int32_t level = static_cast<std::int32_t>(128.0f * x);
    if (level < 0)
        level = static_cast<std::int32_t>(256.0f * x);
    // 4 is the first level with a 6-bit amount, 4 >> 2 = 1, and 8 the first with a 5-bit amount, 8
    // >> 3 = 1.
    if (screenIs565)
        return Lit(requested, level, 4, GetAddLight565BlitType(), GetSubtractLight565BlitType());
    return Lit(GetConvertTo555BlitType(), level, 8, GetAddLight555BlitType(), GetSubtractLight555BlitType());
}
