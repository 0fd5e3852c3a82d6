// The mouse block a client sends and the cursor the server sends back: the block's wire form and
// the bounds on a peer's coordinates, short blocks, which senders reach a controller, and the
// cursor stub that sends only changes and restarts.

#include "rpg/ai/player/AnimatedCursorStub.h"
#include "rpg/ai/player/MouseDataBlock.h"
#include "rpg/ai/player/PointClickAI.h"
#include "rpg/ai/rendering/tests/LoopbackCalls.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

constexpr std::int32_t kLimit = SMouseData::kCoordinateLimit;

// A received block: what the writer put in, read as a peer's data.
std::unique_ptr<CMessageBlock> Received(const std::function<void(CMessageBlock&)>& write)
{
    auto block = std::make_unique<CMessageBlock>();
    write(*block);
    // Set once the writing is done, so the reader meets the content as a peer's data.
    block->SetPeerInput(true);
    return block;
}

TEST(MouseData, APeersCoordinatesAreBoundedAsTheyAreRead)
{
    const std::int32_t most = std::numeric_limits<std::int32_t>::max();
    const std::int32_t least = std::numeric_limits<std::int32_t>::min();
    // The rows cover ordinary values, the limits themselves, the extremes of the type, and values
    // just past the upper limit or just above the type's minimum. The lower bound is -kLimit, so
    // the range is symmetric.
    const struct {
        std::int32_t x, y, readX, readY;
    } cases[] = {
        {320, -17, 320, -17},
        {kLimit, -kLimit, kLimit, -kLimit},
        {most, least, kLimit, -kLimit},  // x + 1 of the largest would overflow further on
        {kLimit + 1, least + 1, kLimit, -kLimit},
    };
    for (const auto& c : cases) {
        auto block = Received([&](CMessageBlock& b) { WriteMouseData(b, {c.x, c.y, 5, true}); });
        SMouseData read;
        ASSERT_TRUE(ReadMouseData(*block, read));
        EXPECT_EQ(read.x, c.readX) << c.x;
        EXPECT_EQ(read.y, c.readY) << c.y;
        // Only the coordinates are bounded; the input bits and the map flag come through as
        // written.
        EXPECT_EQ(read.input, 5u);
        EXPECT_TRUE(read.overMap);
    }
}

TEST(MouseData, AShortBlockIsDropped)
{
    // The blocks end at different points: before x, before y, and after both coordinates but
    // before the bits.
    const std::function<void(CMessageBlock&)> shortBlocks[] = {
        [](CMessageBlock&) {},
        [](CMessageBlock& b) { b.WriteU32(10); },
        [](CMessageBlock& b) { b.WriteU32(10), b.WriteU32(20); },  // no bits
    };
    for (const auto& write : shortBlocks) {
        auto       block = Received(write);
        SMouseData read;
        EXPECT_FALSE(ReadMouseData(*block, read));
    }
}

TEST(MouseData, OnlyASenderWithACharacterAndAControllerReachesIt)
{
    CEntityWalking controlled, plain;
    controlled.ResetToDefaults();
    plain.ResetToDefaults();
    auto* controller = new CPointClickAI;
    controller->ResetToDefaults();
    controlled.AddAI(controller);
    controller->m_bDoNothingUntilReleased = 0;  // a controller that begins waits for the buttons: start free
    // Slot 0 has a character with a controller, slot 1 a character without one, and slot 2 no
    // character.
    CLayerHolder::SetPlayers(3, {&controlled, &plain, nullptr});

    // In order: no controller, no character, an index past the three players, and a negative
    // index.
    for (const std::int32_t sender : {1, 2, 7, -1}) {
        auto block = Received([](CMessageBlock& b) { WriteMouseData(b, {5, 6, 1, false}); });
        ReadMouseDataFromClient(*block, sender);
        // A dropped report is still read to its end, so none of its bytes are left over in the
        // block.
        EXPECT_FALSE(block->HasMoreData()) << "the block of sender " << sender << " is read";
        EXPECT_FALSE(controller->IsWaitingForButtonsUp()) << "and dropped";
    }
    auto block = Received([](CMessageBlock& b) { WriteMouseData(b, {5, 6, 1, false}); });
    // The same report as in the loop, now from slot 0, so the sender alone makes the difference.
    ReadMouseDataFromClient(*block, 0);
    EXPECT_TRUE(controller->IsWaitingForButtonsUp()) << "off the map view: clicks wait for the buttons";
    EXPECT_TRUE(controller->IsCursorResendForced());
    EXPECT_EQ(controller->m_bSmartCursorActive, 0);
    // The characters live on this test's stack, so the holder has to let go of them before they
    // are destroyed.
    CLayerHolder::SetPlayers(0, {});
}

TEST(AnimatedCursorStub, SendsAChangedCursorAndAnUnchangedOneOnlyAfterARestartRequest)
{
    CLoopbackCalls calls;
    calls.players = 1;
    SetRemoteCallSession(&calls);
    // The suffix after the at sign is the player the call went to, here player 0.
    const std::string call = "CMouseAnimatedCursorManagerRemoteStub::Client_ReciveNewValues@0";
    CMouseAnimatedCursorManagerRemoteStub stub;

    stub.SendIfChanged(0);
    EXPECT_TRUE(calls.Deliver().empty()) << "nothing is sent while nothing changed";
    stub.SetCursor(3);
    stub.SendIfChanged(0);
    EXPECT_EQ(calls.Deliver(), std::vector<std::string>{call});
    stub.SendIfChanged(0);
    EXPECT_TRUE(calls.Deliver().empty()) << "an unchanged cursor is not sent again";

    // The cursor is still 3 from before, so only the request can cause the next send.
    stub.RequestRestart();
    stub.SendIfChanged(0);
    EXPECT_EQ(calls.Deliver(), std::vector<std::string>{call}) << "a restart sends even an unchanged cursor";
    stub.SendIfChanged(0);
    EXPECT_TRUE(calls.Deliver().empty()) << "the request is spent";
    // The session is a local object, so the global pointer to it is cleared before it goes out of
    // scope.
    SetRemoteCallSession(nullptr);
}

}  // namespace
