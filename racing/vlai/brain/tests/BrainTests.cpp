// The brain: its throttle scale (rubber-banding, difficulty), drive-state switching and the
// personalities that borrow a state, button requests, the start line and the power-up aim box.

#include "racing/vlai/brain/Brain.h"
#include "racing/vleffects/Random.h"

#include "platform/win32/system/output/Console.h"

#include "racing/vlai/tests/AiTestOwner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

namespace {

constexpr float kMph = 0.44704f;
constexpr float kDt = 1.0f / 60.0f;

// Members are built in order of declaration and destroyed in reverse, so seeded is in place before
// the brain's constructor runs and outlives the brain.
class BrainTest : public ::testing::Test {
protected:
    void SetUp() override { SetConsoleCapture(&console); }
    // Ends the capture before the fixture goes, or the console would keep a pointer to a destroyed
    // string.
    void TearDown() override { SetConsoleCapture(nullptr); }

    std::string console;
    aiSeededDraws seeded{7};
    aiBrain     brain;
};

// Between the two distances the throttle falls towards the minimum: 40 is halfway from 20 to 60,
// giving 1 - 0.5 x 0.2 = 0.9, and at 100 it stays 0.8. Negative distances use the behind values
// instead.
TEST(Brain, RubberBandScalesTheThrottleByDistance)
{
    aiBrain::RubberBand set;   // a race file's values
    set.minimumSpeed = 0.0f;
    set.minimumDistance = 20.0f;
    set.maximumDistance = 60.0f;
    set.minimumThrottle = 0.8f;
    aiBrain::RubberBand step = set;   // minimum equal to maximum: a step, not 0/0
    step.maximumDistance = 20.0f;
    step.behindMinimumDistance = step.behindMaximumDistance = 20.0f;
    // At -30 this raises a limit of 0.9 to 1.0 and not to 1.2, as the scale stops at full
    // throttle. At -10, short of the 20 step, the 0.9 stands.
    step.behindMaximumThrottle = 1.2f;
    aiBrain::RubberBand off;   // "norubberbanding"
    off.minimumSpeed = 0.0f;
    const aiBrain::RubberBand defaults;

    const struct {
        const aiBrain::RubberBand* band;
        float                      limit, distance, speed, scale;
    } cases[] = {
        {&set, 1.0f, 40.0f, 30.0f, 0.9f},           {&set, 1.0f, 100.0f, 30.0f, 0.8f},
        {&set, 1.0f, -500.0f, 30.0f, 1.0f},         {&set, 0.9f, 10.0f, 30.0f, 0.9f},
        {&step, 1.0f, 19.9f, 30.0f, 1.0f},          {&step, 1.0f, 20.0f, 30.0f, 0.8f},
        {&step, 0.9f, -30.0f, 30.0f, 1.0f},         {&step, 0.9f, -10.0f, 30.0f, 0.9f},
        {&off, 1.0f, 10500.0f, 30.0f, 0.85f},       {&off, 1.0f, 500.0f, 30.0f, 1.0f},
        {&defaults, 1.0f, 5000.0f, 100.0f, 1.0f},   // defaults: never reached
    };
    for (const auto& c : cases)
        EXPECT_NEAR(aiBrain::RubberBandScale(*c.band, c.limit, c.distance, c.speed), c.scale, 1e-5f) << c.distance;
}

// The shortfall from full throttle is multiplied by k = 2 x (1 - difficulty): 0.9 at difficulty
// 0.3 gives 1 - 0.1 x 1.4 = 0.86. The result may fall below the scale passed in, but not below
// 0.2.
TEST(Brain, DifficultyScalesTheThrottle)
{
    // A scale of 1 has no shortfall, so the first two rows show the speed limit alone: it sets in
    // between 69 and 71 mph.
    const struct {
        float scale, difficulty, speed, result;
    } cases[] = {
        {1.0f, 0.3f, 69.0f * kMph, 1.0f},     {1.0f, 0.3f, 71.0f * kMph, 0.775f},
        {0.9f, 0.3f, 10.0f, 0.86f},           // k = 1.4
        {0.9f, -1.0f, 10.0f, 0.9f},           // off
        {0.5f, 1.0f, 10.0f, 1.0f},            // k = 0
        {0.2f, 0.1f, 10.0f, 0.2f},            // 1 - 0.8 x 1.8 < 0.2
        {1.0f, 0.5f, 200.0f, 1.0f},           // 0.49 and above: no speed limit
    };
    for (const auto& c : cases)
        EXPECT_NEAR(aiBrain::DifficultyScale(c.scale, c.difficulty, c.speed), c.result, 1e-5f) << c.difficulty;
}

TEST_F(BrainTest, StatesSwitchAndRefuseIndicesOutsideTheTable)
{
    EXPECT_EQ(brain.CurrentState(), brain.State(aiBrain::kIdle));
    brain.SetState(aiBrain::kRace, 3);
    EXPECT_EQ(brain.CurrentState(), brain.State(aiBrain::kRace));
    EXPECT_EQ(brain.CurrentState()->argument, 3);
    brain.ChangeState(aiBrain::kRace, 5);   // already current: untouched
    EXPECT_EQ(brain.CurrentState()->argument, 3);

    // The second pass starts without a current state, yet the saved one must still be kRace:
    // having no state may not overwrite the state to return to.
    for (int bad : {9, -1}) {
        console.clear();
        brain.SetState(bad, 0);
        EXPECT_EQ(brain.CurrentState(), nullptr);
        EXPECT_EQ(brain.SavedState(), aiBrain::kRace);
        EXPECT_NE(console.find("state index"), std::string::npos) << bad;
    }
    // Without a state the car holds where it is.
    aiBrainCar car;
    car.position = {5.0f, 1.0f, 7.0f};
    car.speed = 10.0f;
    brain.Think(car, {});
    EXPECT_EQ(brain.Target().position.x, 5.0f);
    EXPECT_EQ(brain.Target().position.z, 7.0f);
    EXPECT_EQ(brain.Target().speed, 0.0f);
    EXPECT_TRUE(brain.LightFlag(0));
}

// EnterPersonality saves the running state before switching, and ClearPersonality switches back.
// Each pass relies on that return, or the next would save a borrowed state in place of kRace.
TEST_F(BrainTest, PersonalityBorrowsAStateAndGivesItBack)
{
    brain.SetState(aiBrain::kRace, 0);
    // Three rows share kAttack and differ only in its argument: 2, 8 and 0.
    const struct {
        int number, state, argument;
    } cases[] = {{aiBrain::kRam, aiBrain::kAttack, 2},
                 {aiBrain::kFishtail, aiBrain::kAttack, 8},
                 {aiBrain::kBlockPersonality, aiBrain::kBlock, 16},
                 {aiBrain::kAvoidSlipstream, aiBrain::kAvoidSST, 0},
                 {aiBrain::kAttackCops, aiBrain::kAttack, 0}};
    for (const auto& c : cases) {
        brain.EnterPersonality(c.number, 2.0f, 4);
        EXPECT_EQ(brain.ActivePersonality(), c.number);
        EXPECT_EQ(brain.CurrentState(), brain.State(c.state)) << c.number;
        EXPECT_EQ(brain.CurrentState()->argument, c.argument) << c.number;
        EXPECT_EQ(brain.SavedState(), aiBrain::kRace);
        brain.ClearPersonality();
        EXPECT_EQ(brain.ActivePersonality(), aiBrain::kNoPersonality);
        EXPECT_EQ(brain.CurrentState(), brain.State(aiBrain::kRace));
    }
}

// A request is a latch: taking it returns the value and clears it, so one request gives one button
// press. For firing, -1 is backwards, 1 forwards and 0 none. Turbo and nitro are separate, so
// taking one leaves the other set.
TEST_F(BrainTest, RequestsAreTakenOnce)
{
    brain.EnterPersonality(aiBrain::kFireBackwards, 0.0f, -1);
    EXPECT_NE(console.find("Using powerup (firing backwards)"), std::string::npos);
    EXPECT_EQ(brain.TakeFireRequest(), -1);
    EXPECT_EQ(brain.TakeFireRequest(), 0);
    brain.EnterPersonality(aiBrain::kFireForward, 0.0f, -1);
    EXPECT_EQ(brain.TakeFireRequest(), 1);

    brain.EnterPersonality(aiBrain::kTurbo, 0.0f, -1);
    brain.RequestNitro();
    EXPECT_TRUE(brain.TakeTurboRequest());
    EXPECT_FALSE(brain.TakeTurboRequest());
    EXPECT_TRUE(brain.TakeNitroRequest());
    EXPECT_FALSE(brain.TakeNitroRequest());
}

TEST_F(BrainTest, PersonalityBytesDeriveWhomTheyConcern)
{
    // A byte can name a group or, like the 2 in the second row, a single opponent, which also
    // counts as concerning opponents. A plain flag concerns nobody.
    const struct {
        int         index;
        std::int8_t value;
        bool        players, opponents;
    } cases[] = {
        {0, aiBrain::kPlayers, true, false}, {1, 2, false, true},      {3, aiBrain::kBoth, true, true},
        {2, aiBrain::kOpponents, false, true}, {5, aiBrain::kFlagOn, false, false},   // nitro is a flag
        {9, aiBrain::kFlagOn, false, false},   {4, aiBrain::kFlagOn, false, false},
    };
    for (const auto& c : cases) {
        std::int8_t bytes[aiBrain::kPersonalityBytes];
        std::fill(std::begin(bytes), std::end(bytes), aiBrain::kNever);
        bytes[c.index] = c.value;
        brain.SetPersonality(bytes);
        EXPECT_EQ(brain.HasPlayerPersonality(), c.players) << c.index;
        EXPECT_EQ(brain.HasOpponentPersonality(), c.opponents) << c.index;
    }
    brain.ClearPersonalityBytes();
    EXPECT_FALSE(brain.HasPlayerPersonality());
    EXPECT_EQ(brain.PersonalityByte(9), aiBrain::kNever);
}

// The rows build on each other: -1 and NaN must leave the 50 from the first row in place. NaN
// compares false with every number, so a check that merely rejects negative values would let it
// through.
TEST_F(BrainTest, SpeedCapIgnoresNonsense)
{
    const struct {
        float set, cap;
    } cases[] = {{50.0f, 50.0f},
                 {-1.0f, 50.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 50.0f},
                 {200.0f, aiBrain::kSpeedCapLimit}};
    for (const auto& c : cases) {
        brain.SetSpeedCap(c.set);
        EXPECT_EQ(brain.SpeedCap(), c.cap) << c.set;
    }
}

TEST_F(BrainTest, StartLineBurnoutAndLaunch)
{
    brain.Reset();
    const float burnoutAt = brain.BurnoutStartTime();
    EXPECT_GE(burnoutAt, -2.6f);
    EXPECT_LT(burnoutAt, -1.8f);

    // Without the burnout byte the car launches once the clock passes early start - 2.
    brain.earlyStart = 0.5f;
    aiBrainCar car;
    car.position = {3.0f, 0.0f, 4.0f};
    aiBrainFrame frame;
    // An early start of 0.5 puts the launch at 0.5 - 2 = -1.5, so the two times tried lie 0.01 s
    // to either side of it.
    frame.raceTime = -1.51f;
    brain.UpdateWaitingForStart(car, frame);
    EXPECT_FALSE(brain.Launch());
    frame.raceTime = -1.49f;
    brain.UpdateWaitingForStart(car, frame);
    EXPECT_TRUE(brain.Launch());
    EXPECT_FALSE(brain.Burnout());
    EXPECT_EQ(brain.Target().position.x, 3.0f);   // held where it stands
    EXPECT_EQ(brain.Target().speed, 0.0f);

    std::int8_t bytes[aiBrain::kPersonalityBytes];
    std::fill(std::begin(bytes), std::end(bytes), aiBrain::kNever);
    bytes[aiBrain::kBurnout] = aiBrain::kFlagOn;
    brain.SetPersonality(bytes);
    // The launch flag raised above has to be down again for the checks below, while the burnout
    // time must survive, since burnoutAt was read before this call.
    brain.ResetDriving();
    frame.raceTime = burnoutAt - 0.01f;
    brain.UpdateWaitingForStart(car, frame);
    EXPECT_FALSE(brain.Burnout());
    frame.raceTime = burnoutAt + 0.01f;
    brain.UpdateWaitingForStart(car, frame);
    EXPECT_TRUE(brain.Burnout());
    EXPECT_FALSE(brain.Launch());
}

// Counts the personality tries by target.
class TryingBrain : public aiBrain {
public:
    using aiBrain::aiBrain;
    // Returning false reports a failed try, so only the count changes. The target indexes the
    // array unchecked and must lie within 0 to 3.
    bool TryFishtail(int target) override
    {
        ++fishtails[target];
        return false;
    }
    int fishtails[4] = {0, 0, 0, 0};
};

// Three of the four entries end up with number 2: the player at 0, the opponent at 20 and the one
// moved to 60. A single try for target 2 shows that the number alone is no match.
TEST(Brain, PersonalityByteAimsAtOneOpponent)
{
    coreSrand(1);
    TryingBrain brain;
    std::int8_t bytes[aiBrain::kPersonalityBytes];
    std::fill(std::begin(bytes), std::end(bytes), aiBrain::kNever);
    bytes[aiBrain::kFishtail] = 2;
    brain.SetPersonality(bytes);

    aiBrainOther others[4];
    for (int i = 0; i < 4; ++i) {
        others[i].index = i % 3;
        others[i].position = {10.0f * static_cast<float>(i), 0.0f, 0.0f};
    }
    others[0].isPlayer = true;
    others[0].index = 2;   // a player with the same number as the opponent
    others[3].index = 2;
    others[3].position = {60.0f, 0.0f, 0.0f};   // out of range
    aiBrainCar   car;
    aiBrainFrame frame;
    frame.dt = kDt;
    frame.raceTime = 4.0f;   // too early
    brain.PersonalityThink(car, frame, others, 4);
    EXPECT_EQ(brain.fishtails[2], 0);
    frame.raceTime = 6.0f;
    brain.PersonalityThink(car, frame, others, 4);
    EXPECT_EQ(brain.fishtails[2], 1);   // opponent 2 only: not the player, not the one out of range
    EXPECT_EQ(brain.fishtails[1], 0);
}

// Each think step uses up dt of the 1 s lifetime: 0.6 s leaves the personality running, 1.2 s ends
// it and restores the saved state without a call to ClearPersonality here. An empty list of other
// cars must not disturb the countdown.
TEST_F(BrainTest, PersonalityEndsWithItsTime)
{
    brain.SetState(aiBrain::kRace, 0);
    brain.EnterPersonality(aiBrain::kRam, 1.0f, 3);
    aiBrainCar   car;
    aiBrainFrame frame;
    frame.dt = 0.6f;
    brain.PersonalityThink(car, frame, nullptr, 0);
    EXPECT_EQ(brain.ActivePersonality(), aiBrain::kRam);
    brain.PersonalityThink(car, frame, nullptr, 0);
    EXPECT_EQ(brain.ActivePersonality(), aiBrain::kNoPersonality);
    EXPECT_EQ(brain.CurrentState(), brain.State(aiBrain::kRace));
}

TEST_F(BrainTest, PowerUpHeldTooLongFiresWithoutADraw)
{
    std::int8_t bytes[aiBrain::kPersonalityBytes];
    std::fill(std::begin(bytes), std::end(bytes), aiBrain::kNever);
    bytes[aiBrain::kFireForward] = aiBrain::kFlagOn;
    brain.SetPersonality(bytes);
    aiBrainCar car;
    car.powerUp.held = 3;
    car.powerUp.aimed = true;   // aimed: the random use never fires it early
    for (int i = 0; i < 29; ++i)
        brain.RandomPowerUp(car, 1.0f);
    EXPECT_EQ(brain.TakeFireRequest(), 0);
    for (int i = 0; i < 29; ++i)
        brain.RandomPowerUp(car, 1.0f);
    // Seeding just before the call exposes any draw: had RandomPowerUp taken one number, coreRand
    // would return the second of the sequence and not match the first from a fresh vlRandom(5).
    coreSrand(5);
    brain.RandomPowerUp(car, 2.0f);   // 31 s: aimed, without a draw
    EXPECT_EQ(coreRand(), vlRandom(5).Next());
    EXPECT_EQ(brain.TakeFireRequest(), 1);
}

TEST_F(BrainTest, VelocityCorrectionPushesBackIntoTheCorridor)
{
    // A right-angle corner; the car has run wide of the corridor and keeps heading out.
    const aiSteeringSphere previous(0.0f, -40.0f, 8.0f, -1.0f, false, aiSteeringSphere::kRoad);
    const aiSteeringSphere ahead[2] = {aiSteeringSphere(0.0f, 0.0f, 8.0f, -1.0f, false, aiSteeringSphere::kRoad),
                                       aiSteeringSphere(40.0f, 0.0f, 8.0f, -1.0f, false, aiSteeringSphere::kRoad)};
    aiBrainCar car;
    car.position = {-14.0f, 0.0f, -20.0f};
    car.forward = {0.0f, 0.0f, 1.0f};
    car.velocity = {-10.0f, 0.0f, 0.0f};
    car.speed = 10.0f;
    // Has to come first, as it builds the corridor measured below. Distances are negative outside
    // it; the assertion stops the test if the car isn't there, since the push checks would then
    // mean nothing.
    brain.ThinkRaceLine(&previous, ahead, 2, 100.0f, car);
    ASSERT_LT(brain.RaceLine().DistanceFromSegment(car.position), -0.2f);

    EXPECT_EQ(brain.PostUpdate(car, kDt).Mag2(), 0.0f);   // off by default
    brain.EnableVelocityCorrection(true);
    const Vector3 push = brain.PostUpdate(car, kDt);
    EXPECT_LT(push.x * car.velocity.x, 0.0f);
    // Twice 9.8 over one step of 1/60 s is about 0.327, small beside the 10 m/s of outward drift.
    EXPECT_NEAR(push.Mag(), kDt * 2.0f * 9.8f, 1e-4f);   // limited by the strength
    EXPECT_NE(console.find("velCorrection"), std::string::npos);
}

// Returns -1 for a target ahead, 1 for one behind and 0 outside the box, so the sign runs against
// TakeFireRequest's, where 1 is forwards. Ahead is judged along the velocity: 1 to the side and 5
// along is inside, 5 to the side or 12 along is not.
TEST(Brain, PowerUpAimBox)
{
    const Vector3 me{0.0f, 0.0f, 0.0f};
    const struct {
        Vector3 velocity, target;
        int     side;
    } cases[] = {
        {{0, 0, 10}, {1, 0, 5}, -1},  {{0, 0, 10}, {1, 0, -5}, 1}, {{0, 0, 10}, {5, 0, 5}, 0},
        {{0, 0, 10}, {0, 0, 12}, 0},  {{0, 0, 0}, {3, 0, -5}, -1},   // at rest every target is ahead
    };
    for (const auto& c : cases)
        EXPECT_EQ(aiBrain::TargetSide(me, c.velocity, c.target), c.side) << c.target.x << " " << c.target.z;
}

// At 30 m/s the road piece must last for a length between 140 and 160 m, and 26 m/s is too slow
// even with 300 m left. In the last row a huge corner radius can't make up for a piece ending in
// 0.5 m.
TEST(Brain, LongStraightForNitro)
{
    aiBrainCar car;
    car.forward = {1.0f, 0.0f, 0.0f};
    car.speed = 30.0f;
    const struct {
        float speed, planeDistance, distanceToTurn, halfIdealRadius, roadZ;
        bool  straight;
    } cases[] = {
        {30.0f, 160.0f, -1.0f, 0.0f, 0.0f, true},     {30.0f, 140.0f, -1.0f, 0.0f, 0.0f, false},
        {30.0f, 190.0f, 20.0f, 150.0f, 0.0f, true},   {26.0f, 300.0f, -1.0f, 0.0f, 0.0f, false},
        {30.0f, 300.0f, -1.0f, 0.0f, 0.3f, false},    {30.0f, 0.5f, 10.0f, 5000.0f, 0.0f, false},
    };
    for (const auto& c : cases) {
        aiSteerTarget target;
        target.planeDistance = c.planeDistance;
        target.distanceToTurn = c.distanceToTurn;
        target.halfIdealRadius = c.halfIdealRadius;
        // Deriving x keeps the direction at unit length: z = 0.3 gives x = 0.954, about 17 degrees
        // off the car's heading, which is enough to refuse.
        target.roadDirection = {std::sqrt(1.0f - c.roadZ * c.roadZ), 0.0f, c.roadZ};
        car.speed = c.speed;
        EXPECT_EQ(aiBrain::OnLongStraight(target, car), c.straight) << c.planeDistance;
    }
}

} // namespace
