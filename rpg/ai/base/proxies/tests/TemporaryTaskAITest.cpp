// The temporary task: which AI it interrupts, what the held AI is told, how each ending gives it
// back, and a task with nothing to interrupt; the script action that assigns one task per
// interrupted type.

#include "rpg/ai/base/control/IdleAI.h"
#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/ai/base/proxies/AssignTemporaryTaskAction.h"
#include "rpg/ai/base/proxies/TemporaryTaskAI.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/world/map/Layer.h"

#include <gtest/gtest.h>

namespace {

CIdleAI* MakeIdle()
{
    auto* idle = new CIdleAI;
    idle->ResetToDefaults();
    return idle;
}

}  // namespace

TEST(TemporaryTask, HoldsTheFirstAIOfItsTypeAsideUntilTheTaskIsDone)
{
    std::vector<std::string> log;
    auto part = MakeTestPart();
    part->AddAI(MakeIdle());
    CLoggingAI* brain = MakeLoggingAI(log, "brain");
    part->AddAI(brain);
    part->AddAI(MakeLoggingAI(log, "other"));
    CLoggingAI* job = MakeLoggingAI(log, "job");
    int updates = 0;
    job->m_onUpdate = [&updates](CLayerPart& p, CLoggingAI&) {
        if (++updates == 2) SendAIDone(&p);
    };
    log.clear();

    CTemporaryTaskAI* task = CTemporaryTaskAI::Install(part.get(), job, false, CLoggingAI::GetStaticClassInfo(), nullptr);
    ASSERT_EQ(part->GetAI(1), task);
    EXPECT_EQ(task->GetOriginalAI(), brain);
    EXPECT_EQ(log, (std::vector<std::string>{"brain:msg AI Forced to Detach", "job:Begin"}));
    EXPECT_EQ(part->FindAI(CTemporaryTaskAI::GetStaticClassInfo(), false), task);

    log.clear();
    part->UpdateAIs(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"job:Update", "other:Update"})) << "the held AI gets nothing";

    log.clear();
    part->UpdateAIs(0.1f);
    // The job reports "AI Done" during its update: the brain is back in its place and begun (the
    // message has passed that place); the task, now at the end of the list, meets the message
    // again and ignores it, and goes at the end of the same AI update.
    EXPECT_EQ(log, (std::vector<std::string>{"job:Update", "job:msg AI Done", "brain:Begin", "other:msg AI Done",
                                             "other:Update"}));
    EXPECT_EQ(part->GetAI(1), brain);
    EXPECT_EQ(part->GetAICount(), 3u);
    EXPECT_EQ(part->FindAI(CTemporaryTaskAI::GetStaticClassInfo(), false), nullptr);
}

TEST(TemporaryTask, EndsOnItsMessageOnDeathOrOnTheEndAllMessage)
{
    const struct {
        const char* completion;
        const char* received;
        bool        suppress;
        bool        ends;
    } cases[] = {
        {"Gate Opened", "gate opened", false, true},  // names compare without regard to case
        {"Gate Opened", "AI Done", false, false},
        {nullptr, "AI Done", true, true},             // the default message; the brain is not begun
        {nullptr, "EntityAnimatedDiedMessageID", false, true},
        {nullptr, "EndAllTemporaryTasksMessage", true, true},
        {nullptr, "Begin", false, false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> log;
        auto part = MakeTestPart();
        CLoggingAI* brain = MakeLoggingAI(log, "brain");
        part->AddAI(brain);
        CTemporaryTaskAI* task = CTemporaryTaskAI::Install(part.get(), nullptr, c.suppress,
                                                           CLoggingAI::GetStaticClassInfo(), c.completion);
        ASSERT_EQ(part->GetAI(0), task);
        log.clear();
        CMessage message(c.received);
        EXPECT_EQ(part->HandleMessage(&message), c.ends) << c.received;
        EXPECT_EQ(part->GetAI(0), c.ends ? static_cast<CAIBase*>(brain) : task) << c.received;
        EXPECT_EQ(task->IsMarkedForDeletion(), c.ends);
        const bool begun = !log.empty() && log.front() == "brain:Begin";
        EXPECT_EQ(begun, c.ends && !c.suppress) << c.received;
        part->UpdateAIs(0.1f);
        EXPECT_EQ(part->GetAICount(), 1u);
    }
}

TEST(TemporaryTask, WithNothingToInterruptItIsAddedAndLeavesAnEmptyPlace)
{
    std::vector<std::string> log;
    auto part = MakeTestPart();
    part->AddAI(MakeIdle());
    CTemporaryTaskAI* task =
        CTemporaryTaskAI::Install(part.get(), MakeLoggingAI(log, "job"), false, CLoggingAI::GetStaticClassInfo(), "");
    ASSERT_EQ(part->GetAI(1), task);
    EXPECT_EQ(task->GetOriginalAI(), nullptr);
    EXPECT_STREQ(task->GetCompletionMessage().GetCString(), "AI Done");
    EXPECT_EQ(log, (std::vector<std::string>{"job:Begin"}));

    CAIDoneMessage done;
    EXPECT_TRUE(part->HandleMessage(&done));
    part->UpdateAIs(0.1f);
    ASSERT_EQ(part->GetAICount(), 2u);
    EXPECT_EQ(part->GetAI(1), nullptr);

    EXPECT_EQ(CTemporaryTaskAI::Install(nullptr, MakeIdle(), false, nullptr, nullptr), nullptr);
}

TEST(TemporaryTask, WithoutATaskAIItAnswersTheTypeQueryForItself)
{
    auto part = MakeTestPart();
    CTemporaryTaskAI* task = CTemporaryTaskAI::Install(part.get(), nullptr, false, CIdleAI::GetStaticClassInfo(), nullptr);
    CQueryAITypeMessage query(CTemporaryTaskAI::GetStaticClassInfo());
    EXPECT_TRUE(task->HandleMessage(part.get(), &query));
    EXPECT_EQ(query.m_pResult, task);
}

TEST(TemporaryTask, TheAssignActionGivesEachInterruptedTypeOneTaskAtATime)
{
    CLayer                   map;
    std::vector<std::string> log;
    auto*                    orc = MakeTestPart().release();
    orc->SetName("Orc");
    CLoggingAI* brain = MakeLoggingAI(log, "brain");
    orc->AddAI(brain);
    CIdleAI* idle = MakeIdle();
    orc->AddAI(idle);
    map.AddLayerPart(orc);

    CAssignTemporaryTaskAction assign;
    assign.ResetToDefaults();
    assign.m_Target = "Orc";
    EXPECT_FALSE(assign.Execute(&map, nullptr, nullptr, nullptr)) << "no task AI";
    assign.m_pTaskAI = MakeIdle();
    assign.m_pOriginalAIType = CLoggingAI::GetStaticClassInfo();
    assign.m_CompletionMessage = "Gate Opened";
    EXPECT_FALSE(assign.ExecuteOnTarget(nullptr, nullptr, nullptr, nullptr));

    ASSERT_TRUE(assign.Execute(&map, nullptr, nullptr, nullptr));
    auto* task = static_cast<CTemporaryTaskAI*>(orc->GetAI(0));
    ASSERT_TRUE(task->IsKindOf(CTemporaryTaskAI::GetStaticClassInfo()));
    EXPECT_EQ(task->GetOriginalAI(), brain);
    EXPECT_STREQ(task->GetCompletionMessage().GetCString(), "Gate Opened");
    ASSERT_NE(task->GetProxiedAI(), nullptr);
    EXPECT_NE(task->GetProxiedAI(), assign.m_pTaskAI) << "each task runs its own copy";
    EXPECT_FALSE(assign.Execute(&map, nullptr, nullptr, nullptr)) << "a task for that type already runs";

    // A task for another type goes in beside it, in the place of the idle AI.
    CAssignTemporaryTaskAction other;
    other.ResetToDefaults();
    other.m_Target = "Orc";
    other.m_pTaskAI = MakeIdle();
    other.m_pOriginalAIType = CIdleAI::GetStaticClassInfo();
    ASSERT_TRUE(other.Execute(&map, nullptr, nullptr, nullptr));
    EXPECT_EQ(static_cast<CTemporaryTaskAI*>(orc->GetAI(1))->GetOriginalAI(), idle);

    // Once the first task has ended (even before the part deletes it) the type takes a new one.
    CMessage opened("Gate Opened");
    EXPECT_TRUE(orc->HandleMessage(&opened));
    EXPECT_EQ(orc->GetAI(0), brain);
    EXPECT_TRUE(assign.Execute(&map, nullptr, nullptr, nullptr));
    EXPECT_EQ(static_cast<CTemporaryTaskAI*>(orc->GetAI(0))->GetOriginalAI(), brain);
}
