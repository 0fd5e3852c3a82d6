#include "racing/vleffects/Halton.h"

#include "racing/zel/src/core/Output.h"

#include <cmath>

namespace {
constexpr float kTwoPi = 6.2831855f;
}

void rtHalton::Init(int index, int base)
{
    // Base 1 would never run out of digits and base 0 divides by zero.
    if (base < 2)
        base = 2;
    invBase_ = 1.0f / static_cast<float>(base);
    value_ = 0.0f;
    float f = invBase_;
    while (index > 0) {
        value_ += static_cast<float>(index % base) * f;
        index /= base;
        f *= invBase_;
    }
}

float rtHalton::GetNum()
{
    float r = 0.9999999f - value_;
    if (r <= 0.0f) {
        coreErrorf("rtHalton::GetNum()- Numerical problem");
        r = 0.1f;
    }
    const float h0 = invBase_;
    if (h0 < r) {
        value_ += h0;
    } else {
        // The low digits are full: clear them and carry into the first digit with room.
        float h = h0;
        float hh;
        do {
            hh = h;
            h = hh * h0;
        } while (h >= r);
        value_ += hh + h - 1.0f;
    }
    return value_;
}

void rtDiskSample(float u, float v, Vector2& out)
{
    const float radius = std::sqrt(v);
    const float angle = kTwoPi * u;
    out.Set(std::cos(angle) * radius, std::sin(angle) * radius);
}

void rtSphereSample(float u, float v, Vector3& out)
{
    const float s = std::sqrt((1.0f - v) * v);
    const float angle = kTwoPi * u;
    out.Set(2.0f * s * std::cos(angle), 1.0f - 2.0f * v, 2.0f * s * std::sin(angle));
}
