// Particle systems: bursts owed by the rate and how they round, stopping after a count, the
// caps on bad rates, lifetimes shortened by travel distances, sound by burst size, the cone's
// directions, old files' names, the on and off messages, and a torch in a running game.
#include "rpg/ai/particles/GenericParticleSystemAI.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/shell/messages/Messages.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/world/entities/animated/EntityProjectile.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/SimpleLayerPart.h"
#include "rpg/world/sorting/SortList2D.h"
#include "rpg/world/tests/EntityTestModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Collects the live particles on the map. The vector is a copy of borrowed pointers, separate from
// the map's own lists, so callers may delete parts while they loop over it.
std::vector<CEntityProjectile*> Particles(CLayer& map)
{
    CObjectList found;
    map.GetSortList().ClassQuery(found, CEntityProjectile::GetStaticClassInfo(), 0, 0, 0);
    std::vector<CEntityProjectile*> particles;
    for (std::uint32_t i = 0; i < found.GetCount(); ++i) {
        auto* particle = static_cast<CEntityProjectile*>(found[i]);
        // The query can still return parts that are already marked for deletion; counting them
        // would upset the tests that delete particles between cases.
        if (!particle->HasFlags(LayerPartFlags::kMarkedForDeletion)) particles.push_back(particle);
    }
    return particles;
}

class ParticleSystems : public EntityModels {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, before AddModel registers the one model that Load
        // names in its particle blocks.
        EntityModels::SetUp();
        AddModel("Spark", {{"Glow", 8, 1}});
        m_map.SetSize(512, 512);
        m_part = new CSimpleLayerPart;
        m_part->ResetToDefaults();
        m_part->SetPosition(100.0f, 100.0f);
        m_map.AddLayerPart(m_part);
        m_system.ResetToDefaults();
        // Fixed seeds make the drawn speeds, angles and offsets the same on every run, whichever
        // tests ran before.
        g_FirstRandom.Seed(7);
        g_SecondRandom.Seed(11);
    }

    // Loads the system from its text body; `particles` spark particles a burst, with the AI text.
    static void Load(CGenericParticleSystemAI& system, const std::string& body, int particles = 1,
                     const char* ai = nullptr)
    {
        std::string text = "CGenericParticleSystemAI\r\n{\r\n" + body;
        // With a count of 0 the particle array is left out altogether, so the system loads with
        // whatever the body alone gives it.
        if (particles > 0) {
            text += "Particles=Array\r\n{\r\nItem Count=1\r\nParticles=CParticleInfo\r\n{\r\n"
                    "Model=Spark\r\nNum Particles=" + std::to_string(particles) + "\r\n";
            if (ai) text += std::string("AI=") + ai + "\r\n{\r\n}\r\n";
            text += "}\r\n}\r\n";
        }
        // The last brace closes the system's own block. A failed ASSERT leaves only this helper,
        // not the test that called it, which goes on with the system as it stands.
        ASSERT_TRUE(LoadText(system, text + "}\r\n")) << text;
    }

    // Particles made by one step in which the accumulator reaches `owed`.
    std::size_t ParticlesForOwed(float owed)
    {
        m_system.m_fAccumulator = 0.0f;
        // Over a step of 1 second the rate equals the number of bursts owed: with the accumulator
        // emptied, a rate of 2.5 brings it to 2.5.
        m_system.m_fCurrentFrequency = owed;
        const std::size_t before = Particles(m_map).size();
        m_system.PreUpdate(m_part, 1.0f);
        // Particles of earlier calls stay on the map, so the result is the growth in their number,
        // not the total.
        return Particles(m_map).size() - before;
    }

    // Members are destroyed in reverse order, so the system goes before the map and the part that
    // the map owns.
    CLayer                   m_map;
    CSimpleLayerPart*        m_part = nullptr;  // owned by the map
    CGenericParticleSystemAI m_system;
};

TEST_F(ParticleSystems, BurstsOwedRoundToNearestAndAreCapped)
{
    // One particle a burst, the default of Load, lets the particle count stand for the burst count
    // in the table below.
    Load(m_system, "");
    const struct {
        float       owed;
        std::size_t made;
    } cases[] = {
        {0.9f, 0},
        {1.0f, 1},
        {2.5f, 2},  // halves to even
        {3.5f, 4},
        {1e30f, CParticleSystemAI::kMaxBurstsPerStep},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 0},
    };
    // 0.9 would round to 1 but makes nothing: a whole burst must be owed before any rounding
    // counts. A rate that is infinite or not a number makes no burst at all, while a huge finite
    // one is cut to the cap.
    for (const auto& c : cases) EXPECT_EQ(ParticlesForOwed(c.owed), c.made) << c.owed;
    // This looks at the accumulator after the last case, the infinite rate. The comparison is
    // false for a NaN as well, so a spoilt accumulator would also fail here.
    EXPECT_LT(m_system.m_fAccumulator, 1.0f) << "a capped rate leaves no debt";

    // 10 bursts of 1,000 particles: the step stops at its cap.
    Load(m_system, "", 1000);
    EXPECT_EQ(ParticlesForOwed(10.0f), CParticleSystemAI::kMaxParticlesPerStep);
}

TEST_F(ParticleSystems, ZeroRateBurstsEveryStepAndStopAfterCountsBursts)
{
    Load(m_system, "Burst Frequency=0\r\n");
    m_system.Begin(m_part);
    for (int step = 1; step <= 3; ++step) {
        m_system.PreUpdate(m_part, 1.0f / 30.0f);
        // No particle expires during these short steps, so the total grows by exactly one burst a
        // step.
        EXPECT_EQ(Particles(m_map).size(), static_cast<std::size_t>(step));
    }

    // Two bursts due per step, stop after 3: 2, then 1 and off.
    m_system.m_nStopAfter = 3;
    m_system.m_fBurstFrequency = 2.0f;
    // Begin has to restart the burst count: the three bursts made above would otherwise have used
    // up the limit of 3 already.
    m_system.Begin(m_part);
    // Emptied after Begin, so that the next step of 1 second owes exactly 2 bursts whatever Begin
    // left in it.
    m_system.m_fAccumulator = 0.0f;
    m_system.PreUpdate(m_part, 1.0f);
    // The 3 particles from the first half plus 2 new ones; with 2 of 3 bursts used, the system is
    // still on.
    EXPECT_EQ(Particles(m_map).size(), 5u);
    EXPECT_TRUE(m_system.IsEnabled());
    m_system.PreUpdate(m_part, 1.0f);
    // Two bursts are due again but the limit leaves room for one, so the total is 6 and the system
    // turns itself off in the same step.
    EXPECT_EQ(Particles(m_map).size(), 6u);
    EXPECT_FALSE(m_system.IsEnabled());
    // A step while the system is off adds nothing, although its rate is still 2 a second.
    m_system.PreUpdate(m_part, 1.0f);
    EXPECT_EQ(Particles(m_map).size(), 6u);

    // The on message does more than enable: it also sets the burst count back to 0, so a system
    // that had reached its limit can emit again.
    CMessage on(CParticleSystemAI::OnTypeId());
    EXPECT_TRUE(m_system.HandleMessage(m_part, &on));
    EXPECT_TRUE(m_system.IsEnabled());
    EXPECT_EQ(m_system.GetBurstsEmitted(), 0);
    CMessage off("Particle System Off"), other("Query AI Type");
    EXPECT_TRUE(m_system.HandleMessage(m_part, &off));
    EXPECT_FALSE(m_system.IsEnabled());
    // A message the system does not know is reported as unhandled.
    EXPECT_FALSE(m_system.HandleMessage(m_part, &other));
}

TEST_F(ParticleSystems, TravelDistancesBoundTheLifetime)
{
    const struct {
        const char* speed;
        const char* lifetime;
        const char* maxTravel;
        const char* minTravel;
        float       expected;
    } cases[] = {
        {"100", "2", "999999", "0", 2.0f},
        {"100", "2", "50", "0", 0.5f},     // the longest path shortens it
        {"100", "0.5", "999999", "200", 2.0f},  // the shortest path lengthens it
        {"100", "0", "999999", "0", 0.01f},
        {"0", "3", "999999", "10", 0.01f},  // speed 0 never divides
    };
    // The travel limits turn into times by dividing by the speed: 50 / 100 caps a lifetime of 2 at
    // 0.5, and 200 / 100 raises one of 0.5 to 2. A lifetime of 0 comes out as the floor of 0.01,
    // and so does any lifetime at speed 0.
    for (const auto& c : cases) {
        // Each case gets a fresh system, so no envelope or limit carries over from the case
        // before.
        CGenericParticleSystemAI system;
        system.ResetToDefaults();
        Load(system, std::string("Speed=CSpeedEnvelope\r\n{\r\nStart Value=") + c.speed +
                         "\r\n}\r\nAge=CTimeEnvelope\r\n{\r\nStart Value=" + c.lifetime +
                         "\r\n}\r\nMax Travel Distance=" + c.maxTravel +
                         "\r\nMin Travel Distance=" + c.minTravel + "\r\n");
        // A rate of 1 over a step of 1 second gives the single burst that the size check below
        // relies on.
        system.m_fCurrentFrequency = 1.0f;
        system.m_fAccumulator = 0.0f;
        system.PreUpdate(m_part, 1.0f);
        const std::vector<CEntityProjectile*> made = Particles(m_map);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_NEAR(made[0]->GetShotDuration(), c.expected, 1e-4f) << c.speed << " " << c.lifetime;
        // Removes the particle so that the next case again finds exactly one.
        m_map.DeleteLayerPart(made[0]);
    }
    // A drawn speed below 0 ends at the shortest lifetime whatever was drawn.
    Load(m_system, "Speed Variance=50\r\nAge=CTimeEnvelope\r\n{\r\n"
                   "Start Value=3\r\n}\r\n", 200);
    ASSERT_EQ(ParticlesForOwed(1.0f), 200u);
    for (CEntityProjectile* particle : Particles(m_map)) {
        // The cone's axis faces +x here, so a negative x velocity marks a particle whose drawn
        // speed fell below 0.
        if (particle->GetVelocity().x < 0.0f) {
            EXPECT_FLOAT_EQ(particle->GetShotDuration(), 0.01f);
        }
    }
}

TEST_F(ParticleSystems, ConeAnglesAndTrajectoryAimTheParticles)
{
    Load(m_system, "Speed=CSpeedEnvelope\r\n{\r\nStart Value=10\r\n}\r\n"
                   "Cone Trajectory=CTrajectoryEnvelope\r\n{\r\nStart Value=90\r\n}\r\n", 20);
    ASSERT_EQ(ParticlesForOwed(1.0f), 20u);
    for (CEntityProjectile* particle : Particles(m_map)) {
        // A trajectory of 90 degrees aims straight up: the whole speed of 10 is in z and nothing
        // is left in the map plane.
        EXPECT_NEAR(particle->GetVelocity().z, 10.0f, 1e-4f);
        EXPECT_NEAR(std::hypot(particle->GetVelocity().x, particle->GetVelocity().y), 0.0f, 1e-4f);
        // Clears the first burst, so that the second loop sees only particles made with the new
        // angles.
        m_map.DeleteLayerPart(particle);
    }
    // A flat ring across a level axis facing +x: every direction is perpendicular to x.
    m_system.m_ConeTrajectory.SetPropertyFromText("Start Value", "0", nullptr);
    // An inner angle of 90 degrees tilts each direction fully away from the axis, so x is 0 and
    // the speed of 10 is shared between y and z.
    m_system.m_InnerConeAngle.SetPropertyFromText("Start Value", "90", nullptr);
    ASSERT_EQ(ParticlesForOwed(1.0f), 20u);
    for (CEntityProjectile* particle : Particles(m_map)) {
        const SVector3& v = particle->GetVelocity();
        EXPECT_NEAR(v.x, 0.0f, 1e-3f);
        EXPECT_NEAR(std::sqrt(v.y * v.y + v.z * v.z), 10.0f, 1e-3f);
    }
}

TEST_F(ParticleSystems, SoundByBurstSizeScalesToTheMaximum)
{
    const struct {
        std::uint32_t actual, index;
    } cases[] = {{9, 3}, {5, 2}, {2, 0}, {0, 0}};
    // The results fit sounds * actual / (maximum + 1), rounded down: 36 / 10 gives 3, 20 / 10
    // gives 2 and 8 / 10 gives 0. The added 1 keeps a full burst on the last index, 3, instead of
    // 4.
    for (const auto& c : cases) EXPECT_EQ(CParticleSystemAI::SoundIndexForBurst(4, c.actual, 9), c.index) << c.actual;
    // Adding 1 to this maximum wraps to 0 in 32 bits, which is the divisor the code has to catch;
    // index 0 is the answer then.
    EXPECT_EQ(CParticleSystemAI::SoundIndexForBurst(4, 7, 0xFFFFFFFFu), 0u) << "a wrapped maximum never divides by 0";
}

TEST_F(ParticleSystems, OldNamesLoadIntoTheEnvelopesAndBroadcasterIsDropped)
{
    // The key in lower case shows that old names match whatever their case. Broadcaster has no
    // member to compare, so only the successful load speaks for it.
    ASSERT_TRUE(LoadText(m_system, "CGenericParticleSystemAI\r\n{\r\nCone Angle=30\r\ncone angle spread=5\r\n"
                                   "Facing Angle=45\r\nTrajectory=60\r\nParticle Speed=120\r\nParticle Age=1.5\r\n"
                                   "Particle Speed Variance=7\r\nParticle Age Variance=0.25\r\nBroadcaster=1\r\n}\r\n"));
    EXPECT_FLOAT_EQ(m_system.m_OuterConeAngle.GetStartValue(), 30.0f);
    EXPECT_FLOAT_EQ(m_system.m_InnerConeAngle.GetStartValue(), 5.0f);
    EXPECT_FLOAT_EQ(m_system.m_FaceAngle.GetStartValue(), 45.0f);
    EXPECT_FLOAT_EQ(m_system.m_ConeTrajectory.GetStartValue(), 60.0f);
    EXPECT_FLOAT_EQ(m_system.m_Speed.GetStartValue(), 120.0f);
    EXPECT_FLOAT_EQ(m_system.m_Lifetime.GetStartValue(), 1.5f);
    EXPECT_FLOAT_EQ(m_system.m_fSpeedVariance, 7.0f);
    EXPECT_FLOAT_EQ(m_system.m_fLifetimeVariance, 0.25f);
    ASSERT_NE(m_system.m_pStartPosition, nullptr) << "the default start position is a point";
}

// The torch: 10 bursts a second of 3 gravity particles, stopping after 5 bursts, on a map the
// game runs frame by frame.
TEST_F(ParticleSystems, TorchInARunningGameMakesFifteenParticlesThatExpire)
{
    CTestGame game;
    CLayer* map = LoadEmptyHall(game);
    ASSERT_NE(map, nullptr);
    game.SetPlayerLayer(map, -1);
    game.SetInGame(true);

    auto* torch = new CSimpleLayerPart;
    torch->ResetToDefaults();
    torch->SetPosition(200.0f, 150.0f);
    map->AddLayerPart(torch);
    // No player views the map: the torch asks to be updated all the same.
    map->KeepPartUpdated(torch, 0, 0);
    auto* system = new CGenericParticleSystemAI;
    system->ResetToDefaults();
    Load(*system, "Burst Frequency=10\r\nNum Bursts To Stop After=5\r\n"
                  "Age=CTimeEnvelope\r\n{\r\nStart Value=2\r\n}\r\n", 3, "CGravityParticleAI");
    torch->AddAI(system);

    int made = 0;
    ASSERT_TRUE(RunFrames(game, [&] {
        // Keeps the highest number alive at once. Five bursts at 10 a second take about half a
        // second and each particle lives 2 seconds, so all 15 overlap and the peak equals the
        // total.
        made = std::max(made, static_cast<int>(Particles(*map).size()));
        // The count is taken before this test, so the frame in which the fifth burst turns the
        // system off is still included.
        return !system->IsEnabled();
    }));
    EXPECT_EQ(system->GetBurstsEmitted(), 5);
    // Waits until the last particle has expired, which shows that the game's own frames remove
    // them without help from the test.
    ASSERT_TRUE(RunFrames(game, [&] { return Particles(*map).empty(); }));
    EXPECT_EQ(made, 15);
}

}  // namespace
