// Quests: the status manager's order and parent walk, status codes with and without
// propagation, the state actions' answers, what the players are told, saving and sending the
// progress, and data whose parent links form a cycle.
#include "platform/win32/ui/MessageBox.h"
#include "rpg/content/quests/QuestChangeActions.h"
#include "rpg/content/quests/QuestDefinition.h"
#include "rpg/content/quests/QuestQueryActions.h"
#include "rpg/content/quests/QuestStatus.h"
#include "rpg/content/quests/QuestStatusManager.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/world/saves/SaveGameData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A server of one player that counts the quest-log flashes sent to it.
class CFlashCountingSession : public CRemoteCallSession {
public:
    bool          IsServer() const override { return true; }
    std::uint32_t GetPlayerCount() const override { return 1; }
    CMessageBlock* BeginBlockToClient(const CBlockReader& call, std::uint32_t) override
    {
        if (std::strcmp(call.GetName(), "CStatBarHoverTextWindow::Client_FlashQuestLogIcon") == 0) ++m_nFlashes;
        // Every call, counted or not, gets this one block, whose contents no test reads.
        return &m_Block;
    }
    CMessageBlock m_Block;
    int           m_nFlashes = 0;
};

// Builds the text of a quest file. Quest("Parent", 1) gives one state with the ID S0 and the line
// "Sub-Quest of=Parent"; an empty parent or a state count of 0 leaves out the matching part. Every
// quest has the same title, so the tests tell quests apart by file name.
std::string Quest(const std::string& parent, int states)
{
    std::string body = "Name=Title\n";
    if (states > 0) {
        body += "States=Array\n{\n";
        for (int i = 0; i < states; ++i)
            body += "State=CQuestStateDefinition\n{\nText=Entry " + std::to_string(i) + "\nDebug/ID=S" +
                    std::to_string(i) + "\n}\n";
        body += "}\n";
    }
    if (!parent.empty()) body += "Sub-Quest of=" + parent + "\n";
    return "CQuestDefinition\n{\n" + body + "}\n";
}

// Each test starts with eight quest files, a session and a recorder for remote calls. Tests change
// the progress by running actions loaded from text, then read it back through the manager.
class QuestTest : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        // "A First" is the list's first quest, so it can be nobody's parent.
        const std::pair<const char*, std::string> quests[] = {
            {"A First", Quest("", 0)},          {"Lost Sword", Quest("", 4)},     {"Parent", Quest("", 1)},
            {"Child", Quest("Parent", 1)},      {"Sibling", Quest("Parent", 1)},  {"Grandchild", Quest("Child", 1)},
            {"Self", Quest("Self", 1)},         {"Orphan", Quest("A First", 1)},
        };
        for (const auto& [name, text] : quests) Put(std::string("Resources/Quests/") + name + ".Quest.txt", text);
        m_session = std::make_unique<CTestQurnGame>();
        SetRemoteCallSession(&m_remote);
    }
    void TearDown() override
    {
        // Withdrawn first, because m_remote is part of the fixture and the registered pointer
        // would dangle once the fixture is destroyed.
        SetRemoteCallSession(nullptr);
        m_session.reset();
        RolePlayingDataTest::TearDown();
    }

    static std::uint32_t Index(const char* name) { return GetQuestList().FindIndexByName(name, 0); }
    // Dereferences without a check, so it may be used only while there is a session.
    static CQuestStatusManager& Manager() { return *GetQuestStatusManager(); }
    // The quest names in the manager's order.
    static std::vector<std::string> Order()
    {
        std::vector<std::string> names;
        for (std::uint32_t i = 0; i < Manager().GetCount(); ++i) {
            std::string name = GetQuestList().GetItemName(Manager().GetAt(i)->GetQuest());
            // Keeps what follows the last slash. For a name without one, npos + 1 wraps to 0 and
            // the whole name is kept.
            names.push_back(name.substr(name.rfind('/') + 1));
        }
        return names;
    }
    static std::uint32_t Code(const char* name)
    {
        const CQuestStatus* status = Manager().FindQuestStatus(Index(name));
        // 99 is none of the three codes, so an untouched quest cannot pass for an active one.
        return status ? status->GetStatusCode() : 99u;
    }
    // Loads the action from text, so the quest and state names are resolved by its properties
    // instead of being set as indexes. All four arguments of Execute are null, so this suits only
    // actions that need no map, trigger or instigator.
    template <typename Action>
    static bool Run(const char* quest, const char* state = nullptr)
    {
        Action action;
        std::string body = std::string("Quest=") + quest + "\n";
        // State follows Quest, because an ID such as S0 occurs in several quests and has a meaning
        // only within the list of the quest already read.
        if (state) body += std::string("State=") + state + "\n";
        EXPECT_TRUE(LoadText(action, Object(action.GetClassInfo()->GetName(), body)));
        return action.Execute(nullptr, nullptr, nullptr, nullptr);
    }

    std::unique_ptr<CTestQurnGame> m_session;
    CFlashCountingSession          m_remote;
};

TEST_F(QuestTest, TouchingASubQuestPutsItsAncestorsFirstAndMakesThemActive)
{
    Run<CSetQuestSatusToCompletedAction>("Lost Sword");
    Run<CSetQuestSatusToCompletedAction>("Grandchild");
    // Grandchild goes to the front first, then Child, then Parent, so the topmost ancestor ends up
    // leading and Lost Sword is pushed to the end.
    EXPECT_EQ(Order(), (std::vector<std::string>{"Parent", "Child", "Grandchild", "Lost Sword"}));
    EXPECT_EQ(Code("Grandchild"), 2u) << "an untouched quest is completed at once";
    EXPECT_EQ(Code("Child"), 0u);
    EXPECT_EQ(Code("Parent"), 0u);

    // A quest naming itself, or the list's first quest, has no parent.
    Run<CSetQuestSatusToCompletedAction>("Self");
    Run<CSetQuestSatusToCompletedAction>("Orphan");
    // Self and Orphan each move alone. Orphan names "A First", whose index 0 ends the parent walk,
    // so "A First" gets no status.
    EXPECT_EQ(Order(), (std::vector<std::string>{"Orphan", "Self", "Parent", "Child", "Grandchild", "Lost Sword"}));
    // One flash for each of the four actions; the ancestors made active on the way add none.
    EXPECT_EQ(m_remote.m_nFlashes, 4);
}

TEST_F(QuestTest, FailingPropagatesToActiveSubQuestsAndCompletingDoesNot)
{
    // Also gives Child and Parent active statuses, which the checks below depend on.
    Run<CActivateQuestStateAction>("Grandchild", "S0");
    Run<CSetQuestSatusToCompletedAction>("Sibling");
    Run<CSetQuestSatusToCompletedAction>("Parent");
    EXPECT_EQ(Code("Child"), 0u) << "completing leaves sub-quests active";

    // Cleared so that the next count covers only the attempt to fail a completed quest.
    m_remote.m_nFlashes = 0;
    Run<CSetQuestSatusToFailedAction>("Parent");
    EXPECT_EQ(Code("Parent"), 2u) << "a completed quest stays completed";
    EXPECT_EQ(m_remote.m_nFlashes, 0);
    EXPECT_EQ(Order().front(), "Parent") << "but moves to the front";

    Run<CSetQuestSatusToFailedAction>("Child");
    EXPECT_EQ(Code("Child"), 1u);
    // Grandchild is reached because its parent is Child and it is still active from the first
    // step.
    EXPECT_EQ(Code("Grandchild"), 1u) << "failing reaches sub-sub-quests";
    // Sibling is out of reach twice over: its parent is Parent, not Child, and its code is no
    // longer active.
    EXPECT_EQ(Code("Sibling"), 2u);
    // Two quests changed their code, but the single action sends a single flash.
    EXPECT_EQ(m_remote.m_nFlashes, 1);

    // The action returns true even though it finds nothing to fail.
    EXPECT_TRUE(Run<CSetQuestSatusToFailedIfActiveAction>("Lost Sword"));
    EXPECT_EQ(Manager().FindQuestStatus(Index("Lost Sword")), nullptr) << "an untouched quest stays untouched";
}

TEST_F(QuestTest, StatesAreActivatedOnceAndTheLastIsCurrent)
{
    // The stored indexes grow from 0 to 0 2 to 0 2 1. The second S2 is already there, so it is
    // neither added again nor made current.
    for (const char* state : {"S0", "S2", "S1", "S2"}) EXPECT_TRUE(Run<CActivateQuestStateAction>("Lost Sword", state));
    EXPECT_EQ(m_remote.m_nFlashes, 4) << "every activation notifies, even one that changes nothing";
    const CQuestStatus* status = Manager().FindQuestStatus(Index("Lost Sword"));
    ASSERT_NE(status, nullptr);
    ASSERT_EQ(status->GetActiveStateCount(), 3u);
    EXPECT_EQ(status->GetActiveState(2), 1u);

    // The stored order decides the answers: S1 is last and so current, S0 and S2 come before it
    // and so count as completed, and S3 was never activated.
    const struct {
        const char* state;
        bool        activated, current, completed;
    } cases[] = {{"S0", true, false, true}, {"S1", true, true, false}, {"S2", true, false, true}, {"S3", false, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(Run<CWasQuestStateActivatedAction>("Lost Sword", c.state), c.activated) << c.state;
        EXPECT_EQ(Run<CIsQuestStateTheCurrentStateAction>("Lost Sword", c.state), c.current) << c.state;
        EXPECT_EQ(Run<CIsQuestStateCompleatedAction>("Lost Sword", c.state), c.completed) << c.state;
    }

    Run<CSetQuestSatusToCompletedAction>("Lost Sword");
    // The status itself still has S1 as its last state, as IsCurrentState ignores the code; the
    // action adds the condition that the quest is active.
    EXPECT_FALSE(Run<CIsQuestStateTheCurrentStateAction>("Lost Sword", "S1")) << "a completed quest has no current state";
    EXPECT_TRUE(Run<CIsQuestStateCompleatedAction>("Lost Sword", "S0"));
}

TEST_F(QuestTest, QuestQueriesNeverCreateAStatus)
{
    // One row for each query, with the answer expected at each stage of the same quest's life, in
    // the order the test goes through them.
    const struct {
        const char* action;
        bool        untouched, active, failed, completed;
    } cases[] = {
        {"completed", false, false, false, true},
        {"failed", false, false, true, false},
        {"completable", true, true, false, false},
        {"activated", false, true, true, true},
    };
    // The action is a template argument and cannot be picked by a run-time string, so each row's
    // name is mapped to its type here. The last return serves "activated".
    auto ask = [](const char* action) {
        if (std::strcmp(action, "completed") == 0) return Run<CIsQuestCompletedAction>("Lost Sword");
        if (std::strcmp(action, "failed") == 0) return Run<CIsQuestFailedAction>("Lost Sword");
        if (std::strcmp(action, "completable") == 0) return Run<CIsQuestStillCompleatableAction>("Lost Sword");
        return Run<CWasQuestEverActivatedAction>("Lost Sword");
    };
    for (const auto& c : cases) EXPECT_EQ(ask(c.action), c.untouched) << c.action << " untouched";
    // All four queries have run by now, so a query that made a status on look-up would show here.
    EXPECT_EQ(Manager().GetCount(), 0u);
    Run<CActivateQuestStateAction>("Lost Sword", "S0");
    for (const auto& c : cases) EXPECT_EQ(ask(c.action), c.active) << c.action << " active";
    Run<CSetQuestSatusToFailedAction>("Lost Sword");
    for (const auto& c : cases) EXPECT_EQ(ask(c.action), c.failed) << c.action << " failed";
    // Completing a failed quest is allowed and replaces code 1 with 2, whereas failing a completed
    // one changes nothing.
    Run<CSetQuestSatusToCompletedAction>("Lost Sword");
    for (const auto& c : cases) EXPECT_EQ(ask(c.action), c.completed) << c.action << " completed";
}

TEST_F(QuestTest, ChoosingAnotherQuestResetsTheState)
{
    CActivateQuestStateAction action;
    ASSERT_TRUE(LoadText(action, Object("CActivateQuestStateAction", "Quest=Lost Sword\nState=S3\n")));
    EXPECT_EQ(action.GetState(), 3u);
    // The same object is loaded again with no State line. Parent has a single state, so the old
    // index 3 would lie past the end of its list.
    ASSERT_TRUE(LoadText(action, Object("CActivateQuestStateAction", "Quest=Parent\n")));
    EXPECT_EQ(action.GetState(), 0u);
}

TEST_F(QuestTest, ProgressSurvivesASavedGameAndIsSentWhole)
{
    Run<CActivateQuestStateAction>("Lost Sword", "S1");
    Run<CSetQuestSatusToFailedAction>("Child");
    EXPECT_NE(WriteText(*CSaveGameData::GetInstance(), StreamMode::SavedGame).find("Quest Status"), std::string::npos)
        << "the saved-game data carries the progress";
    const std::string saved = WriteText(Manager(), StreamMode::SavedGame);
    CQuestStatusManager reread;
    ASSERT_TRUE(LoadText(reread, saved, StreamMode::SavedGame)) << saved;
    EXPECT_NE(saved.find("Status Code=Failed"), std::string::npos) << saved;
    // Two quests were changed, and the walk from Child added Parent as the third.
    ASSERT_EQ(reread.GetCount(), 3u);
    EXPECT_EQ(reread.FindQuestStatus(Index("Child"))->GetStatusCode(), 1u);
    // Position 0 holds index 1, since S1 was the only state activated.
    EXPECT_EQ(reread.FindQuestStatus(Index("Lost Sword"))->GetActiveState(0), 1u);

    CMessageBlock block;
    Manager().WriteToMessage(block, nullptr);
    CQuestStatusManager copy;
    copy.ResetToDefaults();
    // Marks the block as coming from a peer, so it is read as received data; three statuses are
    // within the limit set by the quest list.
    block.SetPeerInput(true);
    copy.ReadFromMessage(block);
    // Comparing the written text covers the order, codes and states in one go.
    EXPECT_EQ(WriteText(copy), WriteText(Manager()));

    // Compares addresses: the log must use the session's manager itself, not an equal copy.
    EXPECT_EQ(&GetClientQuestStatusManager(), &Manager()) << "where the game runs, its log shows the progress";
}

TEST_F(QuestTest, ParentCycleIsReportedAndTheWalkStops)
{
    Put("Resources/Quests/Loop One.Quest.txt", Quest("Loop Two", 1));
    Put("Resources/Quests/Loop Two.Quest.txt", Quest("Loop One", 1));
    // The two files were added after SetUp, so the quest list must be rescanned before their names
    // can be found.
    Rescan();
    ResetMessageBoxRecord();
    Run<CActivateQuestStateAction>("Loop One", "S0");
    // Loop One is moved to the front, then its parent Loop Two. The parent of Loop Two is the
    // starting quest, so the walk reports and stops before moving Loop One again.
    EXPECT_EQ(Order(), (std::vector<std::string>{"Loop Two", "Loop One"}));
    EXPECT_EQ(LastMessageBox().count, 1u);
    EXPECT_NE(LastMessageBox().text.find("Loop One"), std::string::npos);
}

}  // namespace
