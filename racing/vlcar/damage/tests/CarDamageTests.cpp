// Car damage on the flat test level: hits through the car's impact handler, wipeouts, the
// fatal blow and the blast, the racers' damage multipliers, panels, and PLAYER_DAMAGE sent for
// the local car and checked when it comes from a peer.

#include "racing/vlcar/tests/GameCarTestSupport.h"

#include "platform/win32/system/output/Console.h"

#include <cmath>
#include <limits>

#include "racing/vlcar/model/CarModel.h"
#include "racing/vlrace/powerups/ForceField.h"
#include "racing/zel/src/camera/ApproachCS.h"
#include "racing/zel/src/input/ForceFeedback.h"
#include "racing/zel/src/input/Input.h"

#include "platform/directinput8/headless/HeadlessInput.h"
#include "racing/vleffects/impacts/EffectAdapters.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/vehicle/sim/Aero.h"

namespace {

// Remembers the last pattern it was asked to play.
class RecordingFeedback : public vehFeedback {
public:
    bool PlayPattern(int pattern) override
    {
        last = pattern;
        return true;
    }
    // -1 means that nothing has been played; it matches none of the kPattern values.
    int last = -1;
};

// Builds cars whose force feedback is a recorder, and hits them through OnImpact with hand-made
// contacts, so that a test can read back both the damage and the last pattern played.
class CarDamageTest : public GameCarFixture {
protected:
    void SetUp() override
    {
        GameCarFixture::SetUp();
        // The last effect is static and outlives a test; a leftover one would fail a check for -1.
        vlExplosionEffects::ClearLast();
    }
    // Writes the car's files, builds it and runs 30 frames before handing it over. The recorder
    // goes in before those frames, so a pattern they play is recorded too. Wheels {0, 2} make the
    // motorcycle.
    vlCar& Car(const std::vector<int>& wheels = {0, 1, 2, 3}, const std::string& name = "vp_test")
    {
        WriteCar(name, wheels);
        vlCar& car = BuildCar(name);
        car.SetFeedback(std::make_unique<RecordingFeedback>());
        GameFrames(30);
        return car;
    }
    // One contact in front of the car carrying `impulse` (acting on the car) from `other`.
    static void Hit(vlCar& car, phInst& other, const Vector3& impulse)
    {
        // Both sides of the contact use the car's bound, so `other` needs none of its own and a
        // bare phInst will do.
        phBound* bound = car.GetArchetype()->GetBound();
        phImpactList impacts;
        impacts.SetInstanceA(&car, bound);
        impacts.SetInstanceB(&other, bound);
        Vector3 point = car.GetCarSim()->GetBody()->GetPosition();
        // Two metres ahead along z, with the normal pointing back at the car; a negative z impulse
        // therefore pushes the car away from what it hit.
        point.z += 2.0f;
        impacts.AddForceImpact(point, point, {0.0f, 0.0f, -1.0f}, 0.01f, 0, 0, 0, impulse, false);
        car.OnImpact(impacts, &other);
    }
    // The cast is unchecked and holds just for cars made by Car(), which installs the recorder. A
    // car straight from BuildCar must not be passed here.
    static int Pattern(const vlCar& car) { return static_cast<const RecordingFeedback*>(car.GetFeedback())->last; }
    phInst wall;
};

// The damaging field's share comes from its distance and not from its push: an impulse of length 1
// at 10 m gives 1.6 / 3, about 0.53 of MaxDamage, and the same length at 25 m gives nothing. With
// the flag at 0, even 30000 from 1 m away leaves the total at zero.
TEST_F(CarDamageTest, AnExplosiveFieldDamagesByItsNearnessAndAHarmlessOneOnlyPushes)
{
    vlCar&          car = Car();
    vlCarDamage&    damage = *car.GetCarDamage();
    const Vector3   at = car.GetCarSim()->GetBody()->GetPosition();
    const struct {
        const char*  name;
        std::uint8_t damaging;
        float        distance;
        Vector3      impulse;
        float        total;   // as a share of MaxDamage
    } cases[] = {
        // 10 m away: half the field's damage, 1.6 MaxDamage; a third of it, its upward push counted.
        {"damaging, 10 m away", 1, 10.0f, {0.0f, 1.0f, 0.0f}, 1.6f / 3.0f},
        {"damaging, 25 m away", 1, 25.0f, {0.0f, 0.0f, -1.0f}, 0.0f},
        {"harmless, however hard it pushes", 0, 1.0f, {0.0f, 0.0f, -30000.0f}, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One car serves all three cases, so each has to start again from a total of zero.
        damage.Reset();
        vlForceField field;
        field.flag = c.damaging;
        field.GetMatrix()->d = at + Vector3{c.distance, 0.0f, 0.0f};
        Hit(car, field, c.impulse);
        EXPECT_NEAR(damage.total, c.total * damage.MaxDamage, 1e-3f * damage.MaxDamage);
    }
}

TEST_F(CarDamageTest, AHeavyHitRumblesThePadAndShakesItsPlayersCamera)
{
    vlPlayer&       player = PlayerWithView();
    vlCar&          car = *player.GetCar();
    vlPlayerCamera& cameras = *player.GetCamera();
    auto* shown = dynamic_cast<camApproachCS*>(cameras.View().current);
    ASSERT_NE(shown, nullptr);
    // Input is shut down and started again around the new joystick, so that ioInit finds the wheel
    // among the headless devices.
    ioShutdown();
    di8HeadlessJoystick wheel;
    wheel.info.devType = DI8DEVTYPE_DRIVING;
    wheel.info.axes = 2;
    wheel.info.ffAxes = 2;
    di8Headless().joysticks.push_back(wheel);
    ioInit(nullptr);
    ASSERT_TRUE(ioFFDevices().Init());
    auto pad = std::make_unique<ioForceFeedback>(nullptr);
    FORCEFEEDBACK = pad.get();
    // The rumble time is shared by every car and is static, so what an earlier test left in it
    // could keep this hit from reaching the pad.
    vlCarDamage::rumbleLeft = 0.0f;

    Hit(car, wall, {0.0f, 0.0f, -500.0f});   // too light for either
    EXPECT_FALSE(pad->IsPlaying(0, ioForceFeedback::kFrontalCollision));
    EXPECT_EQ(shown->joltLeft, 0.0f);
    Hit(car, wall, {0.0f, 0.0f, -2.0f * car.GetCarDamage()->JoltThreshold});
    EXPECT_TRUE(pad->IsPlaying(0, ioForceFeedback::kFrontalCollision));
    // No frame runs between the hit and this check, so the whole duration is still left.
    EXPECT_FLOAT_EQ(shown->joltLeft, shown->JoltDuration);

    // The global is a raw pointer to the pad, so it is cleared before the pad goes; the pad in
    // turn goes before the devices it plays on.
    FORCEFEEDBACK = nullptr;
    pad.reset();
    ioFFDevices().Shutdown();
    di8Headless().joysticks.clear();
}

// The impulse is 30 times the mass and a third of it counts as damage: a car of 1000 kg takes
// 30000 and its total rises by 10000, ten times its mass. Motorcycle and car get the same damage
// and damping; they differ in the state and in the recovery timer, which starts at WipeoutDelay's
// 2 seconds for the motorcycle alone.
TEST_F(CarDamageTest, AWallAt30MetresASecondWipesOutAMotorcycleAndOnlyDampsACar)
{
    for (const bool bike : {true, false}) {
        vlCar&       car = bike ? Car({0, 2}, "vp_bike") : Car();
        vlCarSim&    sim = *car.GetCarSim();
        vlCarDamage& damage = *car.GetCarDamage();
        Hit(car, wall, {0.0f, 0.0f, -30.0f * sim.GetMass()});
        EXPECT_EQ(sim.GetState(), bike ? vlCarSim::kWipedOut : vlCarSim::kDriving) << bike;
        EXPECT_FLOAT_EQ(damage.recoveryTimer, bike ? 2.0f : 0.0f) << bike;
        EXPECT_FLOAT_EQ(sim.GetAero()->dampScale, sim.AeroDampFactor) << bike;
        EXPECT_NEAR(damage.total, 10.0f * sim.GetMass(), 1.0f) << bike;
        gameCars.clear();
    }
}

// Each car starts one point short of MaxDamage, so the total alone would finish it in all three
// cases. What decides is the size of the single blow: exactly FatalBlow leaves the car driving, 50
// more destroys it, and 50 above ExplodeThreshold blasts it as well.
TEST_F(CarDamageTest, FatalBlowAndBlastDecideTheEndOfACarNearItsLimit)
{
    const struct {
        const char* what;
        float       over;   // d beyond the threshold named by `blast`
        bool        blast, destroyed;
    } cases[] = {
        {"d = FatalBlow survives", 0.0f, false, false},
        {"just above FatalBlow", 50.0f, false, true},
        {"above ExplodeThreshold", 50.0f, true, true},
    };
    for (const auto& c : cases) {
        vlExplosionEffects::ClearLast();
        vlCar&       car = Car();
        vlCarDamage& damage = *car.GetCarDamage();
        // Both totals are set, because IsDestroyed looks at lastTotal and not at total.
        damage.total = damage.lastTotal = damage.MaxDamage - 1.0f;
        const float d = (c.blast ? damage.ExplodeThreshold : damage.FatalBlow) + c.over;
        // Beside the car, out of every panel's reach.
        const Vector3 beside = car.GetCarSim()->GetBody()->GetPosition() + Vector3{3.0f, 0.0f, 0.0f};
        // Dividing by 0.33333 undoes the share of an impulse that counts as damage, so the hit is
        // worth d. For a d of 2050 the impulse is about 6150.
        damage.ApplyImpact(beside, {d / 0.33333f, 0.0f, 0.0f}, nullptr, true, false);
        EXPECT_EQ(damage.IsDestroyed(), c.destroyed) << c.what;
        EXPECT_EQ(car.GetCarSim()->GetState(), c.destroyed ? vlCarSim::kCrashed : vlCarSim::kDriving) << c.what;
        // A destroyed car's lastTotal stops at MaxDamage exactly, however far the blow went past
        // it; a survivor's is left where the test put it.
        EXPECT_EQ(damage.lastTotal, c.destroyed ? damage.MaxDamage : damage.MaxDamage - 1.0f) << c.what;
        // The recorder keeps the last pattern only, so this checks which one was played last:
        // blast before crash, crash before jolt.
        EXPECT_EQ(Pattern(car), c.blast ? vlCarDamage::kPatternBlast : c.destroyed ? vlCarDamage::kPatternCrash
                                                                                  : vlCarDamage::kPatternJolt)
            << c.what;
        EXPECT_EQ(vlExplosionEffects::LastEffect(), c.blast ? vlCarDamage::kCarExplosion : -1) << c.what;
        EXPECT_EQ(damage.exploding, c.blast ? 1 : 0) << c.what;
        // A blast knocks off the front bumper, the front fenders and the hood and damages the
        // other panels; the reset repairs them all.
        const vlCarModelType& type = car.GetCarModel()->Type();
        EXPECT_EQ(type.Exploded(), c.blast) << c.what;
        for (int panel = 0; panel < vlCarModelType::kPanels; ++panel)
            EXPECT_EQ(type.PanelState(panel), !c.blast ? 0 : panel < 4 ? 2 : 1) << c.what << " panel " << panel;
        // The blasted car is repaired and dropped here, so the check below that a wreck takes no
        // more hits runs for the crashed case alone.
        if (c.blast) {
            car.Reset();
            EXPECT_FALSE(type.Exploded()) << c.what;
            EXPECT_EQ(type.PanelState(0), 0) << c.what;
            gameCars.clear();
            continue;
        }
        if (c.destroyed) {   // and it takes no more hits until it is reset
            const float before = damage.total;
            // The impulse would be worth about 3.3 million of damage, so an unchanged total means
            // that the hit was refused and not that it was too small.
            Hit(car, wall, {0.0f, 0.0f, -1.0e7f});
            EXPECT_EQ(damage.total, before) << c.what;
        }
        gameCars.clear();
    }
}

TEST_F(CarDamageTest, AFilesMostDamageOfZeroKeepsTheCarsOwnWithAReport)
{
    // Read before the tune file is written, so this is the value the car has without one.
    const float own = BuildCar().GetCarDamage()->MaxDamage;
    gameCars.clear();
    WriteFile("tune/vehicle/vp_test.vehDamage", "type: a\nvehDamage {\nMaxDamage 0\n}\n");
    std::string console;
    SetConsoleCapture(&console);
    const float kept = BuildCar().GetCarDamage()->MaxDamage;
    // The capture points at a local string, so it is switched off before the string goes out of
    // scope.
    SetConsoleCapture(nullptr);
    EXPECT_FLOAT_EQ(kept, own);
    EXPECT_NE(console.find("MaxDamage"), std::string::npos) << console;
}

TEST_F(CarDamageTest, AHitAtTheImpactThresholdAddsNothing)
{
    vlCar&       car = Car();
    vlCarDamage& damage = *car.GetCarDamage();
    const float  s = 3000.0f;
    // The threshold is the first hit's own damage, 3000 * 0.33333 = 999.99, which reaches it
    // without passing it. The second hit, one percent harder, is worth about 1010 and counts.
    damage.ImpactThreshold = 1.0f * s * 0.33333f;
    damage.ApplyImpact(car.GetCarSim()->GetBody()->GetPosition(), {s, 0.0f, 0.0f}, nullptr, true, false);
    EXPECT_EQ(damage.total, 0.0f);
    damage.ApplyImpact(car.GetCarSim()->GetBody()->GetPosition(), {s * 1.01f, 0.0f, 0.0f}, nullptr, true, false);
    EXPECT_GT(damage.total, 0.0f);
}

TEST_F(CarDamageTest, QuadDamageMultipliesWhatTheHitterDealsAndAShieldTakesNone)
{
    vlCar& hitter = Car();
    // Placed 10 m to the side, so that the two cars do not touch while they settle and the hits
    // below are the only damage.
    vlCar& victim = BuildCar("vp_test", -1, {10.0f, 1.0f, 0.0f});
    GameFrames(30);
    vlCarDamage& damage = *victim.GetCarDamage();
    const Vector3 at = victim.GetCarSim()->GetBody()->GetPosition();
    damage.ApplyImpact(at, {9000.0f, 0.0f, 0.0f}, &hitter, true, false);
    const float plain = damage.total;
    // With a plain total of zero the 16-fold comparison below would hold for nothing, so the test
    // stops here.
    ASSERT_GT(plain, 0.0f);

    // Takes back the first hit, so that the next total is that of one hit: 3000 of plain damage,
    // for example, has to become 48000.
    victim.Reset();
    hitter.GetCarDamage()->damageDealt = 16.0f;
    damage.ApplyImpact(at, {9000.0f, 0.0f, 0.0f}, &hitter, true, false);
    EXPECT_NEAR(damage.total, 16.0f * plain, 1.0f);
    // Racers' hits do not wipe a four-wheeled car out.
    EXPECT_EQ(victim.GetCarSim()->GetState(), vlCarSim::kDriving);

    victim.Reset();
    damage.damageTaken = 0.0f;
    damage.ApplyImpact(at, {9000.0f, 0.0f, 0.0f}, &hitter, true, false);
    EXPECT_EQ(damage.total, 0.0f);
}

// Starts the panel at 15000 and hits it until its state changes. Its health may fall to 1000 but
// not below, and only a hit that finds it at 1000 already may bring the next stage, which fills it
// up to 15000 again.
TEST_F(CarDamageTest, ARepeatedlyHitPanelHoldsAt1000UntilItGivesWay)
{
    vlCar&       car = Car();
    vlCarDamage& damage = *car.GetCarDamage();
    vlCarModel&  model = *car.GetCarModel();
    damage.total = 0.5f * damage.MaxDamage;
    // Without panel pivots every panel sits at the car's origin: the first is the nearest.
    vlCarModelType& type = model.Type();
    Vector3         front;
    car.GetCarSim()->GetBody()->GetMatrix().Transform(type.PanelPivot(0).d, front);
    // Above ImpactThreshold, so each hit counts, yet light enough for many. At the header's
    // defaults a hit is worth 1500, below FatalBlow, and 40 of them add 60000 to the 100000 set
    // above, short of MaxDamage.
    const float d = 1.5f * damage.ImpactThreshold;
    EXPECT_EQ(type.Panel(0).health, vlCarPanel::kStartHealth);
    // As after a damage stage.
    type.Panel(0).health = 15000;
    int stagesSeen = 0;
    for (int hit = 0; hit < 40 && stagesSeen == 0; ++hit) {
        // Kept from before the hit, because the change of stage overwrites the health.
        const int before = type.Panel(0).health;
        damage.ApplyImpact(front, {d / 0.33333f, 0.0f, 0.0f}, &car, true, false);
        if (type.PanelState(0) == vlCarModelType::kDamaged) {
            ++stagesSeen;
            EXPECT_EQ(type.Panel(0).health, 15000);
            EXPECT_EQ(before, 1000);
        } else {
            EXPECT_GE(type.Panel(0).health, 1000);
        }
    }
    // Fails as well when 40 hits pass without a change of stage.
    EXPECT_EQ(stagesSeen, 1);
}

// Follows a hit from the host's car through the packet to a second car. The local car does not
// apply the damage itself when it sends, so lastTotal stays at zero, while the other car ends up
// with the damage in the event.
TEST_F(CarDamageTest, AHeavyHitOnTheLocalCarSendsOnePlayerDamageThatAnotherCarAppliesAlike)
{
    vlNetManagerDerived::Create();
    vlNetManagerDerived& net = *vlNetManagerDerived::GetInstance();
    static const std::uint16_t kHostName[] = {'A', 0};
    net.Host(kHostName, 2);   // the host's racer is 0
    vlCar& car = Car();
    vlCar& other = BuildCar("vp_test", -1, {10.0f, 1.0f, 0.0f});
    // 40 m/s: more than 20000 of new damage at once.
    Hit(car, wall, {0.0f, 0.0f, -40.0f * car.GetCarSim()->GetMass()});
    Hit(car, wall, {0.0f, 0.0f, -40.0f * car.GetCarSim()->GetMass()});   // within the resend guard: kept
    EXPECT_EQ(net.GetSentDamageCount(), 1);
    EXPECT_EQ(car.GetCarDamage()->lastTotal, 0.0f);   // applied when the host relays it back

    // Starts at a value other than the expected 0, so that a decoder which left it alone would be
    // noticed.
    std::uint8_t  racer = 99;
    vlDamageEvent event;
    Vector3       impulse;
    ASSERT_TRUE(vlDecodePlayerDamage(net.GetLastDamagePacket(), vlPlayerDamageBytes, racer, event, impulse));
    EXPECT_EQ(racer, 0);
    // Reads the racer's byte directly, so its place in the packet is checked apart from the
    // decoder.
    EXPECT_EQ(net.GetLastDamagePacket()[28], 0);
    EXPECT_FLOAT_EQ(impulse.z, -40.0f * car.GetCarSim()->GetMass());
    other.GetCarDamage()->ApplyDamageEvent(event, impulse);
    // The packet was made at the first hit, so it holds 40 / 3 of the mass and not the 80 / 3 of
    // both: 20000 for a car of 1500 kg.
    EXPECT_NEAR(other.GetCarDamage()->total, 40.0f / 3.0f * car.GetCarSim()->GetMass(), 1.0f);
    vlNetManagerDerived::Destroy();
}

// The cases stand on both sides of each limit: panel 10 passes and 11 fails, 60 bytes pass and 59
// fail. The encoder takes bad values as they are, which is how the broken packets are made.
TEST(PlayerDamageMessage, APeersMessageIsCheckedBeforeUse)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        std::uint8_t panel;
        float        total;
        Vector3      impulse;
        int          length;
        bool         good;
    } cases[] = {
        {"no panel", 255, 5.0f, {0, 0, 1}, 60, true},
        {"top panel", 10, 5.0f, {0, 0, 1}, 60, true},
        {"panel 11", 11, 5.0f, {0, 0, 1}, 60, false},
        {"NaN total", 255, nan, {0, 0, 1}, 60, false},
        {"infinite impulse", 255, 5.0f, {0, inf, 1}, 60, false},
        {"short", 255, 5.0f, {0, 0, 1}, 59, false},
    };
    for (const auto& c : cases) {
        std::uint8_t  packet[vlPlayerDamageBytes] = {};
        vlDamageEvent sent;
        sent.total = c.total;
        sent.panel = c.panel;
        sent.panelHealth = 1234;
        vlEncodePlayerDamage(packet, 3, sent, c.impulse);
        std::uint8_t  racer = 0;
        vlDamageEvent got;
        Vector3       impulse;
        // The buffer is 60 bytes in each case; only the length passed in differs. The outputs are
        // looked at after a success alone, since a failed decode may have filled some of them.
        EXPECT_EQ(vlDecodePlayerDamage(packet, c.length, racer, got, impulse), c.good) << c.what;
        if (c.good) {
            EXPECT_TRUE(racer == 3 && got.panelHealth == 1234 && got.total == c.total) << c.what;
        }
    }
}

// No game is hosted, so racer 5 belongs to no player. The event itself is a default one with no
// panel and finite values, which the decoder accepts, so the refusal does not come from those
// checks.
TEST_F(CarDamageTest, DamageFromANonPlayerIsRefused)
{
    vlNetManagerDerived::Create();
    std::uint8_t packet[vlPlayerDamageBytes] = {};
    vlEncodePlayerDamage(packet, 5, vlDamageEvent{}, {0, 0, 1});
    EXPECT_FALSE(vlNetManagerDerived::GetInstance()->HandlePlayerDamage(packet, vlPlayerDamageBytes));
    vlNetManagerDerived::Destroy();
}

}   // namespace
