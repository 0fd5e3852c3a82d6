/*
 * Writes views of a server map into message bytes, reads those bytes as a client would and
 * compares what the client then draws. The fixture holds both ends in one process: m_ToClient
 * collects the server's blocks, DeliverAndRead moves them to m_FromServer and reads them, and the
 * readers either make view parts or log to m_Log. Network role, player count, queues, view parts
 * and view origin are shared state, so a test switches role before acting for the other end, and
 * TearDown resets them. The last test checks on its own how positions are packed into sixteen
 * bits.
 */
#include "rpg/session/multiplayer/GameNetwork.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/players/NetPlayerInfo.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/entities/animated/EntityAnimatedLine.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/replication/EntityBlockFields.h"
#include "rpg/world/replication/LayerNetworkView.h"
#include "rpg/world/replication/LayerNetworkViewPartBlocks.h"
#include "rpg/world/replication/LayerNetworkViewQueues.h"
#include "rpg/world/sorting/SortList2D.h"
#include "rpg/world/tests/WorldTestParts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace LayerPartFlags;
using namespace LayerViewQueues;

namespace {

using Log = std::vector<std::string>;

// The session's readers of the queued blocks, logging what they read.
class CInvalidateRecorder : public CBlockReader {
public:
    explicit CInvalidateRecorder(Log& log) : CBlockReader(kInvalidateRectReader, 2), m_Log(log) {}
    void Read(CMessageBlock& block) override
    {
        RECT r{};
        block.ReadRect(r);
        m_Log.push_back("redraw " + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                        std::to_string(r.right) + "," + std::to_string(r.bottom));
    }
    Log& m_Log;
};

class CPartFlagRecorder : public CBlockReader {
public:
    explicit CPartFlagRecorder(Log& log) : CBlockReader(kSetPartFlagReader, 2), m_Log(log) {}
    void Read(CMessageBlock& block) override
    {
        // The fields must come off in the order they were written. The serial number has only
        // sixteen bits here, so a larger one arrives as its low half.
        std::uint16_t serial = 0;
        float x = 0, y = 0;
        std::uint32_t flags = 0;
        block.ReadU16(serial);
        block.ReadFloatPair(x, y);
        block.ReadU32(flags);
        char text[64];
        // %g prints whole coordinates without decimals, which lets the expected lines say "at
        // 50,60"; the flags keep their leading zeros.
        std::snprintf(text, sizeof text, "flags %u at %g,%g: %08X", serial, x, y, flags);
        m_Log.push_back(text);
    }
    Log& m_Log;
};

// Sets place and flags before the part joins the map, so the map first meets it in its final
// state. A flag named in both masks ends up cleared, because the removal is applied last. Callers
// keep the pointer only to change the part later and never delete it.
CTestBoxPart* AddBox(CLayer& map, float x, float y, std::uint32_t added = 0, std::uint32_t removed = 0)
{
    auto* part = new CTestBoxPart;
    part->ResetToDefaults();
    part->SetPosition(x, y);
    part->SetFlags((part->GetFlags() | added) & ~removed);
    map.AddLayerPart(part);
    return part;
}

class LayerNetworkView : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Server.SetSize(1024, 1024));
        BuildReaders(m_ToClient);
        BuildReaders(m_FromServer);
        // Tests begin in the server's role; building an SClient turns the second argument to false
        // for the client's.
        SetGameNetworkState(true, true);
    }

    void TearDown() override
    {
        // None of this state belongs to the fixture object, so leftovers would reach the next
        // test: its view parts would be miscounted, or old rectangles sent ahead of its view.
        DeleteViewParts();
        ClearAll();
        SetGameNetworkState(false, true);
        CLayerHolder::SetPlayers(0, {});
        SetNetworkViewOrigin({0, 0});
    }

    // Both ends have to be built from the same readers in the same order, since a block refers to
    // its reader instead of describing itself.
    void BuildReaders(CMessageBlock& block)
    {
        std::vector<CBlockReader*> registry{&CLayerBlockReader::Get(), &m_BoxReader, &m_Invalidate, &m_PartFlags};
        registry.insert(registry.end(), GetEntityBlockReaders(), GetEntityBlockReaders() + kEntityBlockReaderCount);
        registry.push_back(&CEntityAnimatedLine::GetBlockReader());
        block.BuildReaderList(2, registry.data(), static_cast<std::uint32_t>(registry.size()));
    }

    // The bytes of a view block of rectangle (64, 32, 864, 632) whose part blocks `writeParts`
    // writes, answering their count.
    std::vector<std::uint8_t> HandMadeView(const std::function<std::uint16_t(CMessageBlock&)>& writeParts)
    {
        CMessageBlock message;
        BuildReaders(message);
        message.BeginBlock(CLayerBlockReader::Get(), 2);
        // The length field starts here, followed by four edges of two bytes each and then the part
        // count, which puts the count at at + 4 + 8. Both numbers are written as zero first
        // because neither is known until the parts are in.
        const std::uint32_t at = message.GetSize();
        message.WriteU32(0);
        for (const std::uint16_t edge : {64, 32, 864, 632}) message.WriteU16(edge);
        message.WriteU16(0);
        message.PatchU16(writeParts(message), at + 4 + 8);
        // The length leaves out its own four bytes: a view without parts would say 8 + 2 = 10.
        message.PatchU32(message.GetSize() - at - 4, at);
        return std::vector<std::uint8_t>(message.GetData(), message.GetData() + message.GetSize());
    }

    // The parts of the server map that a view of the rectangle carries, in the order it does.
    std::vector<const CLayerPart*> PartsInView(const RECT& view)
    {
        CObjectList found;
        // The query uses the snapped rectangle, because an area cut at the raw edges could find
        // other parts than the view carries.
        const RECT area = SnapViewToTiles(view);
        m_Server.GetSortList().AreaQuery(found, &area, RectKind::kDrawn, kVisible | kActive,
                                         kClientSideData | kMarkedForDeletion, 0);
        std::vector<const CLayerPart*> parts;
        for (std::uint32_t i = 0; i < found.GetCount(); ++i) parts.push_back(static_cast<CLayerPart*>(found[i]));
        return parts;
    }

    // Hands what the server wrote to the client and reads every block of it.
    void DeliverAndRead()
    {
        m_FromServer.Reset();
        m_FromServer.AppendBytes(m_ToClient.GetData(), m_ToClient.GetSize());
        // Emptied so that a second view in the same test arrives without the bytes of the first.
        m_ToClient.Reset();
        while (m_FromServer.HasMoreData()) m_FromServer.ReadBlock();
    }

    // A client game whose current map is the client's copy of the map.
    struct SClient {
        // Switches the whole process to the client's role and does not switch it back when
        // destroyed. Server-side steps belong before it, or after an explicit
        // SetGameNetworkState(true, true).
        SClient()
        {
            SetGameNetworkState(true, false);
            map->SetSize(1024, 1024);
            session.SetPlayerLayer(map, 0);
        }
        CTestLayerHolder session{800, 600};
        CLayer*      map = new CLayer;  // the session's
    };

    // Declared ahead of the two recorders, which keep references to it, so it is built before them
    // and destroyed after them.
    Log                    m_Log;
    CSimplePartBlockReader m_BoxReader{"CTestBoxPartBlockReader", *CTestBoxPart::GetStaticClassInfo()};
    CInvalidateRecorder    m_Invalidate{m_Log};
    CPartFlagRecorder      m_PartFlags{m_Log};
    CMessageBlock          m_ToClient;
    CMessageBlock          m_FromServer;
    CLayer                 m_Server;
};

// ExpectDrawnAlike masks both sides with these bits, so a difference in another flag does not fail
// a test.
constexpr std::uint32_t kSentFlags = kStationary | kVisible | kActive;

// The client's copy draws as the server's part: class, place and state flags.
void ExpectDrawnAlike(const CLayerPart& server, const CLayerPart& client)
{
    EXPECT_EQ(client.GetClassInfo(), server.GetClassInfo());
    EXPECT_EQ(client.GetXInt(), server.GetXInt());
    EXPECT_EQ(client.GetYInt(), server.GetYInt());
    EXPECT_EQ(client.GetFlags() & kSentFlags, server.GetFlags() & kSentFlags);
}

}  // namespace

TEST_F(LayerNetworkView, ClientDrawsThePartsTheServerSeesInThePlayersView)
{
    CLayerHolder::SetPlayers(2, {});
    CTestBoxPart* still = AddBox(m_Server, 100, 120);
    AddBox(m_Server, 300, 200, 0, kStationary);
    AddBox(m_Server, 400, 300, 0, kVisible);      // hidden
    AddBox(m_Server, 500, 300, kClientSideData);  // the client has its own copy
    AddBox(m_Server, 1000, 1000);                 // outside the view
    const RECT view{64, 32, 864, 632};
    const std::vector<const CLayerPart*> sent = PartsInView(view);
    // Only the first two boxes qualify. Pinning the number here matters because the later
    // comparison runs over this list and would pass without checking anything if it were empty.
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_TRUE(m_Server.WriteClientView(m_ToClient, 1, view));

    SClient client;
    // Stands for the copy the client loaded itself; receiving a view must leave it on the client's
    // map.
    CTestBoxPart* own = AddBox(*client.map, 500, 300, kClientSideData);
    DeliverAndRead();

    ASSERT_EQ(GetViewPartCount(), sent.size());
    for (std::uint32_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectDrawnAlike(*sent[i], *GetViewPart(i));
        // View parts are kept apart from the map's own parts, which is why they can be replaced as
        // a whole with the next view.
        EXPECT_EQ(GetViewPart(i)->GetMap(), nullptr);
    }
    EXPECT_TRUE(client.map->WasViewReceived());
    // The top left corner of the view has to reach both the map's saved data and the session's
    // player 0.
    EXPECT_EQ(client.map->GetSaveData().m_ViewPosition, (SFloatPair{64.0f, 32.0f}));
    EXPECT_EQ(client.session.GetPlayer(0)->m_ViewTopLeft[0], 64.0f);
    EXPECT_EQ(own->GetMap(), client.map);

    // The next view replaces the parts: a part shown meanwhile comes with it, one hidden is gone.
    SetGameNetworkState(true, true);
    // These changes belong to the server's map, hence the return to the server's role just before
    // them.
    still->RemoveFlags(kVisible);
    // Added hidden and shown afterwards, so the part comes into the view through a flag change and
    // not through being added.
    CTestBoxPart* shown = AddBox(m_Server, 600, 400, 0, kVisible);
    shown->AddFlags(kVisible);
    const std::vector<const CLayerPart*> next = PartsInView(view);
    ASSERT_TRUE(m_Server.WriteClientView(m_ToClient, 1, view));
    SetGameNetworkState(true, false);
    DeliverAndRead();
    ASSERT_EQ(GetViewPartCount(), next.size());
    for (std::uint32_t i = 0; i < next.size(); ++i) ExpectDrawnAlike(*next[i], *GetViewPart(i));
}

TEST_F(LayerNetworkView, FlagChangesQueueForRemotePlayersAndPrecedeTheirView)
{
    CTestBoxPart* still = AddBox(m_Server, 10, 20);
    CTestBoxPart* moving = AddBox(m_Server, 30, 40, 0, kStationary);
    CTestBoxPart* clientSide = AddBox(m_Server, 50, 60, kClientSideData);
    // Wider than the sixteen bits sent: 0x10007 keeps only its low half and is logged as 7.
    clientSide->SetSerialNumber(0x10007);
    CTestBoxPart* unnumbered = AddBox(m_Server, 70, 80, kClientSideData);
    CTestBoxPart* clientRun = AddBox(m_Server, 90, 100, kClientSideData | kUpdatesOnClient);
    clientRun->SetSerialNumber(9);
    // Index 0 is the host, so three players mean two remote ones.
    CLayerHolder::SetPlayers(3, {});  // the parts came before the remote players

    still->RemoveFlags(kVisible);
    moving->RemoveFlags(kVisible);
    clientSide->RemoveFlags(kActive);
    unnumbered->RemoveFlags(kActive);
    clientRun->RemoveFlags(kActive);
    // The box was hidden while not stationary and becomes stationary only now; its rectangle is
    // queued once in all, 30,40,40,50 for a box ten units wide and high.
    moving->AddFlags(kStationary);

    EXPECT_EQ(GetQueuedRedrawRectCount(0), 0u);  // the host draws its own map
    EXPECT_EQ(GetQueuedPartFlagCount(0), 0u);
    for (std::uint32_t player : {1u, 2u}) {
        EXPECT_EQ(GetQueuedRedrawRectCount(player), 2u);
        EXPECT_EQ(GetQueuedPartFlagCount(player), 2u);
    }

    // A part added now is redrawn where it came; a client-side one is the clients' own.
    AddBox(m_Server, 200, 200);
    AddBox(m_Server, 300, 300, kClientSideData);
    // Without a client map the view is skipped by its length and the blocks after it are read.
    ASSERT_TRUE(m_Server.WriteClientView(m_ToClient, 2, RECT{0, 0, 800, 600}));
    m_ToClient.BeginBlock(m_Invalidate, 0);
    // This hand-made block behind the view gives the last line of the log. It can only be read if
    // the skipped view ended at exactly the byte its length named.
    m_ToClient.WriteRect(RECT{1, 2, 3, 4});
    DeliverAndRead();
    // Queued blocks come out ahead of the view, flags before rectangles, and the rectangles in the
    // order in which they were queued.
    EXPECT_EQ(m_Log, (Log{"flags 7 at 50,60: 28260000", "redraw 10,20,20,30", "redraw 30,40,40,50",
                          "redraw 200,200,210,210", "redraw 1,2,3,4"}));
    EXPECT_EQ(GetViewPartCount(), 0u);
    EXPECT_EQ(GetQueuedRedrawRectCount(2), 0u);
    EXPECT_EQ(GetQueuedPartFlagCount(2), 0u);
    // Writing a view empties the queues of that player alone: player 1 still holds the rectangles
    // at 10,20, at 30,40 and at 200,200.
    EXPECT_EQ(GetQueuedRedrawRectCount(1), 3u);  // player 1's wait for its own view
}

TEST_F(LayerNetworkView, PlayersPastTheFourthHaveNoQueues)
{
    CTestBoxPart* still = AddBox(m_Server, 10, 20);
    CLayerHolder::SetPlayers(6, {});
    still->RemoveFlags(kVisible);
    // The limit counts the host's index too, so with four places players 1 to 3 hold one rectangle
    // each and players 4 and 5 hold none.
    for (std::uint32_t player = 1; player < 6; ++player)
        EXPECT_EQ(GetQueuedRedrawRectCount(player), player < kMaxViewPlayers ? 1u : 0u) << player;
    // An index past the limit is answered with false, and nothing is stored.
    EXPECT_FALSE(QueueRedrawRect(4, RECT{}));
    EXPECT_FALSE(QueuePartFlags(kMaxViewPlayers, SPartFlagRecord{1, 0, 0, 0}));
    // Having no queues does not cost a player the view itself.
    EXPECT_TRUE(m_Server.WriteClientView(m_ToClient, 5, RECT{0, 0, 800, 600}));
}

TEST_F(LayerNetworkView, JoiningClientLearnsClientSidePartsChangedSinceLoading)
{
    CMessageBlock toPlayer;
    BuildReaders(toPlayer);
    struct SCase {
        std::uint32_t serial, added, removed;
    };
    const SCase cases[] = {
        {3, 0, kVisible},                     // hidden since loading: sent
        {4, 0, 0},                            // as loaded
        {5, kCollideable, kCollideable},      // a flag that is not shown state
        {0, 0, kVisible},                     // no number to find it by
        {6, kUpdatesOnClient, kActive},       // runs on the client itself
    };
    float x = 64;
    for (const SCase& c : cases) {
        // x grows before it is passed, so the first box stands at 64 + 64 = 128, the place the
        // expected line names. kUpdatesOnClient goes in here, before the flags are saved, so that
        // in the last row only kActive differs from the saved copy.
        CTestBoxPart* part = AddBox(m_Server, x += 64, 100, kClientSideData | (c.added & kUpdatesOnClient));
        part->SetSerialNumber(c.serial);
        // The saved copy plays the flags as loaded; whatever changes after this call is what a
        // joining client cannot know. Saving later would hide every change.
        part->SaveFlagCopy();
        part->SetFlags((part->GetFlags() | c.added) & ~c.removed);
    }
    m_Server.GetSaveData().WriteClientSideState(toPlayer);
    m_FromServer.AppendBytes(toPlayer.GetData(), toPlayer.GetSize());
    while (m_FromServer.HasMoreData()) m_FromServer.ReadBlock();
    EXPECT_EQ(m_Log, (Log{"flags 3 at 128,100: 28A40000"}));
}

TEST_F(LayerNetworkView, MalformedViewsAreDroppedWhole)
{
    AddBox(m_Server, 100, 120);
    AddBox(m_Server, 200, 120);
    CLayerHolder::SetPlayers(2, {});  // no redraw queued ahead of the view
    ASSERT_TRUE(m_Server.WriteClientView(m_ToClient, 1, RECT{0, 0, 800, 600}));
    using Bytes = std::vector<std::uint8_t>;
    const Bytes good(m_ToClient.GetData(), m_ToClient.GetData() + m_ToClient.GetSize());
    // The view block: its reader reference, the length of the rest, the rectangle, the part
    // count and the part blocks.
    std::size_t lengthAt = 0;
    // Looks for the length by what it must say, not at a fixed offset: the first place whose
    // sixteen bits, low byte first, equal the number of bytes behind a four-byte field. With 60
    // bytes in all and the field at offset 2 that number is 60 - 2 - 4 = 54.
    while (lengthAt + 4 <= good.size() &&
           good[lengthAt] + (good[lengthAt + 1] << 8) != static_cast<int>(good.size() - lengthAt - 4))
        ++lengthAt;
    // Stops the test if the search ran off the end, as the rows below index the bytes from
    // lengthAt.
    ASSERT_LT(lengthAt + 4, good.size());
    const std::size_t countAt = lengthAt + 4 + 8;
    const auto damaged = [&](const std::function<void(Bytes&)>& damage) {
        Bytes bytes = good;
        damage(bytes);
        return bytes;
    };
    // The count of 1 agrees with the one nested block, so the view is well formed up to the point
    // where that block yields no part.
    const auto viewNesting = [&](const CBlockReader& reader) {
        return HandMadeView([&](CMessageBlock& message) {
            message.BeginBlock(reader, 2);
            message.WriteRect(RECT{});
            return std::uint16_t{1};
        });
    };

    struct SCase {
        const char* name;
        Bytes       bytes;
    };
    // Each row damages its own copy of the good bytes. The large count reads 0x7FFF, or 32767
    // parts; one more part than blocks means 3 claimed and 2 present; taking 3 off the length
    // makes the last part block run past the end of the view.
    const SCase cases[] = {
        {"length past the data", damaged([&](Bytes& b) { b[lengthAt] += 1; })},
        {"cut in a part block", damaged([&](Bytes& b) { b.resize(b.size() - 2); })},
        {"cut in the rectangle", damaged([&](Bytes& b) { b.resize(lengthAt + 6); b[lengthAt] = 2; })},
        {"count past the bytes", damaged([&](Bytes& b) { b[countAt] = 0xFF; b[countAt + 1] = 0x7F; })},
        {"more parts than blocks", damaged([&](Bytes& b) { b[countAt] += 1; })},
        {"length shorter than the parts", damaged([&](Bytes& b) { b[lengthAt] -= 3; })},
        {"a nested block that makes no part", viewNesting(m_Invalidate)},
        {"a nested view block", viewNesting(CLayerBlockReader::Get())},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new client for each row, so that a received mark cannot be left over from the row
        // before.
        SClient client;
        CMessageBlock received;
        BuildReaders(received);
        received.AppendBytes(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()));
        received.SetPeerInput(true);
        received.ReadBlock();
        EXPECT_EQ(GetViewPartCount(), 0u);
        EXPECT_FALSE(client.map->WasViewReceived());
        // One ReadBlock has to use up the message even where bytes follow the stated length: once
        // a view is refused, no later block start in the message is relied on.
        EXPECT_FALSE(received.HasMoreData());
        // The nested redraw block must not reach its own reader, which would have logged a line.
        EXPECT_EQ(m_Log, Log{});
    }

    // The undamaged view draws.
    SClient client;
    CMessageBlock received;
    BuildReaders(received);
    received.AppendBytes(good.data(), static_cast<std::uint32_t>(good.size()));
    received.ReadBlock();
    // The same bytes without damage give both boxes, which shows that the refusals above come from
    // the damage and not from the setup.
    EXPECT_EQ(GetViewPartCount(), 2u);
    EXPECT_TRUE(client.map->WasViewReceived());
}

TEST_F(LayerNetworkView, EntitiesTravelRelativeToTheViewTheyAreIn)
{
    const std::vector<std::uint8_t> bytes = HandMadeView([](CMessageBlock& message) {
        CEntityAnimated walker;
        walker.ResetToDefaults();
        walker.SetPosition(400.0f, 300.0f);
        // Relative to this origin the walker's place is 400 - 64 = 336 and 300 - 32 = 268.
        SetNetworkViewOrigin({64, 32});  // as the server's view sets it
        return static_cast<std::uint16_t>(walker.WriteToBlock(message, true));
    });
    SClient client;
    // Clears what the writing side left in the shared origin. The reader must now take the origin
    // from the view's rectangle to get back to 336 + 64 = 400 and 268 + 32 = 300.
    SetNetworkViewOrigin({0, 0});
    m_FromServer.AppendBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    m_FromServer.ReadBlock();
    ASSERT_EQ(GetViewPartCount(), 1u);
    const CLayerPart* copy = GetViewPart(0);
    EXPECT_TRUE(copy->IsKindOf(CEntityAnimated::GetStaticClassInfo()));
    EXPECT_EQ(copy->GetXInt(), 400);
    EXPECT_EQ(copy->GetYInt(), 300);
}

TEST_F(LayerNetworkView, AClientsLineHasTheServersBandsAndBounds)
{
    CLayerHolder::SetPlayers(2, {});
    auto* line = new CEntityAnimatedLine;
    line->ResetToDefaults();
    m_Server.AddLayerPart(line);
    // The line gets its ends only after joining the map, so finding it in the query below also
    // depends on the map following the change.
    line->SetLine(0, 100, 50, 100);
    const RECT view{0, 0, 800, 600};
    ASSERT_EQ(PartsInView(view).size(), 1u);
    ASSERT_TRUE(m_Server.WriteClientView(m_ToClient, 1, view));

    SClient client;
    DeliverAndRead();
    ASSERT_EQ(GetViewPartCount(), 1u);
    ASSERT_TRUE(GetViewPart(0)->IsKindOf(CEntityAnimatedLine::GetStaticClassInfo()));
    const auto& copy = static_cast<const CEntityAnimatedLine&>(*GetViewPart(0));
    // Both ends are held to literal values and not just to each other, so an error they share
    // fails too.
    for (const CEntityAnimatedLine* side : {static_cast<const CEntityAnimatedLine*>(line), &copy}) {
        const RECT bounds = side->GetBounds();
        // The bounds run from 96 to 128 and the two bands end at 112 and 128, sixteen units
        // apiece, around a line drawn at y = 100.
        EXPECT_EQ(std::vector<LONG>({bounds.left, bounds.top, bounds.right, bounds.bottom}),
                  std::vector<LONG>({0, 96, 50, 128}));
        ASSERT_EQ(side->GetSegmentCount(), 2u);
        EXPECT_EQ(side->GetSegmentBand(0).bottom, 112);
        EXPECT_EQ(side->GetSegmentBand(1).bottom, 128);
    }
}

TEST(LayerPositionCode, CoversTheMapAndItsMarginInSixteenBits)
{
    CLayer map;
    ASSERT_TRUE(map.SetSize(1024, 2048));
    struct SCase {
        float         x, y;
        std::uint16_t codeX, codeY;
    };
    // The codes span the map plus 800 units on the left and right and 600 above and below. For x =
    // 512 on a map 1024 wide that gives (512 + 800) / (1024 + 1600) * 65534 = 32767.
    const SCase cases[] = {
        {-800, -600, 0, 0},
        {1024 + 800, 2048 + 600, 65534, 65534},
        {-5000, 99999, 0, 65534},             // clamped, never 65535
        {512, 1024, 32767, 32767},            // the middle
    };
    for (const SCase& c : cases) {
        CMessageBlock block;
        const SFloatPoint position{c.x, c.y};
        map.WritePosition(block, &position);
        std::uint16_t x = 0, y = 0;
        block.ReadU16(x);
        block.ReadU16(y);
        EXPECT_EQ(x, c.codeX) << c.x;
        EXPECT_EQ(y, c.codeY) << c.y;
    }

    CMessageBlock block;
    const SFloatPoint position{300.0f, 400.0f};
    map.WritePosition(block, &position);
    // A null position is still written, and reads back as a success with `present` false; a failed
    // read is told apart by its return value.
    map.WritePosition(block, nullptr);
    block.WriteU16(0);  // a position cut short
    SFloatPoint read;
    bool present = false;
    EXPECT_TRUE(map.ReadPosition(block, read, present));
    EXPECT_TRUE(present);
    // The tolerance is one step of the code: 2624 / 65534, about 0.04 units across, and 3248 /
    // 65534, about 0.05 units down.
    EXPECT_NEAR(read.x, 300.0f, (1024 + 1600) / 65534.0f);
    EXPECT_NEAR(read.y, 400.0f, (2048 + 1200) / 65534.0f);
    EXPECT_TRUE(map.ReadPosition(block, read, present));
    EXPECT_FALSE(present);
    EXPECT_FALSE(map.ReadPosition(block, read, present));
    EXPECT_FALSE(present);
}
