// Conversations where the session runs: which replies a node offers, how a player's reply is
// checked against what was offered to that player, ending a node through its default reply or the
// tree's cancel action, the bounded cancel loop, a click on the map cancelling only after the
// guard time (the pointer shows "In Dialog", then "Cancel Dialog"), the speaker's flag, what else
// ends a conversation (the speaker going away, destroyed or to combat, the player's death), and
// the party's relocation refused while a player talks. One host on 127.0.0.2 with its own player
// character.
#include "rpg/ai/player/PointClickAI.h"
#include "rpg/content/dialog/DialogTree.h"
#include "rpg/content/dialog/DialogTreeDisplay.h"
#include "rpg/content/dialog/DialogTreeInProgress.h"
#include "rpg/content/interaction/GoToCombat.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/shell/messages/Messages.h"
#include "rpg/screens/common/AnimatedCursor.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/travel/ArePlayersReadyToRelocateMessage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr const char* kSeparator = "------------------------------------------------------------\n";

std::string Node(const std::string& id, const std::string& body = "")
{
    return kSeparator + std::string("Node=CDialogNode\n{\nNode ID=") + id + "\nText=Line " + id + "\n" + body + "}\n";
}

std::string Reply(const std::string& body) { return "Reply=CDialogNodeReply\n{\n" + body + "}\n"; }

// The game's session with no characters of its own: the test puts them on the map.
class CHostGame : public CTestQurnGame {
public:
    void        CreatePlayers(CLayer*, std::int32_t, const char*, std::int32_t) override {}
    CLayerPart* CreatePlayerCharacter(std::uint32_t player) override { return MakeCharacter(player); }
};

class ConversationTest : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        const std::string never = "Custom Requirement=" + Constant(0);
        Put("Resources/Town/Smith.DialogTree",
            "CDialogTree\n{\nName=Smith\n" +
                Node("Masks", Reply("Reply Text=First\nGo to node ID=Next\n") + Reply("Reply Text=\n") +
                                  Reply(never + "\nReply Text=Hidden\nGo to node ID=Secret\n") +
                                  Reply("Reply Text=Last\n")) +
                Node("EmptyFirst", Reply("Reply Text=\n") + Reply("Reply Text=Said\n")) +
                Node("Nothing", Reply(never + "\nReply Text=No\n")) + Node("Next") + Node("Secret") +
                Node("Loop", Reply("Is Default Reply=1\nGo to node ID=Loop\n")) +
                Node("Defaulted", Reply("Reply Text=Other\n") + Reply("Is Default Reply=1\nGo to node ID=Next\n")) +
                "}\n");
        Rescan();
        BuildMathTables();
        CLayer* map = LoadEmptyHall(m_Game);
        ASSERT_NE(map, nullptr);
        m_pPlayer = MakeCharacter(0);
        m_pPlayer->AddAI(new CAICharacterProfile);
        ASSERT_TRUE(HostGame(m_Game, "127.0.0.2", "Hall", map, m_pPlayer));
        m_pSpeaker = MakeCharacter(0);
        m_Game.AddPartToLayer(m_pSpeaker, map);
        CNamedResourceList<CDialogTree>& list = GetDialogTreeList();
        m_nTree = list.FindIndexByName("Smith", 0);
        ASSERT_NE(list.GetAt(m_nTree), nullptr);
    }
    void TearDown() override
    {
        if (CNetSession* session = m_Game.GetNetSession()) session->Close();
        RolePlayingDataTest::TearDown();
    }

    bool Start(const char* node) { return CDialogTreeDisplay::StartDialog(m_nTree, node, m_pSpeaker, m_pPlayer); }
    const char* CurrentNode() const
    {
        const CDialogTreeInProgress* conversation = GetDialogInProgress(m_pPlayer);
        return conversation ? conversation->GetNodeID().GetCString() : "";
    }
    // A reply block from player 0, read where the session runs.
    void ReplyFromPlayer(std::uint32_t index)
    {
        m_Game.GetSessionCallbacks().SetCurrentSender(0);
        CMessageBlock block;
        block.WriteU32(index);
        CDialogTreeDisplay::HandleResponseFromClient(block);
    }

    CHostGame     m_Game;
    CLayerPart*   m_pPlayer = nullptr;
    CLayerPart*   m_pSpeaker = nullptr;
    std::uint32_t m_nTree = 0;
};

TEST_F(ConversationTest, ANodeOffersAvailableRepliesAndAnEmptyOneOnlyFirst)
{
    const struct {
        const char*   node;
        std::uint32_t mask;
    } cases[] = {
        {"Masks", 0b1001u},       // the empty reply after a texted one and the unavailable one are left out
        {"EmptyFirst", 0b11u},    // an empty reply before any other is offered, and so is the next
        {"Nothing", 0u},          // nothing available: only "Continue", which sends -1
        {"Missing", 0u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDialogTreeDisplay::GetOfferedReplies(m_nTree, c.node, m_pPlayer), c.mask) << c.node;
}

TEST_F(ConversationTest, OnlyAReplyOfferedToThatPlayerIsFollowed)
{
    const struct {
        std::uint32_t sent;
        const char*   after;  // the node the player then stands at, "" when none
    } cases[] = {
        {0, "Next"},          // offered, leads on
        {2, ""},              // a reply the player's requirements hide: as no reply
        {1, ""},              // not offered (empty after a texted one)
        {31, ""},             // past the node's replies
        {0xFFFFFFFFu, ""},    // no reply
        {1000, ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Start("Masks"));
        EXPECT_TRUE(IsNpcInDialog(m_pSpeaker));
        ReplyFromPlayer(c.sent);
        EXPECT_STREQ(CurrentNode(), c.after) << c.sent;
        EXPECT_EQ(IsNpcInDialog(m_pSpeaker), *c.after != '\0') << c.sent;
        CDialogTreeDisplay::CancelDialog(m_pPlayer, false, true, true);
    }
}

TEST_F(ConversationTest, ASenderWithoutAConversationIsIgnored)
{
    ReplyFromPlayer(0);
    EXPECT_FALSE(CDialogTreeDisplay::IsInDialog(m_pPlayer));
    EXPECT_FALSE(Start("Missing"));
    EXPECT_FALSE(CDialogTreeDisplay::IsInDialog(m_pPlayer));
}

TEST_F(ConversationTest, CancellingRunsTheDefaultReplyAndTheLoopStops)
{
    ASSERT_TRUE(Start("Defaulted"));
    CDialogTreeDisplay::EndNode(m_pPlayer, CDialogTreeDisplay::kNoReply, true, true, true);
    EXPECT_STREQ(CurrentNode(), "Next") << "the default reply runs as if chosen";
    EXPECT_TRUE(IsNpcInDialog(m_pSpeaker));

    ASSERT_TRUE(Start("Defaulted"));
    CDialogTreeDisplay::EndNode(m_pPlayer, CDialogTreeDisplay::kNoReply, false, true, true);
    EXPECT_STREQ(CurrentNode(), "") << "without defaults nothing runs";

    // A default reply that leads back to its own node: the loop gives up after its limit.
    ASSERT_TRUE(Start("Loop"));
    CDialogTreeDisplay::CancelDialog(m_pPlayer, true, true, true);
    EXPECT_FALSE(CDialogTreeDisplay::IsInDialog(m_pPlayer));
    EXPECT_FALSE(IsNpcInDialog(m_pSpeaker));
}

TEST_F(ConversationTest, TheSpeakerGoingAwayOrToCombatAndThePlayersDeathEndTheConversation)
{
    const struct {
        const char*                         event;
        std::function<void(CLayerPart*)>    happen;  // given the speaker
    } cases[] = {
        {"the speaker goes away", [](CLayerPart* speaker) { CDialogTreeDisplay::CancelAllDialogsWithNPC(speaker); }},
        {"the speaker is destroyed", [](CLayerPart* speaker) { delete speaker; }},
        {"the speaker goes to combat", [](CLayerPart* speaker) { GoToCombat(speaker); }},
        {"the player dies", [this](CLayerPart*) {
             CMessage died(CEntityAnimated::DiedMessageTypeId());
             m_pPlayer->HandleMessage(&died);
         }},
    };
    for (const char* category : {"Player", "Player Friend", "Enemy"})
        Put(std::string("Categories/Entity Categories/") + category + ".txt", Object("CCategoryDefinition", ""));
    Rescan();
    CLayerHolder::LookUpCategoryBits();
    m_pPlayer->AddFlags(CLayerHolder::GetPlayerCategoryBit());
    for (const auto& c : cases) {
        CLayerPart* speaker = MakeCharacter(0);  // off the map: this test owns it
        ASSERT_TRUE(CDialogTreeDisplay::StartDialog(m_nTree, "Defaulted", speaker, m_pPlayer)) << c.event;
        c.happen(speaker);
        EXPECT_FALSE(CDialogTreeDisplay::IsInDialog(m_pPlayer)) << c.event;
        if (std::string(c.event) != "the speaker is destroyed") {
            EXPECT_FALSE(IsNpcInDialog(speaker)) << c.event;
            delete speaker;
        }
    }
}

TEST_F(ConversationTest, ThePartyMayNotRelocateWhileAPlayerTalks)
{
    ASSERT_TRUE(Start("Masks"));
    CArePlayersReadyToRelocateMessage talking(m_pPlayer);
    m_Game.HandleMessage(talking);
    EXPECT_FALSE(talking.IsReady());

    CDialogTreeDisplay::CancelDialogOf(m_pPlayer);
    CArePlayersReadyToRelocateMessage done(m_pPlayer);
    m_Game.HandleMessage(done);
    EXPECT_TRUE(done.IsReady());
}

// The player's point-and-click controller during a conversation: a click on the map cancels it
// once the conversation is older than its guard time, so a click meant for the last window does
// not end the next node at once.
TEST_F(ConversationTest, AClickOnTheMapCancelsTheConversationOnlyAfterItsGuardTime)
{
    auto* controller = new CPointClickAI;
    controller->ResetToDefaults();
    m_pPlayer->AddAI(controller);
    const auto clickAt = [&](double seconds) {
        CLayerHolder::SetGameTime(seconds);
        controller->StoreMouseData(100, 100, CPointClickAI::kPrimaryButton, true);
        controller->Update(m_pPlayer, 0.05f);
        controller->StoreMouseData(100, 100, 0, true);
        controller->Update(m_pPlayer, 0.05f);
    };
    for (const char* cursor : {"!None", "Cancel Dialog", "In Dialog"})
        Put(std::string("Resources/Interaction Types/") + cursor + ".Cursor.txt", "CMouseOverAnimatedCursor\n{\n}\n");
    GetAnimatedCursorList().Refresh();
    const std::uint32_t inDialog = GetAnimatedCursorList().FindIndexByName("In Dialog", 0);
    const std::uint32_t cancel = GetAnimatedCursorList().FindIndexByName("Cancel Dialog", 0);
    ASSERT_NE(inDialog, 0u);
    ASSERT_NE(cancel, 0u);

    CLayerHolder::SetGameTime(10.0);
    ASSERT_TRUE(Start("Next"));
    clickAt(11.0);
    EXPECT_TRUE(CDialogTreeDisplay::IsInDialog(m_pPlayer)) << "1.0 s after the start the click does nothing";
    EXPECT_EQ(controller->GetWantedCursor(), inDialog);
    CLayerHolder::SetGameTime(11.2);
    controller->Update(m_pPlayer, 0.05f);
    EXPECT_EQ(controller->GetWantedCursor(), cancel) << "past the guard time the pointer offers to cancel";
    clickAt(11.2);
    EXPECT_FALSE(CDialogTreeDisplay::IsInDialog(m_pPlayer)) << "1.2 s after the start the click cancels";
    EXPECT_FALSE(IsNpcInDialog(m_pSpeaker));
}

}  // namespace
