#pragma once
// PolygonEdge: walks one edge of a triangle down its scanlines in 28.4 fixed point, giving the
// first pixel column at or right of the edge on each scanline (a top-left fill convention with
// pixel centres at integer coordinates). All products are formed in 64 bits, so vertices
// anywhere in the 28.4 range step without overflow.

#include <cstdint>

struct RasterVertex {
    std::int32_t x = 0;  // 28.4: pixels x 16
    std::int32_t y = 0;
};

// The smallest integer at or above a 28.4 value.
constexpr std::int32_t CeilFixed4(std::int64_t v)
{
    return static_cast<std::int32_t>((v >> 4) + ((v & 15) != 0 ? 1 : 0));
}

struct PolygonEdge {
    std::int64_t x = 0;            // pixel column of the edge on scanline y, rounded up
    std::int64_t xStep = 0;
    std::int64_t numerator = 0;
    std::int64_t denominator = 1;
    std::int64_t errorTerm = 0;
    std::int32_t y = 0;            // current scanline
    std::int32_t height = 0;       // scanlines left

    // The edge from top to bottom (top.y <= bottom.y).
    void Setup(const RasterVertex& top, const RasterVertex& bottom)
    {
        y = CeilFixed4(top.y);
        height = CeilFixed4(bottom.y) - y;
        if (height <= 0)
            return;
        const std::int64_t dx = std::int64_t{bottom.x} - top.x;
        const std::int64_t dy = std::int64_t{bottom.y} - top.y;
        denominator = dy * 16;
        FloorDivMod(dx * 16 * y - dx * top.y + dy * top.x - 1 + dy * 16, denominator, &x, &errorTerm);
        FloorDivMod(dx * 16, denominator, &xStep, &numerator);
    }

    void Step()
    {
        x += xStep;
        y += 1;
        height -= 1;
        errorTerm += numerator;
        if (errorTerm >= denominator) {
            x += 1;
            errorTerm -= denominator;
        }
    }

    // Quotient rounded down and the remainder that goes with it (never negative; d > 0).
    static void FloorDivMod(std::int64_t n, std::int64_t d, std::int64_t* quotient, std::int64_t* remainder)
    {
        *quotient = n / d;
        *remainder = n % d;
        if (*remainder < 0) {
            *quotient -= 1;
            *remainder += d;
        }
    }
};
