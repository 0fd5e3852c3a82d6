// The car's vibration patterns: no pattern overlaps itself, the light bump waits for slip and
// hit patterns, eight at most, a blast's steps win over a crash's, and the update starts the
// revving pattern of a player's car waiting at the start on the test level.

#include "racing/vlcar/sim/CarFeedback.h"

#include <gtest/gtest.h>

#include "racing/vlcar/tests/GameCarTestSupport.h"

namespace {

class Pad : public vehFeedbackDevice {
public:
    void SetMotor(int /*channel*/, float /*value*/) override {}
};

class CarFeedbackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        feedback.SetDevice(&pad);
        ASSERT_TRUE(feedback.SetEnabled(true));
    }
    Pad           pad;
    vlCarFeedback feedback;
};

TEST_F(CarFeedbackTest, APatternDoesNotOverlapItselfAndTheBumpWaitsForSlipAndHits)
{
    EXPECT_TRUE(feedback.PlayPattern(0));
    EXPECT_FALSE(feedback.PlayPattern(0));
    EXPECT_FALSE(feedback.PlayPattern(5));
    EXPECT_FALSE(feedback.PlayPattern(11));
    EXPECT_FALSE(feedback.PlayPattern(-1));
    for (int step = 0; step < 4; ++step)
        feedback.Step(0);
    EXPECT_TRUE(feedback.PlayPattern(5));   // the slip pattern ended
    EXPECT_TRUE(feedback.PlayPattern(0));
}

TEST_F(CarFeedbackTest, ANinthPatternIsRefusedAndWithoutEnablingNoneStarts)
{
    for (const int id : {0, 1, 2, 3, 4, 6, 7, 8})
        ASSERT_TRUE(feedback.PlayPattern(id)) << id;
    EXPECT_FALSE(feedback.PlayPattern(9));
    feedback.Stop(true);
    ASSERT_TRUE(feedback.SetEnabled(false));
    EXPECT_FALSE(feedback.PlayPattern(9));
}

TEST_F(CarFeedbackTest, ABlastsStepsWinOverACrashsOnBothChannels)
{
    ASSERT_TRUE(feedback.PlayPattern(7));
    ASSERT_TRUE(feedback.PlayPattern(3));
    const vlFeedbackPattern& blast = *vlCarFeedback::GetPattern(3);
    for (int step = 0; step < 10; ++step) {
        EXPECT_EQ(feedback.Step(0), blast.channel0[step]) << step;
        EXPECT_EQ(feedback.Step(1), blast.channel1[step]) << step;
    }
}

class CarFeedbackOnCarTest : public GameCarFixture {};

TEST_F(CarFeedbackOnCarTest, TheUpdateStartsTheRevvingPatternOfACarWaitingAtTheStart)
{
    WriteCar("vp_test");
    vlCar& car = BuildCar();
    GameFrames(10);
    Pad  pad;
    auto owned = std::make_unique<vlCarFeedback>();
    vlCarFeedback& feedback = *owned;
    feedback.SetCar(&car);
    feedback.SetDevice(&pad);
    ASSERT_TRUE(feedback.SetEnabled(true));
    car.SetFeedback(std::move(owned));
    vlCarSim& sim = *car.GetCarSim();
    feedback.Update();
    EXPECT_TRUE(feedback.PlayPattern(6));   // driving: no revving pattern was playing
    feedback.Stop(true);
    sim.SetState(vlCarSim::kWaiting);
    sim.throttle = 1.0f;
    feedback.Update();
    EXPECT_FALSE(feedback.PlayPattern(6));
}

}   // namespace
