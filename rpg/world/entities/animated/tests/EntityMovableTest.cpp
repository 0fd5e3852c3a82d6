/*
 * Runs movable entities and a projectile through the two update passes by hand and checks where
 * they end up. RunAIPassOne turns velocity into a pending position, and UpdateAIs then carries the
 * entity there, stopping or bouncing it at solid parts. The fixture holds one map; Mover and Crate
 * put parts on it and record them, so that TearDown can remove them. Tests that need no collisions
 * make their entity without adding it to the map and often call a single pass alone.
 */
#include "rpg/core/maths/MathTables.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/world/entities/animated/EntityProjectile.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/tests/EntityTestModels.h"
#include "rpg/world/tests/WorldTestParts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace LayerPartFlags;

// One update in seconds: a velocity of 60 covers 2 units per step.
constexpr float kStep = 1.0f / 30.0f;

class Movement : public EntityModels {
protected:
    void SetUp() override
    {
        EntityModels::SetUp();
        BuildMathTables();
        AddModel("Ball", {{"Idle", 1, 1}});
        AddModel("Walker", {{"Idle", 1, 1}});
        m_map.SetSize(1024, 1024);
    }
    void TearDown() override
    {
        // The parts leave the map before the base fixture tears down, the reverse of the order in
        // SetUp.
        for (CLayerPart* part : m_parts) m_map.DeleteLayerPart(part);
        EntityModels::TearDown();
    }

    // A movable entity of the class with the model, boxed 10 by 10 round its position, on the map.
    template <typename Entity>
    Entity* Mover(const char* model, float x, float y)
    {
        // The smart pointer gives the entity up here; from now on it lives until TearDown deletes
        // it through the map.
        Entity* entity = Make<Entity>(model).release();
        const CPoly2D box = MakeBoxPolygon(-5.0f, -5.0f, 5.0f, 5.0f);
        // The right edge lies 5 past the position, so a crate whose left edge is at 200 stops an
        // entity at x 195.
        entity->SetBoundsPolygon(&box);
        entity->SetFlags(kActive | kCollideable | kTriesToCollide | kVisible);
        entity->SetPosition(x, y);
        m_map.AddLayerPart(entity);
        m_parts.push_back(entity);
        return entity;
    }
    CTestSolidPart* Crate(float x, float y)
    {
        auto* crate = new CTestSolidPart;
        crate->ResetToDefaults();
        crate->SetFlags(kActive | kCollideable);
        crate->m_nWidth = 20;
        crate->m_nHeight = 40;
        crate->SetPosition(x, y);
        m_map.AddLayerPart(crate);
        m_parts.push_back(crate);
        return crate;
    }
    // The factor is written to the model, so entities with the same model share it. That is why
    // the crate test uses two models, one that stops and one that bounces.
    static void SetBounce(CEntityBase& entity, const char* factor)
    {
        entity.GetModel()->SetPropertyFromText("Move/Bounce Factor", factor, nullptr);
        entity.GetModel()->SetPropertyFromText("Move/Min Bounce", "0", nullptr);
    }
    // The order matters: the second pass moves to the pending position that the first one has just
    // worked out.
    static void Step(CEntityMovable& entity, float dt = kStep)
    {
        entity.RunAIPassOne(dt);
        entity.UpdateAIs(dt);
    }

    CLayer                   m_map;
    std::vector<CLayerPart*> m_parts;
};

}  // namespace

TEST_F(Movement, MotionPassAppliesAccelerationOnceAndFrictionPerUpdate)
{
    // Friction takes its whole share per pass whatever the time step: 10 * (1 - 0.5) = 5. The
    // reduced velocity then moves the entity, 5 * 0.1 = 0.5.
    auto entity = Make<CEntityMovable>("Walker");
    entity->SetFlags(kActive);
    entity->SetFriction(0.5f);
    entity->SetVelocityXY(10.0f, 0.0f);
    entity->RunAIPassOne(0.1f);
    EXPECT_FLOAT_EQ(entity->GetVelocity().x, 5.0f);
    EXPECT_FLOAT_EQ(entity->GetPendingPosition().x, 0.5f);

    entity->SetFriction(0.0f);
    entity->SetVelocityXY(0.0f, 0.0f);
    entity->SetAccelerationXY(10.0f, 0.0f);
    entity->RunAIPassOne(1.0f);
    // An acceleration that outlived its pass would give 20 here; 10 shows that the first pass used
    // it up.
    entity->RunAIPassOne(1.0f);
    EXPECT_FLOAT_EQ(entity->GetVelocity().x, 10.0f);

    // The z velocity changes the rendering height: 30 * 0.5 = 15.
    entity->SetVelocity3({0.0f, 0.0f, 30.0f});
    const float height = entity->GetRenderingHeightFloat();
    entity->RunAIPassOne(0.5f);
    EXPECT_FLOAT_EQ(entity->GetRenderingHeightFloat(), height + 15.0f);

    // A stationary entity keeps its pending position.
    entity->AddFlags(kStationary);
    const SFloatPoint pending = entity->GetPendingPosition();
    entity->RunAIPassOne(1.0f);
    EXPECT_EQ(entity->GetPendingPosition().x, pending.x);
}

// Friction outside 0 to 1 would make the velocity grow without end, until the sweeps run out of
// integers: a mover read with one keeps to the nearer end.
TEST_F(Movement, FrictionIsReadIntoTheUnitRange)
{
    // Unclamped, -0.5 would multiply the velocity by 1.5 per update: 100, 150, 225 and so on, past
    // the float range well within 300 updates. The text 1e39 is itself larger than a float can
    // hold and still has to end at 1.
    const struct {
        const char* text;
        float       friction;
    } cases[] = {{"-0.5", 0.0f}, {"1.5", 1.0f}, {"0.25", 0.25f}, {"1e39", 1.0f}};
    for (const auto& c : cases) {
        CEntityMovable* ball = Mover<CEntityMovable>("Ball", 500.0f, 500.0f);
        ball->SetPropertyFromText("Friction", c.text, nullptr);
        EXPECT_EQ(ball->GetFriction(), c.friction) << c.text;
        ball->SetVelocityXY(100.0f, 0.0f);
        for (int update = 0; update < 300; ++update) Step(*ball);
        EXPECT_LE(std::fabs(ball->GetVelocity().x), 100.0f) << c.text;
    }
}

// A sprite that moves with its animation, placed beyond the integers, sits at their limit.
TEST_F(Movement, AnAnimatedPlaceBeyondTheIntegersStopsAtTheirLimit)
{
    auto entity = Make<CEntityMovable>("Walker");
    auto* walk = const_cast<CRotationSequence*>(entity->GetCurrentSequence());
    ASSERT_NE(walk, nullptr);
    walk->SetFrameDelta(0, 8, 0);
    // Without movement in the sequence the test would not reach the case it is for, so it stops
    // here.
    ASSERT_TRUE(walk->HasMovement());
    entity->SetPosition(3e38f, -3e38f);
    EXPECT_EQ(entity->GetX(), 3e38f);
    EXPECT_EQ(entity->GetY(), -3e38f);
}

TEST_F(Movement, UpdatePlacesAtThePendingPositionAndFlagsTryingToMove)
{
    auto entity = Make<CEntityMovable>("Walker");
    entity->SetFlags(kActive);
    // The first update covers the distance to (3, 4) and raises the flag; the second finds nothing
    // left to cover and clears it.
    entity->SetPendingPosition(3.0f, 4.0f);
    entity->UpdateAIs(kStep);
    EXPECT_TRUE(entity->HasAnimationFlag(AnimationFlags::kTryingToMove));
    EXPECT_EQ(entity->GetX(), 3.0f);
    entity->UpdateAIs(kStep);
    EXPECT_FALSE(entity->HasAnimationFlag(AnimationFlags::kTryingToMove));

    SFloatPoint along;
    entity->SetVelocityXY(5.0f, 0.0f);
    entity->SetMovingAngle(1.0f, true);
    entity->GetVelocityAlongMovingAngle(along);
    EXPECT_EQ(along.x, 5.0f);
    EXPECT_EQ(along.y, 0.0f);
    // Angle 0 points along x, so of (3, 4) only the 3 remains.
    entity->SetMovingAngle(0.0f, true);
    entity->SetVelocityXY(3.0f, 4.0f);
    entity->GetVelocityAlongMovingAngle(along);
    EXPECT_NEAR(along.x, 3.0f, 0.01f);
    EXPECT_NEAR(along.y, 0.0f, 0.01f);
}

// Converting a float that large to an integer is undefined in C++, so the integer coordinates stop
// at 2^30 either way while the float position keeps its value.
TEST_F(Movement, AMovingSequenceFarOffTheMapKeepsItsScreenPositionBounded)
{
    auto entity = Make<CEntityMovable>("Walker");
    GetModelList().GetAt(FindModel("Walker"))->GetSequence(0)->SetFrameDelta(0, 3, 0);
    entity->SetPosition(3e38f, -3e38f);
    EXPECT_EQ(entity->GetX(), 3e38f);
    EXPECT_EQ(entity->GetXInt(), 1 << 30);
    EXPECT_EQ(entity->GetYInt(), -(1 << 30));
}

TEST_F(Movement, WalkerRestsAgainstACrateAndABallBouncesOff)
{
    // Each mover has its own lane and crate, 100 apart in y, so the two never meet.
    Crate(200.0f, 80.0f);
    auto* walker = Mover<CEntityMovable>("Walker", 100.0f, 100.0f);
    auto* ball = Mover<CEntityMovable>("Ball", 100.0f, 200.0f);
    Crate(200.0f, 180.0f);
    SetBounce(*walker, "0");
    SetBounce(*ball, "1");
    for (int i = 0; i < 60; ++i) {
        // Contact takes the walker's velocity, so it is set again before each step. At 2 units per
        // step the 95 units to the crate take about 48 of the 60 steps.
        walker->SetVelocityXY(60.0f, 0.0f);
        Step(*walker);
    }
    EXPECT_GT(walker->GetX(), 190.0f);
    EXPECT_LE(walker->GetX(), 195.0f);
    EXPECT_EQ(walker->GetVelocity().x, 0.0f);

    ball->SetVelocityXY(60.0f, 0.0f);
    // The loop ends at the step that turns the ball round; a factor of 1 gives back the full
    // speed.
    for (int i = 0; i < 60 && ball->GetVelocity().x > 0.0f; ++i) Step(*ball);
    EXPECT_FLOAT_EQ(ball->GetVelocity().x, -60.0f);
    EXPECT_LE(ball->GetX(), 195.0f);
}

TEST_F(Movement, ProjectileEndsItsFlightAtTheUpdateThatUsesUpItsTime)
{
    auto* shot = Mover<CEntityProjectile>("Walker", 10.0f, 10.0f);
    EXPECT_FLOAT_EQ(shot->GetShotDuration(), 2.0f);
    // The first step uses 0.033 of the 0.05 seconds and moves the shot; the second needs more than
    // the 0.017 left, so it marks the shot and leaves it in place.
    shot->SetShotDuration(0.05f);
    EXPECT_FLOAT_EQ(shot->GetLongestShotDuration(), 0.05f);
    shot->SetVelocityXY(30.0f, 0.0f);
    Step(*shot);
    EXPECT_FALSE(shot->GetFlags() & kMarkedForDeletion);
    const float x = shot->GetX();
    EXPECT_GT(x, 10.0f);
    Step(*shot);
    EXPECT_TRUE(shot->GetFlags() & kMarkedForDeletion);
    EXPECT_EQ(shot->GetX(), x);
}

TEST_F(Movement, ClearLinesSeeWallsButNotTheAskerOrTheTarget)
{
    auto* walker = Mover<CEntityMovable>("Walker", 100.0f, 100.0f);
    auto* other = Mover<CEntityMovable>("Walker", 300.0f, 100.0f);
    SCollisionHit contact;
    EXPECT_TRUE(walker->HasClearLineToPart(*other, contact, nullptr, nullptr));
    // The query must not leave its asker excluded from later collision checks.
    EXPECT_FALSE(walker->GetFlags() & kTemporarilyExcluded);
    EXPECT_TRUE(walker->CanMoveTo({150.0f, 100.0f}, contact));

    CTestSolidPart* crate = Crate(200.0f, 80.0f);
    EXPECT_FALSE(walker->HasClearLineToPart(*other, contact, nullptr, nullptr));
    EXPECT_EQ(contact.fraction, 1.0f);
    CLayerPart* hit = nullptr;
    // A fresh contact keeps the earlier query from influencing this one.
    contact = {};
    EXPECT_FALSE(walker->HasClearLine({300.0f, 100.0f}, contact, nullptr, &hit));
    EXPECT_EQ(hit, crate);
    contact = {};
    EXPECT_FALSE(walker->CanMoveTo({300.0f, 100.0f}, contact));
}

TEST_F(Movement, BounceFactorOutsideTheUnitRangeEndsTheProgram)
{
    AddModel("Rubber", {{"Idle", 1, 1}}, {{"Move/Bounce Factor", "1.2"}});
    // The statement runs in a child process, so the exit ends neither the test program nor its
    // map. The factor 1.2 lies above the upper end of 1, and the pending position gives the update
    // a move to carry out.
    EXPECT_EXIT(
        {
            auto* rubber = Mover<CEntityMovable>("Rubber", 10.0f, 10.0f);
            rubber->SetPendingPosition(20.0f, 10.0f);
            rubber->UpdateAIs(kStep);
        },
        ::testing::ExitedWithCode(255), "");
}
