// The session's network side against an in-memory network session whose other machines the
// test plays: what clients send the server, what the server sends back, a client's view of the
// server, and the peers whose messages cannot be read.

#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/screen/DirtyRectFrame.h"
#include "rpg/screens/options/PlayerControls.h"
#include "rpg/session/gametypes/GameType.h"
#include "rpg/session/multiplayer/GameNetwork.h"
#include "rpg/session/net/DirectPlay8Session.h"
#include "rpg/session/net/connections/GameConnection.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/tests/SessionTestKit.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/Explosions.h"
#include "rpg/world/holder/SessionNetwork.h"
#include "rpg/world/holder/SessionNetworkReaders.h"
#include "rpg/world/holder/tests/ScriptedNetSession.h"
#include "rpg/world/holder/tests/SessionTestSupport.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"
#include "rpg/world/map/terrain/TerrainTiles.h"
#include "rpg/world/parts/FreeRangePoly.h"
#include "rpg/world/replication/LayerNetworkView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <memory>
#include <string>
#include <vector>

namespace {

// Reads blocks of a name on the test's side of the wire and logs the name.
class CRecordingReader : public CBlockReader {
public:
    CRecordingReader(const char* name, std::uint32_t kind, std::vector<std::string>& log)
        : CBlockReader(name, kind), m_Log(log)
    {
    }
    // Takes nothing from the block, so it fits blocks without content. The readers below, whose
    // blocks carry content, consume it themselves.
    void Read(CMessageBlock&) override { m_Log.emplace_back(GetName()); }

private:
    // Borrowed, so the log must outlive the reader. SentTo shares one log among its seven readers,
    // which puts the names in the order the blocks were read.
    std::vector<std::string>& m_Log;
};

// Logs the terrain synch and reads it into a terrain of the test map's size.
class CRecordingSynchReader : public CBlockReader {
public:
    explicit CRecordingSynchReader(std::vector<std::string>& log) : CBlockReader("CPlasmaTileMap::Client_RecieveSynch", 2), m_Log(log)
    {
        m_Terrain.SetSize(1024, 1024);
    }
    void Read(CMessageBlock& block) override
    {
        m_Log.emplace_back(GetName());
        m_Terrain.ReadSynch(block);
    }

    // Public so that SentTo can take the light map once the stream has been read.
    CPlasmaTileMap m_Terrain;

private:
    std::vector<std::string>& m_Log;
};

// Logs a map's view block and steps over it by its length.
class CRecordingViewReader : public CRecordingReader {
public:
    explicit CRecordingViewReader(std::vector<std::string>& log) : CRecordingReader("CLayerBlockReader", 2, log) {}
    void Read(CMessageBlock& block) override
    {
        CRecordingReader::Read(block);
        // The content begins with its own 32-bit length, which is enough to reach the next block
        // without decoding the view. If the length cannot be read, nothing is skipped.
        std::uint32_t length = 0;
        if (block.ReadU32(length)) block.Skip(length);
    }
};

// A command of the local player to the server, known to every session of this test.
std::vector<std::uint32_t> g_CommandSenders;

// Notes the sender that the session's callbacks report while the command is being read, which is
// how a test tells the local player's command (0) from a remote one's. The kind passed to the base
// is the direction used throughout these tests: 1 towards the server, 2 towards a client.
class CTestCommandReader : public CBlockReader {
public:
    CTestCommandReader() : CBlockReader("CSessionNetworkTest::Server_Command", 1) {}
    void Read(CMessageBlock&) override
    {
        g_CommandSenders.push_back(CLayerHolder::GetSession()->GetSessionCallbacks().GetCurrentSender());
    }
} g_Command;

// Controls that note how they were updated.
struct SControlsUpdate {
    bool           running;
    // Null when the controls were given no block to write to. The tests compare the pointer and do
    // not follow it.
    CMessageBlock* commands;
};

class CRecordingControls : public CPlayerControls {
public:
    void Update(bool running, CMessageBlock* commands) override { m_Updates.push_back({running, commands}); }
    std::vector<SControlsUpdate> m_Updates;
};

// A session whose frame updates to remote players are counted and whose controls record.
class CTestSession : public CTestLayerHolder {
public:
    CTestSession() : CTestLayerHolder(800, 600) {}
    void WriteFrameUpdate(CLayer& map, const RECT& view, CGameConnection& player) override
    {
        // The real update is written first, so counting changes nothing in what the player is
        // sent.
        CLayerHolder::WriteFrameUpdate(map, view, player);
        // Turns the connection back into its player index. Index 0 is the local player, whose
        // updates are counted apart because the host draws from a view block of its own.
        const auto index = static_cast<std::uint32_t>(GetNetSession()->FindConnection(&player));
        if (index == 0)
            ++m_nLocalFrameUpdates;
        else
            m_FrameUpdates.push_back(index);
    }
    // Gives recording controls whatever the argument, which the cast of GetLocalPlayerControls to
    // CRecordingControls relies on.
    CPlayerControls* CreatePlayerControls(bool) override { return new CRecordingControls; }

    std::vector<std::uint32_t> m_FrameUpdates;  // the remote players'
    int                        m_nLocalFrameUpdates = 0;
};

// Runs a CTestSession over the scripted transport. Tests queue a peer's blocks through Net(), step
// the session with Update and ProcessPlayerCommands, and read back what it sent with SentTo.
class SessionNetworkTest : public SessionTest {
protected:
    void SetUp() override
    {
        // Goes straight to this base's set-up because the session is made here: it has to be a
        // CTestSession for the cast in Session() to hold.
        DataFolderTest::SetUp();
        // The list is a global, so senders noted by an earlier test would still be in it.
        g_CommandSenders.clear();
        m_session = std::make_unique<CTestSession>();
        // The test constructor opened the network session before the test session's own
        // operations were in place: open it again so that its records are the test's.
        Net().ResetPlayers();
    }

    CTestSession&        Session() { return static_cast<CTestSession&>(*m_session); }
    CScriptedNetSession& Net() { return static_cast<CScriptedNetSession&>(*m_session->GetNetSession()); }

    std::vector<std::uint8_t> m_ReceivedLight;  // the light rows of the last synch SentTo read

    // A current map for every player, in game.
    CLayer* StartPlaying()
    {
        CLayer* map = NewMap("Field");
        m_session->SetPlayerLayer(map, -1);
        m_session->SetInGame(true);
        return map;
    }

    // The names of the blocks in everything the session sent the player, read in order with one
    // stream, as the player's machine reads them.
    std::vector<std::string> SentTo(std::uint32_t player, std::uint32_t kind)
    {
        std::vector<std::string> log;
        CRecordingReader ready("CClientReadyBlockReader", 1, log), sync("CClientSyncBlockReader", 1, log),
            frame("CClientFrameRecievedBlockReader", 1, log), request("CRequestSyncFromClientsBlockReader", 2, log),
            command("CSessionNetworkTest::Server_Command", 1, log);
        CRecordingViewReader view(log);
        CRecordingSynchReader synch(log);
        CBlockReader* readers[] = {&ready, &sync, &frame, &request, &command, &view, &synch};
        CMessageBlock stream;
        // The kind selects the direction to decode: 1 for what a client sent the server, 2 for
        // what the server sent a client. The same seven readers are listed for both.
        stream.BuildReaderList(kind, readers, 7);
        // Starts from the first recorded message at each call, since nothing is removed from
        // m_Sent. A test that looks at a later step therefore has to expect the earlier blocks as
        // well.
        for (const SNetMessage& message : Net().m_Sent) {
            if (message.player != player) continue;
            stream.Reset();
            stream.AppendBytes(message.bytes.data(), static_cast<std::uint32_t>(message.bytes.size()));
            while (stream.HasMoreData()) stream.ReadBlock();
        }
        // Copied out because the reader ends with this call. If the player was sent no synch,
        // these are the rows of a terrain that was only given its size.
        m_ReceivedLight = synch.m_Terrain.GetLightMap();
        return log;
    }

    // As a member it installs the factory before SetUp runs, so the session made there gets a
    // CScriptedNetSession, which the cast in Net() needs. The previous factory comes back when the
    // fixture is destroyed.
    CScriptedNetSession::CFactoryScope m_Factory;
};

// One remote machine's stream of blocks to the session.
class CPeerStream {
public:
    // Writes with the session's own reader objects, so the blocks match what the session can read.
    // The list is the same for both kinds: a stream of kind 1 plays a client, one of kind 2 the
    // server.
    explicit CPeerStream(std::uint32_t kind)
    {
        CBlockReader* readers[] = {&CClientReadyBlockReader::Get(),
                                   &CClientSyncBlockReader::Get(),
                                   &CClientFrameRecievedBlockReader::Get(),
                                   &CRequestSyncFromClientsBlockReader::Get(),
                                   &CClientInvalidateRectBlockReader::Get(),
                                   &CClientSetLayerPartFlagBlockReader::Get(),
                                   &g_Command};
        m_Block.BuildReaderList(kind, readers, 7);
    }
    // A message of `count` blocks of the reader.
    CMessageBlock& Message(const CBlockReader& reader, int count = 1)
    {
        // Each call empties the one block and returns a reference to it, so a message has to be
        // queued, which copies its bytes, before the next one is made. The caller may write
        // content or begin further blocks in it first, as the redraw test does.
        m_Block.Reset();
        for (int i = 0; i < count; ++i) m_Block.BeginBlock(reader, reader.GetDeliveryMode());
        return m_Block;
    }

private:
    CMessageBlock m_Block;
};

constexpr float kStep = 1.0f / 30.0f;

// Follows one client's frame credit. The first update goes out without an acknowledgement and
// leaves the credit at 0; the next ready report then stays pending in m_bNeedsFullState until an
// acknowledgement arrives.
TEST_F(SessionNetworkTest, AServerSendsAFrameUpdatePerReadyReportWhileTheClientHasFrameCredit)
{
    Net().StartHosting();
    const std::uint32_t client = Net().AddRemotePlayer();
    // Gives one cell a light of its own, so that comparing the light rows below checks content the
    // test has set.
    StartPlaying()->GetSaveData().GetTerrain()->SetLight(3, 2, 0x123456);
    CPeerStream peer(1);
    CGameConnection& record = *m_session->GetPlayerConnection(client);

    Net().Queue(client, peer.Message(CClientReadyBlockReader::Get()));
    // Update takes in the queued report and sets the player's flags; ProcessPlayerCommands then
    // writes the frame updates. The tests keep to this order.
    m_session->Update(kStep);
    EXPECT_TRUE(record.m_bReady);
    EXPECT_TRUE(record.m_bNeedsFullState);
    m_session->ProcessPlayerCommands(true);
    EXPECT_EQ(Session().m_FrameUpdates, std::vector<std::uint32_t>{client});
    EXPECT_EQ(Session().m_nLocalFrameUpdates, 1);
    EXPECT_TRUE(m_session->GetCurrentActiveLayer()->WasViewEverReceived()) << "the host draws from its own view block";
    const std::vector<std::string> sent{"CPlasmaTileMap::Client_RecieveSynch", "CLayerBlockReader"};
    EXPECT_EQ(SentTo(client, 2), sent) << "the terrain, then the map's view went out";
    // m_ReceivedLight was filled by the SentTo call just above, so this check has to stay after
    // it.
    EXPECT_EQ(m_ReceivedLight, m_session->GetCurrentActiveLayer()->GetSaveData().GetTerrain()->GetLightMap());
    EXPECT_FALSE(record.m_bNeedsFullState);
    EXPECT_EQ(record.m_nFrameCredit, 0u);

    // Without credit the request waits; one acknowledgement lets the update go.
    Net().Queue(client, peer.Message(CClientReadyBlockReader::Get()));
    m_session->Update(kStep);
    m_session->ProcessPlayerCommands(true);
    EXPECT_EQ(Session().m_FrameUpdates.size(), 1u);
    EXPECT_TRUE(record.m_bNeedsFullState);
    Net().Queue(client, peer.Message(CClientFrameRecievedBlockReader::Get()));
    m_session->Update(kStep);
    m_session->ProcessPlayerCommands(true);
    EXPECT_EQ(Session().m_FrameUpdates.size(), 2u);

    // However many acknowledgements arrive, at most five frames are outstanding.
    Net().Queue(client, peer.Message(CClientFrameRecievedBlockReader::Get(), 8));
    m_session->Update(kStep);
    // Eight acknowledgements came in one message, and the credit stops at the limit instead of
    // counting them all.
    EXPECT_EQ(record.m_nFrameCredit, CNetPlayerInfo::kMaxFrameCredit);
}

TEST_F(SessionNetworkTest, TheCurrentMapUpdatesAroundEveryPlayersViewAndOtherMapsAroundNone)
{
    Net().StartHosting();
    const std::uint32_t client = Net().AddRemotePlayer();
    CLayer* map = NewMap("Field", 16384, 1024);
    m_session->SetPlayerLayer(map, -1);
    CLayer* other = NewMap("Other", 1024, 1024);
    // The session holds this map, but it is no player's current one. Its part stands at the same
    // coordinates as "local", so only the map can account for its staying idle.
    m_session->AddLayer(other);
    // Moves the client's view far along the 16384 wide map: the part at 12300 is 300 inside its
    // left edge, while the one at 6000 is 6000 short of it and 5700 from the part near the local
    // view.
    m_session->GetPlayer(client)->m_ViewTopLeft[0] = 12000.0f;

    std::vector<std::string> log;
    const struct {
        CLayer*     map;
        const char* name;
        float       x;
    } parts[] = {{map, "local", 300}, {map, "remote", 12300}, {map, "between", 6000}, {other, "elsewhere", 300}};
    for (const auto& entry : parts) {
        auto* ai = new CTestAI;
        ai->m_pLog = &log;
        ai->m_label = entry.name;
        AddBox(*entry.map, entry.name, entry.x, 300)->AddAI(ai);
    }
    // Drops whatever the set-up logged, so that the counts below come from a single Update.
    log.clear();
    m_session->Update(kStep);
    // The count must be exactly 1: two players share the map, yet a part is updated once a frame
    // and not once for each view.
    for (const char* updated : {"local:Update", "remote:Update"})
        EXPECT_EQ(std::count(log.begin(), log.end(), updated), 1) << updated;
    for (const char* idle : {"between:Update", "elsewhere:Update"})
        EXPECT_EQ(std::count(log.begin(), log.end(), idle), 0) << idle;
}

TEST_F(SessionNetworkTest, ASyncFromTheLocalPlayerAsksEveryClientToResynchronise)
{
    Net().StartHosting();
    // The declarators are evaluated from left to right, so first is 1 and second is 2.
    const std::uint32_t first = Net().AddRemotePlayer(), second = Net().AddRemotePlayer();
    CPeerStream peer(1);

    // A client's sync asks for its own state only.
    Net().Queue(first, peer.Message(CClientSyncBlockReader::Get()));
    m_session->Update(kStep);
    EXPECT_TRUE(m_session->GetPlayer(first)->m_bNeedsFullState);
    m_session->Draw();
    EXPECT_TRUE(Net().m_Sent.empty());

    // The server's own sync, written as a command of the local player, reaches every client.
    CClientSyncBlockReader::Get().BeginBlockToServer();
    // The command waits in the local player's own block until Update dispatches it with sender 0.
    // That sender is what makes the same reader ask the clients too, where a remote sender had
    // only its own flag set.
    m_session->Update(kStep);
    m_session->Draw();
    EXPECT_TRUE(m_session->GetPlayer(0)->m_bNeedsFullState);
    const std::vector<std::string> request{"CRequestSyncFromClientsBlockReader"};
    EXPECT_EQ(SentTo(first, 2), request);
    EXPECT_EQ(SentTo(second, 2), request);
}

TEST_F(SessionNetworkTest, AClientWhoseMessageCannotBeReadIsDroppedAndTheOthersPlayOn)
{
    Net().StartHosting();
    const std::uint32_t first = Net().AddRemotePlayer(), second = Net().AddRemotePlayer();
    CPeerStream peer(1);

    // Blocks of a reader that the server lacks, and a message cut short.
    std::vector<std::string> unused;
    CRecordingReader unknown("CSessionNetworkTest::Server_Unknown", 1, unused);
    // The unknown reader is listed on the test's side so that its block can be written at all; the
    // session has no reader of that name to take it.
    CBlockReader*    readers[] = {&unknown, &CClientReadyBlockReader::Get()};
    CMessageBlock    stranger;
    stranger.BuildReaderList(1, readers, 2);
    stranger.BeginBlock(unknown, 0);
    CPeerStream fresh(1);
    const CMessageBlock& ready = fresh.Message(CClientReadyBlockReader::Get());

    struct Case {
        const char*               what;
        std::vector<std::uint8_t> bytes;
    };
    // The bytes are copied into the cases, so they no longer depend on the blocks they came from.
    // The cut message is the first byte of a valid one.
    const Case cases[] = {
        {"a reader that this side lacks", {stranger.GetData(), stranger.GetData() + stranger.GetSize()}},
        {"a message cut short", {ready.GetData(), ready.GetData() + 1}},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.what);
        Net().m_Dropped.clear();
        // The bad message is queued ahead of the good one, so the good one shows that the same
        // Poll carries on after a drop. The dropped player has the highest index, 2, so removing
        // it leaves the first player at 1.
        Net().QueueBytes(second, bad.bytes);
        Net().Queue(first, peer.Message(CClientReadyBlockReader::Get()));
        m_session->Update(kStep);
        EXPECT_EQ(Net().m_Dropped, std::vector<std::uint32_t>{second});
        // Three before the drop (the host, 1 and 2), two after it.
        EXPECT_EQ(CLayerHolder::GetNumPlayers(), 2u);
        EXPECT_TRUE(m_session->GetPlayer(first)->m_bNeedsFullState);
        // Prepares the next case: the flag has to be down to show that it is set again, and the
        // player added next takes the free index 2, which second still names.
        m_session->GetPlayer(first)->m_bNeedsFullState = false;
        Net().AddRemotePlayer();
    }
}

TEST_F(SessionNetworkTest, TheLocalPlayersCommandsAreDispatchedEveryUpdateAndItsControlsWriteThem)
{
    auto& local = static_cast<CRecordingControls&>(*m_session->GetLocalPlayerControls());
    local.SetSendsCommands(true);
    g_Command.BeginBlockToServer();
    m_session->Update(kStep);
    // Sender 0 is the local player: its command reaches the reader without any message being
    // queued in the network session.
    EXPECT_EQ(g_CommandSenders, std::vector<std::uint32_t>{0});
    ASSERT_EQ(local.m_Updates.size(), 1u);
    EXPECT_TRUE(local.m_Updates[0].running);
    // The controls are handed the local connection's own client-to-server block, the one whose
    // commands the session dispatches.
    EXPECT_EQ(local.m_Updates[0].commands, &m_session->GetPlayerConnection(0)->GetClientToServerBlock());

    // Controls that send no commands get no block; paused, no controls are updated.
    local.SetSendsCommands(false);
    m_session->Update(kStep);
    EXPECT_EQ(local.m_Updates.back().commands, nullptr);
    m_session->Pause(false);
    m_session->Update(kStep);
    // Still two: the update with a block and the one without. The paused frame added none.
    EXPECT_EQ(local.m_Updates.size(), 2u);
    m_session->Resume(false);
    // No remote player has joined here, and asking for the controls of index 1 gives null.
    EXPECT_EQ(m_session->GetPlayerControls(1), nullptr);
}

// Steps a client through its exchange with the server. What ProcessPlayerCommands writes stays in
// the block to the server until the next Update sends it, so the two calls alternate.
TEST_F(SessionNetworkTest, AClientWaitsForTheGameStateReportsReadyAndAnswersSyncRequests)
{
    Net().StartJoined();
    EXPECT_TRUE(CLayerHolder::IsNetworkClient());
    CLayer* map = StartPlaying();
    const CColor white(255, 255, 255, 255);
    // Filled with white first, so that the black pixel read below shows that the waiting screen
    // was drawn.
    m_session->GetDirtyRectFrame()->Fill(&white);

    m_session->ProcessPlayerCommands(true);
    CColor shown;
    ASSERT_TRUE(m_session->GetDirtyRectFrame()->GetPixelColor(400, 100, &shown));
    EXPECT_EQ(shown.GetRed() + shown.GetGreen() + shown.GetBlue(), 0) << "the waiting screen is black";
    EXPECT_FALSE(m_session->IsStateReceived());
    m_session->Update(kStep);  // flushes to the server
    EXPECT_EQ(SentTo(0, 1), std::vector<std::string>{"CClientReadyBlockReader"});

    // A frame update arrived: acknowledged, and the state counts as received.
    map->Draw();
    // The map has been drawn once by now, which this call takes as a received update: it writes
    // the acknowledgement and a new ready report and sets the time since the state to 0.
    m_session->ProcessPlayerCommands(true);
    EXPECT_TRUE(m_session->IsStateReceived());
    EXPECT_EQ(m_session->GetTimeSinceState(), 0.0f);
    CPeerStream server(2);
    Net().Queue(0, server.Message(CRequestSyncFromClientsBlockReader::Get()));
    m_session->Update(kStep);
    m_session->ProcessPlayerCommands(true);
    // Sends the last ready report, which the call above has only written.
    m_session->Update(kStep);
    // In order: the first ProcessPlayerCommands wrote the first report, the second the
    // acknowledgement and another report, the server's request caused the sync, and the third call
    // wrote the last report.
    const std::vector<std::string> sent{"CClientReadyBlockReader", "CClientFrameRecievedBlockReader",
                                        "CClientReadyBlockReader", "CClientSyncBlockReader",
                                        "CClientReadyBlockReader"};
    EXPECT_EQ(SentTo(0, 1), sent);
}

TEST_F(SessionNetworkTest, AClientRedrawsWhereTheServerSaysAndTakesItsPartsFlags)
{
    using namespace LayerPartFlags;
    Net().StartJoined();
    CLayer* map = StartPlaying();
    CTestBoxPart* lamp = AddBox(*map, "lamp", 100, 60);
    // Number and position together identify a part. The first block below names 7 at (100, 60),
    // where the lamp stands.
    lamp->SetSerialNumber(7);
    lamp->AddFlags(kClientSideData);
    CTerrainTiles& tiles = map->GetSaveData().GetTerrain()->GetTiles();
    // Starts with no changed cells, so that a marked one comes from the message.
    tiles.GetChangedCells().ClearAll();

    CPeerStream server(2);
    CMessageBlock& message = server.Message(CClientSetLayerPartFlagBlockReader::Get());
    message.WriteU16(7);
    message.WriteFloatPair(100.0f, 60.0f);
    message.WriteU32(kClientSideData | kStationary);
    // Further blocks go into the same message, which is queued once it is complete, so one Update
    // reads all three in the order written.
    message.BeginBlock(CClientInvalidateRectBlockReader::Get(), 0);
    message.WriteRect(RECT{130, 70, 140, 80});
    // A part of that number elsewhere on the map is another part.
    message.BeginBlock(CClientSetLayerPartFlagBlockReader::Get(), 0);
    message.WriteU16(7);
    message.WriteFloatPair(900.0f, 900.0f);
    message.WriteU32(0);
    Net().Queue(0, message);
    m_session->Update(kStep);

    // The last block carries the same number with flags 0 but a position far away. Had the number
    // alone been matched, the lamp would have lost its flags.
    EXPECT_EQ(lamp->GetFlags(), kClientSideData | kStationary);
    // Cells are 64 pixels wide and high. The rectangle runs from 130 to 140 and from 70 to 80, so
    // it lies within column 130 / 64 = 2 and row 70 / 64 = 1.
    EXPECT_TRUE(tiles.GetChangedCells().IsCellDirty(130 / 64, 70 / 64));
    EXPECT_FALSE(tiles.GetChangedCells().IsCellDirty(0, 0));
    // A flag block whose part is not found still counts as readable; a message found malformed
    // would have closed the client's session.
    EXPECT_TRUE(Net().IsActive());
}

TEST_F(SessionNetworkTest, AClientLeavesAServerWhoseMessageCannotBeRead)
{
    Net().StartJoined();
    StartPlaying();
    Net().QueueBytes(0, {0x07, 'C', 'U', 'n', 'k', 'n', 'o', 'w', 'n', 0});
    m_session->Update(kStep);
    m_session->ProcessPlayerCommands(true);
    // Poll notes the sender, 0, and closes the session because this side is a client. Close leaves
    // m_Dropped alone but goes back to an inactive host with one connection, which the checks
    // below see.
    EXPECT_EQ(Net().m_Dropped, std::vector<std::uint32_t>{0});
    EXPECT_FALSE(Net().IsActive());
    EXPECT_FALSE(CLayerHolder::IsNetworkClient());
    EXPECT_EQ(CLayerHolder::GetNumPlayers(), 1u);
}

TEST_F(SessionNetworkTest, AClientKeepsOnlyTheClientSidePartsOfAMapItLoadsAndAHostKeepsAll)
{
    enum class EState { Hosting, Joined, ConnectionLost };
    const struct {
        EState state;
        bool   client;
    } cases[] = {{EState::Hosting, false}, {EState::Joined, true}, {EState::ConnectionLost, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        if (c.state == EState::Hosting)
            Net().StartHosting();
        else
            Net().StartJoined();
        // Ends the connection of a joined session: it is still not a host, but no longer active.
        // Being a network client takes both, so this case must behave as a host does.
        if (c.state == EState::ConnectionLost) Net().LoseConnection();
        // The program's network-game state says the opposite: the session's connection decides.
        SetGameNetworkState(true, c.client);
        EXPECT_EQ(CLayerHolder::IsNetworkClient(), c.client);

        // Owned by the test and not given to the session, so each case works on a map of its own
        // that is freed at the end of the pass.
        std::unique_ptr<CLayer> map(NewMap("Field"));
        auto* poly = new CFreeRangePoly;
        poly->ResetToDefaults();
        poly->SetName("poly");
        poly->SetPosition(10, 10);
        map->AddLayerPart(poly);
        AddBox(*map, "box", 30, 30);
        // On a client this deletes the box, keeps the poly and marks the map as a client copy;
        // otherwise both parts stay. The parts are looked up by name afterwards because the box
        // may be gone.
        map->PrepareClientSideData();
        EXPECT_EQ(map->GetSaveData().IsClientCopy(), c.client);
        EXPECT_NE(FindPart(*map, "poly"), nullptr);
        EXPECT_EQ(FindPart(*map, "box") == nullptr, c.client);

        // The state belongs to the whole program and would carry over into the next case or test.
        SetGameNetworkState(false, true);
        Net().Close();
    }
}

}  // namespace

TEST_F(SessionNetworkTest, AnExplosionOutsideARemotePlayersAreaSendsItNothing)
{
    Net().StartHosting();
    const std::uint32_t client = Net().AddRemotePlayer();
    CLayer* map = StartPlaying();
    CMessageBlock& toLocal = m_session->GetPlayerConnection(0)->GetServerToClientBlock();
    CMessageBlock& toClient = m_session->GetPlayerConnection(client)->GetServerToClientBlock();
    // The client looks at the map's corner: its area reaches 600 pixels past a view's width.
    const struct {
        // The session's view is 800 wide, so the client's area ends at 800 + 600 = 1400: 700 lies
        // inside it and 20000 far outside.
        float x;
        bool  seen;
    } cases[] = {{700.0f, true}, {20000.0f, false}};
    for (const auto& c : cases) {
        // Measured anew for each case, because nothing in this test flushes the blocks and they
        // keep what earlier explosions wrote.
        const std::uint32_t local = toLocal.GetSize(), remote = toClient.GetSize();
        BroadcastExplosion(map, 1, c.x, 300.0f, 0, false, 0, nullptr);
        EXPECT_GT(toLocal.GetSize(), local) << "the host sees every explosion";
        EXPECT_EQ(toClient.GetSize() > remote, c.seen) << c.x;
    }
}

namespace {

// A transport end that keeps every message it receives as it came.
class CRawCallbacks : public CNetSessionCallbacks {
public:
    bool OnReceive(std::uint32_t, const std::uint8_t* data, std::uint32_t length) override
    {
        m_Received.emplace_back(data, data + length);
        // Accepts the message without parsing it: the test compares the raw bytes and leaves the
        // decoding to DecodeViewParts.
        return true;
    }
    void            OnSessionTerminated(const char*, const char*) override {}
    void            OnPlayerJoined(std::uint32_t player) override { m_Joined.push_back(player); }
    void            OnPlayerLeft(std::uint32_t) override {}
    CNetConnection* CreateConnection(bool) override { return new CNetConnection; }

    std::vector<std::vector<std::uint8_t>> m_Received;
    std::vector<std::uint32_t>             m_Joined;
};

// Polls both ends until the condition holds; 60 s only as a safety net.
bool PollUntil(CNetSession& a, CNetSession& b, const std::function<bool()>& done)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        // Both ends run on this one thread, so they are polled in turn, each getting its chance to
        // take in what the other has sent.
        a.Poll();
        b.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Reads a client's messages as its machine does, with every registered client reader, and
// describes the parts its views made: class, position and team.
std::vector<std::string> DecodeViewParts(const std::vector<std::vector<std::uint8_t>>& messages)
{
    CMessageBlock stream;
    stream.BuildReaderList(2);
    for (const std::vector<std::uint8_t>& bytes : messages) {
        stream.Reset();
        stream.AppendBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        while (stream.HasMoreData()) stream.ReadBlock();
    }
    std::vector<std::string> parts;
    // The view parts are reached through program-wide functions and not through this stream.
    // Turning them into strings at once lets two decodings be compared after the second has run.
    for (std::uint32_t i = 0; i < GetViewPartCount(); ++i) {
        const CLayerPart& part = *GetViewPart(i);
        SFloatPoint at;
        part.GetPosition(at);
        // The team comes last, because the test finds it as the text after the last space.
        parts.push_back(std::string(part.GetClassInfo()->GetName()) + " " + std::to_string(at.x) + " " +
                        std::to_string(at.y) + " " + std::to_string(part.GetTeamNumber()));
    }
    return parts;
}

}  // namespace

// Decodes one client's frame twice, first from the bytes the scripted session recorded and then
// from the same bytes after a real transport has carried them, and expects equal parts.
TEST_F(SessionNetworkTest, AClientsFrameDecodesAlikeFromTheBlockPipeAndOverTheTransportBetweenTwoLoopbackHosts)
{
    Net().StartHosting();
    const std::uint32_t client = Net().AddRemotePlayer();
    CLayer* map = StartPlaying();
    SetGameNetworkState(true, true);
    const struct {
        float        x, y;
        std::int32_t team;
    } walkers[] = {{300.0f, 200.0f, 7}, {520.0f, 340.0f, -1}};
    for (const auto& w : walkers) {
        auto* walker = new CBoxWalker;
        walker->ResetToDefaults();
        walker->SetFlags(LayerPartFlags::kVisible | LayerPartFlags::kActive);
        walker->SetPosition(w.x, w.y);
        walker->SetTeamNumber(w.team);
        map->AddLayerPart(walker);
    }
    CPeerStream peer(1);
    Net().Queue(client, peer.Message(CClientReadyBlockReader::Get()));
    m_session->Update(kStep);
    m_session->ProcessPlayerCommands(true);
    std::vector<std::vector<std::uint8_t>> piped;
    // Keeps this client's messages in the order sent and divided as they were, since the
    // comparison after the transport covers both.
    for (const SNetMessage& message : Net().m_Sent)
        if (message.player == client) piped.push_back(message.bytes);
    ASSERT_FALSE(piped.empty());

    const std::vector<std::string> fromPipe = DecodeViewParts(piped);
    ASSERT_EQ(fromPipe.size(), 2u);
    // Comparing with the space included means that a team such as 13 would not pass. The other
    // walker's -1 is checked only by comparing the two decodings.
    EXPECT_EQ(fromPipe[0].substr(fromPipe[0].rfind(' ')), " 3") << "team 7 goes out as 3";

    // The same messages from a host on 127.0.0.2 to a client on 127.0.0.3.
    CDirectPlay8Session::SetPort(TestSessionPort());
    // Declared before the two sessions and so destroyed after them: a session keeps a reference to
    // its callbacks.
    CRawCallbacks hostEnd, clientEnd;
    // The fixture makes scripted sessions: these two are the real transport.
    std::unique_ptr<CNetSession> host(new CDirectPlay8Session(hostEnd));
    // Has to be set before PrepareObjects, since the transport takes its local address from the
    // environment. The variable is changed for the guest only once the host is running.
    setenv("DIRECTPLAY8_LOCAL_ADDRESS", "127.0.0.2", 1);
    ASSERT_TRUE(host->PrepareObjects(true, nullptr));
    CPlayerOptions hostPlayer;
    hostPlayer.m_Name = "Host";
    SHostSettings settings;
    settings.m_ServerName = "Loopback";
    settings.m_nMaxPlayers = 2;
    ASSERT_NE(host->Host(hostPlayer, settings), nullptr);
    CScopedEnvironment bind("DIRECTPLAY8_LOCAL_ADDRESS", "127.0.0.3");
    std::unique_ptr<CNetSession> guest(new CDirectPlay8Session(clientEnd));
    ASSERT_TRUE(guest->PrepareObjects(false, nullptr));
    CPlayerOptions guestPlayer;
    guestPlayer.m_Name = "Guest";
    ASSERT_NE(guest->Connect("127.0.0.2", nullptr, guestPlayer), nullptr);
    ASSERT_TRUE(PollUntil(*host, *guest, [&] { return !hostEnd.m_Joined.empty(); }));
    // The number the transport gave the guest. It belongs to this host and need not equal client,
    // the index in the scripted session.
    const std::uint32_t remote = hostEnd.m_Joined.back();
    CMessageBlock outgoing;
    for (const std::vector<std::uint8_t>& bytes : piped) {
        // SendAndReset leaves the block empty for the next pass, so every recorded message goes
        // out as one message of its own and the counts can be compared.
        outgoing.AppendBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        host->SendAndReset(remote, outgoing);
    }
    // Waits for at least as many messages as were sent; the equality below then also fails on an
    // extra, altered or reordered one.
    ASSERT_TRUE(PollUntil(*host, *guest, [&] { return clientEnd.m_Received.size() >= piped.size(); }));
    EXPECT_EQ(clientEnd.m_Received, piped);
    EXPECT_EQ(DecodeViewParts(clientEnd.m_Received), fromPipe);
    guest->Close();
    host->Close();
    // Undoes the program-wide network state set near the start, so that it does not reach later
    // tests.
    SetGameNetworkState(false, true);
}
