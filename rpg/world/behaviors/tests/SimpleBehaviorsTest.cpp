/*
 * Runs the small behaviours that change a setting, wait, fade, run an action or turn an entity,
 * and checks what they leave on the entity and on its stack. A behaviour is made with its
 * defaults, given its values and then pushed or appended, and it begins when the stack is updated.
 * One test runs behaviours from an activity's queue instead, and others call Update directly and
 * finish with Release. Instant behaviours end in the update that begins them, so several can
 * finish in one update, while the others stay until their time, turn or next update is over.
 */
#include "rpg/ai/paths/BehaviorActivity.h"
#include "rpg/script/Action.h"
#include "rpg/world/behaviors/EntityBehaviorExecuteAction.h"
#include "rpg/world/behaviors/EntityBehaviorInstant.h"
#include "rpg/world/behaviors/EntityBehaviorSetRotationSequence.h"
#include "rpg/world/behaviors/EntityBehaviorTurn.h"
#include "rpg/world/behaviors/EntityBehaviorWait.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/tests/EntityTestModels.h"

#include <gtest/gtest.h>

#include <numbers>

// Counts its runs and keeps the trigger part and instigator of the last.
class CBehaviorTestAction : public CAction {
    DECLARE_CLASS_INFO(CBehaviorTestAction)

public:
    ~CBehaviorTestAction() override { DestroyOwnFields(); }
    bool Execute(CMap*, CLayerPart* triggerPart, CAI*, CLayerPart* instigator) override
    {
        ++s_nRuns;
        s_pTrigger    = triggerPart;
        s_pInstigator = instigator;
        return true;
    }

    // Static, so the test can read the results without keeping hold of the action it gave away.
    // The values outlive a test, so the count has to be set to 0 before a run.
    static inline int         s_nRuns       = 0;
    static inline CLayerPart* s_pTrigger    = nullptr;
    static inline CLayerPart* s_pInstigator = nullptr;
};

IMPLEMENT_CLASS_INFO(CBehaviorTestAction, CAction, 1.0f)
void CBehaviorTestAction::RegisterProperties(CClassInfo&) {}

namespace {

constexpr float kStep   = 1.0f / 30;
// Angles are in radians: 90 * kDegree is about 1.571.
constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;

// The caller gets a raw pointer and has to pass it on, to a stack, a queue or another behaviour,
// or call Release on a behaviour it drives itself. The defaults are written first, so values set
// afterwards stay.
template <typename Behavior>
Behavior* Made()
{
    auto* behavior = new Behavior;
    behavior->ResetToDefaults();
    return behavior;
}

class SimpleBehaviors : public EntityModels {
protected:
    void SetUp() override
    {
        EntityModels::SetUp();
        AddModel("Gate", {{"Idle", 4, 1}, {"Open", 4, 1}});
        m_entity = Make<CEntityAnimated>("Gate");
    }
    void TearDown() override
    {
        m_entity.reset();
        target.reset();
        EntityModels::TearDown();
    }
    CEntityBehaviorStack& Stack() { return m_entity->GetBehaviorStack(); }

    std::unique_ptr<CEntityAnimated> m_entity;
    // Made only by the turning test. As a member it can be deleted in the middle of that test, and
    // TearDown still removes it if the test stops early.
    std::unique_ptr<CEntityAnimated> target;
};

TEST_F(SimpleBehaviors, InstantBehavioursOnTopAllBeginInOneUpdate)
{
    auto* wait = Made<CEntityBehaviorWait>();
    Stack().Push(*m_entity, wait, BlockingPriority::kInterruptable);
    auto* ratio = Made<CEntityBehaviorSetPlayRatio>();
    ratio->SetNewPlayRatio(2.0f);
    auto* set = Made<CEntityBehaviorSetFlags>();
    // The second flag is not one that this behaviour may change, so it has to be dropped while the
    // first is set.
    set->SetFlagBits(LayerPartFlags::kTriesToCollide | LayerPartFlags::kMarkedForDeletion);
    auto* clear = Made<CEntityBehaviorClearFlags>();
    clear->SetFlagBits(LayerPartFlags::kCollideable);
    auto* sequence = Made<CEntityBehaviorSetRotationSequence>();
    sequence->SetSequenceName("Open");
    // These go on top of the wait, and the last one appended is the first to run. Append takes no
    // priority, so the one given with the push stays in force, as the last check shows.
    for (CEntityBehavior* instant : std::initializer_list<CEntityBehavior*>{ratio, set, clear, sequence})
        Stack().Append(instant);

    // Each instant behaviour finishes as it begins, and the stack goes on to the one below within
    // the same update, until it reaches the wait, which stays.
    Stack().Update(*m_entity, kStep);
    EXPECT_EQ(Stack().GetCount(), 1u);
    EXPECT_EQ(Stack().GetTop(), wait);
    EXPECT_TRUE(Stack().IsInProcess()) << "the wait below has begun";
    EXPECT_FLOAT_EQ(m_entity->GetPlayRatio(), 2.0f);
    EXPECT_TRUE(m_entity->HasFlags(LayerPartFlags::kTriesToCollide));
    EXPECT_FALSE(m_entity->HasFlags(LayerPartFlags::kMarkedForDeletion)) << "only the five entity flags";
    EXPECT_FALSE(m_entity->HasFlags(LayerPartFlags::kCollideable));
    EXPECT_STREQ(m_entity->GetCurrentSequenceName(), "Open");
    EXPECT_EQ(Stack().GetPriority(), BlockingPriority::kInterruptable);
}

TEST_F(SimpleBehaviors, InstantBehavioursRunFromAQueueLeaveTheStackAlone)
{
    auto* wait = Made<CEntityBehaviorWait>();
    Stack().Push(*m_entity, wait, BlockingPriority::kInterruptable);
    // The activity is added as an AI and runs its own queue, so the stack is not involved. The
    // wait is there to show that a behaviour finishing in the queue does not remove the top of the
    // stack.
    auto* activity = Made<CBehaviorActivity>();
    auto* ratio    = Made<CEntityBehaviorSetPlayRatio>();
    ratio->SetNewPlayRatio(0.5f);
    activity->AddBehavior(ratio);
    activity->AddBehavior(CEntityBehaviorMarkForDeletion::Create());
    m_entity->AddAI(activity);
    m_entity->UpdateAIs(kStep);
    EXPECT_FLOAT_EQ(m_entity->GetPlayRatio(), 0.5f);
    // This flag has its own behaviour; the one that sets flags in general leaves it alone.
    EXPECT_TRUE(m_entity->HasFlags(LayerPartFlags::kMarkedForDeletion));
    EXPECT_EQ(Stack().GetTop(), wait) << "the stack's behaviour is not taken";
}

TEST_F(SimpleBehaviors, SetCurFrameAndMissingSequencesFinishAtOnce)
{
    // Frame 2 needs a sequence that has it, and Idle has four frames.
    m_entity->SetSequence("Idle");
    auto* frame = Made<CEntityBehaviorSetCurFrame>();
    frame->SetFrameIndex(2);
    Stack().Push(*m_entity, frame, BlockingPriority::kInterruptable);
    auto* missing = Made<CEntityBehaviorSetRotationSequence>();
    missing->SetSequenceName("Close");
    // On top, so it begins first. The model has no sequence called Close, so it ends without
    // changing Idle, and the frame is set below it in the same update.
    Stack().Append(missing);
    Stack().Update(*m_entity, kStep);
    EXPECT_EQ(Stack().GetCount(), 0u);
    EXPECT_EQ(m_entity->GetFrameIndex(), 2);
    EXPECT_STREQ(m_entity->GetCurrentSequenceName(), "Idle");
    // An empty stack falls back to the idle priority, whatever the last push asked for.
    EXPECT_EQ(Stack().GetPriority(), BlockingPriority::kIdle);
}

TEST_F(SimpleBehaviors, WaitsCountTheirSecondsAndZeroEndsAtTheFirstUpdate)
{
    auto* none = Made<CEntityBehaviorWait>();
    none->SetNumSeconds(0.0f);
    EXPECT_FALSE(none->Update(kStep, m_entity.get()));
    none->Release(m_entity.get());

    auto* wait = Made<CEntityBehaviorWait>();
    wait->SetNumSeconds(0.1f);
    int updates = 0;
    while (wait->Update(kStep, m_entity.get()) && updates < 100) ++updates;
    // Only updates that return true are counted: three steps of a thirtieth make up the 0.1
    // seconds, and the fourth call returns false.
    EXPECT_EQ(updates, 3);
    wait->Release(m_entity.get());
}

TEST_F(SimpleBehaviors, FadingOutHidesTheEntityUntilAFadeIn)
{
    auto* out = Made<CEntityBehaviorFade>();
    out->SetDirection(TransitionDirection::kOut);
    out->SetNumSeconds(0.2f);
    Stack().Push(*m_entity, out, BlockingPriority::kInterruptable);
    // The fade needs four steps of 0.05 for its 0.2 seconds; the limit of 20 only stops a fade
    // that does not end.
    for (int update = 0; update < 20 && Stack().GetCount(); ++update) Stack().Update(*m_entity, 0.05f);
    EXPECT_EQ(Stack().GetCount(), 0u);
    EXPECT_FLOAT_EQ(m_entity->GetFadeFactor(1), 0.0f);
    EXPECT_FALSE(m_entity->HasFlags(LayerPartFlags::kVisible)) << "still hidden after the release";

    // No direction is set here, because the default is to fade in.
    auto* in = Made<CEntityBehaviorFade>();
    in->SetNumSeconds(0.2f);
    Stack().Push(*m_entity, in, BlockingPriority::kInterruptable);
    Stack().Update(*m_entity, 0.05f);
    Stack().Update(*m_entity, 0.05f);
    // The first of the two updates only begins the fade, so one step counts: 0.05 / 0.2 = 0.25.
    EXPECT_FLOAT_EQ(m_entity->GetFadeFactor(1), 0.25f);
    EXPECT_TRUE(m_entity->HasFlags(LayerPartFlags::kVisible));
}

TEST_F(SimpleBehaviors, AnActionRunsOnceAsTheBehaviourBegins)
{
    CBehaviorTestAction::s_nRuns = 0;
    auto* run = Made<CEntityBehaviorExecuteAction>();
    EXPECT_TRUE(run->SetAction(Made<CBehaviorTestAction>()));
    EXPECT_TRUE(run->WasCreated());
    Stack().Push(*m_entity, run, BlockingPriority::kInterruptable);
    Stack().Update(*m_entity, kStep);
    EXPECT_EQ(CBehaviorTestAction::s_nRuns, 1);
    EXPECT_EQ(CBehaviorTestAction::s_pTrigger, m_entity.get());
    EXPECT_EQ(CBehaviorTestAction::s_pInstigator, m_entity.get());
    // The action has already run, but the behaviour stays on the stack until the next update,
    // which removes it without running the action again.
    EXPECT_EQ(Stack().GetCount(), 1u);
    Stack().Update(*m_entity, kStep);
    EXPECT_EQ(Stack().GetCount(), 0u) << "ends at the next update";
    EXPECT_EQ(CBehaviorTestAction::s_nRuns, 1);
}

TEST_F(SimpleBehaviors, TurningToATargetAimsAtItAndForgetsATargetThatGoes)
{
    target = Make<CEntityAnimated>("Gate");
    // At this distance the target is within the reach of 500 used for the first turn and beyond
    // the 50 used for the second.
    target->SetPosition(0.0f, 100.0f);
    // With an upper body the entity can aim without changing the direction it moves in, which the
    // check on the moving angle relies on.
    m_entity->SetAnimationFlag(AnimationFlags::kUpperBodyPresent, true);
    // Worked out before the turn, as the angle the aim should end at.
    const float towards = m_entity->GetAngleToPart(*target, nullptr, 1.0f);

    auto* turn = Made<CEntityBehaviorTurnToTarget>();
    turn->SetTarget(target.get());
    turn->SetMaxDistToTarget(500.0f);
    Stack().Push(*m_entity, turn, BlockingPriority::kInterruptable);
    for (int update = 0; update < 100 && Stack().GetCount(); ++update) Stack().Update(*m_entity, kStep);
    EXPECT_EQ(Stack().GetCount(), 0u);
    // The turn may stop slightly off; 0.1 radians is just under 6 degrees.
    EXPECT_NEAR(m_entity->GetAimingAngle(), towards, 0.1f);
    EXPECT_FLOAT_EQ(m_entity->GetMovingAngle(), 0.0f) << "only the aim turns";

    // Out of reach: finishes at once.
    auto* far = Made<CEntityBehaviorTurnToTarget>();
    far->SetTarget(target.get());
    far->SetMaxDistToTarget(50.0f);
    EXPECT_FALSE(far->Update(kStep, m_entity.get()));
    // A target out of reach is dropped as well, not just ignored for this update.
    EXPECT_EQ(far->GetTarget(), nullptr);
    far->Release(m_entity.get());

    auto* left = Made<CEntityBehaviorTurnToTarget>();
    left->SetTarget(target.get());
    left->SetMaxDistToTarget(500.0f);
    // Aiming a quarter turn away leaves more to turn than one update can do, so the behaviour is
    // still busy with its target when that is deleted.
    m_entity->SetAimingAngle(towards + 90 * kDegree, true);
    EXPECT_TRUE(left->Update(kStep, m_entity.get()));
    target.reset();
    EXPECT_EQ(left->GetTarget(), nullptr) << "a deleted target is forgotten";
    // With the target gone there is nothing to turn to, so the behaviour ends at its next update.
    EXPECT_FALSE(left->Update(kStep, m_entity.get()));
    left->Release(m_entity.get());
}

}  // namespace
