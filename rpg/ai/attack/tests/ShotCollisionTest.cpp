// Shots and collision AIs: who a shot passes and who it hits, exploding on impact, collide
// triggers, beams, bouncing and gravity off the ground, and the expanding damage radius and
// whom it reaches on a map, and a pass-through shot crossing a map the game runs.
#include "rpg/ai/attack/CollisionAIs.h"
#include "rpg/ai/attack/DamageExpandingRadiusAI.h"
#include "rpg/ai/attack/FallingAIs.h"
#include "rpg/ai/attack/ShotAI.h"
#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/graphics2d/polygons/Poly2D.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/world/collision/SweepGeometry.h"
#include "rpg/world/entities/animated/EntityMovable.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/tests/EntityTestModels.h"
#include "rpg/world/tests/WorldTestParts.h"

#include <gtest/gtest.h>

#include <memory>

// A moving entity with a 10 x 10 bounds box around its position.
class CSolidMover : public CEntityMovable {
    DECLARE_CLASS_INFO(CSolidMover)

public:
    ~CSolidMover() override { DestroyOwnFields(); }
    // The corners stay relative to the position that GetPolygonOrigin reports, so moving the part
    // needs no change to the polygon. A part at x 300 covers 295 to 305.
    const CPoly2D* GetBoundsPolygon() const override { return &m_polygon; }
    void           GetPolygonOrigin(SFloatPoint& out) const override { GetPosition(out); }
    bool           GetScreenRect(RECT& out, int, const POINT*) const override
    {
        out = {GetXInt() - 5, GetYInt() - 5, GetXInt() + 5, GetYInt() + 5};
        return true;
    }

private:
    CPoly2D m_polygon = MakeBoxPolygon(-5.0f, -5.0f, 5.0f, 5.0f);
};

IMPLEMENT_CLASS_INFO(CSolidMover, CEntityMovable, 1.0f)
void CSolidMover::RegisterProperties(CClassInfo&) {}

namespace {

class ShotAIs : public EntityModels {
protected:
    // Whether the part's AI lets the pair be tested, asked about `other`.
    static bool Calculates(CLayerPartAI& ai, CLayerPart* part, CLayerPart* other)
    {
        CCheckIfShouldCalculateCollision_Message check(other, nullptr);
        ai.HandleMessage(part, &check);
        return check.ShouldCalculate();
    }

    // Builds an entity without a model. The creator is set after the reset, so the defaults cannot
    // replace it, and it is passed as a raw pointer, so the shooter must outlive the shot's use.
    static std::unique_ptr<CTestAnimatedEntity> Entity(CLayerPart* shooter = nullptr)
    {
        auto entity = std::make_unique<CTestAnimatedEntity>();
        entity->ResetToDefaults();
        entity->SetCreatedBy(shooter);
        return entity;
    }
};

TEST_F(ShotAIs, PassThroughShotPassesItsShooterAndItsShootersShots)
{
    auto a = Entity(), b = Entity();
    auto shot = Entity(a.get()), otherShot = Entity(a.get()), strangerShot = Entity(b.get());
    CPassThroughShooterAI ai;
    ai.ResetToDefaults();
    EXPECT_FALSE(Calculates(ai, shot.get(), a.get()));
    EXPECT_FALSE(Calculates(ai, shot.get(), otherShot.get()));
    EXPECT_TRUE(Calculates(ai, shot.get(), b.get()));
    EXPECT_TRUE(Calculates(ai, shot.get(), strangerShot.get()));
    // Both temporaries live until the whole expression ends, so the raw pointers stay valid during
    // the call. Neither has a creator, and two missing creators must not count as a shared
    // shooter.
    EXPECT_TRUE(Calculates(ai, Entity().get(), Entity().get())) << "a shot without a shooter hits everything";
}

// The bounce answers match comparing the other part with the shot's creator: the shot accepts a
// and refuses b, while the loose one, whose creator is null, refuses b but accepts a null other.
TEST_F(ShotAIs, BouncingShotCollidesOnlyWithItsShooterAndShotsFlyOverWalls)
{
    auto a = Entity(), b = Entity();
    auto shot = Entity(a.get()), loose = Entity();
    CTurnToBounceDirAI bounce;
    bounce.ResetToDefaults();
    EXPECT_TRUE(Calculates(bounce, shot.get(), a.get()));
    EXPECT_FALSE(Calculates(bounce, shot.get(), b.get()));
    EXPECT_FALSE(Calculates(bounce, loose.get(), b.get()));
    EXPECT_TRUE(Calculates(bounce, loose.get(), nullptr));

    auto wall = Entity();
    CShootOverAI over;
    over.ResetToDefaults();
    // Carrying a CShotAI is what makes the wall's AI refuse this part. The plain entity b has none
    // and is still tested against the wall.
    shot->AddAI(new CShotAI);
    EXPECT_FALSE(Calculates(over, wall.get(), shot.get()));
    EXPECT_TRUE(Calculates(over, wall.get(), b.get()));
}

TEST_F(ShotAIs, ExplodingShotTakesItsHitPointsAsUnavoidableWhereItHits)
{
    AddModel("Bomb", {{"Fly", 1, 1}}, {{"Damage/Max Hit Points", "5"}});
    auto bomb = Make<CEntityMovable>("Bomb");
    auto dud = Entity();  // no model: no hit points
    auto wall = Entity();
    SCollisionHit hit;
    hit.stopPoint = {40.0f, 30.0f};
    CExplodeOnImpact ai;
    ai.ResetToDefaults();
    // Both shots are cast to one pointer type because a braced list in a range loop needs a single
    // element type.
    for (CEntityAnimated* shot : {static_cast<CEntityAnimated*>(bomb.get()), static_cast<CEntityAnimated*>(dud.get())}) {
        // The collision is a blocking one (passed through is false) and carries the hit, whose
        // stop point is where the shot must end up before it dies.
        CDoProcessCollision_Message collision(wall.get(), nullptr, &hit, false);
        ai.HandleMessage(shot, &collision);
        EXPECT_FLOAT_EQ(shot->GetX(), 40.0f);
        EXPECT_FLOAT_EQ(shot->GetY(), 30.0f);
        EXPECT_TRUE(shot->HasDoneDeathProcessing());
    }
    // The damage equals the bomb's maximum of 5 hit points. The dud has no maximum to take, so its
    // damage stays 0, yet it goes through death processing all the same.
    EXPECT_FLOAT_EQ(bomb->GetCurDamage(), 5.0f);
    EXPECT_FLOAT_EQ(dud->GetCurDamage(), 0.0f);
}

// Each row sets the two kind flags and the collision, then counts how often the action ran. The
// last row shows that the projectile flag alone does not let a walker fire the trigger.
TEST_F(ShotAIs, CollideTriggerFiresOnBlockingCollisionsOfItsKinds)
{
    CSimpleCollideTriggerAI trigger;
    trigger.ResetToDefaults();
    trigger.m_pAction = new CCountingAction;
    trigger.m_pAction->ResetToDefaults();
    auto part = MakeTestPart();
    auto walker = Entity(), shot = Entity();
    shot->AddAI(new CShotAI);
    const struct {
        bool        anything, projectiles, passedThrough;
        CLayerPart* other;
        int         runs;
    } cases[] = {
        {false, false, false, walker.get(), 0},  // neither a player nor an enemy
        {true, false, false, walker.get(), 1},
        {true, false, true, walker.get(), 0},    // passing through never fires
        {false, true, false, shot.get(), 1},
        {false, true, false, walker.get(), 0},
    };
    for (const auto& c : cases) {
        trigger.m_bByAnything = c.anything;
        trigger.m_bByProjectiles = c.projectiles;
        // The counter is static and shared by all counting actions, so it has to be cleared before
        // each case or the runs would add up across rows.
        CCountingAction::s_nRuns = 0;
        CDoProcessCollision_Message collision(c.other, nullptr, nullptr, c.passedThrough);
        // The trigger reports the message as handled even in the rows where its action does not
        // run.
        EXPECT_TRUE(trigger.HandleMessage(part.get(), &collision));
        EXPECT_EQ(CCountingAction::s_nRuns, c.runs) << c.anything << c.projectiles << c.passedThrough;
    }
}

TEST_F(ShotAIs, BeamDamagesWhatItTouches)
{
    AddModel("Target", {{"Stand", 1, 1}}, {{"Damage/Max Hit Points", "500"}});
    auto beam = Entity();
    auto target = Make<CEntityMovable>("Target");
    CLightBeamAI ai;
    ai.ResetToDefaults();
    // The beam must do its damage although the collision is marked as passed through and carries
    // no hit, unlike the collide trigger, which stays silent for such a collision.
    CDoProcessCollision_Message collision(target.get(), nullptr, nullptr, true);
    EXPECT_TRUE(ai.HandleMessage(beam.get(), &collision));
    // Nothing here sets the amount, so the 100 comes from the AI's defaults. The model's 500 hit
    // points leave room for it.
    EXPECT_FLOAT_EQ(target->GetCurDamage(), 100.0f);
}

// Both rows start below the ground and falling. The speed is reversed and scaled by the factor:
// 100 x 0.5 = 50 and 300 x 1 = 300. Only the second row expects the bounce action to run.
TEST_F(ShotAIs, GravityBouncesOffTheGroundByTheModelsFactor)
{
    const struct {
        const char* factor;
        float       height, vz, newHeight, newVz;
        int         actionRuns;
    } cases[] = {
        {"0.5", -3.0f, -100.0f, 2.0f, 50.0f, 0},
        {"1", -0.1f, -300.0f, 0.1f, 300.0f, 1},
    };
    for (const auto& c : cases) {
        // The model is defined anew under the same name in each pass, so the rock has to be made
        // after this line to get the row's factor.
        AddModel("Rock", {{"Fall", 1, 1}}, {{"Move/Bounce Factor", c.factor}});
        auto rock = Make<CEntityMovable>("Rock");
        CGravityAI gravity;
        gravity.ResetToDefaults();
        gravity.m_pBounceAction = new CCountingAction;
        gravity.m_pBounceAction->ResetToDefaults();
        CCountingAction::s_nRuns = 0;
        rock->SetRenderingHeightFloat(c.height);
        rock->SetVelocity3({0.0f, 0.0f, c.vz});
        gravity.Update(rock.get(), 1.0f / 30.0f);
        EXPECT_FLOAT_EQ(rock->GetAcceleration().z, -321.5223f);
        EXPECT_NEAR(rock->GetRenderingHeightFloat(), c.newHeight, 1e-4f) << c.factor;
        // The expected speed is exact: Update sets the acceleration but does not add its share of
        // the step, about 321.5 / 30 = 10.7, to the velocity.
        EXPECT_FLOAT_EQ(rock->GetVelocity().z, c.newVz) << c.factor;
        EXPECT_EQ(CCountingAction::s_nRuns, c.actionRuns) << c.factor;
    }

    // The last "Rock" has a factor of 1, yet this ball leaves at half its speed, so CBounceAI does
    // not take the model's factor. It mirrors the height from -3 to 3, where CGravityAI put the
    // first rock at 2, and leaves the sideways speed alone.
    auto ball = Make<CEntityMovable>("Rock");
    CBounceAI bounce;
    bounce.ResetToDefaults();
    ball->SetRenderingHeightFloat(-3.0f);
    ball->SetVelocity3({1.0f, 2.0f, -100.0f});
    bounce.Update(ball.get(), 1.0f / 30.0f);
    EXPECT_FLOAT_EQ(ball->GetRenderingHeightFloat(), 3.0f);
    EXPECT_FLOAT_EQ(ball->GetVelocity().z, 50.0f);
    EXPECT_FLOAT_EQ(ball->GetVelocity().x, 1.0f);
}

TEST_F(ShotAIs, ExpandingRadiusGrowsToItsEndAndStays)
{
    CDamageExpandingRadiusAI ai;
    ai.ResetToDefaults();
    // The default radius runs from 10 to 100 over 2 s, or 45 a second: 10 + 45 x 0.5 = 32.5 and 10
    // + 45 x 1 = 55. At 3 s the growth is over and the radius holds at 100.
    const struct {
        float elapsed, radius;
    } cases[] = {{0.5f, 32.5f}, {1.0f, 55.0f}, {3.0f, 100.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(ai.RadiusAt(c.elapsed), c.radius) << c.elapsed;
}

// 10 to 100 pixels over 2 s: a target 60 pixels to the side is out of reach at 1 s (radius 55)
// and takes 100 a second from the step the radius passes it; the blast's shooter, standing in
// it, never does.
TEST_F(ShotAIs, ExpandingDamageReachesATargetOnceItsRadiusDoes)
{
    AddModel("Blast", {{"Burst", 1, 1}});
    AddModel("Target", {{"Stand", 1, 1}}, {{"Damage/Max Hit Points", "500"}});
    CLayer map;
    map.SetSize(1024, 1024);
    auto shooter = Make<CEntityMovable>("Target"), target = Make<CEntityMovable>("Target");
    auto blast = Make<CEntityAnimated>("Blast");
    shooter->SetPosition(300.0f, 300.0f);
    target->SetPosition(360.0f, 300.0f);
    blast->SetPosition(300.0f, 300.0f);
    blast->SetCreatedBy(shooter.get());
    auto* ai = new CDamageExpandingRadiusAI;
    ai->ResetToDefaults();
    // With this off, the radius follows the time passed to Update, which lets the test predict it
    // step by step.
    ai->m_bUseAnimation = 0;
    // The blast takes the AI into its list; the raw pointer is kept so that the test can call
    // Update itself with a fixed step.
    blast->AddAI(ai);
    for (CEntityAnimated* part : {static_cast<CEntityAnimated*>(shooter.get()),
                                  static_cast<CEntityAnimated*>(target.get()), blast.get()}) {
        part->AddFlags(LayerPartFlags::kActive | LayerPartFlags::kCollideable);
        map.AddLayerPart(part);
    }
    const float step = 0.05f;
    // Twenty steps of 0.05 s make 1 s, which leaves the radius 5 pixels short of the target.
    for (int i = 0; i < 20; ++i) ai->Update(blast.get(), step);
    EXPECT_NEAR(ai->GetCurrentRadius(), 55.0f, 1e-3f);
    EXPECT_FLOAT_EQ(target->GetCurDamage(), 0.0f);
    int reached = 0;
    for (int i = 0; i < 10; ++i) {
        ai->Update(blast.get(), step);
        // Records the number of the first step that did damage, counted from the start of the
        // blast; later steps leave it as it is.
        if (reached == 0 && target->GetCurDamage() > 0.0f) reached = 20 + i + 1;
    }
    // Step 22 ends at 1.10 s with a radius of 59.5, step 23 at 1.15 s with 61.75.
    EXPECT_EQ(reached, 23) << "60 pixels is reached at 1.1111 s, in the step ending at 1.15 s";
    // Steps 23 to 30 are eight steps, each doing 100 x 0.05 = 5, so 40 in all. The step that first
    // reaches the target counts in full.
    EXPECT_NEAR(target->GetCurDamage(), 8 * 100.0f * step, 1e-3f);
    EXPECT_FLOAT_EQ(shooter->GetCurDamage(), 0.0f);
    // The unique_ptrs own these parts, so the map has to let go of them while they still exist.
    for (CEntityAnimated* part : {static_cast<CEntityAnimated*>(shooter.get()),
                                  static_cast<CEntityAnimated*>(target.get()), blast.get()})
        map.RemoveLayerPart(part);
}

// A shot from A flying right across a map the game runs, frame by frame: it passes A and A's other
// shot lying in its way and stops against B.
TEST_F(ShotAIs, PassThroughShotCrossesARunningMapAndStopsAtItsTarget)
{
    CTestGame game;
    CLayer* map = LoadEmptyHall(game);
    ASSERT_NE(map, nullptr);
    game.SetPlayerLayer(map, -1);
    game.SetInGame(true);
    // Places a part at y 150, the same for all four, so that each of them lies in the shot's path.
    const auto place = [&](float x, CLayerPart* shooter) {
        auto* part = new CSolidMover;
        part->ResetToDefaults();
        part->SetPosition(x, 150.0f);
        part->SetCreatedBy(shooter);
        part->AddFlags(LayerPartFlags::kActive | LayerPartFlags::kCollideable);
        map->AddLayerPart(part);
        map->KeepPartUpdated(part, 0, 0);  // no player views the map
        return part;
    };
    CSolidMover* a = place(100.0f, nullptr);
    CSolidMover* earlierShot = place(200.0f, a);
    // B's box begins at 295 and the shot's box reaches 5 ahead of its centre, so they touch when
    // the shot's centre is at 290.
    CSolidMover* b = place(300.0f, nullptr);
    // The shot starts at A's own position, so it overlaps its shooter from the first frame and
    // could not leave if that pair were tested.
    CSolidMover* shot = place(100.0f, a);
    shot->AddAI(new CPassThroughShooterAI);
    shot->AddFlags(LayerPartFlags::kTriesToCollide);
    shot->RemoveFlags(LayerPartFlags::kStationary);
    shot->SetVelocityXY(240.0f, 0.0f);

    // The second condition ends the run if the shot misses B, at 240 pixels a second; the position
    // checks below then report the miss.
    ASSERT_TRUE(RunFrames(game, [&] { return shot->GetVelocity().x == 0.0f || shot->GetX() > 400.0f; }))
        << shot->GetX();
    // Against B's left side (290), short of it by the sweep's margin at most a pixel; stopping at A
    // (100) or at A's other shot (190) would leave it far behind.
    EXPECT_GE(shot->GetX(), 289.0f);
    EXPECT_LE(shot->GetX(), 290.0f);
    EXPECT_FLOAT_EQ(shot->GetY(), 150.0f);
    // The parts the shot passed and the one it hit must all stay where they were placed.
    EXPECT_FLOAT_EQ(a->GetX(), 100.0f);
    EXPECT_FLOAT_EQ(earlierShot->GetX(), 200.0f);
    EXPECT_FLOAT_EQ(b->GetX(), 300.0f);
}

}  // namespace
