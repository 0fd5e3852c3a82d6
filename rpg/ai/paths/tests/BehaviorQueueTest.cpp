/*
 * Checks how a behaviour queue steps through its entries, how an activity built on such a queue
 * reports its end, and how the closest-target behaviour picks a target. The queue tests read a
 * shared log that the helper behaviours and AIs write, so the order of calls is checked as well as
 * the return values. The targeting tests share a fixture that puts a hunter on a map and owns the
 * parts placed around it.
 */
#include "rpg/ai/paths/BehaviorActivity.h"
#include "rpg/ai/paths/ClosestTargetBehavior.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/world/map/Layer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<CTestAnimatedEntity> MakeEntity(float x, float y)
{
    auto entity = std::make_unique<CTestAnimatedEntity>();
    entity->ResetToDefaults();
    entity->SetPosition(x, y);
    return entity;
}

std::unique_ptr<CEntityBehaviorQueue> MakeQueue()
{
    auto queue = std::make_unique<CEntityBehaviorQueue>();
    queue->ResetToDefaults();
    return queue;
}

}  // namespace

// The number given to MakeLoggingBehavior is how many updates it keeps going before the one that
// ends it. With 0, "a" ends in its first update and "b" starts within the same call; with 1, "b"
// needs a second update, which returns false because the queue is then through.
TEST(BehaviorQueues, FinishedBehavioursGiveWayToTheNextInTheSameUpdate)
{
    std::vector<std::string> log;
    auto entity = MakeEntity(0.0f, 0.0f);
    auto queue = MakeQueue();
    EXPECT_TRUE(queue->IsDone());
    queue->AddBehavior(MakeLoggingBehavior(log, "a", 0));
    // A null behaviour is not stored, hence the count of 2 below.
    queue->AddBehavior(nullptr);
    queue->AddBehavior(MakeLoggingBehavior(log, "b", 1));
    EXPECT_EQ(queue->GetCount(), 2u);
    EXPECT_TRUE(queue->Begin(entity.get()));
    EXPECT_TRUE(queue->Update(0.1f, entity.get()));
    EXPECT_EQ(log, (std::vector<std::string>{"a:Begin", "a:Update", "b:Begin", "b:Update"}));
    log.clear();
    EXPECT_FALSE(queue->Update(0.1f, entity.get()));
    EXPECT_EQ(log, (std::vector<std::string>{"b:Update"}));
    EXPECT_TRUE(queue->IsDone());
}

TEST(BehaviorQueues, EmptySlotsAreSkippedAndABeginMidwayChangesNothing)
{
    std::vector<std::string> log;
    auto entity = MakeEntity(0.0f, 0.0f);
    auto queue = MakeQueue();
    queue->AddBehavior(MakeLoggingBehavior(log, "a", 5));
    queue->AddBehavior(MakeLoggingBehavior(log, "b", 0));
    queue->Begin(entity.get());
    queue->Update(0.1f, entity.get());
    // "a" is still under way, so this call must neither restart it nor log a second "a:Begin".
    queue->Begin(entity.get());
    queue->Update(0.1f, entity.get());
    EXPECT_EQ(log, (std::vector<std::string>{"a:Begin", "a:Update", "a:Update"}));
    delete queue->m_ppBehaviors[0];
    // The slot is cleared as well as deleted, since the next update looks at it again and has to
    // move on to "b".
    queue->m_ppBehaviors[0] = nullptr;
    log.clear();
    EXPECT_FALSE(queue->Update(0.1f, entity.get()));
    EXPECT_EQ(log, (std::vector<std::string>{"b:Begin", "b:Update"}));
}

TEST(BehaviorQueues, SavedIndexOutsideTheListMeansThrough)
{
    std::vector<std::string> log;
    auto entity = MakeEntity(0.0f, 0.0f);
    // With two behaviours the valid indices are 0 and 1, so 2 is the first one past the end. Each
    // value must read as done and run nothing until Begin rewinds to 0.
    for (const std::int32_t saved : {-1, 2, CEntityBehaviorQueue::kThrough}) {
        auto queue = MakeQueue();
        queue->AddBehavior(MakeLoggingBehavior(log, "a", 0));
        queue->AddBehavior(MakeLoggingBehavior(log, "b", 0));
        queue->m_nCurrent = saved;
        // Zeroed so that the 1 expected below has to be set after this point.
        queue->m_bChanged = 0;
        EXPECT_TRUE(queue->IsDone()) << saved;
        EXPECT_FALSE(queue->Update(0.1f, entity.get()));
        EXPECT_TRUE(log.empty());
        queue->Begin(entity.get());
        EXPECT_EQ(queue->m_nCurrent, 0);
        EXPECT_EQ(queue->m_bChanged, 1);
    }
}

TEST(BehaviorActivities, ReportDoneOnEntitiesOnlyOnceTheQueueIsThrough)
{
    std::vector<std::string> log;
    auto entity = MakeEntity(0.0f, 0.0f);
    auto* activity = new CBehaviorActivity;
    activity->ResetToDefaults();
    activity->GetQueue().AddBehavior(MakeLoggingBehavior(log, "walk", 1));
    entity->AddAI(activity);
    entity->AddAI(MakeLoggingAI(log, "listener"));
    // Drops whatever adding the AIs logged, so that the counts cover the updates alone.
    log.clear();
    entity->UpdateAIs(0.1f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "listener:msg AI Done"), 0);
    entity->UpdateAIs(0.1f);
    entity->UpdateAIs(0.1f);
    // "walk" goes on in the first update and ends in the second. The third update finds the queue
    // already through and reports again, which makes two messages.
    EXPECT_EQ(std::count(log.begin(), log.end(), "listener:msg AI Done"), 2);

    auto  plain = MakeTestPart();
    // An empty queue counts as done from the start, so the missing message comes from the part not
    // being an entity.
    auto* idle = new CBehaviorActivity;
    idle->ResetToDefaults();
    plain->AddAI(idle);
    plain->AddAI(MakeLoggingAI(log, "other"));
    plain->UpdateAIs(0.1f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "other:msg AI Done"), 0);
}

namespace {

struct TargetScene : ::testing::Test {
    TargetScene()
    {
        BuildMathTables();
        map.SetSize(1024, 1024);
        hunter = Place(500.0f, 500.0f);
        seeker.ResetToDefaults();
        seeker.m_nValidTargets = 1;
        // Reaches the parts the tests place, the farthest being 200 away.
        seeker.m_nMaxDistance = 300;
    }
    ~TargetScene() override
    {
        // Parts may target one another, so targets are cleared and parts taken off the map before
        // the first is deleted. The map is a member and outlives this body.
        for (CTestAnimatedEntity* part : parts) {
            part->SetTarget(nullptr);
            map.RemoveLayerPart(part);
        }
        for (CTestAnimatedEntity* part : parts) delete part;
    }
    // The fixture keeps ownership of the part and deletes it at the end; tests must not.
    CTestAnimatedEntity* Place(float x, float y)
    {
        auto* part = new CTestAnimatedEntity;
        part->ResetToDefaults();
        part->SetPosition(x, y);
        part->AddFlags(LayerPartFlags::kHasHitPoints | 1);
        part->SetMapRecursive(&map);
        map.AddLayerPart(part);
        parts.push_back(part);
        return part;
    }

    CLayer                               map;
    std::vector<CTestAnimatedEntity*>    parts;
    CTestAnimatedEntity*                 hunter = nullptr;
    CEntityBehaviorStateSetClosestTarget seeker;
};

}  // namespace

TEST_F(TargetScene, VisionConeKeepsOnlyPartsWithinHalfItsAngle)
{
    CTestAnimatedEntity* behind = Place(450.0f, 500.0f);           // 50 away, straight behind
    CTestAnimatedEntity* wide = Place(560.0f, 570.0f);             // about 49 degrees off the facing
    CTestAnimatedEntity* ahead = Place(600.0f, 540.0f);            // about 22 degrees off
    // The nearest part inside the cone wins, and a cone reaches half its angle to each side. At
    // 120 degrees the limit is 60, so the part at 49 degrees is taken; at 90 it is 45, which
    // leaves the one at 22. At 10 none fits, and the target of the case before must be cleared.
    struct Case {
        float                cone;
        CTestAnimatedEntity* expected;
    } cases[] = {{360.0f, behind}, {120.0f, wide}, {90.0f, ahead}, {10.0f, nullptr}};
    for (const Case& c : cases) {
        seeker.m_fVisionCone = c.cone;
        EXPECT_EQ(seeker.Begin(hunter), c.expected != nullptr) << c.cone;
        EXPECT_EQ(hunter->GetTarget(), c.expected) << c.cone;
    }
}

TEST_F(TargetScene, ExclusionsRequiredFlagsAndRangeFilterTargets)
{
    CTestAnimatedEntity* near = Place(520.0f, 500.0f);
    CTestAnimatedEntity* far = Place(700.0f, 500.0f);
    CObjectList exclusions;
    exclusions.Append(near);
    seeker.m_pExclusions = &exclusions;
    EXPECT_TRUE(seeker.Begin(hunter));
    EXPECT_EQ(hunter->GetTarget(), far);
    // The near part is still excluded, and the far one now lacks the required flag, so nothing is
    // left.
    far->RemoveFlags(LayerPartFlags::kHasHitPoints);
    seeker.m_nRequiredFlags = LayerPartFlags::kHasHitPoints;
    EXPECT_FALSE(seeker.Begin(hunter));
    EXPECT_EQ(hunter->GetTarget(), nullptr);
    // With the exclusion lifted, range alone rules out the near part, 20 away against a limit of
    // 10. The hunter carries the same flags at distance 0, so the failure also shows that it does
    // not pick itself.
    seeker.m_pExclusions = nullptr;
    seeker.m_nMaxDistance = 10;
    EXPECT_FALSE(seeker.Begin(hunter));
}

TEST_F(TargetScene, DebugViewIsAnEllipseForAFullCircleElseAPie)
{
    CLineRecordingFrame ellipse, pie;
    seeker.DrawDebug(hunter, &ellipse);
    seeker.m_fVisionCone = 90.0f;
    seeker.DrawDebug(hunter, &pie);
    EXPECT_EQ(ellipse.m_Lines.size(), 25u);
    EXPECT_EQ(pie.m_Lines.size(), 27u);
    // The full angle in radians, not the half used for filtering: 90 degrees is pi / 2.
    EXPECT_NEAR(seeker.GetVisionConeRadians(), 1.5707963f, 1e-5f);
}
