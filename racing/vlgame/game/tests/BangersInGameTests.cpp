// The city's breakable props in the running game: the ambients layer places the prop file's
// lamps and sign, a car driven into a lamp knocks it loose on a pool body, the sign falls apart,
// a far break makes its prop vanish, a race reset stands them all again, and the far broken
// props are put away 500 a frame; a prop that explodes starts its explosion, and an explosion's
// force field breaks the props it reaches; each number of views updates the props within its
// activation distance, and a prop near the player sprays only on the particle manager's emitting
// frames; a hinged gate swings on a joint of the level where it stands and gives
// it back at a reset; a loose part larger than 0.8 m on every side is still tested against
// what stands while it sleeps; traffic lights and stop signs are recorded while they stand; in a
// network game a prop takes what hits it out of the impact and breaks for itself. The
// city draws each prop's model while it stands or moves, and each loose part's instead once its
// prop falls apart.

#include "racing/vlcar/Car.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vleffects/SwPtxManager.h"
#include "racing/vleffects/TextModel.h"
#include "racing/vleffects/impacts/Explosions.h"
#include "racing/vlgame/game/Game.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlgame/tests/WorldTestSupport.h"
#include "racing/vlgame/world/city/CityWorld.h"
#include "racing/vlgame/world/physics/LevelSimple.h"
#include "racing/vlgame/world/physics/PhysWorld.h"
#include "racing/vlgame/world/props/BangerManager.h"
#include "racing/vlgame/world/props/BangerType.h"
#include "racing/vlgame/world/props/PropColliderPool.h"
#include "racing/vlgame/world/props/TrafficLightProps.h"
#include "racing/vlgame/world/props/sprays/BangerParticles.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/powerups/ForceFieldManager.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/particles/PtxBuffer.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/Simulator.h"
#include "racing/zel/src/phcore/bodies/Collider.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/bodies/SleepTracker.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr float kPi = 3.14159265f;

// A prop block of the type at (x, 0.5, z), upright.
std::string Prop(const char* type, float x, float z)
{
    return "prop 0 { matrix { 1 0 0 0 1 0 0 0 1 " + std::to_string(x) + " 0.5 " + std::to_string(z) +
           " } prop_template: " + type + " }\n";
}

class BangersInGame : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        phArchetype::SetRefCounting(true);
        vlResourceLoader::Destroy();   // the game's start makes its own
        vlGame::GetInstance()->Init();
        savedExtension = gfxModelExtension;
        gfxModelExtension = "xmod";
        vlPlayerConfig& first = VLCONFIG.mRaceConfig.mPlayers[0];
        first.mLocalController = first.mView = first.mSettingsSlot = 0;
        // The sign's second part is larger than 0.8 m on every side.
        for (const char* box : {"lamp", "sign", "sign_a", "sign_b"}) {
            const char* size = std::string(box) == "sign_b" ? "1 1 1" : "0.5 1 0.5";
            Write(std::string("bound/") + box + ".bnd", std::string("version: 1.10\ntype: box\nsize: ") + size + "\n");
            Write(std::string("model/") + box + ".xmod", vlTextModel({0, 0, 0, 1, 0, 0, 0, 1, 0}, {}, {}, {}, {0, 1, 2}, "prop"));
        }
        Write("tune/phys/lamp.phys", "version: 100\ntype: BREAK\nmass: 20\nimpactThreshold: 10\n");
        Write("tune/phys/sign.phys", "version: 100\ntype: BREAK\nmass: 20\nimpactThreshold: 10\n");
        Write("tune/phys/sign_a.phys", "version: 100\ntype: PHYS\nmass: 5\n");
        Write("tune/phys/sign_b.phys", "version: 100\ntype: PHYS\nmass: 5\n");
    }
    void TearDown() override
    {
        WorldTest::TearDown();
        gfxModelExtension = savedExtension;
        phArchetype::SetRefCounting(false);
    }
    // The given far lamps, then three lamps 20 m ahead of the lanes x = 40, 60 and 80 of a car
    // facing -z and a sign of two parts ahead of x = 100.
    void WriteProps(int farLamps = 0)
    {
        std::string props = "prop_count: " + std::to_string(4 + farLamps) +
                            " fixed_prop_count: 0 gfx_prop_count: 0 num_prop_types: 2\n"
                            "prop_template lamp { animation: 0 numparts: 0 }\n"
                            "prop_template sign { animation: 0 numparts: 2 part 0 { name: sign_a offset: 0 1 0 }"
                            " part 1 { name: sign_b offset: 0 2 0 } }\n";
        for (int i = 0; i < farLamps; ++i)
            props += Prop("lamp", 180.0f, -190.0f + 0.3f * static_cast<float>(i));
        props += Prop("lamp", 40, -20) + Prop("lamp", 60, -20) + Prop("lamp", 80, -20) + Prop("sign", 100, -20);
        Write("city/testphysics/testphysics.prop", props);
    }
    // Drives player 0's car at 20 m/s along -z from (x, 1, 0) until the prop breaks (at most two
    // seconds).
    void DriveInto(float x, const vlBanger& prop)
    {
        vlCarSim& sim = *vlGetPlayer(0)->GetCar()->GetCarSim();
        Matrix34  start;
        start.Identity();
        start.d.Set(x, 1.0f, 0.0f);
        sim.SetMatrix(start);
        for (int frame = 0; frame < 120 && prop.state == vlBanger::kIntact; ++frame) {
            phRigidBody& body = *sim.GetBody();
            body.SetVelocity(-body.GetMatrix().c * 20.0f);
            Frame();
        }
    }
    vlBangerManager& Bangers() { return *vlBangerManager::GetInstance(); }
    const char* savedExtension = nullptr;
    // The props' list among the city's, drawn in the car bodies' pass; null when it is not there.
    static const vlPropDrawList* CityPropList()
    {
        const vlPropDrawList* props = vlPropDrawList::GetInstance();
        for (const vlCullList* list = vlCityLevel::GetInstance()->FirstCullList(); props && list; list = list->Next())
            if (list == props)
                return (props->PassFlags() & kCarPassBody) != 0 ? props : nullptr;
        return nullptr;
    }
};

TEST_F(BangersInGame, ACarBreaksALampLooseAndTheSignApartAndAResetStandsThemAgain)
{
    WriteProps();
    EnterGame();
    ASSERT_NE(vlGetPlayer(0), nullptr);
    ASSERT_EQ(Bangers().DynamicCount(), 4) << console;
    vlBanger& lamp = Bangers().Dynamic(0);
    vlBanger& sign = Bangers().Dynamic(3);
    ASSERT_EQ(sign.PartCount(), 2);
    const std::uint16_t lampHome = lamp.levelIndex;
    EXPECT_EQ(vlPhysWorld::level->GetState(lampHome), phLevel::STATE_STATIC);
    EXPECT_FLOAT_EQ(lamp.GetBreakThreshold(), 20.0f * 10.0f * 10.0f);
    const vlPropDrawList* drawn = CityPropList();
    ASSERT_NE(drawn, nullptr) << "the props are not among the city's passes";
    EXPECT_EQ(drawn->AttachedCount(), 4);
    EXPECT_NE(lamp.Drawable().GetModel(), nullptr);

    DriveInto(40.0f, lamp);
    ASSERT_EQ(lamp.state, vlBanger::kBroken);
    EXPECT_TRUE(lamp.Drawable().IsActive()) << "a loose lamp is drawn where it moves";
    EXPECT_NE(lamp.flags & vlBanger::kBorrowsPoolSet, 0);
    EXPECT_EQ(vlPropColliderPool::Instance().UseCount(), 1);
    EXPECT_NE(lamp.levelIndex, lampHome);
    EXPECT_EQ(vlPhysWorld::level->GetState(lamp.levelIndex), phLevel::STATE_ACTIVE) << "a free body";

    DriveInto(100.0f, sign);
    ASSERT_EQ(sign.state, vlBanger::kBroken);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(sign.Part(i).flags & vlBanger::kLoosePart, 0);
        EXPECT_EQ(vlPhysWorld::level->GetState(sign.Part(i).levelIndex), phLevel::STATE_ACTIVE);
        EXPECT_NEAR(sign.Part(i).OwnMatrix().d.x, 100.0f, 1.0f);
        EXPECT_TRUE(sign.Part(i).drawable.IsActive());
        // Only the large part is still tested against what stands while it sleeps.
        const phCollider* collider = vlPhysWorld::level->GetCollider(sign.Part(i).levelIndex);
        ASSERT_NE(collider, nullptr);
        ASSERT_NE(collider->GetSleepTracker(), nullptr);
        EXPECT_EQ(collider->GetSleepTracker()->keepTesting, i == 1 ? 1 : 0);
    }
    EXPECT_FALSE(sign.Drawable().IsActive()) << "the sign is drawn in its parts";
    EXPECT_EQ(drawn->AttachedCount(), 5);
    for (int frame = 0; frame < 30; ++frame)
        Frame();

    vlPhysWorld::ResetRace();
    EXPECT_EQ(vlPropColliderPool::Instance().UseCount(), 0);
    for (int i = 0; i < Bangers().DynamicCount(); ++i) {
        SCOPED_TRACE(i);
        vlBanger& prop = Bangers().Dynamic(i);
        const Matrix34 placed = prop.GetResetMatrix();
        EXPECT_EQ(prop.state, vlBanger::kIntact);
        EXPECT_EQ(vlPhysWorld::level->GetState(prop.levelIndex), phLevel::STATE_STATIC);
        EXPECT_LT((prop.OwnMatrix().d - placed.d).Mag(), 0.01f);
        EXPECT_NEAR(prop.OwnMatrix().a.x, 1.0f, 1.0f - std::cos(2.0f * kPi / 2048.0f) + 1e-6f);
    }
    EXPECT_EQ(lamp.levelIndex, lampHome);
    EXPECT_EQ(vlPhysWorld::level->GetState(sign.Part(0).levelIndex), phLevel::STATE_NONEXISTANT);
    EXPECT_TRUE(sign.Drawable().IsActive());
    EXPECT_EQ(drawn->AttachedCount(), 4);
    Manager().UnloadAll();
    EXPECT_EQ(vlPropDrawList::GetInstance(), nullptr) << "the list goes with the last prop";
}

TEST_F(BangersInGame, ABreakWithNoPlayerNearVanishesAndFarBrokenPropsArePutAway500AFrame)
{
    WriteProps(1200);
    EnterGame();
    ASSERT_EQ(Bangers().DynamicCount(), 1204) << console;
    phSimulator& simulator = *vlPhysWorld::simulator;

    // The player starts at the origin: a lamp 180 m away vanishes at its break.
    vlBanger& far = Bangers().Dynamic(0);
    ASSERT_TRUE(simulator.ShouldBreak(&far, nullptr, 1e9f));
    EXPECT_EQ(far.state, vlBanger::kGone);
    EXPECT_FALSE(far.Drawable().IsActive());
    EXPECT_EQ(vlPropColliderPool::Instance().UseCount(), 0) << "no body for a prop that vanishes";
    // One 60 m away breaks loose.
    vlBanger& near = Bangers().Dynamic(1201);
    ASSERT_TRUE(simulator.ShouldBreak(&near, nullptr, 1e9f));
    EXPECT_EQ(near.state, vlBanger::kBroken);
    EXPECT_FALSE(near.IsFarFromPlayers());

    // Broken far props go three frames: 500, 500, then the last 200; the cursor starts again.
    for (int i = 0; i < 1200; ++i)
        Bangers().Dynamic(i).MarkBroken(0.0f);
    for (const int expected : {500, 1000, 1200}) {
        Bangers().DeactivateFarProps();
        int gone = 0, drawn = 0;
        for (int i = 0; i < 1200; ++i) {
            gone += Bangers().Dynamic(i).state == vlBanger::kGone;
            drawn += Bangers().Dynamic(i).Drawable().IsActive();
        }
        EXPECT_EQ(gone, expected);
        EXPECT_EQ(drawn, 1200 - expected);
    }
    EXPECT_EQ(Bangers().DeactivationCursor(), 0);
    EXPECT_EQ(near.state, vlBanger::kBroken) << "a player is near it";
    Manager().UnloadAll();
}

TEST_F(BangersInGame, AFifthPropKnockedLooseWhileFourMoveTakesTheSetLentFirst)
{
    std::string props = "prop_count: 5 fixed_prop_count: 0 gfx_prop_count: 0 num_prop_types: 1\n"
                        "prop_template lamp { animation: 0 numparts: 0 }\n";
    for (int i = 0; i < 5; ++i)
        props += Prop("lamp", 10.0f * static_cast<float>(i + 1), -20.0f);
    Write("city/testphysics/testphysics.prop", props);
    EnterGame();
    ASSERT_EQ(Bangers().DynamicCount(), 5) << console;
    vlPropColliderPool& pool = vlPropColliderPool::Instance();
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(vlPhysWorld::simulator->ShouldBreak(&Bangers().Dynamic(i), nullptr, 1e9f)) << i;
        EXPECT_EQ(pool.Collider(i).GetInstance(), &Bangers().Dynamic(i)) << i;
    }
    EXPECT_EQ(pool.UseCount(), 4);
    vlBanger& fifth = Bangers().Dynamic(4);
    ASSERT_TRUE(vlPhysWorld::simulator->ShouldBreak(&fifth, nullptr, 1e9f));
    EXPECT_EQ(pool.Collider(0).GetInstance(), &fifth) << "the set lent first";
    EXPECT_EQ(pool.UseCount(), 4);
    EXPECT_EQ(vlPhysWorld::level->GetState(fifth.levelIndex), phLevel::STATE_ACTIVE);
    EXPECT_EQ(Bangers().Dynamic(0).levelIndex, phInst::kNoIndex) << "the first lamp's moving copy went";
    vlPhysWorld::ResetRace();
    EXPECT_EQ(pool.UseCount(), 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(vlPhysWorld::level->GetState(Bangers().Dynamic(i).levelIndex), phLevel::STATE_STATIC) << i;
    Manager().UnloadAll();
}

TEST_F(BangersInGame, AHingedGateSwingsOnAJointOfTheLevelWhereItStandsAndAResetGivesTheJointBack)
{
    // A gate 2 m wide hinged about its upright axis at its middle, and a lamp beside it.
    Write("bound/gate.bnd", "version: 1.10\ntype: box\nsize: 2 1 0.2\n");
    Write("tune/phys/gate.phys", "version: 100\ntype: BREAK\nmass: 20\n");
    Write("city/testphysics/testphysics.prop",
          "prop_count: 2 fixed_prop_count: 0 gfx_prop_count: 0 num_prop_types: 2\n"
          "prop_template lamp { animation: 0 numparts: 0 }\n"
          "prop_template gate { animation: 0 numparts: 0 constraint { rotationDOF: 1 rotationDir: 0 1 0"
          " rotationLim: 1.2 rotationRestore: 4 } }\n" +
              Prop("gate", 40, -20) + Prop("lamp", 60, -20));
    EnterGame();
    ASSERT_EQ(Bangers().DynamicCount(), 2) << console;
    vlBanger& gate = Bangers().Dynamic(0);
    vlLevelSimple& level = *vlPhysWorld::level;
    const std::uint16_t home = gate.levelIndex;
    EXPECT_EQ(gate.GetBreakThreshold(), 0.0f) << "any hit swings a hinged prop";

    // Driven into off its middle, the gate swings where it stands, within its limit.
    DriveInto(40.9f, gate);
    ASSERT_EQ(gate.state, vlBanger::kBroken);
    ASSERT_GE(gate.HingeIndex(), 0);
    EXPECT_EQ(level.HingesInUse(), 1);
    EXPECT_EQ(vlPropColliderPool::Instance().UseCount(), 0) << "no pool body for a hinged prop";
    EXPECT_EQ(gate.flags & vlBanger::kBorrowsPoolSet, 0);
    EXPECT_EQ(level.GetState(gate.levelIndex), phLevel::STATE_ACTIVE);
    const vlPropHinge& hinge = level.Hinge(gate.HingeIndex());
    float most = 0.0f, least = 0.0f;
    for (int frame = 0; frame < 150; ++frame) {
        Frame();
        most = std::max(most, hinge.Deflection());
        least = std::min(least, hinge.Deflection());
        ASSERT_LT((gate.OwnMatrix().d - gate.GetResetMatrix().d).Mag(), 0.02f) << frame;
    }
    EXPECT_GT(most - least, 0.2f) << "the gate did not swing";
    EXPECT_LT(std::max(most, -least), 1.2f + 0.2f) << "far past its limit";
    EXPECT_LT(most * least, 0.0f) << "the pull swings it back through where it stood";

    vlPhysWorld::ResetRace();
    EXPECT_EQ(gate.HingeIndex(), -1);
    EXPECT_EQ(level.HingesInUse(), 0) << "the reset gave the joint back";
    EXPECT_EQ(gate.levelIndex, home);
    EXPECT_EQ(level.GetState(home), phLevel::STATE_STATIC);

    // No joint free: a hinged prop does not break.
    int taken[vlLevelSimple::kHinges];
    for (int& joint : taken)
        joint = level.TakeHinge();
    EXPECT_GE(taken[vlLevelSimple::kHinges - 1], 0);
    EXPECT_EQ(level.TakeHinge(), -1);
    EXPECT_FALSE(vlPhysWorld::simulator->ShouldBreak(&gate, nullptr, 1e9f));
    EXPECT_EQ(level.GetState(gate.levelIndex), phLevel::STATE_STATIC);
    for (const int joint : taken)
        level.ReturnHinge(joint);

    // Standing again, it swings again; its joint goes with the props when they unload.
    vlPhysWorld::ResetRace();
    EXPECT_EQ(gate.levelIndex, home);
    EXPECT_EQ(gate.state, vlBanger::kIntact);
    ASSERT_TRUE(vlPhysWorld::simulator->ShouldBreak(&gate, nullptr, 1e9f));
    EXPECT_EQ(level.HingesInUse(), 1);
    Manager().UnloadAll();
}

TEST_F(BangersInGame, AnExplodingPropStartsASmallExplosionAtItsBreak)
{
    Write("bound/barrel.bnd", "version: 1.10\ntype: box\nsize: 0.5 1 0.5\n");
    Write("tune/phys/barrel.phys", "version: 100\ntype: BREAK\nmass: 20\nimpactThreshold: 10\n");
    Write("city/testphysics/testphysics.prop",
          "prop_count: 2 fixed_prop_count: 0 gfx_prop_count: 0 num_prop_types: 2\n"
          "prop_template lamp { animation: 0 numparts: 0 }\n"
          "prop_template barrel { animation: 0 numparts: 1 part 0 { name: barrel_particle_explosion offset: 0 0 0 } }\n" +
              Prop("lamp", 40, -20) + Prop("barrel", 60, -20));
    EnterGame();
    ASSERT_EQ(Bangers().DynamicCount(), 2) << console;
    vlExplosions::Reset();
    const auto running = [] {
        int count = 0;
        for (int i = 0; i < vlExplosions::kSlots; ++i)
            count += vlExplosions::Slot(i).active;
        return count;
    };
    ASSERT_TRUE(vlPhysWorld::simulator->ShouldBreak(&Bangers().Dynamic(0), nullptr, 1e9f));
    EXPECT_EQ(running(), 0) << "a plain lamp does not explode";
    ASSERT_TRUE(vlPhysWorld::simulator->ShouldBreak(&Bangers().Dynamic(1), nullptr, 1e9f));
    ASSERT_EQ(running(), 1);
    const vlExplosion& blast = vlExplosions::Slot(0);
    EXPECT_LT((blast.matrix.d - Bangers().Dynamic(1).GetResetMatrix().d).Mag(), 0.01f);
    EXPECT_FLOAT_EQ(blast.size, 0.2f);
    EXPECT_EQ(blast.flags, vlExplosion::kFireball | vlExplosion::kBurst | vlExplosion::kGlow);
    vlExplosions::Reset();
    Manager().UnloadAll();
}

TEST_F(BangersInGame, AnExplosionsForceFieldBreaksTheLampsItReaches)
{
    WriteProps();
    EnterGame();
    ASSERT_EQ(Bangers().DynamicCount(), 4) << console;
    vlExplosions::Reset();
    vlBanger& reached = Bangers().Dynamic(0);   // 20 m ahead of x = 40
    vlBanger& beyond = Bangers().Dynamic(2);    // 40 m further along x
    Matrix34  blast;
    blast.Identity();
    blast.d = reached.GetPosition() + Vector3{1.0f, 5.0f, 0.0f};   // the field starts 5 m below it
    ASSERT_NE(vlExplosions::Spawn(blast, 1.0f, 4.0f, 24000.0f, vlExplosion::kFireball), nullptr);
    ASSERT_TRUE(vlForceFieldManager::GetInstance()->IsAnyLive());
    for (int frame = 0; frame < 10 && reached.state == vlBanger::kIntact; ++frame)
        Frame();
    EXPECT_EQ(reached.state, vlBanger::kBroken) << "the field did not reach the lamp";
    EXPECT_EQ(vlPhysWorld::level->GetState(reached.levelIndex), phLevel::STATE_ACTIVE) << "a free body";
    EXPECT_EQ(beyond.state, vlBanger::kIntact);
    vlExplosions::Reset();
    Manager().UnloadAll();
}

TEST_F(BangersInGame, InANetworkGameAPropTakesWhatHitsItOutOfTheImpactAndBreaksForItself)
{
    WriteProps();
    // So strong that no car could break it offline.
    Write("tune/phys/lamp.phys", "version: 100\ntype: BREAK\nmass: 20\nimpactThreshold: 60000\n");
    EnterGame();
    ASSERT_EQ(Bangers().DynamicCount(), 4) << console;
    vlBanger& lamp = Bangers().Dynamic(0);
    vlBanger& otherLamp = Bangers().Dynamic(1);
    phBound* bound = lamp.GetArchetype()->GetBound();
    phInst   car;
    vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    ASSERT_NE(net, nullptr);
    const std::uint16_t kHostName[] = {'h', 0};
    struct Case {
        bool    hosted;
        phInst* hitter;
        bool    removed;
    };
    const Case cases[] = {{false, &car, false}, {true, &otherLamp, false}, {true, nullptr, false}, {true, &car, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hosted) + (c.hitter == &car ? " car" : c.hitter ? " lamp" : " none"));
        if (c.hosted && !net->InNetworkGame()) {
            net->Host(kHostName, 4);
            net->SetPhase(PHASE_PLAYING);   // the world runs only then
        }
        for (const bool hitterFirst : {true, false}) {
            phImpactList list;
            phInst* partner = c.hitter ? c.hitter : &car;
            if (hitterFirst)
                list.InitInstances(partner, bound, &lamp, bound);
            else
                list.InitInstances(&lamp, bound, partner, bound);
            EXPECT_FALSE(lamp.FilterImpact(list, c.hitter));
            phInst* const kept = hitterFirst ? list.InstanceA() : list.InstanceB();
            EXPECT_EQ(kept, c.removed ? nullptr : partner);
            EXPECT_EQ(hitterFirst ? list.InstanceB() : list.InstanceA(), &lamp);
        }
    }

    // Driven into, the lamp breaks where no hit could have broken it, the car going through.
    ASSERT_TRUE(net->InNetworkGame());
    EXPECT_GT(lamp.GetBreakThreshold(), 1e10f);
    DriveInto(40.0f, lamp);
    EXPECT_EQ(lamp.state, vlBanger::kBroken);
    EXPECT_EQ(vlPhysWorld::level->GetState(lamp.levelIndex), phLevel::STATE_ACTIVE) << "a free body";
    Manager().UnloadAll();
}

TEST_F(BangersInGame, TrafficLightsAndStopSignsAreRecordedWhileTheirPropsStand)
{
    std::string props = "prop_count: 4 fixed_prop_count: 0 gfx_prop_count: 0 num_prop_types: 4\n";
    const char* const types[] = {"l_prop_trafficlight_a", "t_prop_sign_stop", "lamp", "prop_trafficlight"};
    for (const char* type : types) {
        Write(std::string("bound/") + type + ".bnd", "version: 1.10\ntype: box\nsize: 0.5 1 0.5\n");
        props += std::string("prop_template ") + type + " { animation: 0 numparts: 0 }\n";
    }
    for (int i = 0; i < 4; ++i)
        props += Prop(types[i], 10.0f * static_cast<float>(i + 1), -20.0f);
    Write("city/testphysics/testphysics.prop", props);
    EnterGame();
    ASSERT_EQ(Bangers().DynamicCount(), 4) << console;
    // The lamp and a name without the city's one-letter prefix are not recorded.
    const vlTrafficLightProps& lights = vlTrafficLightProps::Instance();
    ASSERT_EQ(lights.Count(), 2);
    EXPECT_LT((lights.Position(0) - Vector3{10.0f, 0.5f, -20.0f}).Mag(), 0.01f);
    EXPECT_LT((lights.Position(1) - Vector3{20.0f, 0.5f, -20.0f}).Mag(), 0.01f);
    Manager().UnloadAll();
    EXPECT_EQ(lights.Count(), 0) << "the record goes with the props";
}

// A hydrant near the player's car sprays one long-lived particle each time the frame's prop
// update lets it: only on the frames on which the particle manager emits (every second frame
// at 60 frames a second).
TEST_F(BangersInGame, APropNearThePlayerSpraysOnlyOnTheParticleManagersEmittingFrames)
{
    Write("tune/effects/particle_water.ptx", "type: a\nptx {\nm_alwaysOn 1\nm_emitRate 1\nLife 100\n}\n");
    for (const char* part : {"hydrant", "hydrant_particle_water_0"})
        Write(std::string("model/") + part + ".xmod", vlTextModel({0, 0, 0, 1, 0, 0, 0, 1, 0}, {}, {}, {}, {0, 1, 2}, "prop"));
    Write("bound/hydrant.bnd", "version: 1.10\ntype: box\nsize: 0.5 1 0.5\n");
    Write("tune/phys/hydrant.phys", "version: 100\ntype: BREAK\nmass: 20\nimpactThreshold: 10\n");
    Write("city/testphysics/testphysics.prop",
          "prop_count: 1 fixed_prop_count: 0 gfx_prop_count: 0 num_prop_types: 1\n"
          "prop_template hydrant { animation: 0 numparts: 1 part 0 { name: hydrant_particle_water offset: 0 0 0 } }\n" +
              Prop("hydrant", 0, -20));
    EnterGame();
    ASSERT_EQ(Bangers().DynamicCount(), 1) << console;
    ASSERT_NE(Bangers().Dynamic(0).GetType(), nullptr) << console;
    ASSERT_EQ(Bangers().Dynamic(0).GetType()->ParticlePartCount(), 1) << console;
    const vlSwPtxManager* particles = vlSwPtxManager::GetInstance();
    ASSERT_NE(particles, nullptr);
    auto sprayed = [] {
        const swPtxBuffer* buffer = vlBangerParticles::Find();
        int count = 0;
        for (int i = 0; buffer && i < vlBangerParticles::kCapacity; ++i)
            count += buffer->Particle(i).rule && buffer->Particle(i).lifeFraction < 1.0f;
        return count;
    };
    int emitting = 0;
    for (int frame = 0; frame < 10; ++frame) {
        Frame();
        emitting += particles->UpdateFrame();
    }
    EXPECT_EQ(emitting, 5);
    EXPECT_EQ(sprayed(), emitting) << console;
    Manager().UnloadAll();
}

TEST_F(BangersInGame, TheViewsUpdateThePropsWithinTheirActivationDistance)
{
    const struct {
        int   views;
        float distance;
    } distances[] = {{1, 160.0f}, {2, 150.0f}, {3, 130.0f}, {4, 120.0f}, {8, 120.0f}};
    for (const auto& c : distances)
        EXPECT_EQ(vlBangerManager::ActivationDistance(c.views), c.distance) << c.views;

    // Broken lamps that disappear after a second, ahead of the player's car, all within the
    // 150 m past which a broken prop is put away: only those that the frame's update reaches go.
    Write("tune/phys/lamp.phys", "version: 100\ntype: BREAK\nmass: 20\nimpactThreshold: 10\ndisappearsAfterBreak: 1\n");
    const float ahead[] = {110.0f, 125.0f, 135.0f, 145.0f};
    std::string props = "prop_count: 4 fixed_prop_count: 0 gfx_prop_count: 0 num_prop_types: 1\n"
                        "prop_template lamp { animation: 0 numparts: 0 }\n";
    for (const float z : ahead)
        props += Prop("lamp", 0, -z);
    Write("city/testphysics/testphysics.prop", props);
    EnterGame();
    ASSERT_EQ(Bangers().DynamicCount(), 4) << console;
    for (const int views : {2, 3, 4}) {
        SCOPED_TRACE(views);
        VLCONFIG.mRaceConfig.mNumViews = views;
        Bangers().ResetAll();
        for (int i = 0; i < 4; ++i)
            Bangers().Dynamic(i).MarkBroken(-2.0f);
        for (int frame = 0; frame < 3; ++frame)
            Frame();
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(ahead[i]);
            const bool reached = ahead[i] < vlBangerManager::ActivationDistance(views);
            EXPECT_EQ(Bangers().Dynamic(i).state, reached ? vlBanger::kGone : vlBanger::kBroken);
        }
    }
    VLCONFIG.mRaceConfig.mNumViews = 1;
    Manager().UnloadAll();
}

}   // namespace
