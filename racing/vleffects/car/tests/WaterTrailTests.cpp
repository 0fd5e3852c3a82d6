// The software-particle manager's list and update-frame flag, and the cars' water trails and
// ripples.

#include "racing/vleffects/Random.h"
#include "racing/vleffects/SwPtxManager.h"
#include "racing/vleffects/car/WaterTrail.h"
#include "racing/vleffects/tests/ShadowTestSupport.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/particles/PtxBirthRule.h"
#include "racing/zel/src/particles/PtxBuffer.h"
#include "racing/zel/src/particles/PtxSystem.h"

#include "platform/win32/system/output/Console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every test starts with a fresh manager, one emitter rule on disk, a random stream at a known
// seed and a frame timer whose last step was 1/60 s.
class WaterFx : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetConsoleCapture(&console);
        // The tests count on these values: the upward velocity of 2 is what the trail scales, and
        // the life of 5 outlasts the few frames a test runs, so no particle dies while births are
        // being counted.
        files.Write("tune/vehicle/waterTrail.ptx", "type: a\nptx {\nLife 5\nNumInitialParticles 240\nVelocity 0 2 0\n}\n");
        datFrameTimer::Reset();
        Step(60.0f);
        vlEffectsRandom().Seed(7);
        vlSwPtxManager::Create();
    }
    void TearDown() override
    {
        // Two tests destroy the manager themselves, so this call must also be harmless when none
        // exists or a later one has replaced the first.
        vlSwPtxManager::Destroy();
        SetConsoleCapture(nullptr);
    }
    // Fixes the frame time at 1/framesPerSecond and advances the timer once; the effects then see
    // that frame time until the next Step.
    static void Step(float framesPerSecond)
    {
        datFrameTimer::FixedStep(framesPerSecond, 1);
        datFrameTimer::Update();
    }
    static Matrix34 At(float x)
    {
        Matrix34 m;
        m.Identity();
        m.d.Set(x, 0.0f, 0.0f);
        return m;
    }
    std::string console;
    ShadowFiles files;
};

// At 60 frames a second every second update is an update frame, while at 45 and 30 each one is.
// The manager is made anew for each rate because the 60 case depends on where its alternation
// starts.
TEST_F(WaterFx, UpdateFrameFollowsTheFrameRate)
{
    const struct {
        float rate;
        std::vector<bool> flags;
    } cases[] = {{60.0f, {false, true, false, true}}, {45.0f, {true, true, true}}, {30.0f, {true, true}}};
    for (const auto& c : cases) {
        vlSwPtxManager::Destroy();
        vlSwPtxManager::Create();
        Step(c.rate);
        for (bool expected : c.flags) {
            vlSwPtxManager::GetInstance()->Update();
            EXPECT_EQ(vlSwPtxManager::GetInstance()->UpdateFrame(), expected) << c.rate;
        }
    }
}

TEST_F(WaterFx, ManagerKeepsOrderAndRefusesPastItsSize)
{
    vlSwPtxManager& manager = *vlSwPtxManager::GetInstance();
    swPtxSystem* first = manager.CreateSystem("tune/vehicle/waterTrail", 4);
    swPtxSystem* second = manager.CreateSystem("tune/vehicle/waterTrail", 4);
    swPtxSystem* third = manager.CreateSystem("tune/vehicle/waterTrail", 4);
    // Removing the first entry must move the others down without reordering them: second goes from
    // index 1 to 0 and third from 2 to 1.
    manager.Remove(first);
    ASSERT_EQ(manager.Count(), 2);
    EXPECT_EQ(manager.Emitter(0), second);
    EXPECT_EQ(manager.Emitter(1), third);
    manager.Remove(first);   // no longer listed
    EXPECT_EQ(manager.Count(), 2);
    // The assertion also ends the loop: a refused system would leave the count where it is and the
    // condition true for good.
    while (manager.Count() < vlSwPtxManager::kMaxEmitters)
        ASSERT_NE(manager.CreateSystem("tune/vehicle/waterTrail", 1), nullptr);
    EXPECT_EQ(manager.CreateSystem("tune/vehicle/waterTrail", 1), nullptr);
    EXPECT_NE(console.find("more than 256 emitters"), std::string::npos);
    vlSwPtxManager::Destroy();
    // The rules are cached apart from the systems, so an empty cache shows that destroying the
    // manager let go of every rule its systems held.
    EXPECT_EQ(swPtxBirthRule::CacheCount(), 0);
}

// An id is a checked handle: it may be kept after its system is gone and then resolves to null,
// where a kept pointer would dangle. Zero stands for no system.
TEST_F(WaterFx, CheckedIdsResolveOnlyWhileTheirSystemIsListed)
{
    vlSwPtxManager& manager = *vlSwPtxManager::GetInstance();
    const vlSwPtxManager::SystemId first = manager.AddSystem("tune/vehicle/waterTrail", 4);
    const vlSwPtxManager::SystemId second = manager.AddSystem("tune/vehicle/waterTrail", 4);
    ASSERT_NE(first, 0u);
    ASSERT_NE(vlSwPtxManager::Resolve(first), nullptr);
    EXPECT_NE(vlSwPtxManager::Resolve(first), vlSwPtxManager::Resolve(second));
    EXPECT_EQ(vlSwPtxManager::Resolve(0), nullptr);
    // Removed by address: its id no longer resolves, and a new system in its place has a new id.
    manager.Remove(vlSwPtxManager::Resolve(first));
    EXPECT_EQ(vlSwPtxManager::Resolve(first), nullptr);
    const vlSwPtxManager::SystemId third = manager.AddSystem("tune/vehicle/waterTrail", 4);
    EXPECT_NE(third, first);
    EXPECT_EQ(vlSwPtxManager::Resolve(first), nullptr);
    vlSwPtxManager::RemoveSystem(first);   // gone already: nothing happens
    EXPECT_EQ(manager.Count(), 2);
    // Another kind of emitter resolves as an emitter, never as a system.
    auto* buffer = new swPtxBuffer(8);
    const vlSwPtxManager::SystemId buffered = manager.AddEmitter(buffer);
    EXPECT_EQ(vlSwPtxManager::ResolveEmitter(buffered), buffer);
    EXPECT_EQ(vlSwPtxManager::Resolve(buffered), nullptr);
    vlSwPtxManager::RemoveSystem(buffered);
    EXPECT_EQ(vlSwPtxManager::ResolveEmitter(buffered), nullptr);
    EXPECT_EQ(manager.Count(), 2);
    // A trail that outlives its manager emits nothing and leaves nothing to a later one.
    vlWaterTrail trail;
    ASSERT_NE(trail.System(), nullptr);
    vlSwPtxManager::Destroy();
    EXPECT_EQ(vlSwPtxManager::Resolve(second), nullptr);
    vlSwPtxManager::Create();
    // The later manager fills the places the earlier one used.
    vlSwPtxManager::SystemId later[3] = {};
    // Three new systems match the two still listed plus the trail's own, so a stale id that looked
    // only at its place would find one of them.
    for (vlSwPtxManager::SystemId& id : later)
        id = vlSwPtxManager::GetInstance()->AddSystem("tune/vehicle/waterTrail", 4);
    EXPECT_EQ(trail.System(), nullptr);
    EXPECT_EQ(vlSwPtxManager::Resolve(second), nullptr);
    // This update would emit if the trail still reached a system, so the zero live counts below
    // show that nothing leaked into the later manager.
    trail.Update(At(1.0f), true, 1.0f);
    for (const vlSwPtxManager::SystemId id : later)
        EXPECT_EQ(vlSwPtxManager::Resolve(id)->LiveCount(), 0);
}

TEST_F(WaterFx, TrailCarriesItsRemainderAlongItsHistory)
{
    vlWaterTrail trail;
    ASSERT_NE(trail.System(), nullptr);
    std::vector<int> perSlot;
    int live = 0;
    for (int update = 0; update < 6; ++update) {
        trail.Update(At(float(update)), true, 0.75f);
        // The history gains one position per update up to four, and births are shared equally
        // among those written. In the third update, 2 per slot means 6 new particles over 3
        // positions.
        const int written = std::min(update + 1, 4);
        perSlot.push_back((trail.System()->LiveCount() - live) / written);
        live = trail.System()->LiveCount();
    }
    // The uneven run shows the fraction being carried over: dropping it would give 1 in every
    // update, not 8 per slot over the six.
    EXPECT_EQ(perSlot, (std::vector<int>{1, 1, 2, 1, 2, 1}));
    // The newest particle was born 0.4 above the newest position, its velocity scaled by f.
    const swPtxParticle& newest = trail.System()->GetParticle(trail.System()->GetParticle(1).next);
    // The rule must still hold the file's 2.0 after the births; only the particle gets 2.0 * 0.75
    // = 1.5. A scaled value left in the rule would shrink further with each update.
    EXPECT_FLOAT_EQ(trail.System()->Rule()->Velocity.y, 2.0f);
    EXPECT_FLOAT_EQ(newest.velocity.y, 1.5f);

    // With the flag false nothing is born even though the position has jumped, and the particles
    // already live stay.
    trail.Update(At(9.0f), false, 1.0f);
    EXPECT_EQ(trail.System()->LiveCount(), live);
}

TEST_F(WaterFx, RipplesDropAsTheCarMovesThenGrowAndFade)
{
    vlWaterRipple ripple;
    ripple.Update(At(5.0f), true, 0.5f);
    ripple.Update(At(5.0f), true, 0.5f);
    // The second update at the same place adds nothing; the move of 0.6 below is enough for the
    // next ripple.
    EXPECT_EQ(ripple.Ring(), 1);
    ripple.Update(At(5.6f), true, 0.5f);
    EXPECT_EQ(ripple.Ring(), 2);
    EXPECT_FLOAT_EQ(ripple.Position(1).y, 0.4f);
    // The direction comes from the car's travel, here from x 5.0 to 5.6, so it points along
    // positive x.
    EXPECT_FLOAT_EQ(ripple.Direction(1).x, 1.0f);
    for (int i = 0; i < 60; ++i)
        ripple.Update(At(5.6f), true, 0.5f);
    // Sixty frames of 1/60 s make one second at rest, enough for the first ripple to stop at its
    // largest size. The w of the direction holds that size and the w of the colour the fade, which
    // leaves x untouched.
    EXPECT_FLOAT_EQ(ripple.Direction(0).w, vlWaterRipple::kMaxSize);
    EXPECT_FLOAT_EQ(ripple.Colour(0).w, 0.0f);
    EXPECT_FLOAT_EQ(ripple.Colour(0).x, 1.0f);
}

} // namespace
