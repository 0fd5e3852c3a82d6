// A host's map change and its clients, with the network session played in memory: a change
// tells every client to load the destination (and marks it loading) only when the host has a
// current map to carry a party from; without one nothing happens, here or on the clients.
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/session/net/connections/GameConnection.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/world/holder/tests/ScriptedNetSession.h"
#include "rpg/world/map/Layer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class KivMapChangeClientsTest : public DataFolderTest {
protected:
    CScriptedNetSession::CFactoryScope m_Factory;
};

TEST_F(KivMapChangeClientsTest, ClientsAreToldToLoadOnlyWhenTheHostHasAPartyToMove)
{
    CTestGame game;
    auto& net = static_cast<CScriptedNetSession&>(*game.GetNetSession());
    net.StartHosting();
    const std::uint32_t client = net.AddRemotePlayer();
    CGameConnection* record = game.GetSessionCallbacks().GetConnection(client);
    ASSERT_NE(record, nullptr);
    const CKivLayerHolder::SMapChangeRequest toHall{SFloatPair{}, CStr("Hall"), CStr(""), false, 1};

    EXPECT_TRUE(game.ChangeMap(toHall));
    EXPECT_FALSE(record->m_bMapLoading) << "no current map: nothing is sent";
    EXPECT_TRUE(net.m_Sent.empty());

    auto* hall = new CLayer(game.GetBackBuffer());
    hall->SetSize(256, 256);
    hall->SetName("Hall");
    game.SetPlayerLayer(hall, -1);
    EXPECT_TRUE(game.ChangeMap(toHall));
    EXPECT_TRUE(record->m_bMapLoading) << "told to load, not yet answered";
    EXPECT_FALSE(net.m_Sent.empty());
}

}  // namespace
