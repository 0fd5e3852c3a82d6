// The driver that the player factory gives a game car: unfiltered without a tune file, filtered
// when the car's driver file says so; a motorcycle gets its rider, with the engine's default filter.

#include "racing/vlcar/tests/GameCarTestSupport.h"

#include <string>
#include <vector>

#include "racing/vlcar/rider/CarDriverMotion.h"

namespace {

class CarDriverMotionTest : public GameCarFixture {};

TEST_F(CarDriverMotionTest, CarsRunUnfilteredUnlessTheirDriverFileSetsAFilter)
{
    struct Case { std::vector<int> wheels; std::string tune; bool carMotion; float filter; };
    const Case cases[] = {{{0, 1, 2, 3}, "", true, 0.0f}, {{0, 1, 2, 3}, "  Filter 0.5\n", true, 0.5f}, {{0, 2}, "", false, 0.1f}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "vp_case" + std::to_string(n++);
        WriteCar(name, c.wheels);
        if (!c.tune.empty())
            WriteFile("tune/vehicle/" + name + ".vehDriver", "type: a\nvehDriver {\n" + c.tune + "}\n");
        vehDriver* driver = BuildCar(name).GetDriver();
        ASSERT_NE(driver, nullptr);
        EXPECT_EQ(dynamic_cast<vlCarDriverMotion*>(driver) != nullptr, c.carMotion) << name;
        EXPECT_FLOAT_EQ(driver->Filter, c.filter) << name;
    }
}

} // namespace
