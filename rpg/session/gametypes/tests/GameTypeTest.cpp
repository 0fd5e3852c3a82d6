// The game types: what the plain game and the quest game answer the session, and what selecting
// one and a player joining do to the connections of a game hosted on 127.0.0.2.
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/session/gametypes/QurnQuestGameType.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/world/holder/LayerHolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs without a hosted game, so the answers come from the object alone.
TEST(GameTypeTest, TheQuestGameAllowsTheInventoryAndOtherwiseAnswersAsThePlainGame)
{
    CQurnQuestGameType quest;
    // The object is read from its text form, which also shows that the class can be loaded by name
    // and takes the inherited "Game Name" property.
    ASSERT_TRUE(LoadText(quest, "CQurnQuestGameType\n{\nGame Name=Quest\n}\n"));
    EXPECT_STREQ(quest.GetGameName().GetText().GetCString(), "Quest");
    const struct {
        const char* question;
        bool        answer, expected;
    } answers[] = {
        {"inventory key", quest.AllowsInventoryKey(), true},
        {"score-board key", quest.AllowsScoreboardKey(), false},
        {"random spawn points", quest.UsesRandomSpawnPoints(), false},
        {"team game", quest.IsTeamGame(), false},
        {"friendly fire", quest.AllowsFriendlyFire(), false},
        {"respawns", quest.RespawnsDeadPlayers(), true},
        {"shows the score board", quest.ShowsScoreboard(), false},
        {"game menu without a session", quest.CanOpenGameMenu(), false},
    };
    // EXPECT rather than ASSERT lets the remaining questions run after a mismatch, and the label
    // tells which one failed.
    for (const auto& a : answers) EXPECT_EQ(a.answer, a.expected) << a.question;
    EXPECT_EQ(quest.GetPlayerScore(3), 0);
    EXPECT_EQ(quest.GetTimeLimit(), 0.0f);
    EXPECT_STREQ(quest.GetScoreLabel(), "Score");
    float colour = 0.25f;
    CNetConnection connection;
    quest.AdjustPlayerColour(connection, colour);
    // The colour must come back untouched; 0.25 is exact in a float, so plain equality works.
    EXPECT_EQ(colour, 0.25f);
}

class GameTypeSessionTest : public DataFolderTest {};

TEST_F(GameTypeSessionTest, SelectingAGameTypeClearsEveryPendingConnectionAndAJoiningPlayerStartsAtZero)
{
    CTestGame game;
    ASSERT_TRUE(HostGame(game, "127.0.0.2", "Quest"));
    EXPECT_TRUE(game.CanOpenGameMenu());

    CQurnQuestGameType quest;
    quest.ResetToDefaults();
    // The same question answered false without a session, so this shows that the answer follows
    // the hosted game.
    EXPECT_EQ(quest.CanOpenGameMenu(), game.CanOpenGameMenu()) << "the session's answer";
    CGameConnection* host = game.GetSessionCallbacks().GetConnection(0);
    ASSERT_NE(host, nullptr);
    // Both fields are set away from their expected results, so that the checks below can only pass
    // if the calls really change them.
    host->m_bPending = true;
    host->m_nGameType = 7;
    quest.OnGameStarted();
    EXPECT_FALSE(host->m_bPending);
    // Comparing addresses proves that the very connection passed in is returned, not a copy.
    EXPECT_EQ(&quest.OnPlayerJoined(*host), host);
    EXPECT_EQ(host->m_nGameType, 0u);
    game.GetNetSession()->Close();
}

}  // namespace
