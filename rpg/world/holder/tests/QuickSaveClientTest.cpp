// The quick save and quick load of a network client, with the network session played in memory:
// the server keeps the game, so the client saves and loads nothing itself and asks the server
// with a chat line instead.
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/holder/tests/MapChangeFixture.h"
#include "rpg/world/holder/tests/ScriptedNetSession.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class QuickSaveClientTest : public DataFolderTest {
protected:
    CScriptedNetSession::CFactoryScope m_Factory;
};

TEST_F(QuickSaveClientTest, AClientAsksTheServerToSaveAndToLoad)
{
    CMapChangeSession game;
    static_cast<CScriptedNetSession&>(*game.GetNetSession()).StartJoined();
    ASSERT_TRUE(CLayerHolder::IsNetworkClient());
    const CMessageBlock* toServer = game.GetSessionCallbacks().GetToServerBlock();
    ASSERT_NE(toServer, nullptr);
    const auto sent = [toServer] {
        return std::string(reinterpret_cast<const char*>(toServer->GetData()), toServer->GetSize());
    };
    const struct {
        void (CQURNLayerHolder::*operation)();
        const char* request;
    } cases[] = {
        {&CQURNLayerHolder::QuickSave, "Save game requested."},
        {&CQURNLayerHolder::QuickLoad, "Load last saved game requested."},
    };
    for (const auto& c : cases) {
        (game.*c.operation)();
        EXPECT_NE(sent().find(c.request), std::string::npos) << c.request;
    }
}

}  // namespace
