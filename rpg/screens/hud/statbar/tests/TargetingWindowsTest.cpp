// The targeting windows and their calls, sent by the client half and read by the server half as
// player 1's message: the body-part buttons open on the sheet's choice and send the part clicked;
// the accuracy slider opens on the sheet's nearest notch and sends notch x 0.25. The server
// refuses accuracies that are no number or lie outside [0, 1], short payloads and senders
// without a profile.
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/rules/combat/TargetBodyPart.h"
#include "rpg/screens/hud/statbar/TargetAccuracyWindow.h"
#include "rpg/screens/hud/statbar/TargetBodyPartWindow.h"
#include "rpg/screens/hud/tests/HudTestPictures.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/PeerMessage.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/windows/controls/FlashingButton.h"
#include "rpg/windows/controls/Slider.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/world/entities/characters/EntityWalking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Client and server halves share one process: the client's calls gather in the game's to-server
// block, and DeliverSent reads them into m_AtServer as the server would. A test that uses
// DeliverSent first builds m_AtServer's reader list. Player 0 has no profile, so values are
// checked on player 1's.
class TargetingWindowsTest : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        m_font = MakeFont(12.0f);
        GetToolkitState().defaultFont = m_font.get();
        // The order of the parts gives the button indices: Arms 0 at x 160, Head 1 at 180, Legs 2
        // at 200 and Torso 3 at 220.
        std::int32_t x = 160;
        for (const char* part : {"Arms", "Head", "Legs", "Torso"}) {
            Put(std::string("Resources/Target Body Parts/") + part + ".TargetBodyPart", Object("CTargetBodyPart", ""));
            for (const char* state : {" Pressed", " Hover"}) PutHudPicture(std::string(part) + state, 20, 20, x, 480);
            x += 20;
        }
        GetFrameList().Refresh();
        Rescan();
        m_Game = std::make_unique<CTestQurnGame>();
        for (auto& hero : m_Heroes) {
            hero = std::make_unique<CEntityWalking>();
            hero->ResetToDefaults();
            // The game's list gets a plain pointer while the fixture keeps ownership, so TearDown
            // empties the list before it frees the characters.
            m_Game->GetPlayerCharacters().Add(hero.get());
        }
        m_Heroes[1]->AddAI(new CAICharacterProfile);  // player 0's character has no profile
        m_parent = std::make_unique<CJWindow>(nullptr, "Stat bar");
        m_parent->SetFont(m_font.get());
    }
    void TearDown() override
    {
        m_parent.reset();
        GetLocalCharacterClientData().Reset();
        m_Game->GetPlayerCharacters().RemoveAll();
        for (auto& hero : m_Heroes) hero.reset();
        m_Game.reset();
        GetToolkitState().defaultFont = nullptr;
        m_font.reset();
        RolePlayingDataTest::TearDown();
        GetFrameList().Refresh();
    }

    // Writes the client's sheet, from which the windows take their opening state. What the server
    // received is read from the profile instead.
    static void SetSheet(const char* property, const char* value)
    {
        CCharacterClientData& sheet = GetLocalCharacterClientData();
        sheet.GetClassInfo()->FindProperty(property)->ReadValueText(&sheet, value, nullptr);
    }
    CAICharacterProfile& Profile() { return *CAICharacterProfile::GetFromLayerPart(m_Heroes[1].get()); }
    // What the client's calls wrote so far, read by the server as player 1's message.
    void DeliverSent()
    {
        CMessageBlock* toServer = m_Game->GetSessionCallbacks().GetToServerBlock();
        // The server half finds the player by the current sender, so this has to be set before the
        // message is read.
        m_Game->GetSessionCallbacks().SetCurrentSender(1);
        ReadPeerMessage(m_AtServer, toServer->GetData(), toServer->GetSize());
        // Emptied so that the next delivery doesn't read the same calls again.
        toServer->Reset();
    }
    // Builds the accuracy call by hand, without the slider, so that the payload can be any bytes
    // and the sender any player. An ASSERT that fails here leaves just this helper, and the
    // calling test runs on.
    void DeliverAccuracy(const std::vector<std::uint8_t>& payload, std::uint32_t sender = 1)
    {
        const CFunctionBlockReader* call =
            CFunctionBlockReader::Find("CTargetAccuracyWindow::Server_HandleAttackAccuracyChangeFromClient");
        ASSERT_NE(call, nullptr);
        CMessageBlock toServer;
        toServer.BuildReaderList(CFunctionBlockReader::kServerCallKind);
        ASSERT_TRUE(toServer.BeginBlock(*call, call->GetDeliveryMode()));
        toServer.WriteBytes(payload.data(), static_cast<std::uint32_t>(payload.size()));
        CMessageBlock atServer;
        atServer.BuildReaderList(CFunctionBlockReader::kServerCallKind);
        m_Game->GetSessionCallbacks().SetCurrentSender(sender);
        ReadPeerMessage(atServer, toServer.GetData(), toServer.GetSize());
    }
    static std::vector<std::uint8_t> Float(float value)
    {
        // A float's own four bytes, copied unchanged so that NaN and infinity get through as they
        // are.
        std::vector<std::uint8_t> bytes(4);
        std::memcpy(bytes.data(), &value, 4);
        return bytes;
    }

    std::unique_ptr<CFont>          m_font;
    std::unique_ptr<CTestQurnGame>  m_Game;
    std::unique_ptr<CEntityWalking> m_Heroes[2];
    std::unique_ptr<CJWindow>       m_parent;
    CMessageBlock                   m_AtServer;
};

TEST_F(TargetingWindowsTest, TheBodyPartButtonsOpenOnTheSheetsChoiceAndSendThePartClicked)
{
    m_AtServer.BuildReaderList(CFunctionBlockReader::kServerCallKind);
    SetSheet("Body Part Targeted", "3");
    auto* window = new CTargetBodyPartWindow(m_parent.get());
    m_parent->AddChildAtBack(window, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
    EXPECT_TRUE(window->GetButton(3)->IsLatched()) << "Torso";
    EXPECT_EQ(window->GetButton(1)->GetRect().left, 180 - CTargetBodyPartWindow::kScreenX);

    // Each click sends its part, and the server reads the calls in that order, 0 and then 2, so
    // the later one stands.
    window->GetButton(0)->Click();
    window->GetButton(2)->Click();
    EXPECT_FALSE(window->GetButton(0)->IsLatched());
    EXPECT_TRUE(window->GetButton(2)->IsLatched());
    DeliverSent();
    EXPECT_EQ(GetTargetedBodyPartIndex(&Profile()), 2u) << "Legs, the last of the two clicks";
}

TEST_F(TargetingWindowsTest, TheSliderOpensOnTheNearestNotchAndSendsTheNotchMoved)
{
    m_AtServer.BuildReaderList(CFunctionBlockReader::kServerCallKind);
    // The notch is accuracy / 0.25, rounded: 0.5 gives 2, 0.6 gives 2.4 and so 2, 0.9 gives 3.6
    // and so 4.
    const struct {
        const char*  accuracy;
        std::int32_t notch;
        const char*  caption;
    } openings[] = {{"0.5", 2, "Normal"}, {"0.6", 2, "Normal"}, {"0.9", 4, "Calculated"}};
    for (const auto& opening : openings) {
        SCOPED_TRACE(opening.accuracy);
        SetSheet("Attack Accuracy", opening.accuracy);
        CTargetAccuracyWindow window(m_parent.get());
        EXPECT_EQ(window.GetSlider()->GetPosition(), opening.notch);
        EXPECT_STREQ(window.GetNotchLabel()->GetCaptionText(), opening.caption);
        EXPECT_EQ(window.GetRect().top, 359);
    }
    // Setting the slider to its opening notch must not count as a move, or merely opening the
    // window would send the rounded value, 0.5 in place of 0.6.
    CMessageBlock* toServer = m_Game->GetSessionCallbacks().GetToServerBlock();
    EXPECT_EQ(toServer->GetSize(), 0u) << "opening sends nothing";

    SetSheet("Attack Accuracy", "0.5");
    CTargetAccuracyWindow window(m_parent.get());
    window.GetSlider()->SetPosition(0, false);
    EXPECT_STREQ(window.GetNotchLabel()->GetCaptionText(), "Hectic");
    DeliverSent();
    // Notches 0 and 3 give 0 and 0.75, which a float holds exactly, so plain equality is enough.
    EXPECT_EQ(GetAttackAccuracy(Profile()), 0.0f);
    window.GetSlider()->SetPosition(3, false);
    DeliverSent();
    EXPECT_EQ(GetAttackAccuracy(Profile()), 0.75f);
}

TEST_F(TargetingWindowsTest, TheServerRefusesAccuraciesOutsideTheRangeShortPayloadsAndSendersWithoutAProfile)
{
    // A valid value goes in first: it shows that the hand-built call works, and gives the refused
    // ones a value they must leave unchanged.
    DeliverAccuracy(Float(0.25f));
    ASSERT_EQ(GetAttackAccuracy(Profile()), 0.25f);
    // NaN needs a case of its own because it compares false with both bounds, so a test for below
    // 0 or above 1 lets it pass. The last two payloads are valid; there the check shows that the
    // value doesn't land on player 1 instead.
    const struct {
        const char*               what;
        std::vector<std::uint8_t> payload;
        std::uint32_t             sender;
    } cases[] = {
        {"not a number", Float(std::numeric_limits<float>::quiet_NaN()), 1},
        {"above 1", Float(1.5f), 1},
        {"below 0", Float(-0.1f), 1},
        {"infinite", Float(std::numeric_limits<float>::infinity()), 1},
        {"two bytes", {0, 0}, 1},
        {"a player without a profile", Float(1.0f), 0},
        {"a player without a character", Float(1.0f), 5},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.what);
        DeliverAccuracy(bad.payload, bad.sender);
        EXPECT_EQ(GetAttackAccuracy(Profile()), 0.25f);
    }
}

}  // namespace
