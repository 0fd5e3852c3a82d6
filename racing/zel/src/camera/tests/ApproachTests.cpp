// The approach smoothing, the distance limits, the jolt, the point-of-view and point cameras,
// and the range checks of camera tune files.

#include "racing/zel/src/phbound/tests/PhysicsTestSupport.h"

#include <cmath>

#include "racing/zel/src/camera/PointCS.h"
#include "racing/zel/src/camera/PovCS.h"
#include "racing/zel/src/camera/TrackCS.h"
#include "racing/vleffects/Random.h"
#include "racing/zel/src/core/Random.h"

namespace {

// An approach camera whose goal the test sets.
class GoalCam : public camApproachCS {
public:
    void Reset() override {}
    void Update() override
    {
        // The approach runs first because, when it is off, it writes the goal over the matrix; a
        // shake added before it would be lost.
        ApplyApproach();
        UpdateJolt();
    }
};

// Reads the yaw back in the same axis order that FromEulersZXY builds with, so the angles the
// tests set and the ones they compare agree.
float Yaw(const Matrix34& m)
{
    Vector3 e;
    m.GetEulers(e, "zxy");
    return e.y;
}

using Approach = PhysicsFixture;

TEST_F(Approach, OffCopiesTheGoalWhateverTheRates)
{
    GoalCam cam;
    // Rates this small would leave the camera almost where it started if they were applied. Exact
    // equality after a single Step therefore shows that the goal was copied, not approached.
    cam.AppXZPos = cam.AppYPos = 0.001f;
    cam.goal.FromEulersZXY({0.3f, 1.0f, 0.2f});
    cam.goal.d.Set(5.0f, 6.0f, 7.0f);
    cam.Step();
    EXPECT_EQ(cam.matrix.d.x, 5.0f);
    EXPECT_EQ(cam.matrix.c.y, cam.goal.c.y);
}

TEST_F(Approach, YawIsApproachedThroughPi)
{
    GoalCam cam;
    cam.ApproachOn = 1;
    cam.LookAt = 0.0f;
    cam.AppRot = 5.0f;
    cam.AppRotMin = 0.0f;
    // From 3.1 to -3.1 is 6.2 rad through 0 but only 2 pi - 6.2 = 0.083 rad through pi. The short
    // way keeps the yaw's magnitude at 3.1 or more, so the 3.0 bound in each frame catches a turn
    // the long way.
    cam.matrix.FromEulersZXY({0.0f, 3.1f, 0.0f});
    cam.goal.FromEulersZXY({0.0f, -3.1f, 0.0f});
    cam.matrix.d.Zero();
    cam.goal.d.Zero();
    for (int i = 0; i < 120; ++i) {
        cam.Step();
        EXPECT_GT(std::fabs(Yaw(cam.matrix)), 3.0f) << i;
    }
    EXPECT_NEAR(Yaw(cam.matrix), -3.1f, 0.01f);
}

TEST_F(Approach, FilteredSpeedDecaysWithoutChangingSign)
{
    GoalCam cam;
    cam.AppAppOn = 1;
    cam.AppApp = 0.25f;
    float value = 0.0f, speed = 0.0f;
    // AppApp moves the speed a quarter of the way from 0 to the wanted 10, which gives 2.5.
    cam.ApproachValue(value, 10.0f, 0.0f, 0.0f, speed, 1.0f);
    EXPECT_NEAR(speed, 2.5f, 1e-6f);
    value = 10.0f;   // at the goal: the wanted speed is 0
    for (int i = 1; i <= 20; ++i) {
        // Each pass takes a quarter off the speed: 2.5, 1.875, 1.406 and so on. It nears 0 without
        // crossing it, so the filter alone cannot make the value swing back.
        const float before = speed;
        cam.ApproachValue(value, 10.0f, 0.0f, 0.0f, speed, 1.0f);
        EXPECT_NEAR(speed, before * 0.75f, 1e-5f);
        EXPECT_GE(speed, 0.0f);
    }
}

TEST_F(Approach, DistanceLimitsKeepTheCameraOnItsLine)
{
    // The look point and the camera share x = 1, so the start value is the distance itself,
    // measured along z. With limits 5 and 8, a start of 20 is pulled in to 8, 1 is pushed out to
    // 5, and 6 is left alone.
    const struct {
        float maxDist, minDist, start, expected;
    } cases[] = {{0.0f, 0.0f, 20.0f, 20.0f},   // off
                 {2.0f, 5.0f, 20.0f, 20.0f},   // max below min: off
                 {8.0f, 5.0f, 20.0f, 8.0f},
                 {8.0f, 5.0f, 1.0f, 5.0f},
                 {8.0f, 5.0f, 6.0f, 6.0f}};
    for (const auto& c : cases) {
        GoalCam cam;
        cam.ApproachOn = 1;
        cam.MaxDist = c.maxDist;
        cam.MinDist = c.minDist;
        cam.lookPoint.Set(1.0f, 0.0f, 0.0f);
        cam.matrix.d.Set(1.0f, 0.0f, c.start);
        // With the goal on the camera's own position the approach has nothing to move, so a change
        // in z comes from the limits.
        cam.goal.d = cam.matrix.d;
        cam.Step();
        EXPECT_NEAR(cam.matrix.d.z, c.expected, 1e-4f) << c.maxDist << " " << c.start;
        EXPECT_NEAR(cam.matrix.d.x, 1.0f, 1e-5f);
    }
}

// The jolt draws from a stream of its own: the game's generator, whose draws a replay repeats,
// does not move.
TEST_F(Approach, JoltShakesSidewaysAndFadesOverItsDuration)
{
    camApproachCS::JoltRandom().Seed(7);
    coreSrand(7);
    GoalCam cam;
    // An identity goal sits at the origin, so matrix.d.x is the jolt's offset and nothing else.
    cam.goal.Identity();
    cam.Jolt();
    cam.Step();
    // Both generators were seeded with 7. The game's must still hold 7 after the step while the
    // jolt's own has moved on.
    EXPECT_EQ(coreRandState(), 7u);
    EXPECT_NE(camApproachCS::JoltRandom().State(), 7u);
    EXPECT_LE(std::fabs(cam.matrix.d.x), 0.5f);
    EXPECT_EQ(cam.matrix.d.y, 0.0f);
    float largest = 0.0f;
    // With the first Step above, this makes 24 steps, by which the jolt must have run out. The
    // matrix is rewritten from the goal each step, so offsets do not add up and x returns to
    // exactly 0.
    for (int i = 1; i < 24; ++i) {
        cam.Step();
        largest = std::fmax(largest, std::fabs(cam.matrix.d.x));
    }
    EXPECT_GT(largest, 0.0f);
    for (int i = 0; i < 10; ++i) {
        cam.Step();
        EXPECT_EQ(cam.matrix.d.x, 0.0f);
    }
}

TEST_F(Approach, PovSitsAtItsOffsetOrLooksBackFromTheReverseOffset)
{
    Matrix34 car;
    car.Identity();
    car.d.Set(10.0f, 0.0f, 0.0f);
    camPovCS pov;
    pov.target = &car;
    pov.Pitch = 0.2f;
    pov.Reset();
    pov.Step();
    // The car is not rotated, so the default offset adds directly to its position: 10 in x from
    // the car, then 1.6 up and 0.7 back.
    EXPECT_NEAR(pov.matrix.d.x, 10.0f, 1e-5f);
    EXPECT_NEAR(pov.matrix.d.y, 1.6f, 1e-5f);
    EXPECT_NEAR(pov.matrix.d.z, 0.7f, 1e-5f);
    EXPECT_NEAR(pov.matrix.c.z, std::cos(0.2f), 1e-5f);
    const float lookingDown = pov.matrix.c.y;

    pov.ReverseOn = -1;
    pov.Reset();
    pov.Step();
    // The reverse offset differs slightly from the forward one, 1.7 and 0.75 against 1.6 and 0.7,
    // which shows which of the two was used.
    EXPECT_NEAR(pov.matrix.d.y, 1.7f, 1e-5f);
    EXPECT_NEAR(pov.matrix.d.z, 0.75f, 1e-5f);
    EXPECT_NEAR(pov.matrix.c.z, -std::cos(0.2f), 1e-5f);   // turned by pi: looks along +z
    // The pitch mirrored before the half turn: it still looks down as much as forward.
    EXPECT_NEAR(pov.matrix.c.y, lookingDown, 1e-5f);
}

TEST_F(Approach, PovDistanceLimitsHoldAroundTheLookPoint)
{
    Matrix34 car;
    car.Identity();
    camPovCS pov;
    pov.target = &car;
    pov.Offset.Set(0.0f, 0.8f, 5.0f);   // far beyond MaxDist from TrackTo
    pov.Reset();
    pov.Step();
    pov.Step();
    // The default limits, 1.74 to 1.8, are measured from lookPoint and not from the car's origin.
    // The 1e-4 allows for rounding.
    const float distance = (pov.matrix.d - pov.lookPoint).Mag();
    EXPECT_GE(distance, 1.74f - 1e-4f);
    EXPECT_LE(distance, 1.8f + 1e-4f);
}

TEST_F(Approach, PointCameraLooksAtItsTarget)
{
    Matrix34 car;
    car.Identity();
    car.d.Set(0.0f, 0.0f, -10.0f);
    camPointCS point;
    point.matrix.d.Set(0.0f, 0.0f, 0.0f);
    point.target = &car;
    point.Step();
    // A camera looks along its negative c axis. With the target at z = -10, c must point the other
    // way, to +z, while the position stays where the test put it.
    EXPECT_NEAR(point.matrix.c.z, 1.0f, 1e-6f);
    EXPECT_EQ(point.matrix.d.z, 0.0f);
}

TEST_F(Approach, NonFinitePoseKeepsTheLastCameraMatrix)
{
    Matrix34 car;
    car.Identity();
    camPovCS pov;
    pov.target = &car;
    pov.Reset();
    pov.Step();
    const Matrix34 last = pov.matrix;
    // One bad coordinate is held for three steps, so a NaN that reaches the matrix only a frame
    // later is caught too.
    car.d.x = std::nanf("");
    for (int i = 0; i < 3; ++i)
        pov.Step();
    EXPECT_EQ(pov.matrix.d.x, last.d.x);
    EXPECT_TRUE(pov.matrix.d.IsFinite());
    car.d.x = 0.0f;
    // The target is finite again. A NaN kept in the camera's own state would still show up in the
    // axes here.
    pov.Step();
    EXPECT_TRUE(pov.matrix.c.IsFinite());
}

TEST_F(Approach, TuneFilesAreRangeCheckedAndNearPlanesReplaced)
{
    WriteFile("tune/camera/bad.camTrackCS",
              "type: a\ncamTrackCS {\nBlendTime -1\nCameraFOV 0\nCameraNear 3\nAppApp 7\nMaxAppXZPos 9\n"
              "HillLerp 4\nMinHardSteer 2\nSteerAmt 9\nFrontRate 1\nMinSpeed 5\nMaxSpeed 5\n}\n");
    camTrackCS track;
    track.SetName("bad");
    ASSERT_TRUE(track.Load());
    // An out-of-range value is replaced, not clamped to the nearest limit: BlendTime -1 comes back
    // as 1.2, not 0, and CameraFOV 0 as 65.
    EXPECT_EQ(track.BlendTime, 1.2f);
    EXPECT_EQ(track.CameraFOV, 65.0f);
    EXPECT_EQ(track.CameraNear, 0.5f);
    EXPECT_EQ(track.AppApp, 0.1f);
    EXPECT_EQ(track.HillLerp, 0.1f);
    EXPECT_EQ(track.AppXZPos, 9.0f);
    EXPECT_EQ(track.SteerAmt, 9.0f);   // kept, and without effect
    EXPECT_NE(console.find("CameraFOV"), std::string::npos);

    // Equal speed limits: the horizontal rate is MaxAppXZPos at any speed, no division.
    track.speed = 5.0f;
    Matrix34 car;
    car.Identity();
    track.target = &car;
    // MinSpeed, MaxSpeed and the current speed are all 5, so interpolating over the span would be
    // 0 / 0.
    track.UpdateApproachRate();
    EXPECT_TRUE(std::isfinite(track.AppXZPos));

    WriteFile("tune/camera/bad.camPovCS", "type: a\ncamPovCS {\nCameraNear 3\nCollideRadius -2\n}\n");
    camPovCS pov;
    pov.SetName("bad");
    pov.Load();
    // The replacement depends on the camera class: the same CameraNear of 3 became 0.5 in the
    // track camera.
    EXPECT_EQ(pov.CameraNear, 0.1f);
    EXPECT_EQ(pov.CollideRadius, 1.0f);
}

} // namespace
