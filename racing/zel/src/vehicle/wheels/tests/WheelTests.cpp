// One wheel's rules on their own: the progressive spring, the slip ratio, the friction curve
// and the tyre's stick-or-slide step.

#include "racing/zel/src/vehicle/tests/VehicleTestSupport.h"

#include "racing/zel/src/vehicle/wheels/Wheel.h"

#include <limits>

namespace {

class WheelTest : public VehicleFixture {
protected:
    // The spring force at compression x, held there for two steps so that no damping remains.
    static float SpringAt(vehWheel& wheel, float x)
    {
        wheel.UpdateSuspension(x, true, 1.0f, 0.0f);
        wheel.UpdateSuspension(x, true, 1.0f, 0.0f);
        return wheel.GetSuspensionForce();
    }
};

TEST_F(WheelTest, SpringIsFreeAtFullDroopAndProgressesAboveIt)
{
    vehWheel wheel;
    wheel.SetLoad(5000.0f);
    const float e = wheel.Tune().SuspensionExtent;
    EXPECT_NEAR(SpringAt(wheel, -e), 0.0f, 1e-2f);
    // Factor 1: a linear spring of rate load / SuspensionExtent.
    EXPECT_NEAR(SpringAt(wheel, 0.1f), 5000.0f + 5000.0f / e * 0.1f, 1.0f);

    vehWheel soft, floor;
    soft.Tune().SuspensionFactor = 0.5f;   // taken as 0.75
    floor.Tune().SuspensionFactor = 0.75f;
    soft.SetLoad(5000.0f);
    floor.SetLoad(5000.0f);
    for (float x : {0.05f, 0.2f})
        EXPECT_FLOAT_EQ(SpringAt(soft, x), SpringAt(floor, x)) << x;
    EXPECT_LT(SpringAt(floor, 0.2f), SpringAt(wheel, 0.2f));   // a softer start, then progression
}

TEST_F(WheelTest, SlipRatiosAndTheFrictionCurve)
{
    struct Ratio {
        float a, b, ratio;
    };
    for (const Ratio& r : {Ratio{0.0f, 5.0f, 0.0f}, Ratio{3.0f, 2.0f, 1.0f}, Ratio{-3.0f, 2.0f, -1.0f},
                           Ratio{1.0f, 4.0f, 0.25f}, Ratio{-1.0f, -4.0f, -0.25f}})
        EXPECT_FLOAT_EQ(vehWheel::SlipRatio(r.a, r.b), r.ratio) << r.a << " / " << r.b;

    WriteCar("vp_test");
    const vehWheel& wheel = *Chassis(Build("vp_test")).GetWheelSlot(vehChassis::kWhl0);
    const float o = wheel.Tune().OptimumSlipPercent;
    float intensity = 0.0f;
    // Peak friction at the optimum slip, half intensity; sliding friction floors the far side.
    EXPECT_FLOAT_EQ(wheel.FrictionForSlip(o, intensity), wheel.Tune().StaticFric);
    EXPECT_FLOAT_EQ(intensity, 0.5f);
    EXPECT_FLOAT_EQ(wheel.FrictionForSlip(0.5f * o, intensity), 0.75f * wheel.Tune().StaticFric);
    EXPECT_FLOAT_EQ(intensity, 0.25f);
    EXPECT_FLOAT_EQ(wheel.FrictionForSlip(1.0f, intensity), wheel.Tune().SlidingFric);
    EXPECT_FLOAT_EQ(intensity, 1.0f);
    // A tyre grip factor scales the whole curve.
    EXPECT_FLOAT_EQ(wheel.FrictionForSlip(o, intensity, 1.2f), 1.2f * wheel.Tune().StaticFric);
    EXPECT_FLOAT_EQ(wheel.FrictionForSlip(1.0f, intensity, 1.2f), 1.2f * wheel.Tune().SlidingFric);
}

TEST_F(WheelTest, TyreGripFactorsMustBeFinitePositiveNumbers)
{
    WriteCar("vp_test");
    vehWheel& wheel = *Chassis(Build("vp_test")).GetWheelSlot(vehChassis::kWhl0);
    EXPECT_EQ(wheel.GetLatGrip(), 1.0f);
    wheel.SetTyreGrip(1.1f, 1.05f);
    EXPECT_EQ(wheel.GetLatGrip(), 1.1f);
    EXPECT_EQ(wheel.GetLongGrip(), 1.05f);
    wheel.SetTyreGrip(std::numeric_limits<float>::quiet_NaN(), -2.0f);
    EXPECT_EQ(wheel.GetLatGrip(), 1.0f);
    EXPECT_EQ(wheel.GetLongGrip(), 1.0f);
}

TEST_F(WheelTest, TyreSticksShortOfItsTargetAndSlidesPastIt)
{
    struct Case {
        float deflection, step, target, relax;
        float after, applied;
        bool  slid;
    };
    const Case cases[] = {
        {0.0f, 0.01f, 0.05f, 0.001f, 0.01f, 0.01f, false},     // sticks: takes the whole step
        {0.045f, 0.01f, 0.05f, 0.001f, 0.046f, 0.0f, true},    // would pass: relaxes toward it
        {0.08f, 0.0f, 0.05f, 0.01f, 0.07f, 0.0f, true},        // past the target: comes back
        {0.0f, -0.01f, -0.05f, 0.001f, -0.01f, -0.01f, false}, // the other side alike
    };
    for (const Case& c : cases) {
        float deflection = c.deflection, applied = -1.0f;
        EXPECT_EQ(vehWheel::RelaxDeflection(deflection, c.step, c.target, c.relax, applied), c.slid) << c.deflection;
        EXPECT_FLOAT_EQ(deflection, c.after) << c.deflection;
        EXPECT_FLOAT_EQ(applied, c.applied) << c.deflection;
    }
}

}   // namespace
