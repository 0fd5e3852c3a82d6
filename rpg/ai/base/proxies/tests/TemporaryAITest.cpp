// The temporary AI's count-down and ending, the action that adds one with its duration fixed
// when it runs, a task whose place has left the part's list, and the canned AI's private copies.

#include "rpg/ai/base/proxies/AddTemporaryAIAction.h"
#include "rpg/ai/base/proxies/CannedAI.h"
#include "rpg/ai/base/proxies/CannedObject.h"
#include "rpg/ai/base/proxies/TemporaryAI.h"
#include "rpg/ai/base/proxies/TemporaryTaskAI.h"
#include "rpg/ai/skeleton/SkeletonAI.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/script/expressions/Expression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The held AI, the duration and the done action are all handed over to the temporary AI, so
// callers don't delete them. The duration goes in as an expression, not a plain number. Defaults
// are set first so that they can't replace what the setters store.
CTemporaryAI* MakeTemporary(CAIBase* held, float duration)
{
    auto* temporary = new CTemporaryAI;
    temporary->ResetToDefaults();
    temporary->SetAI(held);
    temporary->SetDuration(new CConstant(duration));
    auto* done = new CCountingAction;
    done->ResetToDefaults();
    temporary->SetDoneAction(done);
    return temporary;
}

}  // namespace

TEST(TemporaryAI, EndsWhenItsTimeIsUpOrItsAIHasGone)
{
    // A NaN compares false with everything, so a count-down that only asked whether the time had
    // fallen to 0 would run for good. Hence a case of its own, which has to behave like a duration
    // of 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // With steps of 0.25, a duration of 1 has 0.25 left after three updates and ends in the
    // fourth. In the last row 9.5 seconds are still left when the held AI marks itself in update
    // 2, so it is the mark that ends it and not the time.
    struct Case {
        const char* what;
        float       duration;
        int         heldEndsAtUpdate;  // 0: never
        int         endingUpdate;
    } cases[] = {
        {"a duration of 0 ends at the first update", 0.0f, 0, 1},
        {"a duration that is not a number counts 0", nan, 0, 1},
        {"one second of quarter-second updates", 1.0f, 0, 4},
        {"the held AI marks itself for deletion", 10.0f, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> log;
        auto        part = MakeTestPart();
        CLoggingAI* held = MakeLoggingAI(log, "held");
        int         updates = 0;
        held->m_onUpdate = [&](CLayerPart&, CLoggingAI& ai) {
            // The count is raised before the comparison and so is at least 1 here, which is why 0
            // in the table can stand for never.
            if (++updates == c.heldEndsAtUpdate) ai.MarkForDeletion();
        };
        CCountingAction::s_nRuns = 0;
        CTemporaryAI* temporary = MakeTemporary(held, c.duration);
        part->AddAI(temporary);
        // Adding the temporary AI begins it, and it passes that on to the AI it holds.
        EXPECT_EQ(log, std::vector<std::string>{"held:Begin"});
        // Stops one update short of the end. For an ending update of 1 it doesn't run at all, and
        // the checks that follow see the state right after AddAI.
        for (int i = 1; i < c.endingUpdate; ++i) part->UpdateAIs(0.25f);
        ASSERT_EQ(part->GetAICount(), 1u) << "still running before its last update";
        EXPECT_EQ(CCountingAction::s_nRuns, 0);
        part->UpdateAIs(0.25f);
        EXPECT_EQ(updates, c.endingUpdate) << "the held AI runs in the ending update too";
        EXPECT_EQ(CCountingAction::s_nRuns, 1) << "the done action runs once";
        EXPECT_EQ(CCountingAction::s_pLastTriggerPart, part.get());
        EXPECT_EQ(part->GetAI(0), nullptr) << "the part deleted it at the end of that AI update";
    }
}

// The action is a template that may run many times. Each run evaluates the duration expression
// once and copies the AI, so neither a later edit of the action nor another run can disturb a
// temporary AI already at work.
TEST(TemporaryAI, TheActionFixesTheDurationWhenItRunsAndCopiesWhatItAdds)
{
    std::vector<std::string> log;
    auto part = MakeTestPart();
    CAddTemporaryAIAction action;
    action.ResetToDefaults();
    action.m_pAIToAdd = MakeLoggingAI(log, "job");
    // The pointer is kept beside the action's own so that the test can change the value after the
    // action has run.
    auto* duration = new CConstant(1.5f);
    action.m_pDuration = duration;
    ASSERT_TRUE(action.ExecuteOnTarget(part.get(), nullptr, part.get(), part.get()));
    duration->SetValue(9.0f);  // later changes to the action reach no temporary AI made before

    ASSERT_EQ(part->GetAICount(), 1u);
    auto* temporary = dynamic_cast<CTemporaryAI*>(part->GetAI(0));
    ASSERT_NE(temporary, nullptr);
    ASSERT_NE(temporary->GetProxiedAI(), nullptr);
    EXPECT_NE(temporary->GetProxiedAI(), action.m_pAIToAdd) << "a copy of the AI runs";
    EXPECT_TRUE(temporary->GetProxiedAI()->IsKindOf(CLoggingAI::GetStaticClassInfo()));
    EXPECT_FLOAT_EQ(temporary->GetTimeLeft(), 1.5f);
    // A second Begin restarts the count-down. It must come back to 1.5, the value fixed at the
    // run, and not to the 9 the action's expression now holds.
    temporary->Begin(part.get());
    EXPECT_FLOAT_EQ(temporary->GetTimeLeft(), 1.5f) << "begun again, it counts from the fixed time";

    duration->SetValue(std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(action.ExecuteOnTarget(part.get(), nullptr, part.get(), part.get()));
    // The first temporary AI is still on the part at index 0, so the new one is found at index 1.
    auto* second = dynamic_cast<CTemporaryAI*>(part->GetAI(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetTimeLeft(), 0.0f) << "a duration that is not a number counts 0";
    // With the last part null the action reports failure, although the others are given.
    EXPECT_FALSE(action.ExecuteOnTarget(part.get(), nullptr, part.get(), nullptr));
}

TEST(TemporaryAI, ATaskWhosePlaceLeftThePartsListAppendsTheHeldAI)
{
    std::vector<std::string> log;
    auto        part = MakeTestPart();
    CLoggingAI* brain = MakeLoggingAI(log, "brain");
    part->AddAI(brain);
    CTemporaryTaskAI* task =
        CTemporaryTaskAI::Install(part.get(), MakeLoggingAI(log, "job"), false, CLoggingAI::GetStaticClassInfo(), nullptr);
    ASSERT_EQ(part->GetAI(0), task);
    // Removing an AI from the list doesn't delete it, so ownership passes to the test. The task
    // still holds the brain aside at this point.
    part->RemoveAI(task);  // now held by this test alone
    const std::unique_ptr<CTemporaryTaskAI> owned(task);
    log.clear();

    CAIDoneMessage done;
    // The message goes straight to the task, because the part can no longer pass it on to an AI
    // that isn't in its list. The task was installed with a null completion message and therefore
    // waits for "AI Done".
    EXPECT_TRUE(task->HandleMessage(part.get(), &done));
    // The task has to let go of the brain once the part owns it again; otherwise both would delete
    // it.
    EXPECT_EQ(task->GetOriginalAI(), nullptr);
    ASSERT_EQ(part->GetAICount(), 1u);
    EXPECT_EQ(part->GetAI(0), brain) << "the held AI is back on the part, not lost with the task";
    EXPECT_TRUE(task->IsMarkedForDeletion());
}

TEST(TemporaryAI, ATaskWithoutATypeTakesTheSkeletonAIAsideAndGivesItBackBegun)
{
    std::vector<std::string> log;
    auto        part = MakeTestPart();
    // Fills index 0, so that the skeleton AI stands at 1 and a task put at the front or the end by
    // mistake would show.
    part->AddAI(MakeLoggingAI(log, "before"));
    auto* skeleton = new CSkeletonAI;
    skeleton->ResetToDefaults();
    part->AddAI(skeleton);
    CLoggingAI*       job = MakeLoggingAI(log, "job");
    CTemporaryTaskAI* task = CTemporaryTaskAI::Install(part.get(), job, false, nullptr, nullptr);
    ASSERT_EQ(part->GetAI(1), task);
    EXPECT_EQ(task->GetOriginalAI(), skeleton);
    log.clear();
    // The job reports its end from inside its own update, so the task ends while its own code is
    // still on the call stack. That is why the task is only marked for deletion there and is
    // deleted by the part once the AI update is over.
    job->m_onUpdate = [](CLayerPart& p, CLoggingAI&) {
        CAIDoneMessage done;
        p.HandleMessage(&done);
    };
    part->UpdateAIs(0.1f);
    EXPECT_EQ(part->GetAI(1), skeleton) << "back at its index";
    EXPECT_EQ(part->GetAICount(), 2u) << "the task went at the end of that update";
}

namespace {

struct CannedAIFiles : DataFolderTest {
    // The canned list is shared by all tests in the program, so its folder and loaded objects are
    // reset here as well.
    void TearDown() override
    {
        GetCannedObjectList().SetFolder("Canned Objects", "Canned", 0);
        GetCannedObjectList().UnloadAll();
        DataFolderTest::TearDown();
    }
    // The name is turned into an index here, so the folder must be set before this is called.
    static std::unique_ptr<CCannedAI> Canned(const char* name)
    {
        auto canned = std::make_unique<CCannedAI>();
        canned->ResetToDefaults();
        canned->m_nCannedAI = GetCannedObjectList().FindIndexByName(name, 0);
        return canned;
    }
};

}  // namespace

// Unlike a canned action, which its users share, a canned AI carries state for one part. So each
// user needs its own copy, distinct from the other user's and from the object in the list.
TEST_F(CannedAIFiles, EachCannedAIRunsItsOwnCopyAndWithoutOneAnswersForItself)
{
    Put("Data/Canned/Guard.can", "CCannedObject\r\n{\r\n\tObject=CLoggingAI\r\n\t{\r\n\t}\r\n}\r\n");
    Put("Data/Canned/Act.can", "CCannedObject\r\n{\r\n\tObject=CCountingAction\r\n\t{\r\n\t}\r\n}\r\n");
    GetCannedObjectList().SetFolder("Canned Objects", "Canned", 0);

    auto first = Canned("Guard");
    auto second = Canned("Guard");
    CAIBase* copy = first->GetProxiedAI();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsKindOf(CLoggingAI::GetStaticClassInfo()));
    EXPECT_EQ(first->GetProxiedAI(), copy) << "the copy is kept";
    EXPECT_NE(second->GetProxiedAI(), copy) << "one copy per canned AI";
    EXPECT_NE(copy, GetCannedObjectList().GetAt(first->m_nCannedAI)->m_pObject);

    // This file holds an action, which can't serve as an AI, so there is nothing to proxy and
    // GetProxiedAI gives null.
    auto action = Canned("Act");
    EXPECT_EQ(action->GetProxiedAI(), nullptr);
    CQueryAITypeMessage query(CCannedAI::GetStaticClassInfo());
    auto part = MakeTestPart();
    // With no inner AI to pass the query to, the canned AI has to answer for its own class and
    // name itself as the result.
    EXPECT_TRUE(action->HandleMessage(part.get(), &query));
    EXPECT_EQ(query.m_pResult, action.get());
}
