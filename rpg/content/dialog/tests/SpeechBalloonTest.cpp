// Speech balloons: how long one stays, how its text is wrapped, the time as the call carries it,
// what the server shows, logs and sends, what a client makes of the call (and refuses), and the
// balloon going when its time is up; and who is told to play a conversation's voice-over.
#include "rpg/content/dialog/DialogTree.h"
#include "rpg/content/dialog/DialogTreeDisplay.h"
#include "rpg/content/dialog/DisplayDialogBalloonAction.h"
#include "rpg/content/dialog/DrawDialogBaloonAI.h"
#include "rpg/content/log/GameEventLog.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/tests/RecordingSession.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/sound/speech/VoiceOverPlayer.h"
#include "rpg/core/sound/tests/SoundDeviceFixture.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/session/multiplayer/GameNetwork.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Plays both ends of the balloon call in one process. Say runs the action as the server, which
// puts a balloon on the map and leaves a block for player 1 in the recording session. Tests then
// switch the network state to client and give that block to HandleClientDisplayBalloon. Both ends
// share one map, so Balloons counts what the server showed and what the client showed together.
// The session, the network state, the active map and the player list are program-wide, so TearDown
// has to put them back.
constexpr const char* kSeparator = "------------------------------------------------------------\n";
// 40 characters give a display time of 40 / 30 + 2 = 3.33 s, the figure several tests expect.
const std::string     kForty(40, 'a');

class SpeechBalloonTest : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        std::string nodes;
        // Hello becomes node 0 and Second node 1, both with the same text. The client test relies
        // on there being exactly these two.
        for (const char* id : {"Hello", "Second"}) nodes += kSeparator + std::string("Node=CDialogNode\n{\nNode ID=") + id + "\nText=" + kForty + "\n}\n";
        // File name and Name differ on purpose of the checks: the list finds the tree as "Talk",
        // while the logged line starts with "Ann:".
        Put("Resources/Town/Talk.DialogTree", "CDialogTree\n{\nName=Ann\n" + nodes + "}\n");
        Put("Resources/Dialog Tree Display Options.txt", Object("CDialogTreeDisplayOptions", "Dialog Balloon Font=Dialog Window Font\n"));
        Rescan();
        BuildMathTables();
        m_pMap = LoadEmptyHall(m_Game);
        ASSERT_NE(m_pMap, nullptr);
        m_pHero = MakeCharacter(0);
        m_pHero->AddAI(new CAICharacterProfile);
        m_Game.AddPartToLayer(m_pHero, m_pMap);
        m_Game.GetPlayerCharacters().Add(m_pHero);
        // Makes the hero player 0, the player of this machine. The distance that decides whether
        // the server logs a balloon is measured to this character.
        CLayerHolder::SetPlayers(1, {m_pHero});
        m_pSpeaker = MakeCharacter(0);
        m_Game.AddPartToLayer(m_pSpeaker, m_pMap);
        SetRemoteCallSession(&m_Session);
        CLayer::SetActiveMap(m_pMap);  // the local player's
    }
    void TearDown() override
    {
        // The program-wide pointers still lead to the fixture's map and session here, so they are
        // cleared while both exist.
        CLayer::SetActiveMap(nullptr);
        SetRemoteCallSession(nullptr);
        // Undoes the (true, false) with which several tests turn this machine into a client. SetUp
        // does not set the state itself.
        SetGameNetworkState(false, true);
        CLayerHolder::SetPlayers(0, {});
        RolePlayingDataTest::TearDown();
    }

    // A balloon is an animated entity whose first AI is a CDrawDialogBaloonAI, so the map is asked
    // for the entities and their AI 0 is examined. The pointers belong to those entities and are
    // good as long as the entities live.
    std::vector<CDrawDialogBaloonAI*> Balloons() const
    {
        CObjectList parts;
        m_pMap->GetSortList().ClassQuery(parts, CEntityAnimated::GetStaticClassInfo(), 0, 0, 0);
        std::vector<CDrawDialogBaloonAI*> found;
        for (std::uint32_t i = 0; i < parts.GetCount(); ++i) {
            CAIBase* ai = static_cast<CLayerPart*>(parts[i])->GetAI(0);
            // A balloon whose time is up is marked first and stays in the map's list for a while,
            // so marked parts are left out. AI 0 is null for an entity without any.
            if (ai && ai->IsKindOf(CDrawDialogBaloonAI::GetStaticClassInfo()) &&
                !static_cast<CLayerPart*>(parts[i])->HasFlags(LayerPartFlags::kMarkedForDeletion))
                found.push_back(static_cast<CDrawDialogBaloonAI*>(ai));
        }
        parts.Clear();
        return found;
    }
    // Counts 0 while there is no log. The tests do not assume how many lines one balloon writes;
    // they keep the count after the first balloon and expect multiples of it.
    static std::uint32_t DialogLines()
    {
        return GetLocalEventLog() ? GetLocalEventLog()->GetCount(CGameCharacterEventLog::kDialog0) : 0;
    }
    // Sets the action up by property name, as a data file would, and runs it with the speaker as
    // the one who talks and the hero as the player. The answer is that of Execute.
    bool Say(const char* node, bool log = true)
    {
        CDisplayDialogBalloonAction action;
        action.ResetToDefaults();
        action.SetPropertyFromText("Dialog Tree File", "Talk", nullptr);
        action.SetPropertyFromText("Node ID", node, nullptr);
        action.SetPropertyFromText("Include In Log", log ? "1" : "0", nullptr);
        return action.Execute(m_pMap, m_pSpeaker, nullptr, m_pHero);
    }

    CTestQurnGame     m_Game;
    // Blocks for one player follow each other in m_Blocks[player], and m_nBlocks[player] counts
    // them. Reading the same entry again therefore continues with the next balloon sent.
    CRecordingSession m_Session;
    CLayer*           m_pMap = nullptr;
    CLayerPart*       m_pHero = nullptr;
    CLayerPart*       m_pSpeaker = nullptr;
};

TEST_F(SpeechBalloonTest, TheTimeFollowsTheTextAndTravelsInSixteenBits)
{
    EXPECT_NEAR(CDisplayDialogBalloonAction::DisplayTimeOf(CStr(kForty.c_str())), 40.0f / 30.0f + 2.0f, 1e-5f);
    // Times are held between 0 and 600 s: 1000 and infinity come out as 600, -5 as 0. NaN needs a
    // rule of its own, since it fails every ordered comparison and has no defined conversion to an
    // integer; it counts as 0.
    const struct {
        float sent, received;
    } cases[] = {{1000.0f, 600.0f}, {600.0f, 600.0f}, {3.3333f, 3.3333f}, {0.0f, 0.0f}, {-5.0f, 0.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {std::numeric_limits<float>::infinity(), 600.0f}};
    // Even steps over 600 s in 16 bits are 600 / 65535 = 0.0092 s wide, so a time rounded to the
    // nearest step is at most 0.0046 s off, just inside the tolerance.
    for (const auto& c : cases)
        EXPECT_NEAR(CDisplayDialogBalloonAction::DecodeTime(CDisplayDialogBalloonAction::EncodeTime(c.sent)), c.received,
                    0.005f)
            << c.sent;
}

TEST_F(SpeechBalloonTest, ATextTooLongForFourLinesIsWrappedWiderUpTo620Pixels)
{
    std::unique_ptr<CFont> font = MakeFont(10.0f);
    // WrapText marks its breaks with line ends, so the number of lines is one more than the number
    // of those.
    const auto lines = [](const CStr& text) {
        int count = 1;
        for (const char* c = text.GetCString(); *c; ++c) count += *c == '\n';
        return count;
    };
    std::string words;
    for (int i = 0; i < 40; ++i) words += "word ";
    // A precondition of the test: if the text fitted four lines at 200 pixels, the balloon would
    // have no reason to grow and the checks below would show nothing.
    ASSERT_GT(lines(font->WrapText(CStr(words.c_str()), 200)), 4) << "the text needs five lines or more at 200 pixels";
    CDrawDialogBaloonAI fits;
    fits.m_Text = words.c_str();
    fits.WrapInFont(*font);
    EXPECT_LE(lines(fits.GetWrappedText()), 4);
    // Together with the next check this pins the width from both sides: it has grown past 200, but
    // by no more than 20 pixels beyond a width that still fails.
    EXPECT_GT(fits.GetWrappedWidth(), 200);
    EXPECT_GT(lines(font->WrapText(CStr(words.c_str()), static_cast<std::uint32_t>(fits.GetWrappedWidth() - 20))), 4)
        << "20 pixels narrower it would not fit";

    std::string book;
    for (int i = 0; i < 400; ++i) book += "word ";
    CDrawDialogBaloonAI tooLong;
    tooLong.m_Text = book.c_str();
    tooLong.WrapInFont(*font);
    // 400 words do not fit four lines even at the widest, so the text keeps its extra lines and
    // the width ends close to the limit, over 560 and at most 620.
    EXPECT_GT(lines(tooLong.GetWrappedText()), 4);
    EXPECT_LE(tooLong.GetWrappedWidth(), 620);
    EXPECT_GT(tooLong.GetWrappedWidth(), 560);
}

TEST_F(SpeechBalloonTest, TheServerShowsLogsAndSendsTheBalloonAndAClientShowsAndLogsIt)
{
    m_pSpeaker->SetPosition(100.0f, 100.0f);
    ASSERT_TRUE(Say("Hello"));
    ASSERT_EQ(Balloons().size(), 1u);
    EXPECT_STREQ(Balloons()[0]->m_Text.GetCString(), kForty.c_str());
    EXPECT_NEAR(Balloons()[0]->m_fSecondsLeft, 40.0f / 30.0f + 2.0f, 1e-4f);
    const std::uint32_t logged = DialogLines();
    EXPECT_GT(logged, 0u) << "within 470 units of the first player";
    EXPECT_EQ(m_Session.m_nBlocks[0], 0) << "player 0 is this machine";
    ASSERT_EQ(m_Session.m_nBlocks[1], 1);

    // With both at y 0 the distance is 600 - 100 = 500, past the 470 within which the server logs.
    // The balloon is still shown and sent.
    m_pSpeaker->SetPosition(600.0f, 0.0f);  // 500 away from the hero
    m_pHero->SetPosition(100.0f, 0.0f);
    ASSERT_TRUE(Say("Second"));
    EXPECT_EQ(DialogLines(), logged) << "too far away to be logged on the server";
    EXPECT_EQ(Balloons().size(), 2u);
    ASSERT_TRUE(Say("Second", false));
    // Three calls to Say, three blocks: neither the distance nor the log setting keeps a balloon
    // from being sent.
    EXPECT_EQ(m_Session.m_nBlocks[1], 3);

    // The client shows and logs what it received, whatever the distance.
    SetRemoteCallSession(nullptr);
    // From here on this machine acts as a client. The log is emptied next, so the counts below
    // hold the client's lines alone.
    SetGameNetworkState(true, false);
    GetLocalEventLog()->Clear(true);
    HandleClientDisplayBalloon(m_Session.m_Blocks[1]);
    HandleClientDisplayBalloon(m_Session.m_Blocks[1]);
    // The second balloon was too far away for the server's log, yet the client logs it: the call
    // carries the action's setting and not what the server decided for itself.
    EXPECT_EQ(DialogLines(), 2 * logged) << "both logged: the first two balloons asked for it";
    HandleClientDisplayBalloon(m_Session.m_Blocks[1]);
    EXPECT_EQ(DialogLines(), 2 * logged) << "the third did not";
    // Three balloons from the server and three from the client, all on the one map.
    EXPECT_EQ(Balloons().size(), 6u);
    const std::string first = GetLocalEventLog()->GetEntry(CGameCharacterEventLog::kDialog0, 0)->m_Description.GetCString();
    // Searching backwards from position 0 can match there and nowhere else, so this tests how the
    // line starts.
    EXPECT_EQ(first.rfind("Ann:", 0), 0u) << "the tree's name leads the line: " << first;
}

// A node with a recording stays as long as the recording, however short its text, and tells the
// clients that time.
TEST_F(SpeechBalloonTest, ANodesVoiceOverSetsHowLongItsBalloonStays)
{
    ASSERT_NE(OpenTestSoundDevice(), nullptr);
    // The path follows the rule for recordings: a folder named after the tree's file with " VOs"
    // added, then the node ID. The 5200 comes back as 5.2 s, well apart from the 3.33 s the text
    // alone would give.
    Put("Resources/Town/Talk VOs/Hello.WAV", ConstantWaveFile(8000, 5200));
    ASSERT_TRUE(Say("Hello"));
    // Stopping the voice-over does not shorten the balloon, whose time was fixed when it was
    // shown.
    GetVoiceOverPlayer()->StopCurrent();
    ASSERT_EQ(Balloons().size(), 1u);
    EXPECT_NEAR(Balloons()[0]->m_fSecondsLeft, 5.2f, 1e-3f);
    ASSERT_EQ(m_Session.m_nBlocks[1], 1);
    SetRemoteCallSession(nullptr);
    SetGameNetworkState(true, false);
    HandleClientDisplayBalloon(m_Session.m_Blocks[1]);
    ASSERT_EQ(Balloons().size(), 2u);
    // The tolerance is wider than on the server because the time has been rounded to 16 bits on
    // the way.
    EXPECT_NEAR(Balloons()[1]->m_fSecondsLeft, 5.2f, 0.01f) << "the time as the call carries it";
}

// The call carries a node index in 10 bits: a node at 1024 or past it is shown on the server
// alone, never sent cut to another node's index.
TEST_F(SpeechBalloonTest, ANodePastTheCallsTenBitsIsShownOnTheServerAndSentToNoClient)
{
    std::string nodes;
    // Makes 1025 nodes, N0 to N1024, so the number in a node's ID is also its index.
    for (int i = 0; i <= 1024; ++i) nodes += kSeparator + std::string("Node=CDialogNode\n{\nNode ID=N") + std::to_string(i) + "\nText=Hi\n}\n";
    Put("Resources/Town/Long.DialogTree", "CDialogTree\n{\nName=Bo\n" + nodes + "}\n");
    Rescan();
    // Ten bits hold 0 to 1023. The index 1024 cut to ten bits would be 0, and the clients would
    // show the text of N0.
    const struct {
        const char* node;
        int         blocks;
    } cases[] = {{"N1023", 1}, {"N1024", 0}};
    for (const auto& c : cases) {
        // The counts run on from row to row, so each row looks at the difference.
        const int before = m_Session.m_nBlocks[1];
        const std::size_t shown = Balloons().size();
        CDisplayDialogBalloonAction action;
        action.ResetToDefaults();
        action.SetPropertyFromText("Dialog Tree File", "Long", nullptr);
        action.SetPropertyFromText("Node ID", c.node, nullptr);
        ASSERT_TRUE(action.Execute(m_pMap, m_pSpeaker, nullptr, m_pHero)) << c.node;
        EXPECT_EQ(Balloons().size(), shown + 1) << c.node << " is shown on the server";
        EXPECT_EQ(m_Session.m_nBlocks[1] - before, c.blocks) << c.node;
    }
}

TEST_F(SpeechBalloonTest, AClientShowsNothingForANodePastTheTreeAndTheBalloonGoesWhenItsTimeIsUp)
{
    SetGameNetworkState(true, false);
    // Talk has the nodes 0 and 1, so 1 is the last good index. 2 and 1023 both fit the ten bits
    // but lie past the tree, and the client must drop the balloon without showing anything.
    const struct {
        std::uint32_t node;
        std::size_t   balloons;
    } cases[] = {{1, 1}, {2, 0}, {1023, 0}};
    for (const auto& c : cases) {
        CMessageBlock block;
        // The block is written by hand in the order the client reads it: position, tree, node, the
        // one-bit log request, then the time. A different order or width would shift all that
        // follows.
        block.WriteFloatPair(10.0f, 20.0f);
        block.WriteListIndex(GetDialogTreeList().FindIndexByName("Talk", 0), GetDialogTreeList());
        block.WriteBits(c.node, CDisplayDialogBalloonAction::kNodeBits);
        block.WriteBits(0, 1);
        block.WriteBits(CDisplayDialogBalloonAction::EncodeTime(1.0f), 16);
        const std::size_t before = Balloons().size();
        HandleClientDisplayBalloon(block);
        EXPECT_EQ(Balloons().size() - before, c.balloons) << c.node;
    }
    ASSERT_EQ(Balloons().size(), 1u);
    // The vector is gone after this line, but the balloon belongs to its entity, so the reference
    // holds.
    CDrawDialogBaloonAI& balloon = *Balloons()[0];
    CLayerPart* entity = nullptr;
    CObjectList parts;
    m_pMap->GetSortList().ClassQuery(parts, CEntityAnimated::GetStaticClassInfo(), 0, 0, 0);
    // Balloons answers the AIs, while Update and the deletion flag need the entity, so the owner
    // is found by comparing its AI 0.
    for (std::uint32_t i = 0; i < parts.GetCount(); ++i)
        if (static_cast<CLayerPart*>(parts[i])->GetAI(0) == &balloon) entity = static_cast<CLayerPart*>(parts[i]);
    parts.Clear();
    ASSERT_NE(entity, nullptr);
    // The block placed it at y 20, and 20 - 3 = 17: y grows downwards.
    EXPECT_NEAR(entity->GetY(), 17.0f, 1e-4f) << "3 pixels above the position";
    // About 1.0 s was sent. After 0.5 s half of it is left, and the next 0.6 s takes it below 0.
    // Both sums lie far enough from 1.0 that the rounding of the time cannot matter. The entity is
    // marked and not deleted at once, so it can still be asked for its flags.
    balloon.Update(entity, 0.5f);
    EXPECT_FALSE(entity->HasFlags(LayerPartFlags::kMarkedForDeletion));
    balloon.Update(entity, 0.6f);
    EXPECT_TRUE(entity->HasFlags(LayerPartFlags::kMarkedForDeletion));

    // Calls the display function directly, past EncodeTime, which would already have turned NaN
    // into 0. A NaN kept as the time left would stay NaN through each subtraction and never
    // compare as used up.
    ShowDialogBalloon(m_pMap, nullptr, CStr("NaN"), std::numeric_limits<float>::quiet_NaN());
    CDrawDialogBaloonAI* nan = nullptr;
    for (CDrawDialogBaloonAI* b : Balloons())
        if (std::string(b->m_Text.GetCString()) == "NaN") nan = b;
    ASSERT_NE(nan, nullptr);
    EXPECT_EQ(nan->m_fSecondsLeft, 0.0f) << "a NaN time counts 0";
}

// A conversation with player 2 of three: player 2's machine opens the dialogue window (and plays
// the node's voice-over there); players 0 and 1 are told to play the voice-over at the node's place.
TEST_F(SpeechBalloonTest, TheOtherPlayersOfAConversationAreToldToPlayItsVoiceOver)
{
    CRecordingSession session(3);
    SetRemoteCallSession(&session);
    CLayerPart* others[2] = {m_pHero, MakeCharacter(0)};
    CLayerPart* talker = MakeCharacter(0);
    talker->AddAI(new CAICharacterProfile);
    for (CLayerPart* part : {others[1], talker}) {
        m_Game.AddPartToLayer(part, m_pMap);
        m_Game.GetPlayerCharacters().Add(part);
    }
    // The order here gives the player numbers: the hero is 0, the new character 1 and the talker
    // 2, matching the indices into m_Calls below.
    CLayerHolder::SetPlayers(3, {others[0], others[1], talker});
    const std::uint32_t tree = GetDialogTreeList().FindIndexByName("Talk", 0);
    ASSERT_TRUE(CDialogTreeDisplay::StartDialog(tree, "Hello", m_pSpeaker, talker));
    const std::vector<std::string> open{"CDialogTreeDisplay::OpenClientSideDialog"};
    const std::vector<std::string> hear{"CDialogTreeDisplay::PlayClientSideVO"};
    // Whole lists are compared, so each machine gets exactly one call: the talker's is not also
    // told to play the voice-over, and the others are not told to open a window.
    EXPECT_EQ(session.m_Calls[2], open);
    EXPECT_EQ(session.m_Calls[0], hear);
    EXPECT_EQ(session.m_Calls[1], hear);
    CDialogTreeDisplay::CancelDialogOf(talker);
}

}  // namespace
