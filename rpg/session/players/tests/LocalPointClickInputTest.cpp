// The local player's mouse on a network client: what the client sends its host as the mouse
// block, read back from the bytes the client put on the wire (an in-memory network session
// records them). A press over a window goes out with no input bits; without a map nothing goes.

#include "rpg/ai/player/MouseDataBlock.h"
#include "rpg/ai/player/PointClickAI.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/screens/options/DefaultControls.h"
#include "rpg/screens/options/PlayerControls.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/players/LocalPointClickInput.h"
#include "rpg/windows/MousePointer.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/ScriptedNetSession.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/map/Layer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr float kStep = 1.0f / 30.0f;

// Controls whose actions the test holds down.
class CHeldControls : public CPlayerControls {
public:
    CHeldControls() : CPlayerControls(kMaxActions) {}
    void Hold(std::uint32_t action) { m_Active.SetBit(action); }
};

class CClientSession : public CTestLayerHolder {
public:
    CClientSession() : CTestLayerHolder(800, 600) {}
    CPlayerControls* CreatePlayerControls(bool) override { return new CHeldControls; }
};

// Reads the mouse blocks of the client's stream on the host's side of the wire.
class CMouseBlockLog : public CBlockReader {
public:
    CMouseBlockLog() : CBlockReader("ReadMouseDataUpdateFromCientBlockReader", 1) {}
    void Read(CMessageBlock& block) override
    {
        SMouseData data;
        ASSERT_TRUE(ReadMouseData(block, data));
        m_Blocks.push_back(data);
    }
    std::vector<SMouseData> m_Blocks;
};

class LocalPointClickInputTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        m_session = std::make_unique<CClientSession>();
        Net().ResetPlayers();
        Net().StartJoined();
        m_screen.Create(800, 600, 16);
        m_session->InitWindows(&m_screen, nullptr, nullptr, nullptr, nullptr);
        // The HUD along the bottom of the screen; the map shows above it.
        CScreenWindow* root = m_session->GetScreenWindow();
        ASSERT_NE(root, nullptr);
        auto* hud = new CJWindow(root, "HUD");
        hud->SetRect({0, 500, 800, 600});
        root->AddChildAtTop(hud, 0, nullptr, 0, 0, kPlaceNoGrow);
        static_cast<CHeldControls*>(m_session->GetLocalPlayerControls())->Hold(kControlSelect);
    }
    void TearDown() override
    {
        m_session.reset();
        DataFolderTest::TearDown();
    }

    CScriptedNetSession& Net() { return static_cast<CScriptedNetSession&>(*m_session->GetNetSession()); }

    void ShowMap()
    {
        auto* map = new CLayer(m_session->GetBackBuffer());
        map->SetSize(1024, 1024);
        map->SetName("Field");
        m_session->SetPlayerLayer(map, -1);
        m_session->SetInGame(true);
    }

    // One update of the local mouse with the pointer at the screen point, sent to the host at
    // once; the mouse blocks of everything the client has sent so far, read in order with one
    // stream as the host reads them.
    std::vector<SMouseData> FeedAndSend(std::int32_t x, std::int32_t y)
    {
        CMousePointer::GetInstance().SetPosition(x, y);
        FeedLocalMouseToPointClick(*m_session, kStep);
        m_session->GetSessionCallbacks().FlushToServer();
        CMouseBlockLog log;
        CBlockReader*  readers[] = {&log};
        CMessageBlock  stream;
        stream.BuildReaderList(1, readers, 1);
        for (const SNetMessage& message : Net().m_Sent) {
            stream.Reset();
            stream.AppendBytes(message.bytes.data(), static_cast<std::uint32_t>(message.bytes.size()));
            while (stream.HasMoreData()) stream.ReadBlock();
        }
        return log.m_Blocks;
    }

    CScriptedNetSession::CFactoryScope m_Factory;
    CFrame                             m_screen;
    std::unique_ptr<CLayerHolder>      m_session;
};

TEST_F(LocalPointClickInputTest, APressOverAWindowGoesToTheHostWithNoInputBits)
{
    ShowMap();
    const struct {
        const char*   where;
        std::int32_t  x, y;
        std::uint32_t input;
        bool          overMap;
    } cases[] = {
        {"over the HUD", 300, 550, 0u, false},
        {"over the map", 300, 200, CPointClickAI::kPrimaryButton, true},
    };
    std::size_t blocks = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const std::vector<SMouseData> sent = FeedAndSend(c.x, c.y);
        ASSERT_EQ(sent.size(), ++blocks) << "one block per update";
        EXPECT_EQ(sent.back().input, c.input);
        EXPECT_EQ(sent.back().overMap, c.overMap);
        EXPECT_EQ(sent.back().x, c.x);
        EXPECT_EQ(sent.back().y, c.y);
    }
}

TEST_F(LocalPointClickInputTest, WithoutAMapNoMouseBlockIsSent)
{
    EXPECT_TRUE(FeedAndSend(300, 200).empty());
}

}  // namespace
