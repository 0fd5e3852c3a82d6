/*
 * Checks the Halton generator against hand-worked radical inverses, its behaviour just below 1,
 * and the functions that map two numbers in the unit range to a disc or a sphere. Init places the
 * generator on an index, and GetNum steps to the next one before returning.
 */
#include "racing/vleffects/Halton.h"

#include "platform/win32/system/output/Console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(HaltonTest, SequencesFollowTheRadicalInverse)
{
    struct Case {
        int index, base;
        std::vector<float> expected;
    };
    // Index 0 is never returned: the first number belongs to index 1. A negative index starts as 0
    // does, so -4 also gives 0.5 first.
    const Case cases[] = {
        {0, 2, {0.5f, 0.25f, 0.75f, 0.125f, 0.625f}},
        {0, 3, {1.0f / 3, 2.0f / 3, 1.0f / 9, 4.0f / 9, 7.0f / 9}},
        {5, 2, {0.375f, 0.875f}},   // starts at 0.625 (101 mirrored): next 6 = 011, 7 = 111
        {-4, 2, {0.5f}},
        {0, 1, {0.5f, 0.25f}},      // a base that cannot carry digits is taken as 2
    };
    for (const Case& c : cases) {
        rtHalton h;
        h.Init(c.index, c.base);
        for (float e : c.expected)
            EXPECT_NEAR(h.GetNum(), e, 1e-6f) << "index " << c.index << " base " << c.base;
    }
    rtHalton start;
    start.Init(5, 2);
    EXPECT_FLOAT_EQ(start.Value(), 0.625f);
}

TEST(HaltonTest, ValueAtTheTopReportsAndContinues)
{
    std::string console;
    // The capture holds a pointer to this local string, so it is removed before the string goes
    // out of scope.
    SetConsoleCapture(&console);
    rtHalton h;
    h.Init((1 << 23) - 1, 2);   // 1 - 2^-23: no room left below 0.9999999
    h.GetNum();
    SetConsoleCapture(nullptr);
    EXPECT_NE(console.find("rtHalton::GetNum()- Numerical problem"), std::string::npos);
    EXPECT_LT(h.Value(), 1.0f);
}

TEST(HaltonTest, SamplersMapToDiscAndSphere)
{
    Vector3 s;
    rtSphereSample(0.25f, 0.5f, s);
    EXPECT_NEAR(s.x, 0.0f, 1e-6f);
    EXPECT_NEAR(s.y, 0.0f, 1e-6f);
    EXPECT_NEAR(s.z, 1.0f, 1e-6f);
    Vector2 d;
    rtDiskSample(0.0f, 1.0f, d);
    EXPECT_FLOAT_EQ(d.x, 1.0f);
    EXPECT_FLOAT_EQ(d.y, 0.0f);
    // Half a turn points along -x, and the radius is the square root of the second input: 0.25
    // gives 0.5. A plain linear radius would give -0.25 here.
    rtDiskSample(0.5f, 0.25f, d);
    EXPECT_NEAR(d.x, -0.5f, 1e-6f);
}

} // namespace
