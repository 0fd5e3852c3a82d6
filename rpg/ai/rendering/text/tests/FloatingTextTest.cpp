// Floating text: how a stack's lines hold, fade, force-fade and go; how the network path sends a
// line to every player and the client's handler puts it in the part's client stack; the bodies
// the handler drops and the bound on a stack.
#include "rpg/ai/rendering/tests/LocalMapTest.h"
#include "rpg/ai/rendering/tests/LoopbackCalls.h"
#include "rpg/ai/rendering/text/AIFloatingText.h"
#include "rpg/ai/rendering/text/AIFloatingTextClient.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/session/multiplayer/SyncedDataPackage.h"
#include "rpg/session/multiplayer/SyncedToClientDataArray.h"
#include "rpg/world/map/Layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Offers two things to test: a bare stack that belongs to no part, for holding and fading, and a
// part on the map for the paths through AddLine and the handler.
class FloatingTextTest : public LocalMapTest {
protected:
    void SetUp() override
    {
        LocalMapTest::SetUp();
        m_part = new CTestAnimatedEntity;
        m_part->ResetToDefaults();
        m_map->AddLayerPart(m_part);
        m_stack.ResetToDefaults();
    }
    void TearDown() override
    {
        // The network flag and the session are global, so they are put back here, or the next test
        // would start in a network game.
        CLayer::SetNetworkGame(false);
        SetRemoteCallSession(nullptr);
        LocalMapTest::TearDown();
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (std::uint32_t i = 0; i < m_stack.GetLineCount(); ++i) texts.emplace_back(m_stack.GetLine(i)->m_Text.GetCString());
        return texts;
    }

    CTestAnimatedEntity* m_part = nullptr;  // owned by the map
    CAIFloatingText      m_stack;
};

// Both lines have the same hold time and fade in step. One second leaves a hold of exactly 0,
// which is not yet below 0. The next 0.1 s takes 10 * 0.1 = 1 off the opacity, and a line at
// exactly 0 is still kept.
TEST_F(FloatingTextTest, LinesHoldThenFadeAndGoNewestFirst)
{
    m_stack.InsertLine("old");
    m_stack.InsertLine("new");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"new", "old"}));
    m_stack.Update(m_part, 1.0f);
    EXPECT_EQ(m_stack.GetLine(0)->m_fOpacity, 1.0f) << "a second of hold, exactly used up";
    m_stack.Update(m_part, 0.1f);
    EXPECT_EQ(m_stack.GetLine(0)->m_fOpacity, 0.0f) << "10 per second, reaching exactly 0, stays";
    EXPECT_EQ(m_stack.GetLineCount(), 2u);
    m_stack.Update(m_part, 0.01f);
    EXPECT_EQ(m_stack.GetLineCount(), 0u) << "below 0 goes, and every later faded line with it";
}

// "e" is the newest at index 0 and "a" the oldest at index 4. Indexes 0 to 2 still hold. In 0.01 s
// index 3 fades with a force of 1.4 to 0.86, and index 4 with 2.2 to 0.78.
TEST_F(FloatingTextTest, LinesPastTheThresholdFadeEverFaster)
{
    for (const char* text : {"a", "b", "c", "d", "e"}) m_stack.InsertLine(text);
    m_stack.Update(m_part, 0.01f);
    const struct {
        std::uint32_t index;
        float         opacity;
    } cases[] = {{0, 1.0f}, {2, 1.0f}, {3, 1.0f - 1.4f * 10 * 0.01f}, {4, 1.0f - 2.2f * 10 * 0.01f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(m_stack.GetLine(c.index)->m_fOpacity, c.opacity) << c.index;
}

// Inserts 37 lines, "0" to "36". The five oldest are dropped, which leaves "5" to "36" with "36"
// in front.
TEST_F(FloatingTextTest, AStackKeepsItsNewestLinesOnly)
{
    for (std::uint32_t i = 0; i < CAIFloatingText::kMaxLines + 5; ++i) m_stack.InsertLine(std::to_string(i).c_str());
    EXPECT_EQ(m_stack.GetLineCount(), CAIFloatingText::kMaxLines);
    EXPECT_EQ(Texts().front(), std::to_string(CAIFloatingText::kMaxLines + 4));
}

// The network flag is off here, so AddLine gives the part a stack of its own and sends nothing.
TEST_F(FloatingTextTest, SinglePlayerPartCarriesItsOwnStack)
{
    CAIFloatingText::AddLine(m_part, "hit");
    auto* stack = static_cast<CAIFloatingText*>(m_part->FindAI(CAIFloatingText::GetStaticClassInfo(), false));
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->GetLineCount(), 1u);
    EXPECT_FALSE(stack->RemoveWhenOwnerDies());
}

// Sends the same line twice, before and after the client object exists. The single line found at
// the end shows that the first one was dropped and not kept for later.
TEST_F(FloatingTextTest, NetworkLineGoesToEveryPlayerAndLandsInTheClientStack)
{
    CLoopbackCalls calls;
    SetRemoteCallSession(&calls);
    CLayer::SetNetworkGame(true);
    CAIFloatingText::AddLine(m_part, "healed");
    EXPECT_EQ(m_part->FindAI(CAIFloatingText::GetStaticClassInfo(), false), nullptr) << "no stack on the server";
    ASSERT_NE(m_part->FindAI(CAIFloatingTextServer::GetStaticClassInfo(), false), nullptr);
    const std::string name = "CAIFloatingText::Client_AddLineFromServer";
    calls.Deliver();  // the part has no client object yet: ignored

    // Preparing the synced data lets the server AI that AddLine added create the client object.
    m_part->PrepareSyncedData();
    CSyncedToClientDataPackage& package = *m_part->GetSyncedToClientDataPackage();
    auto* client = static_cast<CAIFloatingTextClient*>(
        package.GetCurrentData().FindByClass(CAIFloatingTextClient::GetStaticClassInfo()));
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->m_nPlayerIndex, -1) << "no player's character";
    package.GetDataArray().assign(1, client);  // what the part's readers see on this machine

    CAIFloatingText::AddLine(m_part, "healed");
    // The call goes out once for each player index, so the host's own index 0 is listed beside 1.
    EXPECT_EQ(calls.Deliver(), (std::vector<std::string>{name + "@0", name + "@1"}));
    ASSERT_EQ(client->GetStack().GetLineCount(), 1u);
    EXPECT_STREQ(client->GetStack().GetLine(0)->m_Text.GetCString(), "healed");
    package.GetDataArray().clear();
}

// The cases fail one after another along the handler's checks: the id, the text's terminator, then
// the package lookup.
TEST_F(FloatingTextTest, HandlerDropsShortBodiesAndUnknownPackages)
{
    const std::uint16_t id = m_part->GetSyncedDataId();
    CAIFloatingTextClient client;
    m_part->GetSyncedToClientDataPackage()->GetDataArray().assign(1, &client);
    const auto body = [](std::uint16_t package, const std::string& text) {
        // Writes the id low byte first, so 0x0102 becomes the bytes 02 01, followed by the text
        // exactly as given.
        return std::string{static_cast<char>(package & 0xFF), static_cast<char>(package >> 8)} + text;
    };
    // A length of 3 takes in the literal's closing zero byte. Plain "ab" converts to two
    // characters, and so makes the body without a terminator.
    const struct {
        const char* why;
        std::string bytes;
        std::uint32_t lines;
    } cases[] = {
        {"no whole id", "x", 0},
        {"no terminator", body(id, "ab"), 0},
        {"unknown package", body(static_cast<std::uint16_t>(id + 100), std::string("ab", 3)), 0},
        {"a whole body", body(id, std::string("ab", 3)), 1},
    };
    // All cases share one client stack and its lines are never cleared, so the body that adds a
    // line comes last.
    for (const auto& c : cases) {
        CMessageBlock block;
        block.WriteBytes(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()));
        CAIFloatingText::HandleAddLineFromServer(block);
        EXPECT_EQ(client.GetStack().GetLineCount(), c.lines) << c.why;
    }
    // The client is a local object, so the package has to let go of its pointer before the test
    // ends.
    m_part->GetSyncedToClientDataPackage()->GetDataArray().clear();
}

}  // namespace
