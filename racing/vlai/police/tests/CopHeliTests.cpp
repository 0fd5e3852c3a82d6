// The police helicopter: its path from the race file, its orbit round a still target (from far
// and from near, and round an immune area), its speed limits, spotting a player (not one above
// the light), calling the police once per track, losing the track, frames without time, and
// where its body and beam are placed.

#include "racing/vlai/police/CopController.h"
#include "racing/vlai/police/CopHeli.h"
#include "racing/vlai/police/CopMgr.h"
#include "racing/vlai/tests/AiTestOwner.h"

#include "racing/vlgame/world/roads/GroundPlane.h"
#include "racing/vlrace/race/RaceBase.h"

#include "platform/win32/system/output/Console.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float kDt = 1.0f / 60.0f;

class CopHeliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetConsoleCapture(&console);
        aiCopMgr::Reset();
    }
    void TearDown() override
    {
        aiCopMgr::Reset();
        SetConsoleCapture(nullptr);
    }
    // Frames of the helicopter; the speed stays within its limits and every value finite.
    void Fly(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            helicopter.Frame(kDt);
            ASSERT_GE(helicopter.Speed(), aiCopHeli::kMinSpeed);
            ASSERT_LE(helicopter.Speed(), aiCopHeli::kMaxSpeed);
            ASSERT_TRUE(std::isfinite(helicopter.Position().x) && std::isfinite(helicopter.Position().z) &&
                        std::isfinite(helicopter.AimPoint().x));
        }
    }
    float GroundDistanceTo(const Vector3& point) const { return aiGround::Distance(helicopter.Position(), point); }

    std::string                  console;
    std::vector<aiBrainObstacle> players;
    aiCopHeli                    helicopter{aiCopHeliWorld{nullptr, nullptr, &players}};
};

TEST_F(CopHeliTest, ComesInOnTheOuterOrbitAndSettlesOnTheInner)
{
    // Without rails the target stays 10 m beside the start: the near case.
    helicopter.SetPosition({200.0f, 40.0f, 0.0f});
    Fly(600);
    EXPECT_NEAR(GroundDistanceTo({190.0f, 0.0f, 0.0f}), aiCopHeli::kInnerOrbit, 0.5f);
    EXPECT_NEAR(helicopter.Position().y, aiCopHeli::kCruiseHeight, 1.0f);

    // A player standing at the light is tracked; the helicopter taken far away comes in on the
    // outer orbit round the player, and over a still target the pull takes it to the inner one.
    aiBrainObstacle player;
    player.position = helicopter.AimPoint();
    players = {player};
    Fly(1);
    ASSERT_EQ(helicopter.Tracked(), 0);
    helicopter.SetPosition({600.0f, 40.0f, 0.0f});
    Fly(1);
    EXPECT_NEAR(GroundDistanceTo(player.position), aiCopHeli::kOuterOrbit, 0.5f);
    Fly(600);
    EXPECT_EQ(helicopter.Tracked(), 0);
    EXPECT_NEAR(GroundDistanceTo(player.position), aiCopHeli::kInnerOrbit, 0.5f);
}

TEST_F(CopHeliTest, FliesARingRoundAnImmuneArea)
{
    const aiRespawnImmuneArea area{{0.0f, 0.0f, 0.0f}, 50.0f * 50.0f};
    aiCopMgr::AddRespawnImmuneArea(area);
    helicopter.SetPosition({20.0f, 40.0f, 0.0f});
    for (int i = 0; i < 300; ++i) {
        Fly(1);
        const float r = GroundDistanceTo(area.centre);
        ASSERT_GE(r, 50.0f - 1e-3f);
        ASSERT_LE(r, 51.0f + 1e-3f);
    }
}

TEST_F(CopHeliTest, SpotsAPlayerUnderTheLightCallingThePoliceOnce)
{
    aiTestOwner     owner;
    aiCopController cop(aiBrain::kRaceLineOn, {}, &owner);
    helicopter.SetPosition({200.0f, 40.0f, 0.0f});
    aiBrainObstacle player;
    player.position = {190.0f, 6.0f, 0.0f};   // on a bridge 6 m above the light
    players = {player};
    Fly(1);
    EXPECT_EQ(helicopter.Tracked(), aiCopHeli::kNoTrack);
    EXPECT_EQ(cop.Suspect(), -1);

    players[0].position = helicopter.AimPoint();
    players[0].position.y = 0.0f;
    owner.obstacles = players;   // the cop sees the player the helicopter calls it to
    Fly(1);
    EXPECT_EQ(helicopter.Tracked(), 0);
    EXPECT_TRUE(helicopter.Reported());
    EXPECT_EQ(cop.Suspect(), 0);
    EXPECT_FLOAT_EQ(helicopter.SweepRadius(), 4.0f);

    // Raised off the light's height and driven 25 m from its aim, the player is lost.
    players[0].position = helicopter.AimPoint() + Vector3{25.0f, 10.0f, 0.0f};
    Fly(1);
    EXPECT_EQ(helicopter.Tracked(), aiCopHeli::kNoTrack);
    EXPECT_FALSE(helicopter.Reported());
    EXPECT_EQ(helicopter.Mode(), aiCopHeli::kRails);
}

TEST_F(CopHeliTest, AFrameWithoutTimeKeepsEveryValue)
{
    helicopter.SetPosition({200.0f, 40.0f, 0.0f});
    Fly(10);
    const Vector3 position = helicopter.Position(), aim = helicopter.AimPoint();
    const float   speed = helicopter.Speed();
    helicopter.Frame(0.0f);
    EXPECT_EQ(helicopter.Position().x, position.x);
    EXPECT_EQ(helicopter.Position().z, position.z);
    EXPECT_EQ(helicopter.AimPoint().x, aim.x);
    EXPECT_EQ(helicopter.Speed(), speed);
}

TEST_F(CopHeliTest, AnInactiveHelicopterStaysPutUntilReleased)
{
    vlRaceHelicopterDef def;
    def.position = {50.0f, 40.0f, 50.0f};
    def.values[0] = 1;   // starts inactive
    helicopter.Load(def);
    EXPECT_FALSE(helicopter.Active());
    helicopter.Frame(kDt);
    EXPECT_EQ(helicopter.Position().x, 50.0f);
    helicopter.SetActive();
    helicopter.Frame(kDt);
    EXPECT_NE(helicopter.Position().x, 50.0f);
}

// The race's path: the target runs along it at each node's speed, the height follows the
// nodes', a path played once hands over to the rails at its end, a looped one goes round again.
TEST_F(CopHeliTest, FliesItsPathAtTheNodesSpeedsThenTakesTheRails)
{
    vlRaceHelicopterDef def;
    def.hasHeightOffset = true;
    const float mph = 100.0f / 0.44704f;   // 100 m/s
    def.path = {{{0.0f, 0.0f, 0.0f}, {}, mph, 30.0f},
                {{100.0f, 0.0f, 0.0f}, {}, mph, 30.0f},
                {{NAN, 0.0f, 0.0f}, {}, mph, 30.0f},
                {{100.0f, 0.0f, 100.0f}, {}, mph, 30.0f}};
    const struct {
        int kind;
        int mode;   // after three seconds
    } cases[] = {{kPathStartToEnd, aiCopHeli::kRails}, {kPathLoop, aiCopHeli::kPath}};
    for (const auto& c : cases) {
        def.pathKind = c.kind;
        console.clear();
        helicopter.Load(def);
        EXPECT_NE(console.find("node 2 refused"), std::string::npos);
        ASSERT_EQ(helicopter.Path().Count(), 3);
        EXPECT_EQ(helicopter.Mode(), aiCopHeli::kPath);
        EXPECT_EQ(helicopter.Position().x, 0.0f);
        // The 10 m from the start's target to node 0 take a tenth of a second, then on to node 1.
        Fly(7);
        EXPECT_EQ(helicopter.Path().CurrentIndex(), 1);
        Fly(60);
        EXPECT_GT(helicopter.Target().x, 80.0f);
        EXPECT_NEAR(helicopter.Position().y, 30.0f, 0.5f);   // the nodes' height, not the cruise height
        Fly(113);
        EXPECT_EQ(helicopter.Mode(), c.mode) << c.kind;
        EXPECT_EQ(helicopter.Path().Ended(), c.kind == kPathStartToEnd) << c.kind;
    }

    // A speed that is not a number stands for 0, a height that is not finite for none.
    def.path = {{{0.0f, 0.0f, 0.0f}, {}, NAN, INFINITY}};
    helicopter.Load(def);
    EXPECT_EQ(helicopter.Path().First().speed, 0.0f);
    EXPECT_EQ(helicopter.Path().First().height, aiHeliPath::kNoHeight);
    Fly(60);
    EXPECT_EQ(helicopter.Target().x, -10.0f);
}

TEST_F(CopHeliTest, LeansItsNoseDownWithSpeedRunsItsBeamToTheLitPointAndLightsItsSpotThere)
{
    helicopter.SetPosition({200.0f, 40.0f, 0.0f});
    Fly(120);
    const Matrix34& body = helicopter.Looks().Body();
    const Vector3   nose = -body.c;
    const float     lean = helicopter.Speed() * aiCopHeliLooks::kLeanPerSpeed;
    EXPECT_NEAR(nose.y, -std::sin(lean), 1e-4f);
    // Seen from above the nose points along the flight.
    const Vector3& flight = helicopter.Direction();
    EXPECT_NEAR(nose.x * flight.z - nose.z * flight.x, 0.0f, 1e-4f);
    EXPECT_GT(nose.x * flight.x + nose.z * flight.z, 0.0f);
    EXPECT_NEAR(body.b.Dot(body.c), 0.0f, 1e-4f);
    EXPECT_EQ((body.d - helicopter.Position()).Mag(), 0.0f);

    // The beam runs from the helicopter towards its end for the lit share of its length, 0.1333
    // of that wide to either side there.
    const Vector3     camera = helicopter.Position() + Vector3{0.0f, 0.0f, 50.0f};
    aiSearchlightBeam beam{};
    ASSERT_TRUE(helicopter.Looks().BeamFrom(camera, beam));
    const Vector3 towardsEnd = helicopter.BeamEnd() - helicopter.Position();
    const float   length = helicopter.LightFraction() * towardsEnd.Mag();
    const Vector3 far = helicopter.Position() + towardsEnd * helicopter.LightFraction();
    EXPECT_EQ((beam.corners[0].position - helicopter.Position()).Mag(), 0.0f);
    EXPECT_NEAR(((beam.corners[2].position + beam.corners[3].position) * 0.5f - far).Mag(), 0.0f, 1e-3f * length);
    EXPECT_NEAR((beam.corners[3].position - beam.corners[2].position).Mag(), 2.0f * 0.13333334f * length,
                1e-3f * length);

    // Its spot lies where the beam meets the ground, twice the sweep's radius across, in the
    // spot colour brightened by its alpha and a quarter.
    const aiCopHeliLooks::LightHit& spot = helicopter.Looks().Spot();
    EXPECT_EQ((spot.point - helicopter.LightHit()).Mag(), 0.0f);
    EXPECT_EQ(spot.normal.y, 1.0f);
    EXPECT_EQ(spot.sweepRadius, helicopter.SweepRadius());
    const Vector4& colour = aiCopHeliLooks::SpotColour();
    EXPECT_FLOAT_EQ(colour.x, 0.52f * 1.25f);
    EXPECT_FLOAT_EQ(colour.y, 0.6f * 1.25f);
    EXPECT_FLOAT_EQ(colour.z, 1.25f);
}

} // namespace
