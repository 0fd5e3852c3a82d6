// The role-playing game's callbacks make each player record with the controls that the game
// object makes for the record's side: the local player's for the local record, a remote player's
// for the others.
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/screens/options/PlayerControls.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/tests/GameTestKit.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Remembers which sides it made controls for, and the controls it made last.
class CControlsGame : public CTestGame {
public:
    CPlayerControls* CreatePlayerControls(bool local) override
    {
        m_Sides.push_back(local);
        m_pLast = CTestGame::CreatePlayerControls(local);
        return m_pLast;
    }
    std::vector<bool> m_Sides;
    CPlayerControls*  m_pLast = nullptr;
};

class QURNSessionCallbacksTest : public DataFolderTest {};

TEST_F(QURNSessionCallbacksTest, EachRecordGetsTheControlsTheGameMakesForItsSide)
{
    CControlsGame game;
    game.GetNetSession()->ResetPlayers();  // a new local record, now that the game is whole
    ASSERT_EQ(game.m_Sides, std::vector<bool>{true});
    EXPECT_EQ(game.GetPlayer(0)->m_pControls.get(), game.m_pLast);

    std::unique_ptr<CGameConnection> remote(game.GetSessionCallbacks().CreateConnection(false));
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(game.m_Sides, (std::vector<bool>{true, false}));
    EXPECT_EQ(remote->m_pControls.get(), game.m_pLast);
}

}  // namespace
