/*
 * Checks that the shared unit conversions turn a stored value into the shown one and back.
 */
#include "rpg/core/properties/values/UnitConversions.h"

#include "rpg/core/maths/MathTables.h"

#include <gtest/gtest.h>

namespace {

TEST(UnitConversions, SharedInstancesShowAndReadBack)
{
    // Must come first, because unconverting a square reads the table.
    BuildMathTables();
    struct Case { const CUnitConversion* conversion; float stored, shown; };
    // Each row is checked both ways: stored 0.25 shows as 25 percent, and 25 must read back as
    // 0.25.
    const Case cases[] = {
        {&g_RadiansAsDegrees, kPi, 180.0f},
        {&g_FractionAsPercent, 0.25f, 25.0f},
        {&g_SecondsAsMilliseconds, 1.5f, 1500.0f},
        {&g_ZeroBasedAsOneBased, 0.0f, 1.0f},
        {&g_Reciprocal, 4.0f, 0.25f},
        {&g_Square, 2.0f, 4.0f},
        {&g_SquareRoot, 4.0f, 2.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.conversion->Convert(c.stored), c.shown);
        EXPECT_FLOAT_EQ(c.conversion->Unconvert(c.shown), c.stored);
    }
    // The square reads back through the table root, to its 7-bit precision.
    EXPECT_EQ(g_Square.Unconvert(2.0f), 1.4140625f);
}

}  // namespace
