// A projectile's flight end: the closest approach to its target deals the launched hit one move
// back from where the frame left it, a lifetime that runs out deals none, scenery ends the
// flight without the destroyed script action, and characters are flown through; the projectile's
// own help for that action.
#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/rules/combat/QURNProjectile.h"
#include "rpg/rules/damage/CanOfWhoopAss.h"
#include "rpg/rules/tests/CombatScene.h"
#include "rpg/script/Action.h"
#include "rpg/world/entities/characters/EntityWalking.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Counts its runs and keeps the trigger and instigator of the last one.
class RecordingAction : public CAction {
public:
    RecordingAction(int& runs, CLayerPart*& trigger, CLayerPart*& instigator)
        : m_runs(runs), m_trigger(trigger), m_instigator(instigator)
    {
    }
    bool Execute(CMap*, CLayerPart* trigger, CAI*, CLayerPart* instigator) override
    {
        ++m_runs;
        m_trigger    = trigger;
        m_instigator = instigator;
        return true;
    }

private:
    int&         m_runs;
    CLayerPart*& m_trigger;
    CLayerPart*& m_instigator;
};

class ProjectileFlightTest : public CombatScene {
protected:
    void SetUp() override
    {
        CombatScene::SetUp();
        m_bundle.ResetToDefaults();
        m_bundle.SetDamage(Type("Cold"), 4.0f);
        m_target = m_b->GetMapPosition();
        NewArrow();
    }
    void TearDown() override
    {
        m_arrow.reset();
        CombatScene::TearDown();
    }
    // A fresh arrow from A at B carrying 4 Cold, with B at full health.
    void NewArrow()
    {
        m_arrow.reset();
        m_b->Heal(m_b->GetCurDamage());
        m_runs    = 0;
        m_trigger = m_instigator = nullptr;
        m_arrow   = std::make_unique<CQURNProjectile>();
        m_arrow->ResetToDefaults();
        m_arrow->SetCreatedBy(m_a);
        m_arrow->PrepareDamage(m_a, m_b, &m_bundle, nullptr);
        m_arrow->SetTarget(m_b);
        m_arrow->SetDestroyedScriptAction(new RecordingAction(m_runs, m_trigger, m_instigator));
        m_effects = 0;
        m_arrow->SetDestroyedEffectAction(new RecordingAction(m_effects, m_effectTrigger, m_effectInstigator));
        m_arrow->AddFlags(LayerPartFlags::kActive);
        m_arrow->RemoveFlags(LayerPartFlags::kStationary);
    }
    // Sets off from `distance` left of the target at 40 pixels a second.
    void Launch(float distance)
    {
        m_arrow->SetMapPositionXY(m_target.x - distance, m_target.y);
        m_arrow->SetVelocityXY(40.0f, 0.0f);
    }
    void Frame(float seconds)
    {
        m_arrow->RunAIPassOne(seconds);
        m_arrow->UpdateAIs(seconds);
    }
    bool Landed() const { return m_arrow->HasFlags(LayerPartFlags::kMarkedForDeletion); }

    CCanOfWhoopAss                   m_bundle;
    std::unique_ptr<CQURNProjectile> m_arrow;
    FloatPoint      m_target{};
    int             m_runs       = 0;
    CLayerPart*     m_trigger    = nullptr;
    CLayerPart*     m_instigator = nullptr;
    int             m_effects    = 0;  // the destroyed effect action's runs
    CLayerPart*     m_effectTrigger    = nullptr;
    CLayerPart*     m_effectInstigator = nullptr;
};

TEST_F(ProjectileFlightTest, TheClosestApproachDealsTheHitOneMoveBack)
{
    m_arrow->SetStopAtTargetPosition(true);
    Launch(100.0f);
    // Distances after each second: 60, 20, 20 (not growing), 60 (growing: impact).
    for (int frame = 1; frame <= 3; ++frame) {
        Frame(1.0f);
        EXPECT_FALSE(Landed()) << "frame " << frame;
        EXPECT_EQ(m_b->GetHitPoints(), 100.0f) << "frame " << frame;
    }
    Frame(1.0f);
    ASSERT_TRUE(Landed());
    EXPECT_EQ(m_b->GetHitPoints(), 96.0f);
    EXPECT_FLOAT_EQ(m_arrow->GetMapPosition().x, m_target.x + 20.0f) << "one move back";
    EXPECT_EQ(m_runs, 1);
    EXPECT_EQ(m_trigger, m_b);
    EXPECT_EQ(m_instigator, m_a);

    EXPECT_EQ(m_effects, 1) << "the model's destruction effects";
    EXPECT_EQ(m_effectInstigator, m_a);

    Frame(1.0f);
    EXPECT_EQ(m_b->GetHitPoints(), 96.0f) << "a landed projectile does nothing more";
    EXPECT_EQ(m_runs, 1);
    EXPECT_EQ(m_effects, 1);
}

TEST_F(ProjectileFlightTest, TheFirstFrameNeverImpactsAndWithoutStoppingOnlyTheLifetimeEndsTheFlight)
{
    struct Case {
        const char* name;
        bool        stopAtTarget;
        float       lifetime;
        int         framesToLand;  // 0: never within six frames
    };
    const Case cases[] = {
        {"already past the target on the first frame", true, -1.0f, 2},
        {"lifetime 1.5 s", false, 1.5f, 2},
        {"lifetime -1 never expires", false, -1.0f, 0},
        {"lifetime 0 never expires", false, 0.0f, 0},
    };
    for (const Case& c : cases) {
        NewArrow();
        m_arrow->SetStopAtTargetPosition(c.stopAtTarget);
        m_arrow->SetNumSecondsAllowedToLive(c.lifetime);
        Launch(-10.0f);  // behind the target, flying away
        int landedAt = 0;
        for (int frame = 1; frame <= 6 && !landedAt; ++frame) {
            Frame(1.0f);
            if (Landed()) landedAt = frame;
        }
        EXPECT_EQ(landedAt, c.framesToLand) << c.name;
        const bool timedOut = c.framesToLand && !c.stopAtTarget;
        EXPECT_EQ(m_b->GetHitPoints(), c.stopAtTarget ? 96.0f : 100.0f) << c.name;
        EXPECT_EQ(m_runs, c.framesToLand ? 1 : 0) << c.name;
        if (timedOut) {
            EXPECT_EQ(m_trigger, nullptr) << c.name << ": a timeout runs the action with no trigger";
        }
    }
}

TEST_F(ProjectileFlightTest, ItFliesThroughCharactersAndStopsAtSceneryWithoutItsAction)
{
    CEntityBase scenery;
    scenery.ResetToDefaults();
    struct Case {
        const char* name;
        CLayerPart* other;
        bool        calculated;
    };
    const Case cases[] = {
        {"no part", nullptr, false}, {"its target", m_b, false},     {"its creator", m_a, false},
        {"a bystander", m_monster, false}, {"scenery", &scenery, true},
    };
    for (const Case& c : cases) {
        CCheckIfShouldCalculateCollision_Message check(c.other, nullptr);
        m_arrow->HandleMessage(&check);
        EXPECT_EQ(check.ShouldCalculate(), c.calculated) << c.name;
    }
    EXPECT_EQ(m_arrow->GetCollideDamage(), 0.0f);

    CDoProcessCollision_Message passed(&scenery, nullptr, nullptr, true);
    m_arrow->HandleMessage(&passed);
    EXPECT_FALSE(Landed()) << "a part it passed through leaves it flying";

    CDoProcessCollision_Message struck(&scenery, nullptr, nullptr, false);
    EXPECT_TRUE(m_arrow->HandleMessage(&struck));
    EXPECT_TRUE(Landed());
    EXPECT_EQ(m_b->GetHitPoints(), 100.0f);
    EXPECT_EQ(m_runs, 0);
    EXPECT_EQ(m_effects, 1) << "the model's destruction effects run all the same";
}

TEST_F(ProjectileFlightTest, AnArrowReadBackFromItsSavedTextStillDealsItsHit)
{
    m_arrow->SetStopAtTargetPosition(true);
    Launch(100.0f);
    Frame(1.0f);
    // The recording actions are no classes of the files.
    delete m_arrow->DetachDestroyedScriptAction();
    m_arrow->SetDestroyedEffectAction(nullptr);
    const std::string saved = WriteText(*m_arrow);
    ASSERT_NE(saved.find("Damage Coordinator"), std::string::npos) << saved;

    m_arrow.reset();
    m_arrow = std::make_unique<CQURNProjectile>();
    m_arrow->ResetToDefaults();
    m_arrow->AddFlags(LayerPartFlags::kActive);
    ASSERT_EQ(m_arrow->GetPreparedHit(), nullptr);
    ASSERT_TRUE(LoadText(*m_arrow, saved));
    ASSERT_NE(m_arrow->GetPreparedHit(), nullptr);
    // The map's references are bound again by the map's load; here by hand.
    m_arrow->SetTarget(m_b);
    m_arrow->SetCreatedBy(m_a);
    m_arrow->SetVelocityXY(40.0f, 0.0f);
    for (int frame = 0; frame < 3 && !Landed(); ++frame) Frame(1.0f);
    ASSERT_TRUE(Landed());
    EXPECT_EQ(m_b->GetHitPoints(), 96.0f);
}

// The projectile explains the inherited action in its own words, on its own copy of the key:
// every other destructable keeps the plain one.
TEST(ProjectileKeys, TheDestroyedScriptActionIsExplainedForProjectilesOnly)
{
    const CProperty* own = CQURNProjectile::GetStaticClassInfo()->FindProperty("Destroyed Script Action");
    const CProperty* plain = CEntityDestructable::GetStaticClassInfo()->FindProperty("Destroyed Script Action");
    ASSERT_NE(own, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_STREQ(own->GetHelpText().GetCString(),
                 "Executes when the projectile strikes its intended target, $trigger is the target we hit, "
                 "$instigator is the entity who created the projectile.");
    EXPECT_STREQ(plain->GetHelpText().GetCString(), "");
}

}  // namespace
