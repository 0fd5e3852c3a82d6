// Wheel particles: which kind the ground makes a wheel throw on each channel, how hard, the
// carry of particle fractions from frame to frame, the shared rules loaded with a suffix and
// freed, and one blast from a wheel of a car standing on the ground.

#include "racing/zel/src/vehicle/tests/VehicleTestSupport.h"

#include "racing/zel/src/particles/BirthRule.h"
#include "racing/zel/src/phcore/materials/Surface.h"
#include "racing/zel/src/vehicle/sim/Chassis.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"
#include "racing/zel/src/vehicle/wheels/WheelPtx.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

// The birth rules are static and shared by all cars, so they would outlive a test and its files.
// Each test here must start with none loaded, because LoadRules keeps whatever is already there.
class WheelPtxTest : public VehicleFixture {
protected:
    void TearDown() override
    {
        // The rules go first, while the fixture still stands; its own teardown follows.
        vehWheelPtx::FreeRules();
        VehicleFixture::TearDown();
    }
};

// Builds a surface naming one kind per channel, -1 for none. Index 0 holds the slip pair and index
// 1 the travel pair, in the order of the channels. The rows below rely on the default thresholds,
// 0.25 and 0.5.
phSurface Ground(int slipKind, int travelKind, float slipThreshold = 0.25f, float travelThreshold = 0.5f)
{
    phSurface surface;
    surface.ptxIndex[0] = static_cast<std::int16_t>(slipKind);
    surface.ptxIndex[1] = static_cast<std::int16_t>(travelKind);
    surface.ptxThreshold[0] = slipThreshold;
    surface.ptxThreshold[1] = travelThreshold;
    return surface;
}

TEST(WheelPtx, TheGroundDecidesWhatEachChannelThrows)
{
    struct Case {
        const char* what;
        phSurface   surface;
        int         channel;
        float       slip, travel;
        int         kind;
    };
    // Thresholds are inclusive: slip 0.25 throws kind 2, 0.24 does not. Channel 1 needs only some
    // slip, not the slip threshold, so 0.01 is enough at travel 0.5, while full travel with slip 0
    // throws nothing. Kind 8 is the first past the valid range.
    const Case cases[] = {
        {"no kinds, full slip", Ground(-1, -1), 0, 1.0f, 1.0f, -1},
        {"no kinds, full travel", Ground(-1, -1), 1, 1.0f, 1.0f, -1},
        {"slip at the threshold", Ground(2, -1), 0, 0.25f, 0.0f, 2},
        {"slip below the threshold", Ground(2, -1), 0, 0.24f, 0.0f, -1},
        {"splash is never thrown", Ground(6, 6), 0, 1.0f, 1.0f, -1},
        {"splash on travel", Ground(6, 6), 1, 1.0f, 1.0f, -1},
        {"kind beyond rock", Ground(8, 8), 0, 1.0f, 1.0f, -1},
        {"travel at the threshold", Ground(-1, 7), 1, 0.01f, 0.5f, 7},
        {"travel without any slip", Ground(-1, 7), 1, 0.0f, 1.0f, -1},
        {"travel short of the threshold", Ground(-1, 7), 1, 1.0f, 0.49f, -1},
        {"no third channel", Ground(0, 0), 2, 1.0f, 1.0f, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vehWheelPtx::KindToThrow(c.surface, c.channel, c.slip, c.travel), c.kind) << c.what;
}

TEST(WheelPtx, StrengthRunsFromNoLoadToAFullTravelHarder)
{
    // Static load 4000, spring rate 10000, bump limit 0.2: a full travel is 2000 more.
    struct Case {
        float force, load, rate, limit, strength;
    };
    // Up to the static load the strength is 0.25 + 0.25 x force / load: 2000 of 4000 gives 0.375.
    // Above it, it is 0.5 + 0.5 x excess / (rate x limit): 5000 gives 0.5 + 0.5 x 1000 / 2000 =
    // 0.75. At 9000 it stays capped at 1.
    const Case cases[] = {
        {0.0f, 4000.0f, 10000.0f, 0.2f, 0.25f},
        {2000.0f, 4000.0f, 10000.0f, 0.2f, 0.375f},
        {4000.0f, 4000.0f, 10000.0f, 0.2f, 0.5f},
        {5000.0f, 4000.0f, 10000.0f, 0.2f, 0.75f},
        {6000.0f, 4000.0f, 10000.0f, 0.2f, 1.0f},
        {9000.0f, 4000.0f, 10000.0f, 0.2f, 1.0f},
        // Values that would divide by zero throw nothing.
        {5000.0f, 0.0f, 10000.0f, 0.2f, -1.0f},
        {5000.0f, 4000.0f, 0.0f, 0.2f, -1.0f},
        {5000.0f, 4000.0f, 10000.0f, 0.0f, -1.0f},
        {5000.0f, 4000.0f, std::numeric_limits<float>::infinity(), 0.2f, -1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 4000.0f, 10000.0f, 0.2f, -1.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(vehWheelPtx::Strength(c.force, c.load, c.rate, c.limit), c.strength) << c.force << " " << c.load << " "
                                                                                              << c.rate << " " << c.limit;
}

TEST(WheelPtx, ThirtyAtFullStrengthThrowsOneEverySecondFrame)
{
    float            carry = 0.0f;
    std::vector<int> thrown;
    // Each frame adds 30 / 60 = 0.5 of a particle. The carry reaches 0.5 and throws none, then 1.0
    // and throws one, which leaves about 0 for the next pair of frames.
    for (int frame = 0; frame < 4; ++frame)
        thrown.push_back(vehWheelPtx::TakeParticles(carry, 30.0f * (1.0f / 60.0f) * 1.0f));
    EXPECT_EQ(thrown, (std::vector<int>{0, 1, 0, 1}));
    // A tolerance is needed because 1/60 has no exact binary form.
    EXPECT_NEAR(carry, 0.0f, 1e-6f);
}

TEST_F(WheelPtxTest, RulesPreferTheSuffixedFileAndAreFreedWithTheLevel)
{
    // Each file has its own InitialBlast, so the number read back tells which file a rule came
    // from.
    WriteFile("tune/effects/dirt_paris.asBirthRule", "type: a\nasBirthRule {\nInitialBlast 11\n}\n");
    WriteFile("tune/effects/dirt.asBirthRule", "type: a\nasBirthRule {\nInitialBlast 22\n}\n");
    WriteFile("tune/effects/dust.asBirthRule", "type: a\nasBirthRule {\nInitialBlast 33\n}\n");
    vehWheelPtx::LoadRules("paris");
    ASSERT_NE(vehWheelPtx::Rule(0), nullptr);
    EXPECT_EQ(vehWheelPtx::Rule(0)->InitialBlast, 11);
    // The suffix picks the file only; the rule keeps the plain name of its kind.
    EXPECT_STREQ(vehWheelPtx::Rule(0)->GetName(), "dirt");
    EXPECT_EQ(vehWheelPtx::Rule(1)->InitialBlast, 33);   // no suffixed file: the plain one
    EXPECT_EQ(vehWheelPtx::Rule(7)->InitialBlast, 0);    // no file at all: the defaults
    EXPECT_STREQ(vehWheelPtx::Rule(7)->GetName(), "rock");

    vehWheelPtx::LoadRules(nullptr);   // loaded already: kept
    EXPECT_EQ(vehWheelPtx::Rule(0)->InitialBlast, 11);
    vehWheelPtx::FreeRules();
    EXPECT_EQ(vehWheelPtx::Rule(0), nullptr);
    // Only after FreeRules does a load read files again. Without a suffix it now takes the plain
    // dirt file, hence 22 rather than 11.
    vehWheelPtx::LoadRules(nullptr);
    EXPECT_EQ(vehWheelPtx::Rule(0)->InitialBlast, 22);
    EXPECT_EQ(vehWheelPtx::Rule(8), nullptr);
}

TEST_F(WheelPtxTest, ABlastSpreadsFromTheContactAndPutsTheRuleBack)
{
    // The radius and velocity are known values, so that any change a blast leaves behind in the
    // shared rule shows up below.
    WriteFile("tune/effects/dirt.asBirthRule", "type: a\nasBirthRule {\nInitialBlast 120\nRadius 2\nVelocity 0 0 0\n}\n");
    vehWheelPtx::LoadRules(nullptr);
    WriteCar("dusty");
    vehAuto& car = Build("dusty");
    // Sixty frames let the car settle on its wheels; the strength check further down needs a
    // suspension force close to the static load.
    Frames(60);
    vehChassis& chassis = Chassis(car);
    const vehWheel& wheel = chassis.GetWheel(0);
    ASSERT_TRUE(wheel.HasContact());

    vehWheelPtx particles;
    // With no texture the system has no room for particles, yet Blast still does its sums, so the
    // rule and the carry can be checked without drawing anything.
    particles.Init(&chassis, "no_such_texture");
    EXPECT_NE(console.find("vehWheelPtx::Init() - Texture no_such_texture not found, deactivating..."), std::string::npos);

    // Standing on the ground the wheel carries about its static load: strength about 0.5, so
    // 120 a second make about one particle a frame, thrown (here: into no room) at the contact.
    particles.Blast(&wheel, 0, 0);
    // Radius and velocity must read as in the file again, since the next blast, from whatever car,
    // starts from the same rule. The position is not put back: it stays where this blast set it,
    // the scaled radius above the contact, about 2 x 0.5 = 1.
    const asBirthRule& rule = *vehWheelPtx::Rule(0);
    EXPECT_FLOAT_EQ(rule.Radius, 2.0f);
    ExpectVector(rule.Velocity, 0.0f, 0.0f, 0.0f);
    const float strength = vehWheelPtx::Strength(wheel.GetSuspensionForce(), wheel.GetLoad(), wheel.GetSpringRate(),
                                                 wheel.Tune().SuspensionLimit);
    EXPECT_NEAR(strength, 0.5f, 0.05f);
    EXPECT_NEAR(rule.Position.y, wheel.GetContactFrame().d.y + 2.0f * strength, 0.05f);
    // The carry is computed from the measured strength because it jumps near one whole particle:
    // strength 0.49 gives 0.98 and carries 0.98, while 0.51 gives 1.02, throws one and carries
    // 0.02.
    const float amount = 120.0f / 60.0f * strength;
    EXPECT_NEAR(particles.Carry(0), amount - std::trunc(amount), 1e-4f);
    EXPECT_FLOAT_EQ(particles.Carry(1), 0.0f);
    particles.Reset();
    EXPECT_FLOAT_EQ(particles.Carry(0), 0.0f);

    // Kinds just outside 0..7 on either side, then the first channel past the last. The console is
    // cleared each time so that an earlier message can't satisfy the check.
    for (const auto& [kind, channel] : {std::pair{-1, 0}, std::pair{8, 0}, std::pair{0, 2}}) {
        console.clear();
        particles.Blast(&wheel, kind, channel);
        EXPECT_NE(console.find("vehWheelPtx::Blast() -- Parameter out of range"), std::string::npos) << kind << " " << channel;
    }
    console.clear();
    // Kind and channel are valid here, so the null wheel alone must raise the error.
    particles.Blast(nullptr, 0, 0);
    EXPECT_NE(console.find("vehWheelPtx::Blast() -- Parameter out of range"), std::string::npos);
}

} // namespace
