/*
 * Eases along half a cosine wave: 0.25 gives about 0.146.
 */
#include "racing/uikit/Ease.h"

#include <cmath>
#include <numbers>

float CosineEaseInOut(float t)
{
    // Written negated so that NaN gives 0 too.
    if (!(t > 0.0f))
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    return (1.0f - std::cos(std::numbers::pi_v<float> * t)) * 0.5f;
}
