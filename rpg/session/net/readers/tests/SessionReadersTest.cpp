// The game's readers against their own blocks: the player information update, the controls and
// the keyed-sound table, read through the real block dispatch as a peer's message.
#include "rpg/core/sound/SoundList.h"
#include "rpg/core/sound/devices/SoundBuffer.h"
#include "rpg/core/sound/tests/SoundDeviceFixture.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/screens/options/ClientPlayerIdentityStore.h"
#include "rpg/screens/options/PlayerControls.h"
#include "rpg/session/gametypes/GameType.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/PeerMessage.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/session/net/readers/ControlReaders.h"
#include "rpg/session/net/readers/JoinReaders.h"
#include "rpg/session/net/readers/PlayerInfoUpdate.h"
#include "rpg/session/net/readers/SoundReaders.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/map/Layer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

namespace {

// A game whose network session has the local player only (connection 0).
class SessionReadersTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        m_game = std::make_unique<CTestLayerHolder>(800, 600);
    }
    // Reverse order of SetUp: the game goes first, so its whole life falls between the base
    // fixture's set-up and tear-down.
    void TearDown() override
    {
        m_game.reset();
        DataFolderTest::TearDown();
    }

    // The cast is unchecked and relies on connection 0 being a CKivConnection; the reader under
    // test uses dynamic_cast for the same record.
    CKivConnection& Own() { return *static_cast<CKivConnection*>(m_game->GetSessionCallbacks().GetConnection(0)); }

    // The bytes of one message written by `write` into a block of readers of the kind.
    static std::vector<std::uint8_t> Message(std::uint32_t kind, const std::function<void(CMessageBlock&)>& write)
    {
        // Kind 1 lists the readers of the server, kind 2 those of a client. A message must be
        // received with the kind it was written for.
        CMessageBlock block;
        block.BuildReaderList(kind);
        write(block);
        // Copies the bytes out, since the block that holds them ends with this function.
        return {block.GetData(), block.GetData() + block.GetSize()};
    }

    // Reads the message as player 0's, as a peer's message is read.
    bool Receive(std::uint32_t kind, const std::vector<std::uint8_t>& bytes)
    {
        // A new block for each message, so a refused one leaves no read position or error behind
        // for the next.
        CMessageBlock block;
        block.BuildReaderList(kind);
        // Set before reading, because the readers act for the current sender; here that is the
        // local player's connection.
        m_game->GetSessionCallbacks().SetCurrentSender(0);
        return ReadPeerMessage(block, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }

    // Held as the base class so that a test can put a different game in its place, as the one that
    // counts loading screens does.
    std::unique_ptr<CLayerHolder> m_game;
};

// The change mask decides what Send writes, so a setter called with the present value must not
// cause traffic, and each statistic must raise the very bit that kSentStatistics gives it.
TEST_F(SessionReadersTest, AStatisticMarksItsChangeBitOnlyWhenItsValueChanges)
{
    CKivConnection record;
    struct Case {
        void (CKivConnection::*set)(std::int16_t);
        std::uint32_t bit;
    };
    for (const Case& c : {Case{&CKivConnection::SetStatistic1, 0x1u}, Case{&CKivConnection::SetStatistic2, 0x80u},
                          Case{&CKivConnection::SetStatistic4, 0x200u}, Case{&CKivConnection::SetStatistic6, 0x4u}}) {
        // A new record for each setter, so that the mask can be compared with one bit exactly; a
        // shared record would gather the bits of earlier cases.
        CKivConnection fresh;
        (fresh.*c.set)(0);
        EXPECT_EQ(fresh.GetChangeMask(), 0u) << "the value it already has";
        (fresh.*c.set)(-7);
        EXPECT_EQ(fresh.GetChangeMask(), c.bit);
    }
    record.ClearPending();
    EXPECT_EQ(record.GetChangeMask(), 0u) << "statistics that are 0 already";
    record.SetStatistic1(3);
    record.SetStatistic6(9);
    record.ClearPending();
    // 0x5 is 0x1 | 0x4. Both bits are up after ClearPending although statistic 6 is back at 0, so
    // the next Send would carry 3 for statistic 1 and 0 for statistic 6.
    EXPECT_EQ(record.GetChangeMask(), 0x5u);
    EXPECT_EQ(record.GetStatistic(1), 3) << "statistic 1 keeps its value";
    EXPECT_EQ(record.GetStatistic(6), 0);

    // 100 is limited to kMaxItems. The mask expected below has bits 0 to 30 set and bit 31 clear,
    // which matters because Read refuses a block with bit 31 set.
    record.SetItemCount(100);
    EXPECT_EQ(record.GetItemCount(), CKivConnection::kMaxItems) << "every item bit fits its field";
    EXPECT_EQ(record.ComputeItemBits(), 0x7FFFFFFFu);
}

// Runs Send's real output through the reader, then damaged variants. The record keeps its values
// between steps, so the numbers of the first update serve as proof that the later messages changed
// nothing.
TEST_F(SessionReadersTest, TheClientTakesTheUpdateIntoItsOwnRecordAndRefusesAMalformedOne)
{
    CKivConnection server;
    // Statistic 4 is left alone, so its mask bit stays clear and the block has no field for it;
    // the reader must then find statistic 6 directly after statistic 2.
    server.SetStatistic1(12);
    server.SetStatistic2(-2);
    server.SetStatistic6(300);
    // Send casts the value to one byte: 0x1203 becomes 0x03, the 3 expected below.
    server.m_nGameType = 0x1203;
    server.SetItemCount(2);
    const auto update = Message(2, [&](CMessageBlock& block) {
        CFromServerUpdatePlayerInfoBlockReader::Get().Send(block, server);
    });
    ASSERT_TRUE(Receive(2, update));
    EXPECT_EQ(Own().GetStatistic(1), 12);
    EXPECT_EQ(Own().GetStatistic(2), -2);
    EXPECT_EQ(Own().GetStatistic(6), 300);
    EXPECT_EQ(Own().m_nGameType, 3u) << "the low 8 bits";
    EXPECT_EQ(Own().GetItemCount(), 2u);

    // Cut anywhere, the message is refused and the record stays as it was.
    server.SetStatistic1(99);
    const auto changed = Message(2, [&](CMessageBlock& block) {
        CFromServerUpdatePlayerInfoBlockReader::Get().Send(block, server);
    });
    // Tries each proper prefix from one byte up. The longest lacks just the item count: statistic
    // 1 has already been read as 99 by then, yet the record must still say 12, which shows that
    // reading and applying are separate steps.
    for (std::size_t length = 1; length < changed.size(); ++length) {
        EXPECT_FALSE(Receive(2, {changed.begin(), changed.begin() + static_cast<std::ptrdiff_t>(length)})) << length;
        EXPECT_EQ(Own().GetStatistic(1), 12) << length;
    }
    // An item count or an item bit past what the field holds.
    for (const std::uint32_t items : {0x1u, 0x80000000u}) {
        const auto bad = Message(2, [&](CMessageBlock& block) {
            block.BeginBlock(CFromServerUpdatePlayerInfoBlockReader::Get(), 1);
            // An empty change mask: no statistic fields follow, and the game-type byte comes next.
            block.WriteU32(0);
            block.WriteU8(0);
            block.WriteU32(items);
            if (items & 1) block.WriteU8(CKivConnection::kMaxItems + 1);
        });
        EXPECT_FALSE(Receive(2, bad)) << items;
        EXPECT_EQ(Own().GetItemCount(), 2u);
    }
}

TEST_F(SessionReadersTest, PointerPositionsTravelAsClampedSixteenBitCodes)
{
    struct Case {
        float         value;
        std::uint16_t code;
        float         read;
    };
    // The range [-1, 1] maps onto 0 to 65535. Zero would fall on 32767.5, which has no code, so it
    // is sent as 32767 and reads back as about -0.000015. Values outside the range take the
    // nearest end, and NaN takes code 0, so it arrives as -1.
    const Case cases[] = {{-1.0f, 0, -1.0f}, {0.0f, 32767, 32767.0f / 65535.0f * 2.0f - 1.0f}, {1.0f, 65535, 1.0f},
                          {-3.0f, 0, -1.0f}, {2.5f, 65535, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0, -1.0f}};
    CBitSet sent(3);
    sent.SetBit(0);
    sent.SetBit(2);
    for (const Case& c : cases) {
        EXPECT_EQ(CClientConfigControlBlockReader::EncodePosition(c.value), c.code) << c.value;
        const auto message = Message(1, [&](CMessageBlock& block) {
            CClientConfigControlBlockReader::Get().Send(block, sent, c.value, -c.value, true, false);
        });
        ASSERT_TRUE(Receive(1, message));
        // The position is looked at without a call of Update: unlike the actions in the next test,
        // it is there as soon as the message has been read.
        const CPlayerControls& received = *m_game->GetLocalPlayerControls();
        EXPECT_FLOAT_EQ(received.GetPointerPosition()[0], c.read) << c.value;
        EXPECT_TRUE(Own().m_bPaused);
    }
}

TEST_F(SessionReadersTest, ReceivedStatesAreOredUntilTheNextEvaluationAndCutOnesAreDropped)
{
    // Forty actions need two 32-bit words and leave 24 bits of the second unused, which gives the
    // test both spare bits and spare words to send.
    m_game->GetPlayer(0)->m_pControls = std::make_unique<CPlayerControls>(40);
    CPlayerControls& controls = *m_game->GetLocalPlayerControls();
    const auto state = [&](std::vector<std::uint32_t> words, bool cut) {
        return Message(1, [&](CMessageBlock& block) {
            block.BeginBlock(CClientConfigControlBlockReader::Get(), 0);
            block.WriteU16(0);
            block.WriteU16(0);
            // With cut, the count promises one word more than is written, so the message ends
            // before its words do.
            block.WriteU8(static_cast<std::uint8_t>(words.size() + (cut ? 1 : 0)));
            for (const std::uint32_t word : words) block.WriteU32(word);
            block.WriteBool(false);
        });
    };
    // Two messages between evaluations: both presses count; extra words and bits are dropped.
    ASSERT_TRUE(Receive(1, state({1u << 4}, false)));
    // The second word starts at action 32: 0x80 is bit 7, action 39, and bit 31 is action 63, past
    // the forty. The third word is wholly surplus. The zero in the first word must not clear
    // action 4 from the message before.
    ASSERT_TRUE(Receive(1, state({0, 0x80u | 1u << 31, 0xFFFFFFFF}, false)));
    controls.Update(true, nullptr);
    EXPECT_TRUE(controls.IsActionActive(4));
    EXPECT_TRUE(controls.IsActionActive(39));
    EXPECT_FALSE(controls.IsActionActive(63));
    // After the evaluation the next message replaces the state; a cut one leaves it.
    ASSERT_TRUE(Receive(1, state({1u << 2}, false)));
    // Action 9 stands in a complete word of the cut message, so its absence below shows that a
    // refused state is not applied in part.
    EXPECT_FALSE(Receive(1, state({1u << 9}, true)));
    controls.Update(true, nullptr);
    EXPECT_TRUE(controls.IsActionActive(2));
    EXPECT_FALSE(controls.IsActionActive(4));
    EXPECT_FALSE(controls.IsActionActive(9));
}

// A game that counts its loading screens.
class CCountingGame : public CTestLayerHolder {
public:
    CCountingGame() : CTestLayerHolder(800, 600) {}
    CFrame* GetLoadingImage(const char*) override
    {
        // The number of loading screens stands for the number of games started; null means there
        // is no picture to show.
        ++m_nLoads;
        return nullptr;
    }
    int m_nLoads = 0;
};

TEST_F(SessionReadersTest, AClientStartsOneGameAndTakesOnePlayerNumberAJoinOnlyForTheServerJoined)
{
    // Destroys the fixture's game before the new one is constructed. A plain reset(new
    // CCountingGame) would build the second while the first still exists.
    m_game.reset();
    auto* game = new CCountingGame;
    // m_game owns the game from here; the raw pointer is kept to read m_nLoads, which the base
    // class does not have.
    m_game.reset(game);
    const CBlockReader* call = CFunctionBlockReader::Find("Client_RecieveClientPlayerID");
    ASSERT_NE(call, nullptr);
    // A host's flood: starts of the game on servers 77 and 78, then numbers for either and for
    // others, in one message.
    const auto flood = Message(2, [&](CMessageBlock& block) {
        // Server 77 comes first and is the one joined; the start for 78 must neither load a second
        // game nor change which server's numbers are taken.
        for (const std::uint32_t server : {77u, 78u}) {
            block.BeginBlock(CStartGameInfoBlockReader::Get(), 0);
            block.WriteListIndex(0, GetGameTypeTable());
            block.WriteString("");
            block.WriteU32(server);
        }
        // Odd turns name server 77 and even ones a server from 1000 up. Turn 0 offers 500 for
        // server 1000, turn 1 offers 501 for 77 and is the one kept, and turn 3 offers 503 for 77,
        // too late.
        for (std::uint32_t i = 0; i < 300; ++i) {
            block.BeginBlock(*call, 0);
            block.WriteU32(i % 2 ? 77 : 1000 + i);
            block.WriteU32(500 + i);
        }
    });
    // The surplus blocks are ignored and not treated as malformed, so the message as a whole is
    // accepted.
    ASSERT_TRUE(Receive(2, flood));
    EXPECT_EQ(game->m_nLoads, 1);
    const CClientPlayerIdentityStore store;
    EXPECT_EQ(store.GetNumberForServer(77), 501u) << "the first for the server joined";
    EXPECT_EQ(store.GetNumberForServer(78), 0u);
    EXPECT_EQ(store.GetNumberForServer(1000), 0u);
    // Even at one byte each, 300 stored numbers would exceed this, so the flood did not reach the
    // file.
    EXPECT_LT(std::filesystem::file_size("Servers.txt"), 100u);
}

TEST_F(SessionReadersTest, KeyedSoundsAreFoundByKeyAndAllGoWhenTheSessionEnds)
{
    // The reader is one object for the whole process. The counts below start from an empty table,
    // so a test that leaves keyed sounds behind would disturb this one.
    CClientPlaySoundBlockReader& sounds = CClientPlaySoundBlockReader::Get();
    // Without create the entries hold no instance, so the table can be tested with no sound device
    // and no sound files.
    sounds.AddKeyedSound(3, 1, false);
    sounds.AddKeyedSound(3, 2, false);
    sounds.AddKeyedSound(4, 1, false);
    EXPECT_EQ(sounds.GetKeyedSoundCount(), 3u);
    sounds.AddKeyedSound(3, 1, false);
    EXPECT_EQ(sounds.GetKeyedSoundCount(), 3u) << "the same key finds its entry";
    // This was the only key of sound 4, so the entry for that sound goes too; sound 3 keeps its
    // two keys.
    sounds.RemoveKeyedSound(4, 1);
    EXPECT_EQ(sounds.GetKeyedSoundCount(), 2u);
    m_game->GetSessionCallbacks().OnSessionTerminated("", "");
    EXPECT_EQ(sounds.GetKeyedSoundCount(), 0u);
}

// A client whose current map, 4096 pixels square, is the active map viewed from its top left
// corner, with the sound "Bell.wav".
class KeyedSoundReaderTest : public SessionReadersTest {
protected:
    void SetUp() override
    {
        SessionReadersTest::SetUp();
        ASSERT_NE(OpenTestSoundDevice(), nullptr);
        Put("Data/Sounds/Bell.wav", ConstantWaveFile(8000, 500));
        // The file has to exist before the scan. It is the one sound found, so its list index is
        // 0, the number used in the test below.
        ASSERT_EQ(GetSoundList().Scan("Sounds", "Sounds/", ".wav", ".ogg"), 1);
        m_map = new CLayer(m_game->GetBackBuffer());
        m_map->SetSize(4096, 4096);
        m_game->SetPlayerLayer(m_map, 0);
    }
    void TearDown() override
    {
        // The instances go while the list still holds their sound, because freeing one also
        // reports its release to the list. The list is shared by the process, so the scan of
        // another folder at the end takes Bell.wav out of it again.
        CClientPlaySoundBlockReader::Get().StopAllKeyedSounds();
        SessionReadersTest::TearDown();
        GetSoundList().Scan("Sounds", "Nothing", ".wav", ".ogg");
    }

    CLayer* m_map = nullptr;
};

TEST_F(KeyedSoundReaderTest, AKeyedSoundPlaysWithTheModeLoopAndPositionItWasSent)
{
    CClientPlaySoundBlockReader& sounds = CClientPlaySoundBlockReader::Get();
    const struct {
        const char*  name;
        SFloatPoint  at;
        std::uint8_t mode;
        bool         loop;
        bool         playing;  // else the key's instance is gone
    } cases[] = {
        {"near the view, looping", {500.0f, 400.0f}, 0, true, true},
        {"near the view, once", {600.0f, 300.0f}, 0, false, true},
        {"beyond hearing", {3500.0f, 3500.0f}, 0, false, false},
        {"mode 2 stops it", {500.0f, 400.0f}, 2, false, false},
    };
    const std::uint8_t key = 7;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an instance that is already playing, so a missing one afterwards
        // is the work of the block and not a sound that never started.
        sounds.AddKeyedSound(0, key, true)->Play(0);  // playing before the block
        const auto message = Message(2, [&](CMessageBlock& block) {
            block.BeginBlock(sounds, 0);
            block.WriteListIndex(0, GetSoundList());
            m_map->WritePosition(block, &c.at);
            // Packs the byte as Read unpacks it: mode 0 with the loop flag is 1, mode 2 without it
            // is 4.
            block.WriteU8(static_cast<std::uint8_t>(c.mode << 1 | (c.loop ? 1 : 0)));
            block.WriteU8(key);
        });
        ASSERT_TRUE(Receive(2, message));
        // The expected outcome of a stop is a key that can no longer be found, not an instance
        // that is present but silent.
        CSoundBuffer* instance = sounds.FindKeyedSound(0, key);
        ASSERT_EQ(instance != nullptr, c.playing);
        if (!instance) continue;
        EXPECT_TRUE(instance->IsPlaying());
        EXPECT_EQ((instance->GetFlags() & CSoundBuffer::kLoop) != 0, c.loop);
        // Removes the instance so that the next case gets a new one and inherits no loop flag or
        // position.
        sounds.RemoveKeyedSound(0, key);
    }
}

}  // namespace
