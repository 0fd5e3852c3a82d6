// The stuck detector's debounce, recovery and really-stuck latch, and the look point's sweep.

#include "racing/vlai/car/StuckDetector.h"
#include "racing/vlai/controllers/LookPoint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Stuck {
    aiStuckDetector detector;
    aiStuckCar      car;
    float           clock = 10.0f;
    bool            result = false;   // of the last update
    bool            any = false;      // of any update

    // Steps at a standstill with the given throttle and gear for a number of seconds.
    void Hold(float seconds, float throttle, int gear, float speed = 0.0f)
    {
        // The car struct persists between calls, so values such as upY or steering set by a test
        // stay in force across several holds.
        car.throttle = throttle;
        car.gear = gear;
        // Rounding rather than truncating keeps the step count exact: 1.45 s gives 87 steps, 0.1 s
        // gives 6 and kDt itself gives 1.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i) {
            // Speed reaches the detector only as a change of position between updates.
            car.position = car.position + car.forward * (speed * kDt);
            clock += kDt;
            result = detector.Update(car, kDt, clock);
            any = any || result;
        }
    }
};

TEST(StuckDetector, BlockedCarBecomesStuckAfterItsDebounce)
{
    // The first hold ends at 1.45 s with no kind, the second at 1.55 s with one, which brackets
    // the debounce. The last row moves at 5.0 and must stay free.
    const struct {
        int   gear, kind;
        float speed;
    } cases[] = {{2, aiStuckDetector::kBlockedForwards, 0.5f}, {0, aiStuckDetector::kBlockedReversing, 0.0f},
                 {2, aiStuckDetector::kNone, 5.0f}};
    for (const auto& c : cases) {
        Stuck s;
        s.Hold(1.45f, 1.0f, c.gear, c.speed);
        EXPECT_EQ(s.detector.Current(), aiStuckDetector::kNone);
        s.Hold(0.1f, 1.0f, c.gear, c.speed);
        EXPECT_EQ(s.detector.Current(), c.kind) << c.gear << " " << c.speed;
    }
}

TEST(StuckDetector, AlternatingCandidateNeverBecomesCurrent)
{
    Stuck s;
    // Each gear lasts 1 s, less than the debounce, so ten seconds of being blocked never add up.
    for (int i = 0; i < 10; ++i)
        s.Hold(1.0f, 1.0f, i % 2 == 0 ? 2 : 0);
    EXPECT_EQ(s.detector.Current(), aiStuckDetector::kNone);
}

TEST(StuckDetector, TippedCarRecoversOnlyWhenUpright)
{
    Stuck s;
    // The cosines put upY at about 0.17 for 80 degrees and 0.42 for 65. The second is still too
    // tilted to recover, however long it is held, while 0.5 (60 degrees) clears the kind in a
    // single step.
    s.car.upY = std::cos(80.0f * 3.14159265f / 180.0f);
    s.car.steering = -0.5f;
    s.Hold(1.6f, 0.0f, 1);
    EXPECT_EQ(s.detector.Current(), aiStuckDetector::kTippedLeft);
    s.car.upY = std::cos(65.0f * 3.14159265f / 180.0f);
    s.Hold(5.0f, 0.0f, 1);
    EXPECT_EQ(s.detector.Current(), aiStuckDetector::kTippedLeft);
    s.car.upY = 0.5f;
    s.Hold(kDt, 0.0f, 1);
    EXPECT_EQ(s.detector.Current(), aiStuckDetector::kNone);
}

TEST(StuckDetector, FourEpisodesNearEachOtherLatchReallyStuck)
{
    Stuck s;
    int   latchedAt = 0;
    for (int episode = 1; episode <= 4 && latchedAt == 0; ++episode) {
        s.Hold(1.6f, 1.0f, 2);   // stuck: a sample
        if (s.any)
            latchedAt = episode;
        s.Hold(2.1f, 0.0f, 1);   // recovered
    }
    EXPECT_EQ(latchedAt, 4);
    s.Hold(0.5f, 0.0f, 1);
    EXPECT_TRUE(s.result);   // latched while no kind is active
    // Taking the latch also clears it and the samples, so the second call returns false.
    EXPECT_TRUE(s.detector.TakeReallyStuck());
    EXPECT_FALSE(s.detector.TakeReallyStuck());
    EXPECT_EQ(s.detector.SampleCount(), 0);

    // Episodes too far apart in time start the history again.
    Stuck apart;
    for (int episode = 0; episode < 4; ++episode) {
        apart.Hold(1.6f, 1.0f, 2);
        apart.Hold(2.1f, 0.0f, 1);
        // Only the clock jumps, with no updates in between, so episodes start about 23.7 s apart
        // instead of 3.7 s.
        apart.clock += 20.0f;
    }
    EXPECT_FALSE(apart.any);
    EXPECT_LE(apart.detector.SampleCount(), 1);
}

TEST(StuckDetector, FrameOfNoTimeKeepsTheVelocity)
{
    Stuck s;
    s.Hold(0.5f, 1.0f, 2, 10.0f);
    // Displacement over time would be 0/0 here; the car must still count as moving afterwards.
    s.detector.Update(s.car, 0.0f, s.clock);   // same position, dt 0
    s.Hold(1.6f, 1.0f, 2, 10.0f);
    EXPECT_EQ(s.detector.Current(), aiStuckDetector::kNone);
}

TEST(LookPoint, SweepsTheFrontAndGlancesBehind)
{
    Matrix34 car;
    car.a = {1.0f, 0.0f, 0.0f};
    car.b = {0.0f, 1.0f, 0.0f};
    car.c = {0.0f, 0.0f, 1.0f};
    car.d = {100.0f, 0.0f, 50.0f};
    aiLookPoint look;
    for (int i = 1; i <= 128; ++i) {
        look.Update(car, kDt);
        // Only the 128th update looks behind: z = 90 is 40 behind the car at z = 50.
        if (i % 128 != 0) {
            EXPECT_LE(look.Point().z, 50.0f) << i;   // in front: forward is -z
        }
    }
    EXPECT_NEAR(look.Point().x, 100.0f, 1e-4f);
    EXPECT_NEAR(look.Point().z, 90.0f, 1e-4f);
    EXPECT_TRUE(look.Contains({100.0f, 0.0f, 60.0f}));
    EXPECT_FALSE(look.Contains({100.0f, 0.0f, 40.0f}));
}

} // namespace
