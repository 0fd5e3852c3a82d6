/*
 * Pins down the wire format of a message block and how it treats bad input, from single bits up to
 * nested blocks and embedded files. Most tests write into a block, compare its exact bytes, then
 * read them back from the same block or from a second one filled by Deliver. List and reader
 * indexes depend on tables that outlive Reset, so the order of messages matters. Malformed input
 * ends the process with an error box when a block is read directly, which FatalBox catches,
 * whereas ReadPeerMessage returns false.
 */
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/PeerMessage.h"

#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"
#include "rpg/core/files/CurrentFileName.h"
#include "rpg/core/shell/messages/GlobalHandlers.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/text/Str.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(const CMessageBlock& block) { return Bytes(block.GetData(), block.GetData() + block.GetSize()); }

// A list of fixed names.
class CNameList : public CVirtualArray {
public:
    CNameList(std::initializer_list<const char*> names) : m_Names(names) {}
    const char*   GetItemName(std::uint32_t index) const override { return index < m_Names.size() ? m_Names[index] : nullptr; }
    std::uint32_t GetCount() const override { return static_cast<std::uint32_t>(m_Names.size()); }

private:
    std::vector<const char*> m_Names;
};

// A reader that records what it read: one byte of payload.
class CByteReader : public CBlockReader {
public:
    CByteReader(const char* name, std::uint32_t kind) : CBlockReader(name, kind) {}
    void Read(CMessageBlock& block) override
    {
        std::uint8_t value = 0;
        block.ReadU8(value);
        m_Values.push_back(value);
    }
    // Counts how often a reader list took this reader in; readers that the direction filter leaves
    // out stay at 0.
    void OnRegistered() override { ++m_nRegistered; }

    std::vector<std::uint8_t> m_Values;
    int                       m_nRegistered = 0;
};

// Copies what one block wrote into a fresh receiving block.
void Deliver(const CMessageBlock& from, CMessageBlock& to)
{
    // Reset drops the old bytes but not the receiver's list tables, so one receiver can take
    // several messages of the same connection in turn.
    to.Reset();
    to.AppendBytes(from.GetData(), from.GetSize());
}

// Runs `body`, which must end the process, and answers the error box it showed.
MessageBoxRecord FatalBox(const std::function<void()>& body)
{
    // Clears the record first, so that a box left by an earlier body cannot pass for this one's.
    ResetMessageBoxRecord();
    std::optional<UINT> code = CatchProcessExit(body);
    EXPECT_TRUE(code.has_value());
    if (code) {
        EXPECT_EQ(*code, static_cast<UINT>(-1));
    }
    return LastMessageBox();
}

TEST(MessageBlockBits, PackLeastSignificantFirstAndAlignBytes)
{
    CMessageBlock block;
    // 5 fills bits 0 to 2 and 0x41 bits 3 to 9: 5 | (0x41 << 3) is 0x20D, stored as 0x0D, 0x02.
    // The byte that follows starts at the next whole byte, leaving six bits unused.
    block.WriteBits(5, 3);
    block.WriteBits(0x41, 7);
    block.WriteU8(0xAA);
    EXPECT_EQ(BytesOf(block), (Bytes{0x0D, 0x02, 0xAA}));

    EXPECT_EQ(block.ReadBits(3), 5u);
    EXPECT_EQ(block.ReadBits(7), 0x41u);
    std::uint8_t byte = 0;
    EXPECT_TRUE(block.ReadU8(byte));  // skips the six unread bits of the second byte
    EXPECT_EQ(byte, 0xAA);
    EXPECT_FALSE(block.HasMoreData());
}

TEST(MessageBlockBits, WidthsFromZeroToThirtyTwoRoundTrip)
{
    CMessageBlock block;
    std::uint32_t value = 0x9E3779B9u;
    for (std::uint32_t n = 0; n <= 32; ++n)
        block.WriteBits(value * (n + 1), n);
    block.WriteBool(true);
    for (std::uint32_t n = 0; n <= 32; ++n) {
        // Shifting a 32-bit 1 by 32 is undefined in C++, so the full width skips the mask.
        const std::uint32_t expected = n == 32 ? value * (n + 1) : (value * (n + 1)) & ((1u << n) - 1);
        EXPECT_EQ(block.ReadBits(n), expected) << n;
    }
    bool flag = false;
    block.ReadBool(flag);
    EXPECT_TRUE(flag);
    // The widths 0 to 32 add up to 528 bits and the bool makes 529, which rounds up to 67 bytes.
    // Nothing is aligned in between.
    EXPECT_EQ(block.GetSize(), (33u * 32u / 2u + 1u + 7u) / 8u);
}

TEST(MessageBlockBits, PastTheEndReadsAs0xCF)
{
    CMessageBlock block;
    EXPECT_EQ(block.ReadBits(4), 0x0Fu);  // the low half of 0xCF
    EXPECT_EQ(block.ReadBits(4), 0x0Cu);  // the rest of the same byte
    EXPECT_EQ(block.ReadBits(8), 0xCFu);
    EXPECT_EQ(block.ReadBits(16), 0xCFCFu);
    std::uint32_t word = 7;
    EXPECT_FALSE(block.ReadU32(word));
    // A failed read leaves its output as it was, so callers must look at the result or set a
    // default first.
    EXPECT_EQ(word, 7u);

    // The bits read past the end did not use up any position: a byte written afterwards is still
    // the next one read.
    block.WriteU8(0x01);
    EXPECT_EQ(block.ReadBits(12), 0xF01u);  // the real byte, then bits of 0xCF
    // Twelve bits were read but only one byte exists, and the position does not go beyond it.
    EXPECT_EQ(block.GetReadPosition(), 1u);
}

TEST(MessageBlockValues, LittleEndianLayoutAndShortReads)
{
    CMessageBlock block;
    block.WriteU16(0x1234);
    block.WriteU32(0x89ABCDEFu);
    // The low half comes first, so the value reads back as 0x0506070801020304.
    block.WriteU64(0x01020304u, 0x05060708u);
    block.WriteFloatPair(1.0f, -2.0f);
    block.WriteRect(RECT{1, -1, 300, 4});
    block.WriteString("ab");
    // A null pointer is written as an empty string, a single zero byte, and the reader cannot tell
    // the two apart.
    block.WriteString(static_cast<const char*>(nullptr));
    block.WriteString(CStr("c"));
    const Bytes expected = {0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 0x04, 0x03, 0x02, 0x01, 0x08, 0x07, 0x06, 0x05,
                            0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xC0,
                            1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x2C, 0x01, 0, 0, 4, 0, 0, 0,
                            'a', 'b', 0, 0, 'c', 0};
    EXPECT_EQ(BytesOf(block), expected);

    std::uint16_t u16 = 0;
    std::uint32_t u32 = 0;
    std::uint64_t u64 = 0;
    float first = 0, second = 0;
    RECT rect{};
    CStr text;
    EXPECT_TRUE(block.ReadU16(u16));
    EXPECT_TRUE(block.ReadU32(u32));
    EXPECT_TRUE(block.ReadU64(u64));
    block.ReadFloatPair(first, second);
    EXPECT_TRUE(block.ReadRect(rect));
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(u32, 0x89ABCDEFu);
    EXPECT_EQ(u64, 0x0506070801020304ull);
    EXPECT_EQ(first, 1.0f);
    EXPECT_EQ(second, -2.0f);
    EXPECT_EQ(rect.top, -1);
    EXPECT_EQ(rect.right, 300);
    EXPECT_STREQ(block.ReadCString(), "ab");
    EXPECT_TRUE(block.ReadString(text));
    EXPECT_STREQ(text.GetCString(), "");
    EXPECT_STREQ(block.ReadCString(), "c");

    // Too few bytes: outputs and position stay.
    block.WriteU8(9);
    const std::uint32_t at = block.GetReadPosition();
    EXPECT_FALSE(block.ReadU16(u16));
    EXPECT_FALSE(block.ReadU64(u64));
    EXPECT_FALSE(block.ReadRect(rect));
    // This read and Skip report nothing, so the unchanged outputs and position are the only sign
    // that too few bytes were left.
    block.ReadFloatPair(first, second);
    EXPECT_EQ(block.ReadBytes(2), nullptr);
    block.Skip(2);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(first, 1.0f);
    EXPECT_EQ(block.GetReadPosition(), at);
    EXPECT_TRUE(block.HasMoreData());
}

TEST(MessageBlockValues, UnterminatedStringReadsEmptyAndKeepsThePosition)
{
    CMessageBlock block;
    block.WriteBytes("abc", 3);
    // No zero byte ends the text within the data, so nothing is consumed and the same three bytes
    // can still be read raw.
    EXPECT_STREQ(block.ReadCString(), "");
    EXPECT_EQ(block.GetReadPosition(), 0u);
    const std::uint8_t* bytes = block.ReadBytes(3);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::memcmp(bytes, "abc", 3), 0);
}

TEST(MessageBlockValues, ReservePatchAndAppend)
{
    CMessageBlock block;
    block.WriteBits(1, 1);
    std::uint8_t* place = block.Reserve(2);  // starts a new byte
    place[0] = 0x11;
    place[1] = 0x22;
    block.WriteU32(0);
    // Patches take byte offsets and overwrite what is there without moving the end. Byte 0 holds
    // the single bit, 1 and 2 the reserved place, 3 to 6 the zero word, which makes seven bytes;
    // four bytes from offset 5 would end at 9.
    block.PatchU32(0xA1B2C3D4u, 3);
    block.PatchU16(0x3344, 1);
    block.PatchU32(5, 5);  // would pass the end: ignored
    block.AppendBytes(nullptr, 4);
    block.AppendBytes("x", 0);
    EXPECT_EQ(BytesOf(block), (Bytes{0x01, 0x44, 0x33, 0xD4, 0xC3, 0xB2, 0xA1}));
}

TEST(MessageBlockValues, ResetKeepsCountingTheBytesThatPassed)
{
    CMessageBlock block;
    block.WriteU32(1);
    block.WriteU8(2);
    // The refused block writes nothing, as the total of 4 + 1 bytes below shows, yet the message
    // counts as guaranteed afterwards.
    EXPECT_FALSE(block.BeginBlock(CByteReader("Nobody", 1), 0));  // not a reader of this block
    EXPECT_TRUE(block.IsGuaranteed());
    block.SkipToEnd();
    EXPECT_EQ(block.Reset(), 0);
    EXPECT_FALSE(block.IsGuaranteed());
    EXPECT_EQ(block.GetSize(), 0u);
    // The size starts again at 0 after Reset while the total goes on: 5 bytes before it and 2
    // after it make 7.
    EXPECT_EQ(block.GetTotalBytes(), 5u);
    block.WriteU16(3);
    EXPECT_EQ(block.GetTotalBytes(), 7u);
}

TEST(MessageBlockTruncatedCode, BitCountsAndRoundTrips)
{
    // A code sends the low bits first and adds one more bit only where two values share them. With
    // a largest value of 9, three bits come first: 2 to 7 are settled by them, but 0 and 8 look
    // alike, as do 1 and 9, so those four take a fourth bit.
    struct Case {
        std::uint32_t largest, value, bits;
    } const cases[] = {
        {1, 1, 1},  {2, 1, 1},  {2, 0, 2},  {2, 2, 2},  {3, 2, 2},  {4, 1, 2},  {4, 3, 2},
        {4, 0, 3},  {4, 4, 3},  {9, 2, 3},  {9, 7, 3},  {9, 0, 4},  {9, 9, 4},  {15, 9, 4},
        {0xFFFFFFFFu, 0x80000001u, 32},
    };
    for (const Case& c : cases) {
        CMessageBlock block;
        block.WriteTruncated(c.value, c.largest);
        // Reading this 1 back shows that the reader stopped where the writer did; one bit too many
        // would give the zero padding instead.
        block.WriteBits(1, 1);  // a marker right after the code
        EXPECT_EQ(block.ReadTruncated(c.largest), c.value) << c.largest << " " << c.value;
        EXPECT_EQ(block.ReadBits(1), 1u) << "the code of " << c.value << " below " << c.largest << " is not " << c.bits << " bits";
    }
    // All values of a range share one packed stream, so a code read with the wrong width would
    // shift every value after it. A largest value of 0 is included, where 0 is the only value.
    for (std::uint32_t largest = 0; largest < 70; ++largest) {
        CMessageBlock block;
        for (std::uint32_t v = 0; v <= largest; ++v)
            block.WriteTruncated(v, largest);
        for (std::uint32_t v = 0; v <= largest; ++v)
            ASSERT_EQ(block.ReadTruncated(largest), v) << largest;
    }
}

TEST(MessageBlockLists, FirstUseSendsCountAndNamesThenOnlyBits)
{
    CNameList one{"Only"};
    CMessageBlock block;
    block.WriteListIndex(0, one);
    // Later messages carry only the index, which means nothing to a receiver that missed the name,
    // so a message that introduces a name must arrive.
    EXPECT_TRUE(block.IsGuaranteed());
    const Bytes first = BytesOf(block);
    EXPECT_EQ(first, (Bytes{1, 0, 0, 0, 'O', 'n', 'l', 'y', 0}));
    block.Reset();
    block.WriteListIndex(0, one);
    // With a single entry there is nothing to choose between, so the index takes no bits and the
    // message stays empty.
    EXPECT_EQ(block.GetSize(), 0u);
    EXPECT_FALSE(block.IsGuaranteed());

    CNameList three{"A", "B", "C"};
    CMessageBlock sender;
    sender.WriteListIndex(2, three);
    sender.WriteListIndex(1, three);
    sender.WriteListIndex(2, three);
    sender.WriteListIndex(7, three);  // past the count: the last entry
    // 3; bits 0,1 (index 2); "C"; bit 1 (index 1); "B"; bits 0,1 and 0,1 in one byte.
    EXPECT_EQ(BytesOf(sender), (Bytes{3, 0, 0, 0, 0x02, 'C', 0, 0x01, 'B', 0, 0x0A}));

    // The receiver's list holds the same names in another order, and one more.
    CNameList theirs{"C", "X", "B", "A"};
    CMessageBlock receiver;
    Deliver(sender, receiver);
    // Indexes on the wire are the sender's, and their width follows the sender's count of 3, not
    // the 4 entries here. The name sent at first use maps each to the receiver's own entry: "C" is
    // 2 there and 0 here, "B" is 1 there and 2 here.
    EXPECT_EQ(receiver.ReadListIndex(theirs), 0u);
    std::uint16_t wide = 0;
    std::uint8_t narrow = 0;
    EXPECT_TRUE(receiver.ReadListIndex(theirs, wide));
    EXPECT_TRUE(receiver.ReadListIndex(theirs, narrow));
    EXPECT_EQ(wide, 2);
    EXPECT_EQ(narrow, 0);
    EXPECT_EQ(receiver.ReadListIndex(theirs), 0u);
    EXPECT_FALSE(receiver.HasMoreData());
}

TEST(MessageBlockLists, EmptyListSendsOnlyItsCount)
{
    CNameList none{};
    CMessageBlock sender, receiver;
    // There is no entry to clamp to, so no index or name follows the count, and the second write
    // adds nothing at all. The receiver answers 0 for both, which names no entry in an empty list.
    sender.WriteListIndex(3, none);
    sender.WriteListIndex(0, none);
    sender.WriteU8(0x77);
    EXPECT_EQ(BytesOf(sender), (Bytes{0, 0, 0, 0, 0x77}));
    Deliver(sender, receiver);
    EXPECT_EQ(receiver.ReadListIndex(none), 0u);
    EXPECT_EQ(receiver.ReadListIndex(none), 0u);
    std::uint8_t byte = 0;
    EXPECT_TRUE(receiver.ReadU8(byte));
    EXPECT_EQ(byte, 0x77);
}

TEST(MessageBlockLists, ListTablesLastForTheConnectionUntilAnItemIsAdded)
{
    CNameList names{"A", "B"};
    CMessageBlock block;
    block.ResetListTables();
    block.WriteListIndex(1, names);
    block.Reset();
    block.WriteListIndex(1, names);
    EXPECT_EQ(block.GetSize(), 1u);  // one index bit

    // No item is really added; the message alone makes the block forget what it has sent. The
    // count and the name then go out again: 4 bytes, one for the index bit and 2 for "B" make 7.
    CMessage added(g_nItemAddedToVirtualArrayMessage);
    GetGlobalKeyHandlers().Dispatch(added);
    block.Reset();
    block.WriteListIndex(1, names);
    EXPECT_EQ(BytesOf(block), (Bytes{2, 0, 0, 0, 1, 'B', 0}));

    block.Reset();
    block.ResetListTables();
    block.WriteListIndex(1, names);
    EXPECT_EQ(block.GetSize(), 7u);
}

TEST(MessageBlockLists, ARecordIsNotReusedForAnotherListOfTheSameNetworkIndex)
{
    CMessageBlock block;
    {
        CNameList first{"A", "B"};
        block.WriteListIndex(1, first);
    }
    // Takes the network index that the first list gave back (and lives elsewhere in memory).
    auto second = std::make_unique<CNameList>(std::initializer_list<const char*>{"C", "D", "E"});
    block.Reset();
    // Had the record of the first list been taken over, its count of 2 would have been used and no
    // new count sent. The full count of 3 shows that the block noticed the other list.
    block.WriteListIndex(2, *second);
    EXPECT_EQ(BytesOf(block), (Bytes{3, 0, 0, 0, 0x02, 'E', 0}));
}

TEST(MessageBlockLists, ReceivedCountsAboveTheLimitAreFatal)
{
    CNameList names{"A"};
    CMessageBlock accepted;
    accepted.WriteU32(CMessageBlock::kMaxListCount);
    // Zero bits stand for index 0, whatever the exact width of its code; the name starts at the
    // next whole byte.
    accepted.WriteBits(0, 16);
    accepted.WriteString("A");
    EXPECT_EQ(accepted.ReadListIndex(names), 0u);

    CMessageBlock refused;
    refused.BuildReaderList(0, nullptr, 0);
    refused.WriteU32(CMessageBlock::kMaxListCount + 1);
    // ReadBlock first reads which reader the block is for, as an index into the sender's reader
    // list, so the bad count is met before any reader is known. That is why the box gives the type
    // as "(NULL)".
    const MessageBoxRecord box = FatalBox([&] { refused.ReadBlock(); });
    EXPECT_EQ(box.caption, "\"RuvaZuzur Explanation\" - Improperly formatted network message");
    EXPECT_EQ(box.text, "Encountered fatal error while trying to process a message from a networked computer.  "
                        "Received an improperly formatted message of type \"(NULL)\"  This usually means there is a "
                        "bug in the code that generates and/or handles message of that type.\r\n\r\n"
                        "This error could also be caused by a disruption in the network link.");
}

TEST(MessageBlockLists, AnUnknownNameOfAnotherListIsNotFound)
{
    CNameList ours{"Sword", "Shield"};
    CMessageBlock block;
    block.WriteU32(2);
    block.WriteBits(0, 1);
    block.WriteString("Axe");
    // The count and index are sound, but "Axe" has no match in the receiver's list. For a list
    // other than the readers this gives the not-found box, not the one about a missing handler.
    const MessageBoxRecord box = FatalBox([&] { block.ReadListIndex(ours); });
    EXPECT_EQ(box.caption, "\"RuvaZuzur Explanation\" - Fatal Not Found Error");
    EXPECT_NE(box.text.find("\"Axe\""), std::string::npos);
    EXPECT_NE(box.text.find("referenced by \"Networked Computer (NULL)\""), std::string::npos);
    // The current file name outlives this test, so it is set again for those that follow.
    SetCurrentFileName("Program.EXE");
}

// Supplies three readers, for both directions, for clients and for the server, in a registry that
// is deliberately not in name order. Each test gets fresh readers, so the values and counts they
// record start from nothing.
class MessageBlockReaders : public ::testing::Test {
protected:
    CByteReader m_Chat{"Chat", 3};
    CByteReader m_Move{"Move", 2};
    CByteReader m_Ask{"Ask", 1};
    CBlockReader* m_Registry[3] = {&m_Move, &m_Chat, &m_Ask};
};

TEST_F(MessageBlockReaders, ListIsSortedByNameAndFilteredByKind)
{
    CMessageBlock toClients;
    // Keeps the readers whose kind shares a bit with 2: Chat (3) and Move (2), but not Ask (1).
    // The array passed in is reordered, so its old order must not be relied on afterwards.
    toClients.BuildReaderList(2, m_Registry, 3);
    ASSERT_EQ(toClients.GetReaderCount(), 2u);
    EXPECT_STREQ(toClients.GetReaderList().GetItemName(0), "Chat");
    EXPECT_STREQ(toClients.GetReaderList().GetItemName(1), "Move");
    EXPECT_EQ(toClients.GetReaderList().GetItemName(2), nullptr);
    EXPECT_EQ(m_Chat.m_nRegistered, 1);
    EXPECT_EQ(m_Ask.m_nRegistered, 0);
    EXPECT_EQ(m_Registry[0], &m_Ask);  // the registry itself is sorted
}

TEST_F(MessageBlockReaders, BlocksReachTheirReadersWhateverTheOrderOnEachSide)
{
    CMessageBlock sender, receiver;
    sender.BuildReaderList(2, m_Registry, 3);
    // The extra reader changes the count from 2 to 3, so an index taken over without its name
    // would be read with the wrong width or reach the wrong reader.
    CByteReader theirMove{"Move", 2}, theirChat{"Chat", 2}, theirZoo{"Zoo", 2};
    CBlockReader* theirRegistry[3] = {&theirZoo, &theirChat, &theirMove};
    receiver.BuildReaderList(2, theirRegistry, 3);

    EXPECT_TRUE(sender.BeginBlock(m_Move, 2));
    EXPECT_TRUE(sender.IsGuaranteed());  // the first use sends the count
    sender.WriteU8(10);
    EXPECT_TRUE(sender.BeginBlock(m_Chat, 3));
    sender.WriteU8(20);
    EXPECT_TRUE(sender.BeginBlock(m_Move, 3));
    sender.WriteU8(30);
    // The refused call leaves no bytes behind, so exactly three blocks are delivered.
    EXPECT_FALSE(sender.BeginBlock(m_Ask, 0));  // not a reader of this direction
    Deliver(sender, receiver);
    while (receiver.HasMoreData())
        receiver.ReadBlock();
    EXPECT_EQ(theirMove.m_Values, (std::vector<std::uint8_t>{10, 30}));
    EXPECT_EQ(theirChat.m_Values, (std::vector<std::uint8_t>{20}));
    EXPECT_STREQ(receiver.GetCurrentReader()->GetName(), "Move");

    // Later messages carry index bits only, and modes 2 and 3 are not guaranteed.
    sender.Reset();
    sender.BeginBlock(m_Chat, 2);
    sender.WriteU8(40);
    EXPECT_FALSE(sender.IsGuaranteed());
    // Chat is entry 0 of two, which takes one zero bit, and the payload starts at the next byte.
    EXPECT_EQ(BytesOf(sender), (Bytes{0x00, 40}));
    for (std::uint32_t mode : {0u, 1u, 4u}) {
        sender.Reset();
        sender.BeginBlock(m_Chat, mode);
        EXPECT_TRUE(sender.IsGuaranteed()) << mode;
    }
}

TEST_F(MessageBlockReaders, AMissingReaderIsNamedInTheFatalBox)
{
    CMessageBlock sender, receiver;
    sender.BuildReaderList(2, m_Registry, 3);
    CByteReader onlyChat{"Chat", 2};
    CBlockReader* theirRegistry[1] = {&onlyChat};
    receiver.BuildReaderList(2, theirRegistry, 1);
    sender.BeginBlock(m_Chat, 0);
    sender.WriteU8(1);
    // Chat is read normally; Move is named on its first use but has no match here. The box
    // therefore names Move as the missing type and Chat, the last reader that ran, as a possible
    // cause.
    sender.BeginBlock(m_Move, 0);
    Deliver(sender, receiver);
    const MessageBoxRecord box = FatalBox([&] {
        while (receiver.HasMoreData())
            receiver.ReadBlock();
    });
    EXPECT_EQ(box.caption, "\"RuvaZuzur Explanation\" - Missing network message handler");
    EXPECT_EQ(box.text, "Encountered fatal error while trying to process a message from a networked computer.  "
                        "A message of type \"Move\" was received but no handler for such a message could be found.  "
                        "This usually means you do not have the same version of the game as the other networked "
                        "computer.  But this could also mean there is an error in the \"Chat\" message handler code."
                        "\r\n\r\nThis error could also be caused by a disruption in the network link.");
}

TEST_F(MessageBlockReaders, ABlockThatConsumesNothingCannotHangTheReceiver)
{
    // As the only reader its index takes no bits, and Read takes nothing either. After the first
    // block has used up the count and the name, a further block consumes nothing, so the loop
    // below would run forever if ReadBlock did not end it.
    struct CSilentReader : CBlockReader {
        CSilentReader() : CBlockReader("Ping", 2) {}
        void Read(CMessageBlock&) override {}
    } ping;
    CBlockReader* registry[1] = {&ping};
    CMessageBlock receiver;
    receiver.BuildReaderList(2, registry, 1);
    receiver.WriteU32(1);
    receiver.WriteString("Ping");
    receiver.WriteU8(0x55);  // junk after the block that no block can consume
    const MessageBoxRecord box = FatalBox([&] {
        while (receiver.HasMoreData())
            receiver.ReadBlock();
    });
    EXPECT_EQ(box.caption, "\"RuvaZuzur Explanation\" - Improperly formatted network message");

    CMessageBlock noReaders;  // a peer that claims to have no readers, then sends data
    noReaders.WriteU32(0);
    noReaders.WriteU8(1);
    EXPECT_EQ(FatalBox([&] { noReaders.ReadBlock(); }).caption,
              "\"RuvaZuzur Explanation\" - Improperly formatted network message");
}

// A reader whose payload is a byte and, when the byte is not 0, one nested block of a reader that
// `accepts` takes.
class CNestingReader : public CBlockReader {
public:
    CNestingReader(const char* name, bool (*accepts)(const CBlockReader&)) : CBlockReader(name, 2), m_pAccepts(accepts) {}
    void Read(CMessageBlock& block) override
    {
        std::uint8_t nested = 0;
        block.ReadU8(nested);
        ++m_nRead;
        // The nested block is read inside this call, so each level of nesting uses more of the
        // stack. Both the depth bound and the filter on readers apply here.
        if (nested) block.ReadNestedBlock(m_pAccepts);
    }
    bool (*m_pAccepts)(const CBlockReader&);
    std::uint32_t m_nRead = 0;
};

bool IsBox(const CBlockReader& reader) { return std::strcmp(reader.GetName(), "Box") == 0; }

TEST(MessageBlockNesting, NestedBlocksGoOnlyToTheReadersNamedAndNoDeeperThanTheBound)
{
    CNestingReader box("Box", &IsBox), other("Other", &IsBox);
    CBlockReader* registry[2] = {&box, &other};
    const struct {
        const char*   name;
        std::uint32_t depth;   // blocks inside one another
        bool          last;    // the innermost block is Other's
        bool          sound;
    } cases[] = {
        {"one block", 1, false, true},
        {"as deep as the bound", CMessageBlock::kMaxBlockDepth, false, true},
        {"one deeper", CMessageBlock::kMaxBlockDepth + 1, false, false},
        {"thousands deeper", 5000, false, false},
        {"a reader the nesting one does not name", 2, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New blocks for each case, so that no list table or depth carries over from the case
        // before.
        CMessageBlock sender, receiver;
        sender.BuildReaderList(2, registry, 2);
        receiver.BuildReaderList(2, registry, 2);
        for (std::uint32_t level = 1; level <= c.depth; ++level) {
            sender.BeginBlock(level == c.depth && c.last ? other : box, 0);
            // A 1 announces another block inside this one, and only the innermost block ends the
            // chain with 0.
            sender.WriteU8(level < c.depth ? 1 : 0);
        }
        box.m_nRead = 0;
        EXPECT_EQ(ReadPeerMessage(receiver, sender.GetData(), sender.GetSize()), c.sound);
        // However deep the message goes, even 5000 levels, reading stops at the bound and not
        // after the whole chain has been followed.
        EXPECT_LE(box.m_nRead, CMessageBlock::kMaxBlockDepth);
        if (c.sound) {
            EXPECT_FALSE(receiver.HasMoreData());
        }
    }
    // The depth of a refused message is not carried into the next.
    CMessageBlock sender, receiver;
    sender.BuildReaderList(2, registry, 2);
    receiver.BuildReaderList(2, registry, 2);
    for (std::uint32_t level = 0; level < 3 * CMessageBlock::kMaxBlockDepth; ++level) {
        sender.BeginBlock(box, 0);
        sender.WriteU8(1);
    }
    EXPECT_FALSE(ReadPeerMessage(receiver, sender.GetData(), sender.GetSize()));
    // The same two blocks are used on purpose. The second message sends only index bits, which the
    // receiver can resolve because it learned the name from the refused one, and it is exactly as
    // deep as allowed, so even one level left over would get it refused.
    sender.Reset();
    for (std::uint32_t level = 1; level <= CMessageBlock::kMaxBlockDepth; ++level) {
        sender.BeginBlock(box, 0);
        sender.WriteU8(level < CMessageBlock::kMaxBlockDepth ? 1 : 0);
    }
    EXPECT_TRUE(ReadPeerMessage(receiver, sender.GetData(), sender.GetSize()));
}

class MessageBlockFiles : public DataFolderTest {};

TEST_F(MessageBlockFiles, EmbeddedFilesRoundTripAndMissingOnesSendZero)
{
    namespace fs = std::filesystem;
    // The length is given because the data holds a zero byte, at which a plain C string would end:
    // 4 + 1 + 4 bytes.
    Put("Data/Saves/hero.chr", std::string("CHAR\0DATA", 9));

    CMessageBlock block;
    block.WriteEmbeddedFile("Saves/hero.chr", 0);
    block.WriteEmbeddedFile("Saves/missing.chr", 0);
    // Each file has a four-byte size before its data, and a missing file is just a size of 0. On
    // reading, that 0 creates no file, so the receiver cannot tell a missing file from an empty
    // one.
    EXPECT_EQ(block.GetSize(), 4u + 9u + 4u);
    block.ReadEmbeddedFile("Saves/copy.chr", 0);
    block.ReadEmbeddedFile("Saves/never.chr", 0);
    EXPECT_FALSE(block.HasMoreData());
    EXPECT_EQ(Get("Data/Saves/copy.chr"), std::string("CHAR\0DATA", 9));
    EXPECT_FALSE(fs::exists("Data/Saves/never.chr"));

    CMessageBlock cut;  // a size that the message does not hold: an empty file, nothing consumed
    cut.WriteU32(100);
    cut.WriteU8(1);
    cut.ReadEmbeddedFile("Saves/copy.chr", 0);
    // The copy held nine bytes from the round trip above, so a size of 0 shows that a cut message
    // replaces an existing file and does not leave the old one in place.
    EXPECT_EQ(fs::file_size("Data/Saves/copy.chr"), 0u);
    EXPECT_EQ(cut.GetReadPosition(), 4u);
}

}  // namespace
