// Blocks cut short: past its data a message block's bit reads give bits of 0xCF. No reader may
// take those bits as a count, an index or a length: a cut reference reads as nothing, and every
// reader refuses a block whose payload ran short instead of acting on it.
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/readers/SoundReaders.h"

#include "rpg/core/arrays/VirtualArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

class CNumberedList : public CVirtualArray {
public:
    explicit CNumberedList(std::uint32_t count)
    {
        for (std::uint32_t i = 0; i < count; ++i)
            m_Names.push_back("Entry " + std::to_string(i));
    }
    const char*   GetItemName(std::uint32_t index) const override { return index < m_Names.size() ? m_Names[index].c_str() : nullptr; }
    std::uint32_t GetCount() const override { return static_cast<std::uint32_t>(m_Names.size()); }

private:
    std::vector<std::string> m_Names;
};

// The entry that the bits of 0xCF name in each of these lists (a whole 8-bit code, a 9-bit code
// whose low byte is 0xCF, and a 7-bit code with its extra bit).
constexpr std::uint32_t kPastEndEntry = 0xCF;

TEST(CutBlock, AReferenceCutAfterItsNameWasSentReadsAsNothing)
{
    for (std::uint32_t count : {208u, 256u, 300u}) {
        SCOPED_TRACE(count);
        CNumberedList list(count);
        CMessageBlock sender, receiver;
        sender.WriteListIndex(kPastEndEntry, list);  // the name crosses the wire once
        receiver.AppendBytes(sender.GetData(), sender.GetSize());
        receiver.SetPeerInput(true);
        ASSERT_EQ(receiver.ReadListIndex(list), kPastEndEntry);
        ASSERT_FALSE(receiver.WasShortRead());

        // The next reference of the stream was cut off entirely.
        EXPECT_EQ(receiver.ReadListIndex(list), 0u);
        EXPECT_TRUE(receiver.WasShortRead());
    }
}

// The readers of the session's own traffic: the join handshake, chat, controls, player updates,
// sounds, explosions, character data, map changes, captions and synced data.
const char* const kSessionReaders[] = {
    "CChatMessageFromClientBlockReader",
    "CChatMessageFromServerBlockReader",
    "CClientConfigControlBlockReader",
    "CClientOptionsToServerBlockReader",
    "CClientPlaySimpleSoundBlockReader",
    "CClientPlaySoundBlockReader",
    "CClientPlayVOBlockReader",
    "CClientReadyToSpawnBlockReader",
    "CFromServerUpdatePlayerInfoBlockReader",
    "CKivLayerHolder::Client_LoadNewMap",
    "CKivLayerHolder::Client_NISFastForwardBegining",
    "CKivLayerHolder::Client_ReciveOverlayTextFromServer",
    "CKivLayerHolder::Server_ClientFinishedLoadingMap",
    "CNetPlayerInfoQURN::Client_ReciveCharacterData",
    "CServerTellsClientToCreateExplosionBlockReader",
    "CStartGameInfoBlockReader",
    "CSyncedToClientDataPackage::Client_ReciveDataChanges",
    "Client_RecieveClientPlayerID",
};

const CBlockReader* FindReader(const CMessageBlock& block, const char* name)
{
    for (std::uint32_t r = 0; r < block.GetReaderCount(); ++r)
        if (std::strcmp(block.GetReader(r)->GetName(), name) == 0) return block.GetReader(r);
    return nullptr;
}

// Each reader, given its block cut at each length up to kLongestCut payload bytes of each filler,
// either reads it without running short or refuses it (the peer is dropped) before acting on it.
constexpr std::uint32_t kLongestCut = 40;

// Payloads that are whole may start keyed sounds; they go when the test ends.
class CutSessionBlock : public testing::Test {
protected:
    void TearDown() override { CClientPlaySoundBlockReader::Get().StopAllKeyedSounds(); }
};

TEST_F(CutSessionBlock, EverySessionReaderRefusesAPayloadThatRanShort)
{
    CMessageBlock sender, receiver;
    sender.BuildReaderList(0);
    receiver.BuildReaderList(0);
    for (const char* name : kSessionReaders) {
        SCOPED_TRACE(name);
        const CBlockReader* reader = FindReader(sender, name);
        ASSERT_NE(reader, nullptr);
        for (std::uint8_t filler : {0x00, 0x01, 0xFF}) {
            for (std::uint32_t length = 0; length <= kLongestCut; ++length) {
                sender.Reset();
                sender.ResetListTables();
                ASSERT_TRUE(sender.BeginBlock(*reader, 0));
                for (std::uint32_t i = 0; i < length; ++i) sender.WriteU8(filler);
                receiver.Reset();
                receiver.ResetListTables();
                receiver.AppendBytes(sender.GetData(), sender.GetSize());
                receiver.SetPeerInput(true);
                bool refused = false;
                try {
                    receiver.ReadBlock();
                } catch (const CMessageBlock::SMalformedMessage&) {
                    refused = true;
                }
                EXPECT_TRUE(refused || !receiver.WasShortRead())
                    << "filler " << int(filler) << ", " << length << " payload bytes: read past the data and went on";
                receiver.SetPeerInput(false);
            }
        }
    }
}

}  // namespace
