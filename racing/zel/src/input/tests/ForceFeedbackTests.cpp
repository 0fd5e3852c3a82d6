/*
 * Checks which effect calls the force feedback player makes on a simulated DirectInput wheel. The
 * fixture plugs in one two-axis wheel, opens the device layer and builds a player on it. A test
 * plays or stops forces, then calls Ops(), which returns the operations logged since the last call
 * and keeps the full calls in seen for checks of their parameters. So seen is current only after
 * Ops(), and a bare Ops() discards what the test's preparation logged.
 */
#include "racing/zel/src/input/ForceFeedback.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/directinput8/headless/HeadlessInput.h"
#include "racing/zel/src/core/tests/ReportCapture.h"

namespace {

using Op = di8EffectCall::Op;

class ForceFeedbackTest : public ::testing::Test {
protected:
    // If Init() fails, the assertion leaves before ff is built. GoogleTest then skips the test
    // body but still runs TearDown(), where resetting an empty pointer does nothing.
    void SetUp() override {
        di8HeadlessReset();
        di8HeadlessJoystick wheel;
        wheel.info.product = "Wheel";
        wheel.info.devType = DI8DEVTYPE_DRIVING;
        wheel.info.axes = 2;
        wheel.info.ffAxes = 2;
        di8Headless().joysticks.push_back(wheel);
        ASSERT_TRUE(ioFFDevices().Init());
        ff = std::make_unique<ioForceFeedback>(nullptr);
        // Drops whatever opening the device logged, so the first Ops() shows only the test's own
        // calls.
        di8Headless().effectLog.clear();
    }
    void TearDown() override {
        ff.reset();
        ioFFDevices().Shutdown();
    }
    // The operations logged since the last call.
    std::vector<Op> Ops() {
        std::vector<Op> ops;
        for (const di8EffectCall& c : di8Headless().effectLog)
            ops.push_back(c.op);
        // Copied before the clear, so seen[i] is the call behind ops[i].
        seen = di8Headless().effectLog;
        di8Headless().effectLog.clear();
        return ops;
    }
    std::unique_ptr<ioForceFeedback> ff;
    std::vector<di8EffectCall> seen;
};

TEST_F(ForceFeedbackTest, DeviceLayerFindsTheWheel) {
    EXPECT_TRUE(ioFFDevices().IsWheel(0));
    EXPECT_EQ(ioFFDevices().GetAxisCount(0), 2);
    EXPECT_FALSE(di8Headless().joysticks[0].autocenter);
    EXPECT_TRUE(ff->HasDevice(0));
    EXPECT_FALSE(ff->HasDevice(1));
    EXPECT_FALSE(ff->HasDevice(7));
}

TEST_F(ForceFeedbackTest, EffectsAreCreatedOnceAndUpdatedOnlyOnChange) {
    ff->PlaySpring(0, 100, 9000, 5000);
    EXPECT_EQ(Ops(), (std::vector<Op>{Op::Create, Op::Start}));
    EXPECT_EQ(seen[0].params.condition[0].lOffset, 100);
    EXPECT_EQ(seen[0].params.condition[0].dwPositiveSaturation, 9000u);
    EXPECT_EQ(seen[0].params.condition[0].lNegativeCoefficient, 5000);
    EXPECT_EQ(seen[0].params.direction[1], 1);  // springs push along (1, 1)
    EXPECT_EQ(seen[0].params.condition[1].lDeadBand, 500);  // the fixed second axis
    ff->PlaySpring(0, 100, 9000, 5000);
    EXPECT_TRUE(Ops().empty());
    ff->PlaySpring(0, 100, 9000, 6000);
    EXPECT_EQ(Ops(), (std::vector<Op>{Op::Update}));
    EXPECT_TRUE(ff->IsPlaying(0, ioForceFeedback::kSpring));

    ff->StopSpring(0);
    // A stop keeps the created effect and its parameters, so the next play needs neither Create
    // nor Update.
    EXPECT_EQ(Ops(), (std::vector<Op>{Op::Stop}));
    ff->PlaySpring(0, 100, 9000, 6000);  // same values: started again, not updated
    EXPECT_EQ(Ops(), (std::vector<Op>{Op::Start}));
}

TEST_F(ForceFeedbackTest, SlipperyRoadHoldsBackTheSpring) {
    ff->PlaySpring(0, 0, 10000, 3000);
    Ops();
    ff->PlaySlipperyRoad(0, 2000);
    // seen[0] is the spring's Stop and seen[1] the road's Create, whose coefficient is the
    // argument negated: 2000 gives -2000.
    EXPECT_EQ(Ops(), (std::vector<Op>{Op::Stop, Op::Create, Op::Start}));
    EXPECT_EQ(seen[1].params.condition[0].lPositiveCoefficient, -2000);
    EXPECT_FALSE(ff->IsPlaying(0, ioForceFeedback::kSpring));
    ff->PlaySpring(0, 0, 10000, 4000);  // refused while sliding
    EXPECT_TRUE(Ops().empty());
    ff->StopEffect(0, ioForceFeedback::kSlipperyRoad);
    // The spring comes back by a Start with no Update before it, although 4000 was asked for
    // during the slide.
    EXPECT_EQ(Ops(), (std::vector<Op>{Op::Stop, Op::Start}));
    EXPECT_TRUE(ff->IsPlaying(0, ioForceFeedback::kSpring));
}

TEST_F(ForceFeedbackTest, AirborneHoldsEverythingBackAndResumes) {
    ff->PlayDamper(0, 1500);
    ff->PlayConstantAtAngle(0, 4000, 30);
    Ops();
    ff->StartAirborne(0);
    // Being airborne is a state, not an effect on the device: two Stops for the two running
    // forces, and no Create.
    EXPECT_EQ(Ops(), (std::vector<Op>{Op::Stop, Op::Stop}));
    EXPECT_TRUE(ff->IsPlaying(0, ioForceFeedback::kAirborne));
    ff->PlayDirtRoad(0, 3000);
    EXPECT_TRUE(Ops().empty());
    ff->PlayFrontalCollision(0, 8000);  // collisions still play
    EXPECT_EQ(Ops(), (std::vector<Op>{Op::Create, Op::Start}));
    // DirectInput counts in microseconds: a 150 ms jolt that fades over 20 ms.
    EXPECT_EQ(seen[0].params.duration, 150000u);
    EXPECT_EQ(seen[0].params.envelope.dwFadeTime, 20000u);
    ff->StopAirborne(0);
    EXPECT_EQ(Ops(), (std::vector<Op>{Op::Start, Op::Start}));  // constant and damper, old parameters
    EXPECT_FALSE(ff->IsPlaying(0, ioForceFeedback::kAirborne));
    EXPECT_TRUE(ff->IsPlaying(0, ioForceFeedback::kDamper));
    EXPECT_FALSE(ff->IsPlaying(0, ioForceFeedback::kDirtRoad));
}

TEST_F(ForceFeedbackTest, SurfacePeriodAndWaveform) {
    ff->PlaySurface(0, 2, 3000, 400);
    Ops();
    EXPECT_EQ(seen[0].params.kind, di8EffectKind::Triangle);
    // The period is not a plain multiple of the argument: 100 gives 100000, but 400 gives 150000,
    // not 400000.
    EXPECT_EQ(seen[0].params.periodic.dwPeriod, 150000u);
    ff->PlaySurface(0, 3, 3000, 100);
    // An effect's waveform is fixed when it is created, so a new one needs Unload and Create; the
    // change of force alone below is just an Update.
    EXPECT_EQ(Ops(), (std::vector<Op>{Op::Unload, Op::Create, Op::Start}));
    EXPECT_EQ(seen[1].params.kind, di8EffectKind::SawtoothUp);
    EXPECT_EQ(seen[1].params.periodic.dwPeriod, 100000u);
    ff->PlaySurface(0, 3, 3500, 100);
    EXPECT_EQ(Ops(), (std::vector<Op>{Op::Update}));
    ff->PlaySurface(0, 9, 3500, 100);  // no such waveform
    EXPECT_TRUE(Ops().empty());
}

TEST_F(ForceFeedbackTest, ConstantAtAngleUsesTheSineTable) {
    EXPECT_EQ(ff->Sine(90), 1000);
    EXPECT_EQ(ff->Sine(30), 500);
    EXPECT_EQ(ff->Sine(270), -1000);
    // The force is scaled by the sine in thousandths, and angles wrap: 450 counts as 90, giving
    // 5000 * 1000 / 1000 = 5000, and -90 as 270, giving -5000.
    ff->PlayConstantAtAngle(0, 5000, 450);
    Ops();
    EXPECT_EQ(seen[0].params.magnitude, 5000);
    ff->PlayConstantAtAngle(0, 5000, -90);
    Ops();
    EXPECT_EQ(seen[0].params.magnitude, -5000);
}

TEST_F(ForceFeedbackTest, DiagnosticsGoToTheDebuggerOutput) {
    ReportCapture capture;
    ff->PlayDamper(1, 100);
    EXPECT_NE(capture.debug.find("ERROR: trying to play a force on channel 1 but nowheel/joystick opened.\n"),
              std::string::npos);
    ff->StopEffect(0, ioForceFeedback::kBumpyRoad);
    EXPECT_NE(capture.debug.find("WARNING: trying to stop bumpy road effect but noneis currently playing.\n"),
              std::string::npos);
    ff->PlayBumpyRoad(0, 100);
    EXPECT_NE(capture.debug.find("Starting force on channel 0\n"), std::string::npos);
    EXPECT_TRUE(capture.console.empty());

    // Set only after the bumpy road was started, so the dirt road is the one that fails; a failed
    // effect must not count as playing.
    di8Headless().failEffects = true;
    ff->PlayDirtRoad(0, 100);
    EXPECT_NE(capture.debug.find("ERROR: Failed to create periodic effect on channel 0\n"), std::string::npos);
    EXPECT_FALSE(ff->IsPlaying(0, ioForceFeedback::kDirtRoad));
}

} // namespace
