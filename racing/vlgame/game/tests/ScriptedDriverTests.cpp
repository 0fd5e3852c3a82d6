// The demo tests' scripted driver steers for its next point: not at all for a point ahead, towards
// the side of one off its line, and round towards the nearer side for one behind it, even one
// straight behind (a car spun round by a knock must not drive away from its point).

#include "racing/vlgame/tests/DemoTestSupport.h"

#include "platform/directinput8/headless/HeadlessInput.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptedDriver, SteersForItsPointAheadBesideOrBehind)
{
    struct Case {
        const char* name;
        float       x, z;   // the point, seen from a car at the origin with its nose along +x
        bool        left, right;
    };
    // With the nose along +x and up along +y, the car's right is +z.
    const Case cases[] = {
        {"ahead", 100, 0, false, false},
        {"ahead on the right", 100, 50, false, true},
        {"ahead on the left", 100, -50, true, false},
        {"behind on the right", -100, 50, false, true},
        {"nearly straight behind on the right", -100, 2, false, true},
        {"nearly straight behind on the left", -100, -2, true, false},
        {"straight behind", -100, 0, false, true},
    };
    Matrix34 car;
    car.Identity();
    car.a = {0, 0, 1};    // the right
    car.c = {-1, 0, 0};   // the nose points along -c
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        di8HeadlessReset();
        ScriptedDriver driver({{c.x, c.z}});
        driver.Step(car);
        EXPECT_EQ(di8Headless().keys[ScriptedDriver::kLeftKey] != 0, c.left);
        EXPECT_EQ(di8Headless().keys[ScriptedDriver::kRightKey] != 0, c.right);
    }
    di8HeadlessReset();
}

}  // namespace
