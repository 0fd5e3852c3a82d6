// Joining a hosted game the whole way: a host on 127.0.0.2 and game clients in processes of their
// own from 127.0.0.3 and 127.0.0.4, each with its own folder (its own player-number store), and
// hand-made clients that the host refuses. Every step waits for an event; time limits are only
// safety nets.
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/graphics2d/fonts/tests/FontTestSupport.h"
#include "rpg/graphics2d/hue/HueRemapHolder.h"
#include "rpg/screens/hud/log/ScrollingMessageList.h"
#include "rpg/screens/options/ClientPlayerIdentityStore.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/session/net/DirectPlay8Session.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/PeerMessage.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/session/net/readers/ChatReaders.h"
#include "rpg/session/net/readers/JoinPasswordGuesses.h"
#include "rpg/session/net/readers/JoinReaders.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/session/net/tests/SessionTestKit.h"
#include "rpg/world/entities/EntityHueRemap.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"

#include "platform/win32/system/Clock.h"
#include "platform/win32/tests/ChildProcessGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>
#include <unistd.h>

namespace {

constexpr char  kHost[] = "127.0.0.2";
constexpr float kStep = kTestFrameSeconds;

// The fog, light and elevation rows of the game's current map, back to back as the synch sends them.
std::vector<std::uint8_t> TerrainBytes(const CLayerHolder& game)
{
    // Both ends of a comparison are built by this function, so equal bytes mean equal rows in the
    // same order. Empty when there is no map or the map has no terrain.
    std::vector<std::uint8_t> bytes;
    const CLayer* map = game.GetCurrentActiveLayer();
    const CPlasmaTileMap* terrain = map ? map->GetSaveData().GetTerrain() : nullptr;
    if (!terrain) return bytes;
    for (const auto* rows : {&terrain->GetFogMap(), &terrain->GetLightMap(), &terrain->GetElevationMap()})
        bytes.insert(bytes.end(), rows->begin(), rows->end());
    return bytes;
}

bool HasMessage(const CLayerHolder& game, const char* text)
{
    const CScrollingMessageList& messages = game.GetScrollingMessages();
    // The whole line has to match, so callers spell out the sender and the full stop: "Raw: done",
    // "Ann left the game."
    for (std::uint32_t i = 0; i < messages.GetCount(); ++i)
        if (std::string(messages.GetMessage(i)) == text) return true;
    return false;
}

// The host's game, counting the characters it makes for joining players.
class CCountingGame : public CTestGame {
public:
    CLayerPart* CreatePlayerCharacter(std::uint32_t player) override
    {
        ++m_nCharactersMade;
        return CTestGame::CreatePlayerCharacter(player);
    }
    std::uint32_t m_nCharactersMade = 0;
};

// The order of a test: SetUp puts the fonts in place, the test calls Host with the password it
// wants or builds a game of its own, and TearDown closes the session, destroys the game and
// unloads the fonts last, since the game's messages are laid out in them.
class NetworkGameJoinTest : public FontTest {
protected:
    // Chat lines are kept in the event log, which lays them out in the "Dialog Window Font".
    void SetUp() override
    {
        FontTest::SetUp();
        std::filesystem::create_directories("Data/Resources/Fonts");
        std::ofstream("Data/Resources/Fonts/Dialog Window Font.FONT.TXT") << "CFont\n{\nPoint Size=10\n}\n";
        std::ofstream("Data/Resources/Fonts/Courier.FONT.TXT") << "CFont\n{\nPoint Size=10\n}\n";  // the session's messages
        GetFontList()->SetFolder("Fonts", "Resources|Fonts", 0);
    }

    // The host's game on the map "Hall" with player 0's character at (200, 200), facing 0.
    void Host(const char* password)
    {
        BuildMathTables();
        m_game = std::make_unique<CCountingGame>();
        CLayer* map = LoadEmptyHall(*m_game);
        ASSERT_NE(map, nullptr);
        m_leader = MakeCharacter(0);
        m_leader->SetPosition(200.0f, 200.0f);
        // The host's own character, added before anyone can join. Its place and facing decide
        // where a joining player appears: 60 units along from (200, 200), at (200, 260).
        m_game->GetPlayerCharacters().Add(m_leader);
        m_game->AddPartToLayer(m_leader, map);
        setenv("DIRECTPLAY8_LOCAL_ADDRESS", kHost, 1);
        CNetSession& session = *m_game->GetNetSession();
        SHostSettings settings;
        settings.m_ServerName = "Hall";
        settings.m_Password = password;
        ASSERT_TRUE(session.PrepareObjects(true, nullptr));
        ASSERT_NE(session.Host(Player("Host"), settings), nullptr);
        // Later sessions in this process are clients with addresses of their own, so the host's
        // must not linger.
        unsetenv("DIRECTPLAY8_LOCAL_ADDRESS");
        m_game->SetPlayerLayer(map, 0);
    }

    void TearDown() override
    {
        // m_game is null in a test that never called Host. Otherwise the session is closed while
        // the game it reports to still exists.
        if (m_game) m_game->GetNetSession()->Close();
        m_game.reset();
        GetFontList()->UnloadAll();
        FontTest::TearDown();
    }

    // Starts at 1 because connection 0 is the host's own player. The name is the one given to
    // Connect until options are admitted and then the one in the options, so a player can vanish
    // from one name and turn up under another. Null when nobody has it; the pointer holds only
    // while the player is connected.
    CGameConnection* FindPlayer(const char* name) const
    {
        CGameSessionCallbacks& callbacks = m_game->GetSessionCallbacks();
        for (std::uint32_t i = 1; i < callbacks.GetPlayerCount(); ++i)
            if (std::string(callbacks.GetConnection(i)->GetPlayerOptions().m_Name.GetCString()) == name)
                return callbacks.GetConnection(i);
        return nullptr;
    }

    std::unique_ptr<CCountingGame> m_game;
    CLayerPart*                   m_leader = nullptr;
};

// A hand-made client that sends its options, its ready-to-spawn blocks and chat lines as it is
// told, and reads of what arrives only the reader of the first block of the first message.
class CRawClient : public CNetSessionCallbacks {
public:
    bool OnReceive(std::uint32_t, const std::uint8_t* data, std::uint32_t length) override
    {
        if (!m_FirstReader.empty()) return true;
        CMessageBlock block;
        block.BuildReaderList(2);
        block.AppendBytes(data, length);
        block.SetPeerInput(true);
        std::uint32_t index = 0;
        try {
            // A start that cannot be read is swallowed, and the name is then looked up with
            // whatever index is left, "?" standing in when there is none. The field is filled
            // either way, so that a test waiting for it goes on.
            block.ReadListIndex(block.GetReaderList(), index);
        } catch (const CMessageBlock::SMalformedMessage&) {
        }
        const char* name = block.GetReaderList().GetItemName(index);
        m_FirstReader = name ? name : "?";
        return true;
    }
    void OnSessionTerminated(const char* key, const char* text) override
    {
        m_Key = key;
        m_Text = text;
        m_bEnded = true;
    }
    void OnPlayerJoined(std::uint32_t) override {}
    void OnPlayerLeft(std::uint32_t) override {}
    CNetConnection* CreateConnection(bool) override { return new CNetConnection; }

    CRawClient()
    {
        CBlockReader* readers[] = {&CClientOptionsToServerBlockReader::Get(), &CClientReadyToSpawnBlockReader::Get(),
                                   &CChatMessageFromClientBlockReader::Get()};
        // The list fixes which readers this stream can name: a client's options, its
        // ready-to-spawn and its chat. A test that wants to send another kind of block has to
        // build its own message.
        m_ToServer.BuildReaderList(1, readers, 3);
    }

    void SendOptions(CNetSession& session, const char* name, std::uint32_t build, const char* password,
                     std::uint32_t colour1 = 0, std::uint32_t colour2 = 0)
    {
        WriteOptions(m_ToServer, name, build, password, colour1, colour2);
        session.SendAndReset(0, m_ToServer);
    }
    static void WriteOptions(CMessageBlock& block, const char* name, std::uint32_t build, const char* password,
                             std::uint32_t colour1 = 0, std::uint32_t colour2 = 0)
    {
        // The fields go in the order the reader takes them, so a change there has to be made here
        // too. The method is static because one test writes the options into a block of its own.
        block.BeginBlock(CClientOptionsToServerBlockReader::Get(), 0);
        block.WriteString(name);
        block.WriteU32(colour1);
        block.WriteU32(colour2);
        block.WriteBool(true);
        block.WriteU32(build);
        block.WriteString(password);
    }

    // `count` blocks in one message.
    void SendReadyToSpawn(CNetSession& session, std::uint32_t claimed, std::uint32_t count = 1)
    {
        for (std::uint32_t i = 0; i < count; ++i) CClientReadyToSpawnBlockReader::Get().Send(m_ToServer, claimed);
        session.SendAndReset(0, m_ToServer);
    }

    void SendChat(CNetSession& session, const char* line)
    {
        CChatMessageFromClientBlockReader::Get().Send(m_ToServer, line);
        session.SendAndReset(0, m_ToServer);
    }

    std::string   m_Key, m_Text;
    std::string   m_FirstReader;  // of the first message that arrived
    bool          m_bEnded = false;
    CMessageBlock m_ToServer;  // one stream to the host
};

// A raw client from the address, joined to the host under the name: the host has its connection.
class CJoinedRawClient : public CRawClient {
public:
    CJoinedRawClient(CLayerHolder& host, const char* address, const char* name) : m_Host(host)
    {
        setenv("DIRECTPLAY8_LOCAL_ADDRESS", address, 1);
        // `this` serves as the callbacks, which works because the CRawClient part is complete
        // before this constructor body runs.
        m_Session.reset(CreateNetSession(*this));
        const bool connected = m_Session->PrepareObjects(false, nullptr) && m_Session->Connect(kHost, nullptr, Player(name));
        unsetenv("DIRECTPLAY8_LOCAL_ADDRESS");
        // The condition also fills in m_pRecord. The name has to be unique among the connected
        // players, because Find stops at the first match and would hand back another client's
        // record.
        m_bJoined = connected && RunUntil([&] { return (m_pRecord = Find(name)) != nullptr; });
    }
    // Closed here because the callbacks are this object's own base and must still be whole while
    // the session shuts down.
    ~CJoinedRawClient() override { m_Session->Close(); }

    // Runs the host's frames, polling this client, until the condition holds (60 s at most).
    bool RunUntil(const std::function<bool()>& done) { return RunFrames(m_Host, done, {m_Session.get()}); }
    void SendOptions(const char* password, std::uint32_t colour1 = 0, std::uint32_t colour2 = 0)
    {
        // The name sent is "Raw" whatever name the client connected with, so after admission the
        // host lists it, and prefixes its chat, as "Raw". Tests reach the player through Record()
        // from then on.
        CRawClient::SendOptions(*m_Session, "Raw", 2993, password, colour1, colour2);
    }

    CNetSession&     Session() { return *m_Session; }
    CGameConnection& Record() { return *m_pRecord; }
    bool             m_bJoined = false;

private:
    CGameConnection* Find(const char* name) const
    {
        CGameSessionCallbacks& callbacks = m_Host.GetSessionCallbacks();
        for (std::uint32_t i = 1; i < callbacks.GetPlayerCount(); ++i)
            if (std::string(callbacks.GetConnection(i)->GetPlayerOptions().m_Name.GetCString()) == name)
                return callbacks.GetConnection(i);
        return nullptr;
    }

    CLayerHolder&                m_Host;
    std::unique_ptr<CNetSession> m_Session;
    CGameConnection*             m_pRecord = nullptr;  // the host's, while the player plays
};

TEST_F(NetworkGameJoinTest, TheHostRefusesOldBuildsAndWrongPasswordsBeforeStoringAnything)
{
    Host("Secret");
    struct Case {
        std::uint32_t build;
        const char*   password;
        const char*   refusal;  // "" when admitted
    };
    // Builds 2992 to 2994 pass here and 2991 does not; the password is compared without regard to
    // case, so "sECRET" passes, while one letter more or none at all fails. Just two wrong
    // passwords stand in the table, as the rounds share an address and after three wrong guesses
    // even the right password is refused for a while.
    const Case cases[] = {
        {2991, "Secret", "Version"}, {2993, "Secrets", "password"}, {2993, "", "password"},
        {2992, "Secret", ""},        {2994, "sECRET", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.build) + " " + c.password);
        CRawClient callbacks;
        setenv("DIRECTPLAY8_LOCAL_ADDRESS", "127.0.0.5", 1);
        std::unique_ptr<CNetSession> client(CreateNetSession(callbacks));
        unsetenv("DIRECTPLAY8_LOCAL_ADDRESS");
        ASSERT_TRUE(client->PrepareObjects(false, nullptr));
        ASSERT_NE(client->Connect(kHost, nullptr, Player("Raw")), nullptr);
        // Two players: the host and this client, whose connection is therefore number 1. It is
        // known as "Raw" until its options are accepted, so finding "Stranger" proves that the
        // options were stored.
        ASSERT_TRUE(RunFrames(*m_game, [&] { return m_game->GetSessionCallbacks().GetPlayerCount() == 2; }, {client.get()}));
        CGameConnection& record = *m_game->GetSessionCallbacks().GetConnection(1);
        callbacks.SendOptions(*client, "Stranger", c.build, c.password);
        if (*c.refusal) {
            ASSERT_TRUE(RunFrames(*m_game, [&] { return callbacks.m_bEnded; }, {client.get()}));
            EXPECT_EQ(callbacks.m_Key, c.refusal);
            EXPECT_EQ(FindPlayer("Stranger"), nullptr) << "nothing of a refused player is stored";
        } else {
            ASSERT_TRUE(RunFrames(*m_game, [&] { return record.m_bAdmitted; }, {client.get()}));
            EXPECT_EQ(FindPlayer("Stranger"), &record);
            client->Close();
        }
        // The next round expects its client at connection 1, so this one has to be gone first,
        // whether it was refused or closed itself.
        ASSERT_TRUE(RunFrames(*m_game, [&] { return m_game->GetSessionCallbacks().GetPlayerCount() == 1; }, {client.get()}));
    }
}

TEST_F(NetworkGameJoinTest, AClaimedNumberIsTakenOnlyWhenThisHostHandedItOutAndNoLivePlayerHoldsIt)
{
    Host("");
    CClientPlayerIdentityStore& store = GetClientPlayerIdentityStore();
    const std::uint32_t handedOut = store.DrawClientPlayerNumber();
    struct Case {
        const char*   address;
        std::uint32_t claimed;
        bool          kept;
    };
    // Not handed out by this host; handed out and free; then the same again while its holder plays.
    const Case cases[] = {{"127.0.0.5", 12345, false}, {"127.0.0.6", handedOut, true}, {"127.0.0.7", handedOut, false}};
    // Clients stay connected through the loop: the second must still hold the number when the
    // third claims it. The callbacks are declared before the sessions, so they are destroyed after
    // them.
    CRawClient callbacks[3];
    std::vector<std::unique_ptr<CNetSession>> clients;
    for (std::uint32_t i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.address);
        setenv("DIRECTPLAY8_LOCAL_ADDRESS", c.address, 1);
        clients.emplace_back(CreateNetSession(callbacks[i]));
        unsetenv("DIRECTPLAY8_LOCAL_ADDRESS");
        CNetSession& client = *clients.back();
        ASSERT_TRUE(client.PrepareObjects(false, nullptr));
        ASSERT_NE(client.Connect(kHost, nullptr, Player("Raw")), nullptr);
        // Round i has i earlier clients plus the host and the new one, so i + 2 players, and the
        // new client is connection i + 1: 3 players and connection 2 when i is 1.
        ASSERT_TRUE(RunFrames(*m_game, [&] { return m_game->GetSessionCallbacks().GetPlayerCount() == i + 2; }, {&client}));
        CGameConnection& record = *m_game->GetSessionCallbacks().GetConnection(i + 1);
        if (i == 0) {
            // Before its options a player's other blocks are dropped unread.
            callbacks[i].SendReadyToSpawn(client, 0);
            callbacks[i].SendOptions(client, c.address, 2993, "");
            ASSERT_TRUE(RunFrames(*m_game, [&] { return record.m_bAdmitted; }, {&client}));
            // Both messages have been read by now, in order, so a 0 here means the early
            // ready-to-spawn was thrown away rather than kept for later.
            EXPECT_EQ(record.m_nClientPlayerNumber, 0u);
        } else {
            callbacks[i].SendOptions(client, c.address, 2993, "");
        }
        callbacks[i].SendReadyToSpawn(client, c.claimed);
        ASSERT_TRUE(RunFrames(*m_game, [&] { return record.m_nClientPlayerNumber != 0; }, {&client}));
        EXPECT_EQ(record.m_nClientPlayerNumber == c.claimed, c.kept);
        EXPECT_TRUE(store.WasHandedOut(record.m_nClientPlayerNumber));
    }
    for (auto& client : clients) client->Close();
}

TEST_F(NetworkGameJoinTest, APlayerGetsNothingUntilItsOptionsAreAdmittedThenAllThatWaitedInOrder)
{
    Host("");
    CJoinedRawClient raw(*m_game, "127.0.0.5", "Early");
    ASSERT_TRUE(raw.m_bJoined);
    m_game->SendServerNotice("Before the join", -1, -1);
    CGameSessionCallbacks& callbacks = m_game->GetSessionCallbacks();
    // The flush has to keep the notice back. GetTotalBytes counts what was ever written to the
    // stream and GetSize what is still in the block, so the two are equal only while nothing has
    // been sent off.
    callbacks.FlushToClient(1);
    const CMessageBlock& toPlayer = *callbacks.GetServerToClientBlock(1);
    EXPECT_GT(toPlayer.GetSize(), 0u);
    EXPECT_EQ(toPlayer.GetTotalBytes(), toPlayer.GetSize()) << "not a byte went to the player";
    raw.SendOptions("");
    ASSERT_TRUE(raw.RunUntil([&] { return !raw.m_FirstReader.empty(); }));
    EXPECT_EQ(raw.m_FirstReader, "CChatMessageFromServerBlockReader") << "\"... is connecting.\" first";

    // A player for whom more waits than the bound is dropped.
    CJoinedRawClient late(*m_game, "127.0.0.6", "Late");
    ASSERT_TRUE(late.m_bJoined);
    const std::string notice(1000, 'n');
    // The division rounds down and `<=` adds one more round, so the notices exceed the bound
    // whatever it is: were it 2,500 bytes, i would run from 0 to 2 and 3,000 bytes would wait.
    for (std::uint32_t i = 0; i <= CGameSessionCallbacks::kMaxHeldBytes / notice.size(); ++i)
        m_game->SendServerNotice(notice.c_str(), -1, -1);
    ASSERT_TRUE(late.RunUntil([&] { return late.m_bEnded; }));
    EXPECT_EQ(late.m_Key, "network error");
}

TEST_F(NetworkGameJoinTest, AConnectionThatSendsNoOptionsIsDroppedOnceTheAdmissionTimeIsOver)
{
    Host("");
    CJoinedRawClient raw(*m_game, "127.0.0.5", "Silent");
    ASSERT_TRUE(raw.m_bJoined);
    // Frames alone do not drop the client; only the passing of the limit does, one millisecond
    // over it with the sleep below.
    for (int frame = 0; frame < 3; ++frame) m_game->Update(kStep);
    EXPECT_EQ(m_game->GetSessionCallbacks().GetPlayerCount(), 2u) << "within the time";
    Sleep(CDirectPlay8Session::kAdmissionLimitMs + 1);  // on the game's clock
    ASSERT_TRUE(raw.RunUntil([&] { return raw.m_bEnded && m_game->GetSessionCallbacks().GetPlayerCount() == 1; }));
    EXPECT_EQ(raw.m_Key, "network error");
}

TEST_F(NetworkGameJoinTest, AnAddressHoldsABoundedNumberOfConnectionsThatHaveNotJoined)
{
    Host("");
    constexpr std::uint32_t kBound = CDirectPlay8Session::kMaxUnadmittedPerAddress;
    std::vector<std::unique_ptr<CJoinedRawClient>> waiting;
    // The vector keeps the clients connected, filling the address exactly to its bound. Each has
    // its own name, "Silent0", "Silent1" and so on, so that each finds its own record.
    for (std::uint32_t i = 0; i < kBound; ++i) {
        waiting.push_back(std::make_unique<CJoinedRawClient>(*m_game, "127.0.0.5", ("Silent" + std::to_string(i)).c_str()));
        ASSERT_TRUE(waiting.back()->m_bJoined);
    }
    // One more from that address is destroyed as it joins, however often it comes back.
    for (int attempt = 0; attempt < 2; ++attempt) {
        CRawClient callbacks;
        setenv("DIRECTPLAY8_LOCAL_ADDRESS", "127.0.0.5", 1);
        std::unique_ptr<CNetSession> extra(CreateNetSession(callbacks));
        const bool connected = extra->PrepareObjects(false, nullptr) && extra->Connect(kHost, nullptr, Player("Extra"));
        unsetenv("DIRECTPLAY8_LOCAL_ADDRESS");
        ASSERT_TRUE(connected);
        // The end comes through the callbacks, since Connect itself succeeds; two attempts show
        // that a destroyed connection frees no place for the next one.
        ASSERT_TRUE(RunFrames(*m_game, [&] { return callbacks.m_bEnded; }, {extra.get()}));
        EXPECT_EQ(callbacks.m_Key, "network error");
        EXPECT_EQ(FindPlayer("Extra"), nullptr);
        extra->Close();
    }
    // A player from elsewhere gets in; an admitted connection no longer counts for its address.
    CJoinedRawClient player(*m_game, "127.0.0.6", "Player");
    ASSERT_TRUE(player.m_bJoined);
    player.SendOptions("");
    ASSERT_TRUE(player.RunUntil([&] { return player.Record().m_bAdmitted; }));
    // With one admitted, the address has kBound - 1 connections waiting, and "Later" takes the
    // place that came free.
    waiting.front()->SendOptions("");
    ASSERT_TRUE(waiting.front()->RunUntil([&] { return waiting.front()->Record().m_bAdmitted; }));
    CJoinedRawClient later(*m_game, "127.0.0.5", "Later");
    EXPECT_TRUE(later.m_bJoined);
}

TEST_F(NetworkGameJoinTest, AnAddressThatKeepsGuessingThePasswordWaitsBeforeItsNextGuess)
{
    Host("Secret");
    const struct {
        const char* name;
        const char* password;
        bool        waiting;  // refused unchecked
    } guesses[] = {{"First", "one", false}, {"Second", "two", false}, {"Third", "three", false}, {"Fourth", "Secret", true}};
    // Three wrong guesses are checked and refused; the fourth is right but comes too soon. All
    // four end with the same key, so only the text tells a refusal for waiting from a wrong
    // password. A new connection for each guess shows that the count belongs to the address.
    for (const auto& guess : guesses) {
        SCOPED_TRACE(guess.name);
        CJoinedRawClient raw(*m_game, "127.0.0.8", guess.name);
        ASSERT_TRUE(raw.m_bJoined);
        raw.SendOptions(guess.password);
        ASSERT_TRUE(raw.RunUntil([&] { return raw.m_bEnded; }));
        EXPECT_EQ(raw.m_Key, "password");
        EXPECT_EQ(raw.m_Text.find("too many") != std::string::npos, guess.waiting) << raw.m_Text;
    }
    CJoinedRawClient other(*m_game, "127.0.0.9", "Other");
    ASSERT_TRUE(other.m_bJoined);
    other.SendOptions("Secret");
    ASSERT_TRUE(other.RunUntil([&] { return other.Record().m_bAdmitted; })) << "another address guesses on";

    Sleep(CJoinPasswordGuesses::kFirstWaitMs);  // on the game's clock
    CJoinedRawClient patient(*m_game, "127.0.0.8", "Patient");
    ASSERT_TRUE(patient.m_bJoined);
    patient.SendOptions("secret");
    ASSERT_TRUE(patient.RunUntil([&] { return patient.Record().m_bAdmitted; }));

    // A password past its bound is wrong even when it starts with the host's; a message past the
    // bound of what comes before admission is not read at all.
    const struct {
        const char*   address;
        std::uint32_t extra;
        const char*   refusal;
    } longer[] = {{"127.0.0.10", CClientOptionsToServerBlockReader::kMaxPasswordLength, "password"},
                  {"127.0.0.11", CGameSessionCallbacks::kMaxBytesBeforeAdmission, "network error"}};
    // "Secret" plus as many letters as the password's bound is six over it, so the first is read
    // and refused as a wrong password, while the second makes the whole message too long and ends
    // the connection before the password is looked at. Addresses of their own keep these apart
    // from the guesses counted above.
    for (const auto& c : longer) {
        SCOPED_TRACE(c.refusal);
        CJoinedRawClient raw(*m_game, c.address, c.refusal);
        ASSERT_TRUE(raw.m_bJoined);
        raw.SendOptions(("Secret" + std::string(c.extra, 'x')).c_str());
        ASSERT_TRUE(raw.RunUntil([&] { return raw.m_bEnded; }));
        EXPECT_EQ(raw.m_Key, c.refusal);
    }
}

TEST_F(NetworkGameJoinTest, ReadyToSpawnIsTakenOnceAJoinHoweverOftenItComes)
{
    Host("");
    m_game->m_nCharactersMade = 0;
    // file_size throws when the file is missing, and the server's own entry must not count as
    // growth, so the store is used once before the size is taken.
    GetClientPlayerIdentityStore().GetServerId();
    const auto before = std::filesystem::file_size("Servers.txt");
    CJoinedRawClient raw(*m_game, "127.0.0.5", "Flooder");
    ASSERT_TRUE(raw.m_bJoined);
    raw.SendOptions("");
    // A number this host never handed out, then none: each block would draw a new one.
    raw.SendReadyToSpawn(raw.Session(), 12345, 200);
    // That makes 400 blocks in two messages; were each one honoured, the host would make 400
    // characters and record as many numbers. One character and less than 64 bytes of growth show
    // that a single block was taken.
    raw.SendReadyToSpawn(raw.Session(), 0, 200);
    raw.SendChat(raw.Session(), "done");  // read after both floods
    ASSERT_TRUE(raw.RunUntil([&] { return HasMessage(*m_game, "Raw: done"); }));
    EXPECT_NE(raw.Record().m_nClientPlayerNumber, 0u);
    EXPECT_EQ(m_game->m_nCharactersMade, 1u);
    EXPECT_LT(std::filesystem::file_size("Servers.txt"), before + 64) << "one number recorded";
}

TEST_F(NetworkGameJoinTest, OptionsSentAgainWhilePlayingTintTheCharactersHueRemapWithThePlayersColours)
{
    Host("");
    CJoinedRawClient raw(*m_game, "127.0.0.5", "Tinted");
    ASSERT_TRUE(raw.m_bJoined);
    raw.SendOptions("", 10, 20);
    raw.SendReadyToSpawn(raw.Session(), 0);
    ASSERT_TRUE(raw.RunUntil([&] { return CLayerHolder::GetPlayerCharacter(1) != nullptr; }));
    auto* character = dynamic_cast<CEntityBase*>(CLayerHolder::GetPlayerCharacter(1));
    ASSERT_NE(character, nullptr);
    // The character from MakeCharacter gets its hue remap here, so the test can watch the object
    // the new options have to reach.
    auto* remap = new CHueRemapHolder;
    remap->ResetToDefaults();
    SetEntityHueRemap(*character, remap);

    raw.SendOptions("", 120, 240);
    // Colour 1 becomes the first destination hue and colour 2 the second; both come from one
    // block, so once the first has changed the second can be checked at once. The values are whole
    // numbers a float holds exactly, hence the plain comparison.
    ASSERT_TRUE(raw.RunUntil([&] { return remap->m_settings.first.destHue == 120.0f; }));
    EXPECT_EQ(remap->m_settings.second.destHue, 240.0f);
    EXPECT_EQ(remap->m_settings.first.sourceHue, 0.0f) << "only the destination hues";
}

// The network options window closing during a session: the session's record of the local player
// takes the new name and colours, and the server's record of the player follows.
TEST_F(NetworkGameJoinTest, OptionsChangedDuringASessionReachTheServersRecordOfThePlayer)
{
    Host("");
    CPlayerOptions changed = m_game->GetNetSession()->GetLocalPlayer();
    changed.m_Name = "Renamed";
    changed.m_nColour1 = 120;
    ASSERT_TRUE(CClientOptionsToServerBlockReader::Get().SendChanged(changed));
    EXPECT_STREQ(m_game->GetNetSession()->GetLocalPlayer().m_Name.GetCString(), "Renamed");
    // Held by reference, to watch it change: the session's own record took the new name before any
    // frame ran, the server's follows only once the frames have carried the options there.
    const CPlayerOptions& server = m_game->GetSessionCallbacks().GetConnection(0)->GetPlayerOptions();
    ASSERT_TRUE(RunFrames(*m_game, [&] { return std::string(server.m_Name.GetCString()) == "Renamed"; }));
    EXPECT_EQ(server.m_nColour1, 120u);
}

TEST_F(NetworkGameJoinTest, NamesAndChatLinesAreCutWhereTheyAreRead)
{
    Host("");
    CJoinedRawClient raw(*m_game, "127.0.0.5", "Talker");
    ASSERT_TRUE(raw.m_bJoined);
    // Words, so that the on-screen lines can be cut at their blanks.
    const auto words = [](std::size_t length, char letter) {
        // words(5, 'n') gives "n n n": letters at the even places, blanks between.
        std::string text(length, ' ');
        for (std::size_t i = 0; i < length; i += 2) text[i] = letter;
        return text;
    };
    const std::string name = words(32 * 1024, 'n');
    // The base is named because CJoinedRawClient's own SendOptions hides this one, which takes a
    // name.
    raw.CRawClient::SendOptions(raw.Session(), name.c_str(), 2993, "");
    ASSERT_TRUE(raw.RunUntil([&] { return raw.Record().m_bAdmitted; }));
    EXPECT_EQ(raw.Record().GetPlayerOptions().m_Name.GetLength(), static_cast<int>(CPlayerOptions::kMaxNameLength));
    const std::string line = words(64 * 1024, 'w');
    raw.SendChat(raw.Session(), line.c_str());
    // The host cuts the name and the line separately, each to its own bound, and joins them with
    // ": "; the relayed line is therefore longer than the line's bound alone.
    const std::string relayed = name.substr(0, CPlayerOptions::kMaxNameLength) + ": " +
                                line.substr(0, CChatMessageFromClientBlockReader::kMaxLineLength);
    ASSERT_TRUE(raw.RunUntil([&] { return HasMessage(*m_game, relayed.c_str()); }));

    // A server's line, as a client reads it.
    CMessageBlock fromServer, received;
    fromServer.BuildReaderList(2);
    received.BuildReaderList(2);
    // No network here: the block is written and read in this process, with the reader list a
    // client uses, and the game's own message list shows where the reader cut it.
    CChatMessageFromServerBlockReader::Get().Send(fromServer, line.c_str(), 0);
    ASSERT_TRUE(ReadPeerMessage(received, fromServer.GetData(), fromServer.GetSize()));
    EXPECT_TRUE(HasMessage(*m_game, line.substr(0, CChatMessageFromServerBlockReader::kMaxLineLength).c_str()));
}

// Every file under the folder, by path, but the store of the player numbers that joins hand out.
std::vector<std::string> FilesUnder(const char* folder)
{
    std::vector<std::string> files;
    // Directory order is unspecified, so the paths are sorted to let two listings be compared.
    // Servers.txt is left out because a join may write to it.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename() != "Servers.txt") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// A client's save and load requests reach the host only as chat lines; a call that only the host
// may make (to its clients) sent by a client drops that client and changes nothing on the host.
TEST_F(NetworkGameJoinTest, AClientsRequestsAndHostOnlyCallsChangeNothingOnTheHost)
{
    Host("");
    const CLayer* map = m_game->GetCurrentActiveLayer();
    const std::vector<std::string> files = FilesUnder(".");
    {
        CJoinedRawClient raw(*m_game, "127.0.0.5", "Asker");
        ASSERT_TRUE(raw.m_bJoined);
        raw.SendOptions("");
        raw.SendChat(raw.Session(), "Save game requested.");
        raw.SendChat(raw.Session(), "Load last saved game requested.");
        // Chat lines are read in the order they were sent; once the second shows, the first must
        // be there too and would have had its effect.
        ASSERT_TRUE(raw.RunUntil([&] { return HasMessage(*m_game, "Raw: Load last saved game requested."); }));
        EXPECT_TRUE(HasMessage(*m_game, "Raw: Save game requested."));
        EXPECT_EQ(m_game->GetOverlayText().GetLength(), 0) << "no \"Game Saving...\"";
    }
    struct SCase {
        const char*                               call;
        std::function<void(CMessageBlock& block)> write;
    };
    const SCase cases[] = {
        {"CKivLayerHolder::Client_ReciveOverlayTextFromServer",
         [](CMessageBlock& block) { block.WriteString("Taken over"); block.WriteU32(0x40A00000u); block.WriteBool(false); }},
        {"CKivLayerHolder::Client_LoadNewMap", [](CMessageBlock& block) { block.WriteString("Hall"); block.WriteBool(true); }},
        {"CKivLayerHolder::Client_NISFastForwardBegining", [](CMessageBlock&) {}},
    };
    const char* addresses[] = {"127.0.0.6", "127.0.0.7", "127.0.0.8"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].call);
        CJoinedRawClient raw(*m_game, addresses[i], "Caller");
        ASSERT_TRUE(raw.m_bJoined);
        CMessageBlock any;  // a stream that may name every reader
        any.BuildReaderList(0);
        // The options go through `any` as well, because the host reads a connection as one stream;
        // a call sent from a second one could be refused for that alone and prove nothing about
        // its sender. The options repeat the name "Caller", so FindPlayer still finds the client
        // after admission.
        CRawClient::WriteOptions(any, "Caller", 2993, "");
        raw.Session().SendAndReset(0, any);
        ASSERT_TRUE(raw.RunUntil([&] { return raw.Record().m_bAdmitted; }));
        const CFunctionBlockReader* call = CFunctionBlockReader::Find(cases[i].call);
        ASSERT_NE(call, nullptr);
        ASSERT_TRUE(any.BeginBlock(*call, 0));
        cases[i].write(any);
        raw.Session().SendAndReset(0, any);
        ASSERT_TRUE(raw.RunUntil([&] { return FindPlayer("Caller") == nullptr; })) << "the caller is dropped";
        EXPECT_EQ(m_game->GetOverlayText().GetLength(), 0);
        // Compared by address, not by name: a reload of "Hall" over itself would show as another
        // object.
        EXPECT_EQ(m_game->GetCurrentActiveLayer(), map);
    }
    EXPECT_EQ(FilesUnder("."), files) << "nothing saved or loaded";
}

// Ann joins, chats and leaves; Bob joins and sees Ann's line; Ann joins again with her number.
TEST_F(NetworkGameJoinTest, ClientsJoinWithPersistentNumbersSpawnBesidePlayerZeroAndChat)
{
    // Read before the forks, so the children carry the host's id in their copy of the memory and
    // can look up their number for it.
    const std::uint32_t serverId = GetClientPlayerIdentityStore().GetServerId();
    int annGo[2], annChat[2], bobGo[2], againGo[2];
    for (int* fds : {annGo, annChat, bobGo, againGo}) ASSERT_EQ(pipe(fds), 0);
    // Before the host has any threads.
    CChildProcessGuard ann(ForkSessionChild(annGo[0], [&] {
        CGameClient client("ann", "127.0.0.3");
        CClientOptionsToServerBlockReader::SetJoinPassword("SECRET");
        if (!client.Join(kHost, "Ann")) return 31;
        CClientPlayerIdentityStore& store = GetClientPlayerIdentityStore();
        // Each wait has its own exit code, so a failing run shows which step the child stopped at.
        // This one ends once the number has reached Ann's own store.
        if (!RunFrames(client.Game(), [&] { return store.GetNumberForServer(serverId) != 0; })) return 32;
        if (!RunFrames(client.Game(), [&] { return HasByte(annChat[0]); })) return 33;
        CChatMessageFromClientBlockReader::Get().Send(*client.Game().GetSessionCallbacks().GetToServerBlock(), "Hello");
        if (!RunFrames(client.Game(), [&] { return HasMessage(client.Game(), "Ann: Hello"); })) return 34;
        client.Game().GetNetSession()->Close();
        return 0;
    }));
    CChildProcessGuard bob(ForkSessionChild(bobGo[0], [&] {
        CGameClient client("bob", "127.0.0.4");
        CClientOptionsToServerBlockReader::SetJoinPassword("Secret");
        if (!client.Join(kHost, "Bob")) return 41;
        // Bob is there to see the line only if he has joined before Ann speaks, so the parent
        // holds annChat back until his character exists.
        if (!RunFrames(client.Game(), [&] { return HasMessage(client.Game(), "Ann: Hello"); })) return 42;
        const std::uint32_t number = GetClientPlayerIdentityStore().GetNumberForServer(serverId);
        client.Game().GetNetSession()->Close();
        return number >= 1 && number <= CClientPlayerIdentityStore::kLargestNumber ? 0 : 43;
    }));
    CChildProcessGuard again(ForkSessionChild(againGo[0], [&] {
        // Ann's folder again, so the store the first client wrote is found there; this process is
        // set going only after that client has ended.
        CGameClient client("ann", "127.0.0.3");
        const std::uint32_t kept = GetClientPlayerIdentityStore().GetNumberForServer(serverId);
        if (kept == 0) return 51;
        CClientOptionsToServerBlockReader::SetJoinPassword("Secret");
        if (!client.Join(kHost, "Ann")) return 52;
        // The "g" on this pipe has started the child; the second byte, "e", lets it leave after
        // the parent has compared its number.
        if (!RunFrames(client.Game(), [&] { return HasByte(againGo[0]); })) return 53;
        client.Game().GetNetSession()->Close();
        return GetClientPlayerIdentityStore().GetNumberForServer(serverId) == kept ? 0 : 54;
    }));
    Host("Secret");
    const auto frame = [&] {
        m_game->Update(kStep);
        m_game->Draw();
    };

    ASSERT_EQ(write(annGo[1], "g", 1), 1);
    CGameConnection* annRecord = nullptr;
    // The record is looked up anew in each frame, as it exists only while the player is connected.
    // The character is asked for too, because the number alone does not show that the player has
    // spawned.
    ASSERT_TRUE(RunFrames(*m_game, [&] {
        annRecord = FindPlayer("Ann");
        return annRecord && annRecord->m_nClientPlayerNumber != 0 && CLayerHolder::GetPlayerCharacter(1);
    }));
    const std::uint32_t annNumber = annRecord->m_nClientPlayerNumber;
    EXPECT_LE(annNumber, CClientPlayerIdentityStore::kLargestNumber);
    EXPECT_TRUE(GetClientPlayerIdentityStore().WasHandedOut(annNumber));
    // Beside player 0's character, which faces angle 0: 60 units along +y.
    SFloatPoint place{};
    CLayerHolder::GetPlayerCharacter(1)->GetPosition(place);
    EXPECT_FLOAT_EQ(place.x, 200.0f);
    EXPECT_FLOAT_EQ(place.y, 260.0f);

    ASSERT_EQ(write(bobGo[1], "g", 1), 1);
    ASSERT_TRUE(RunFrames(*m_game, [&] {
        const CGameConnection* record = FindPlayer("Bob");
        return record && record->m_nClientPlayerNumber != 0 && CLayerHolder::GetPlayerCharacter(2);
    }));
    EXPECT_NE(FindPlayer("Bob")->m_nClientPlayerNumber, annNumber);
    EXPECT_TRUE(HasMessage(*m_game, "Ann joined the game"));
    EXPECT_TRUE(HasMessage(*m_game, "Bob is connecting."));

    ASSERT_EQ(write(annChat[1], "c", 1), 1);
    ASSERT_TRUE(RunFrames(*m_game, [&] { return HasMessage(*m_game, "Ann: Hello"); }));
    EXPECT_EQ(ann.Wait(std::chrono::seconds(120), frame), 0);
    EXPECT_EQ(bob.Wait(std::chrono::seconds(120), frame), 0);
    // Both players have to be gone from the host before Ann returns, as a number held by a live
    // player is not given to a second one.
    ASSERT_TRUE(RunFrames(*m_game, [&] { return m_game->GetSessionCallbacks().GetPlayerCount() == 1; }));
    EXPECT_TRUE(HasMessage(*m_game, "Ann left the game."));

    ASSERT_EQ(write(againGo[1], "g", 1), 1);
    ASSERT_TRUE(RunFrames(*m_game, [&] {
        const CGameConnection* record = FindPlayer("Ann");
        return record && record->m_nClientPlayerNumber != 0;
    }));
    EXPECT_EQ(FindPlayer("Ann")->m_nClientPlayerNumber, annNumber) << "a returning player keeps its number";
    ASSERT_EQ(write(againGo[1], "e", 1), 1);
    EXPECT_EQ(again.Wait(std::chrono::seconds(120), frame), 0);
    for (int* fds : {annGo, annChat, bobGo, againGo}) {
        close(fds[0]);
        close(fds[1]);
    }
}

// A client on 127.0.0.3 that loads the host's map from its own data gets the host's terrain rows.
TEST_F(NetworkGameJoinTest, AJoiningClientGetsTheHostsFogLightAndElevationBytes)
{
    int go[2], report[2];
    for (int* fds : {go, report}) ASSERT_EQ(pipe(fds), 0);
    // Before the host has any threads.
    CChildProcessGuard cara(ForkSessionChild(go[0], [&] {
        CGameClient client("cara", "127.0.0.3");
        CClientOptionsToServerBlockReader::SetJoinPassword("");
        if (!client.Join(kHost, "Cara")) return 61;
        CLayerHolder& game = client.Game();
        if (!RunFrames(game, [&] { return game.GetCurrentActiveLayer() != nullptr; })) return 62;
        // The synch replaces the rows loaded from the map file in one step.
        const std::vector<std::uint8_t> loaded = TerrainBytes(game);
        if (!RunFrames(game, [&] { return TerrainBytes(game) != loaded; })) return 63;
        const std::vector<std::uint8_t> bytes = TerrainBytes(game);
        // The write may block until the parent reads, as a pipe holds only so much; the parent
        // therefore reads the whole report before it waits for the exit.
        const bool written = write(report[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        game.GetNetSession()->Close();
        return written ? 0 : 64;
    }));
    // The report ends early, with nothing in it, when the client ends before it writes.
    close(report[1]);
    Host("");
    m_game->SetInGame(true);  // the host plays its map: its frames send the clients their views
    // Every vertex differs from the map file's.
    CPlasmaTileMap& terrain = *m_game->GetCurrentActiveLayer()->GetSaveData().GetTerrain();
    for (std::uint32_t r = 0; r < terrain.GetRowCount(); ++r)
        for (std::uint32_t c = 0; c < terrain.GetColumnCount(); ++c) {
            // Column and row carry different weights, so rows swapped with columns would show: fog
            // is 8 at column 1, row 0, and 4 at column 0, row 1. Light puts column, row and their
            // sum in separate bytes, 0x010203 at column 1, row 2.
            terrain.SetFog(c, r, (c * 7 + r * 3 + 1) & 0xFF);
            terrain.SetLight(c, r, (c << 16) | (r << 8) | ((c + r) & 0xFF));
            terrain.SetElevation(c, r, (c * 11 + r + 1) & 0xFF);
        }
    const std::vector<std::uint8_t> sent = TerrainBytes(*m_game);

    ASSERT_EQ(write(go[1], "g", 1), 1);
    ASSERT_TRUE(RunFrames(*m_game, [&] { return HasByte(report[0]); }));
    std::vector<std::uint8_t> received(sent.size());
    std::size_t got = 0;
    while (got < received.size()) {
        // A pipe may return fewer bytes than asked, hence the loop. The parent's write end is
        // closed, so a child that ends early gives 0 here and the comparison fails instead of the
        // read hanging.
        const ssize_t n = read(report[0], received.data() + got, received.size() - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    EXPECT_EQ(cara.Wait(std::chrono::seconds(120), [&] { m_game->Update(kStep); }), 0);
    EXPECT_EQ(received, sent) << "the client's fog, light and elevation are the host's";
    close(go[0]), close(go[1]), close(report[0]);
}

// The role-playing game whose joining players get a plain character with a profile holding their
// connection's client player number, as the game's own characters do.
class CSpawnGame : public CQURNLayerHolder {
public:
    CSpawnGame() : CQURNLayerHolder(800, 600) {}
    CFrame*     GetLoadingImage(const char*) override { return nullptr; }
    CLayerPart* CreatePlayerCharacter(std::uint32_t player) override
    {
        CLayerPart* character = MakeCharacter(player);
        auto* profile = new CAICharacterProfile;
        profile->ResetToDefaults();
        // A connection that is not there counts as number 0, which means no number.
        const CGameConnection* connection = GetSessionCallbacks().GetConnection(player);
        // The number in the profile goes into the save with the character, and is what ties it to
        // a connected player when the save is loaded.
        profile->SetClientPlayerID(static_cast<std::int32_t>(connection ? connection->m_nClientPlayerNumber : 0u));
        character->AddAI(profile);
        return character;
    }
};

std::uint32_t ClientNumberOfPlayer(std::uint32_t player)
{
    // 0 stands for a character without a profile as well as for one without a number, so callers
    // wait for a value other than 0.
    const CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(CLayerHolder::GetPlayerCharacter(player));
    return profile ? static_cast<std::uint32_t>(profile->GetClientPlayerID()) : 0;
}

TEST_F(NetworkGameJoinTest, ALoadedSaveGivesEachConnectedPlayerItsOwnCharacterAndDropsTheAbsent)
{
    BuildMathTables();
    CSpawnGame game;
    CLayer* hall = LoadEmptyHall(game);
    ASSERT_NE(hall, nullptr);
    // This test hosts a game of its own, because the fixture's game makes characters without a
    // profile.
    ASSERT_TRUE(HostGame(game, kHost, "Hall", hall, MakeCharacter(0)));
    const auto spawn = [&](CJoinedRawClient& raw, std::uint32_t player) {
        raw.SendOptions("");
        raw.SendReadyToSpawn(raw.Session(), 0);
        return raw.RunUntil([&] { return CLayerHolder::GetPlayerCharacter(player) && ClientNumberOfPlayer(player) != 0; });
    };
    CJoinedRawClient ann(game, "127.0.0.5", "Ann");
    ASSERT_TRUE(ann.m_bJoined);
    ASSERT_TRUE(spawn(ann, 1));
    std::uint32_t bobNumber = 0;
    {
        // Bob lives in this scope only: he is in the save, and leaving the block closes his
        // session.
        CJoinedRawClient bob(game, "127.0.0.6", "Bob");
        ASSERT_TRUE(bob.m_bJoined);
        ASSERT_TRUE(spawn(bob, 2));
        bobNumber = ClientNumberOfPlayer(2);
        // Known places before and after the save: the load must bring Ann back from (10, 10) to
        // (321, 123).
        CLayerHolder::GetPlayerCharacter(1)->SetPosition(321.0f, 123.0f);
        ASSERT_TRUE(game.SaveGame("SaveGames/Party.sav"));
    }
    ASSERT_TRUE(ann.RunUntil([&] { return game.GetSessionCallbacks().GetPlayerCount() == 2; })) << "Bob left";
    CJoinedRawClient cyd(game, "127.0.0.7", "Cyd");
    ASSERT_TRUE(cyd.m_bJoined);
    // Cyd gets Bob's old player index, 2, but another client number. A load that matched
    // characters by index would hand Cyd Bob's character, so the checks below go by client number.
    ASSERT_TRUE(spawn(cyd, 2));
    const std::uint32_t annNumber = ann.Record().m_nClientPlayerNumber;
    const std::uint32_t cydNumber = cyd.Record().m_nClientPlayerNumber;
    CLayerHolder::GetPlayerCharacter(1)->SetPosition(10.0f, 10.0f);  // moved after the save

    ASSERT_TRUE(game.LoadGame("SaveGames/Party.sav"));
    // The host, Ann and Cyd. Three were saved too, yet with Bob in Cyd's place.
    ASSERT_EQ(game.GetNumPlayerCharacters(), 3u);
    EXPECT_EQ(ClientNumberOfPlayer(1), annNumber) << "Ann's character of the save";
    SFloatPoint at{};
    CLayerHolder::GetPlayerCharacter(1)->GetPosition(at);
    EXPECT_FLOAT_EQ(at.x, 321.0f);
    EXPECT_EQ(ClientNumberOfPlayer(2), cydNumber) << "the save had none of Cyd's: a new one";
    EXPECT_EQ(CLayerHolder::GetPlayerCharacter(2)->GetMap(), game.GetCurrentActiveLayer());
    CObjectList everyone;
    // Bob's character must be off the map, not just out of the player list, so the map itself is
    // searched.
    game.GetCurrentActiveLayer()->GetSortList().ClassQuery(everyone, CEntityCharacter::GetStaticClassInfo(), 0, 0, 0);
    for (std::uint32_t i = 0; i < everyone.GetCount(); ++i) {
        auto* part = static_cast<CLayerPart*>(everyone[i]);
        const CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(part);
        EXPECT_FALSE(profile && static_cast<std::uint32_t>(profile->GetClientPlayerID()) == bobNumber)
            << "the save's character of Bob, who is not here, is gone";
    }
    everyone.Clear();
    // TearDown closes only m_game's session, so this local game closes its own.
    game.GetNetSession()->Close();
}

}  // namespace
