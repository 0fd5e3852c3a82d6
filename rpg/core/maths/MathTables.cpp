/*
 * Trades accuracy for speed in trigonometry and square roots by reading precomputed tables, and
 * adds rounding, bit and plane geometry helpers. BuildMathTables must run before the sine, cosine,
 * arctangent and square root look-ups, which read zeros until then. Angles are wrapped into one
 * turn and turned into an index; arctangents and roots are reduced to the small range their tables
 * cover.
 */
#include "rpg/core/maths/MathTables.h"

#include "rpg/core/maths/IntegerConversion.h"

#include <bit>
#include <cmath>

namespace {

float         s_Sin[kTrigTableSteps + 1];
float         s_Cos[kTrigTableSteps + 1];
float         s_Atan[kAtanTableSteps + 1];
std::uint8_t  s_SqrtMantissa[256];  // top 7 mantissa bits: [0, 128) even exponents, [128, 256) odd

constexpr std::uint32_t kMantissaShift = 16;  // the 7 table bits sit at the top of the 23
constexpr std::uint32_t kMantissaMask  = 0x7F;

// The nearest integer under the processor's rounding, one less when that lies above `v`.
double FloorByRounding(double v)
{
    double n = std::nearbyint(v);
    return n > v ? n - 1.0 : n;
}

// Brings an angle into [0, 2π) the way the table look-ups always have: products in extended
// precision, the angle itself kept in a float. The nudges by 0.01 keep rounding at the ends
// of a turn from landing on 0 or 2π.
float WrapAngle(float a)
{
    if (a < 0.0f) {
        // Adds one turn more than the whole turns in the angle: -7 holds one, so two are added and
        // the result is about 5.57.
        double turns = FloorByRounding(-static_cast<double>(a) * kInverseTwoPi);
        a = static_cast<float>((turns + 1.0) * kTwoPi + a);
        if (!(a > 0.0f))
            a += 0.01f;
    }
    // Not an else: a tiny negative angle can leave the branch above rounded up to a full turn.
    if (a >= kTwoPi) {
        double turns = FloorByRounding(static_cast<double>(a) * kInverseTwoPi);
        a = static_cast<float>(a - turns * kTwoPi);
        if (a >= kTwoPi)
            a -= 0.01f;
        if (!(a > 0.0f))
            a = 0.0f;
    }
    return a;
}

// The table entry below a wrapped angle. Angles that cannot wrap (NaN, beyond the range of a
// turn count) land on the nearest end instead of reading outside the table.
int TrigIndex(float angle)
{
    double index = FloorByRounding(static_cast<double>(WrapAngle(angle)) * kAngleToIndex);
    // Negated so that NaN, which fails every comparison, also takes the first entry.
    if (!(index >= 0.0))
        return 0;
    return index > kTrigTableSteps ? kTrigTableSteps : static_cast<int>(index);
}

// The quotient lies in [0, 1] but for two infinities, whose NaN quotient stands for 1.
float AtanEntry(float smaller, float larger)
{
    const float ratio = smaller / larger;
    return s_Atan[ratio >= 0.0f && ratio <= 1.0f ? static_cast<int>(std::nearbyint(static_cast<double>(ratio) * kAtanTableSteps))
                                                 : kAtanTableSteps];
}

std::uint8_t TopMantissaBits(float v)
{
    return static_cast<std::uint8_t>((std::bit_cast<std::uint32_t>(v) >> kMantissaShift) & kMantissaMask);
}

}  // namespace

void BuildMathTables()
{
    // Runs through the last index inclusive, because TrigIndex can return kTrigTableSteps itself.
    for (int i = 0; i <= kTrigTableSteps; ++i) {
        long double angle = i * static_cast<long double>(kAngleStep);
        s_Sin[i] = static_cast<float>(std::sin(angle));
        s_Cos[i] = static_cast<float>(std::cos(angle));
    }
    s_Atan[0] = 0.0f;
    // The argument works out as i / 1000. Entry 0 is set apart, so i is never zero in the
    // division.
    for (int i = 1; i <= kAtanTableSteps; ++i)
        s_Atan[i] = static_cast<float>(std::atan2(10.0, 10000.0 / i));
    for (std::uint32_t i = 0; i < 128; ++i) {
        float evenExponent = std::bit_cast<float>(0x3F800000u | (i << kMantissaShift));  // 1 + i/128
        float oddExponent  = std::bit_cast<float>(0x40000000u | (i << kMantissaShift));  // 2 + i/64
        // Roots of values in [1, 4) lie in [1, 2), so their exponent is known and the mantissa
        // bits are enough.
        s_SqrtMantissa[i]       = TopMantissaBits(std::sqrt(evenExponent));
        s_SqrtMantissa[128 + i] = TopMantissaBits(std::sqrt(oddExponent));
    }
}

float TableSin(float angle) { return s_Sin[TrigIndex(angle)]; }
float TableCos(float angle) { return s_Cos[TrigIndex(angle)]; }

void TableSinCos(float angle, float& sine, float& cosine)
{
    int index = TrigIndex(angle);
    sine   = s_Sin[index];
    cosine = s_Cos[index];
}

float TableAtan2(float y, float x)
{
    if (std::isnan(y) || std::isnan(x))
        return 0.0f;
    // With y zero, any x that is not positive gives pi, zero included.
    if (y == 0.0f)
        return x > 0.0f ? 0.0f : kPi;
    if (x == 0.0f)
        return y > 0.0f ? kHalfPi : -kHalfPi;
    // Each quadrant divides the smaller magnitude by the larger to stay within the table, and uses
    // the complement when y dominates: (x 1, y 2) gives pi/2 minus the entry for 0.5.
    if (x > 0.0f) {
        if (y > 0.0f)
            return y < x ? AtanEntry(y, x) : kHalfPi - AtanEntry(x, y);
        return -y < x ? -AtanEntry(-y, x) : AtanEntry(x, -y) - kHalfPi;
    }
    if (y > 0.0f)
        return -x > y ? kPi - AtanEntry(y, -x) : AtanEntry(-x, y) + kHalfPi;
    return -x > -y ? AtanEntry(-y, -x) - kPi : -kHalfPi - AtanEntry(-x, -y);
}

float FastSqrt(float x)
{
    if (!(x > 0.0f))
        return 0.0f;
    std::uint32_t bits     = std::bit_cast<std::uint32_t>(x);
    std::int32_t  exponent = static_cast<std::int32_t>((bits >> 23) & 0xFF) - 127;
    // Halving an odd exponent leaves a factor of 2, which the upper half of the table includes.
    // For 9 = 1.125 × 2^3 the index is 16 + 128, whose entry holds the root of 2.25, 1.5; the
    // halved exponent is 1, so the result is 3.
    std::uint32_t index    = ((bits >> kMantissaShift) & kMantissaMask) + ((exponent & 1) ? 128 : 0);
    std::uint32_t result   = (static_cast<std::uint32_t>((exponent >> 1) + 127) << 23)
                           | (static_cast<std::uint32_t>(s_SqrtMantissa[index]) << kMantissaShift);
    return std::bit_cast<float>(result);
}

std::int32_t FloorToInt(float x) { return TruncateToInt32(FloorFloat(x)); }

float FloorFloat(float x)
{
    // The nearest integer may lie above: -2.3 rounds to -2, which is then lowered to -3.
    float n = std::nearbyint(x);
    return n > x ? n - 1.0f : n;
}

std::int32_t CeilToInt(float x) { return TruncateToInt32(CeilFloat(x)); }

float CeilFloat(float x)
{
    float n = std::nearbyint(x);
    return n < x ? n + 1.0f : n;
}

// Zero has no set bit and gives -1; 8 gives 3, where BitLength gives 4.
int HighestBitIndex(std::uint32_t v) { return std::bit_width(v) - 1; }
int BitLength(std::uint32_t v) { return std::bit_width(v); }

// Answers 1 with the crossing in x and y, 0 when bounded segments do not meet, and 2 when the
// lines are parallel or nearly so. For 0 and 2 the outputs keep their old values.
int IntersectSegments(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                      float& x, float& y, bool bounded)
{
    // Segments whose bounding boxes are apart are rejected first, so distant parallel ones answer
    // 0, not 2.
    if (bounded) {
        auto overlaps = [](float a1, float a2, float b1, float b2) {
            return std::fmax(a1, a2) >= std::fmin(b1, b2) && std::fmax(b1, b2) >= std::fmin(a1, a2);
        };
        if (!overlaps(x1, x2, x3, x4) || !overlaps(y1, y2, y3, y4))
            return 0;
    }
    float denominator = (y4 - y3) * (x2 - x1) - (x4 - x3) * (y2 - y1);
    if (denominator > -0.01f && denominator < 0.01f)
        return 2;
    // t is the position along the first segment and u along the second, 0 at the start and 1 at
    // the end; unbounded lines accept any t.
    float t = ((x4 - x3) * (y1 - y3) - (y4 - y3) * (x1 - x3)) / denominator;
    if (bounded) {
        float u = ((x2 - x1) * (y1 - y3) - (y2 - y1) * (x1 - x3)) / denominator;
        if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f)
            return 0;
    }
    x = x1 + t * (x2 - x1);
    y = y1 + t * (y2 - y1);
    return 1;
}

// Tries the same direction one turn away before limiting. In [-1, 1], 6 becomes about -0.28 and is
// kept, while 3 becomes about -3.28, still outside, and gives 1.
float ClampAngle(float angle, float low, float high)
{
    if (angle < low) {
        angle += kTwoPi;
        if (angle < low || angle >= high)
            return low;
    }
    if (angle > high) {
        angle -= kTwoPi;
        if (angle < low || angle >= high)
            return high;
    }
    return angle;
}

float InterpolateThreePoints(float x0, float y0, float x1, float y1, float x2, float y2, float x)
{
    auto line = [x](float ax, float ay, float bx, float by) {
        if (bx == ax || by == ay)
            return ay;
        return ay + (x - ax) * (by - ay) / (bx - ax);
    };
    // At x1 itself the upper segment is used, which yields exactly y1.
    return x >= x1 ? line(x1, y1, x2, y2) : line(x0, y0, x1, y1);
}
