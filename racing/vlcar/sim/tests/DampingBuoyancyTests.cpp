// The game car's damping and water parts: the drag it chooses (own, slipstream, extra) and its
// tune block, buoyancy sinking from entry to its minimum, and the re-entry delay after a reset.

#include "racing/vlcar/tests/GameCarTestSupport.h"

#include "racing/vlcar/sim/CarAero.h"
#include "racing/vlcar/sim/CarBuoyancy.h"

namespace {

class DampingBuoyancyTest : public GameCarFixture {
protected:
    void SetUp() override
    {
        GameCarFixture::SetUp();
        WriteTune("vp_test", "type: a\nvehCarSim {\n Aero {\n  Drag 0.6\n  DragSlipstream 0.2\n }\n"
                             " Fluid {\n  Buoyancy 0.9\n }\n}\n");
        WriteCar("vp_test");
        car = &BuildCar();
    }
    vlCarAero&     Aero() { return dynamic_cast<vlCarAero&>(*car->GetCarSim()->GetAero()); }
    vlCarBuoyancy& Water() { return dynamic_cast<vlCarBuoyancy&>(*car->GetCarSim()->GetFluid()); }

    vlCar* car = nullptr;
};

TEST_F(DampingBuoyancyTest, TheDragIsTheCarsOwnOrItsSlipstreamsPlusTheExtra)
{
    vlCarAero& aero = Aero();
    EXPECT_FLOAT_EQ(aero.ownDrag, 0.6f);
    EXPECT_FLOAT_EQ(aero.CurrentDrag(), 0.6f);
    vlSlipstreamSource source{1, -1.0f};
    aero.SetSlipstreamSource(car->GetCarSim(), &source);
    EXPECT_FLOAT_EQ(aero.CurrentDrag(), 0.2f);
    source.value = -0.5f;   // not below -0.5
    EXPECT_FLOAT_EQ(aero.CurrentDrag(), 0.6f);
    source = {0, -1.0f};    // flag clear
    EXPECT_FLOAT_EQ(aero.CurrentDrag(), 0.6f);
    aero.SetSlipstreamSource(car->GetCarSim(), nullptr);
    aero.extraDrag = 2.5f;   // a handicapped flag carrier
    aero.Update();
    EXPECT_FLOAT_EQ(aero.Drag, 3.1f);
}

TEST_F(DampingBuoyancyTest, BuoyancyFallsFromPointNineToPointFiveInTwoSeconds)
{
    vlCarBuoyancy& water = Water();
    for (int i = 0; i < 61; ++i)   // the reset's re-entry delay runs out
        water.Update();
    water.EnterWater();
    ASSERT_TRUE(water.IsInWater());
    EXPECT_FLOAT_EQ(water.Buoyancy, 0.9f);
    for (int i = 0; i < 60; ++i)
        water.Update();
    EXPECT_NEAR(water.Buoyancy, 0.7f, 1e-4f);
    for (int i = 0; i < 60; ++i)
        water.Update();
    EXPECT_NEAR(water.Buoyancy, 0.5f, 1e-4f);
    for (int i = 0; i < 60; ++i)
        water.Update();
    EXPECT_FLOAT_EQ(water.Buoyancy, 0.5f);   // held at MinBuoyancy
}

TEST_F(DampingBuoyancyTest, AResetCarCannotReenterWaterWithinASecond)
{
    vlCarBuoyancy& water = Water();
    car->Reset();
    for (int i = 0; i < 50; ++i)
        water.Update();
    water.EnterWater();
    EXPECT_FALSE(water.IsInWater());
    for (int i = 0; i < 11; ++i)
        water.Update();
    water.EnterWater();
    EXPECT_TRUE(water.IsInWater());
}

}   // namespace
