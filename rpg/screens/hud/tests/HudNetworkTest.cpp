// The stat bar of a game client at 127.0.0.3, a process of its own, playing on a host at
// 127.0.0.2: the accuracy slider opens on the notch nearest the host's value; the body part
// clicked last reaches the host's profile; equipping a two-handed weapon through the inventory's
// call empties the hands on the host and then in the client's sheet; the Pause button of a
// client asks the players for a pause in the chat and leaves the game running. Every step waits
// for an event; time limits are only safety nets.
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryClientData.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/rules/character/CharacterSlotType.h"
#include "rpg/rules/combat/TargetBodyPart.h"
#include "rpg/screens/hud/log/ScrollingMessageList.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/screens/hud/statbar/StatBarCrestWindow.h"
#include "rpg/screens/hud/statbar/TargetAccuracyWindow.h"
#include "rpg/screens/hud/statbar/TargetBodyPartWindow.h"
#include "rpg/screens/hud/tests/HudTestPictures.h"
#include "rpg/screens/inventory/CharacterInventoryWindow.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/session/net/tests/SessionTestKit.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/windows/controls/FlashingButton.h"
#include "rpg/windows/controls/Slider.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

#include "platform/win32/tests/ChildProcessGuard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr char kHost[] = "127.0.0.2";
constexpr char kPauseLine[] = "Ann: Pause requested.";

std::uint32_t SlotType(const char* name) { return GetCharacterSlotTypeList().FindIndexByName(name, 0); }

// An item of the slot type, needing that many hands ("One" or "Two").
CInventoryItem* NewItem(const char* slot, const char* hands)
{
    auto* item = new CInventoryItem;
    item->ResetToDefaults();
    EXPECT_TRUE(LoadText(*item, std::string("CInventoryItem\n{\nSlot Used In=") + slot +
                                    "\nNumber Hands Needed=" + hands + "\n}\n"));
    return item;
}

// The host's session: a joining player's character aims at accuracy 0.6 and carries a one-handed
// "Hand" item, equipped, and a two-handed weapon.
class CHudHostGame : public CTestQurnGame {
public:
    void        CreatePlayers(CLayer*, std::int32_t, const char*, std::int32_t) override {}
    CLayerPart* CreatePlayerCharacter(std::uint32_t player) override
    {
        CLayerPart* character = MakeCharacter(player);
        auto* profile = new CAICharacterProfile;
        character->AddAI(profile);
        SetAttackAccuracy(*profile, 0.6f);
        auto* inventory = new CAIInventory;
        inventory->ResetToDefaults();
        character->AddAI(inventory);
        inventory->AddItem(NewItem("Hand", "One"), character);
        inventory->AddItem(NewItem("Weapon", "Two"), character);
        EXPECT_TRUE(profile->EquipItem(*inventory, 0, CAICharacterProfile::kFirstEmptySlot));
        return character;
    }
};

// The entry of the client's own inventory copy that goes into the slot type, or null.
const CInventoryClientItem* SheetItem(const char* slot)
{
    const CInventoryClientData* carried = GetLocalInventoryClientData();
    for (std::uint32_t i = 0; carried && i < carried->GetItemCount(); ++i)
        if (carried->GetItem(i)->GetSlotUsedIn() == SlotType(slot)) return carried->GetItem(i);
    return nullptr;
}
bool SheetShowsEquipped(const char* slot)
{
    const CInventoryClientItem* item = SheetItem(slot);
    return item && item->IsSelected();
}

bool HasMessage(const CLayerHolder& game, const char* text)
{
    const CScrollingMessageList& messages = game.GetScrollingMessages();
    for (std::uint32_t i = 0; i < messages.GetCount(); ++i)
        if (std::string(messages.GetMessage(i)) == text) return true;
    return false;
}

class HudNetworkTest : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        m_font = MakeFont(12.0f);
        GetToolkitState().defaultFont = m_font.get();
        for (const auto& [name, slots] : {std::pair{"!None", 1}, {"Hand", 2}, {"Weapon", 2}})
            Put(std::string("Resources/Character Slot Types/") + name + ".CharacterSlotType",
                Object("CCharacterSlotType", "Number Of Slots=" + std::to_string(slots) + "\n"));
        PutDerived("(HP) Hit Points", 20.0f);
        std::int32_t x = 160;
        for (const char* part : {"Arms", "Head", "Legs", "Torso"}) {
            Put(std::string("Resources/Target Body Parts/") + part + ".TargetBodyPart", Object("CTargetBodyPart", ""));
            for (const char* state : {" Pressed", " Hover"}) PutHudPicture(std::string(part) + state, 20, 20, x, 480);
            x += 20;
        }
        GetFrameList().Refresh();
        Rescan();
    }
    void TearDown() override
    {
        GetToolkitState().defaultFont = nullptr;
        m_font.reset();
        RolePlayingDataTest::TearDown();
        GetFrameList().Refresh();
    }

    std::unique_ptr<CFont> m_font;
};

// The client's half; answers 0, or the number of the step that failed.
int PlayTheClient(int done)
{
    CQURNLayerHolder::RegisterResourceFolders();
    CGameClient client("client", "127.0.0.3");
    if (!client.Join(kHost, "Ann")) return 31;
    CTestGame& game = client.Game();
    const CCharacterClientData& sheet = GetLocalCharacterClientData();
    if (!RunFrames(game, [&] { return std::fabs(sheet.GetAttackAccuracy() - 0.6f) < 1e-3f; })) return 32;
    if (!RunFrames(game, [&] { return SheetShowsEquipped("Hand"); })) return 40;

    CJWindow screen(nullptr, "Screen");
    screen.SetSize(800, 600);
    auto* stats = new CQurnStatBar(&screen);
    screen.AddChildAtBack(stats, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
    stats->MoveTo(0, CQurnStatBar::kTop);
    stats->GetTargetButton()->Click();
    stats->GetCrestWindow()->SetState(CStatBarCrestWindow::kTargeting);  // the spin's end
    auto* accuracy = dynamic_cast<CTargetAccuracyWindow*>(stats->GetAccuracyWindow());
    auto* bodyPart = dynamic_cast<CTargetBodyPartWindow*>(stats->GetBodyPartWindow());
    if (!accuracy || !bodyPart || !accuracy->IsShown()) return 33;
    if (accuracy->GetSlider()->GetPosition() != 2) return 34;

    bodyPart->GetButton(0)->Click();  // Arms
    bodyPart->GetButton(2)->Click();  // Legs
    if (!RunFrames(game, [&] { return sheet.GetBodyPartTargeted() == 2; })) return 35;

    CCharacterInventoryWindow::SendInventoryItemSelect(SheetItem("Weapon")->GetUniqueSelectID(), true);
    // Only the host's sheet takes the hand item out.
    if (!RunFrames(game, [] { return SheetShowsEquipped("Weapon") && !SheetShowsEquipped("Hand"); })) return 36;

    stats->GetPauseButton()->Click();
    if (!RunFrames(game, [&] { return HasMessage(game, kPauseLine); })) return 37;
    if (game.IsPaused()) return 38;
    if (!RunFrames(game, [&] { return HasByte(done); })) return 39;
    game.GetNetSession()->Close();
    return 0;
}

TEST_F(HudNetworkTest, AClientsStatBarTargetsEquipsAndAsksForAPauseThroughTheHost)
{
    int go[2], done[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(done), 0);
    // Before the host has any threads.
    CChildProcessGuard client(ForkSessionChild(go[0], [&] { return PlayTheClient(done[0]); }));

    BuildMathTables();
    CHudHostGame game;
    CLayer* map = LoadEmptyHall(game);
    ASSERT_NE(map, nullptr);
    CLayerPart* leader = MakeCharacter(0);
    leader->AddAI(new CAICharacterProfile);
    ASSERT_TRUE(HostGame(game, kHost, "Hall", map, leader));
    ASSERT_EQ(write(go[1], "g", 1), 1);
    ASSERT_TRUE(RunFrames(game, [] { return CLayerHolder::GetPlayerCharacter(1) != nullptr; }));
    // Looked up on every frame: the session may replace a player's character.
    const auto profile = [] { return CAICharacterProfile::GetFromLayerPart(CLayerHolder::GetPlayerCharacter(1)); };
    const auto equipped = [&](const char* slot, std::uint32_t index) {
        return profile() ? profile()->GetEquippedItem(SlotType(slot), index) : nullptr;
    };

    EXPECT_TRUE(RunFrames(game, [&] { return profile() && GetTargetedBodyPartIndex(profile()) == 2; }))
        << "Legs, clicked after Arms";
    EXPECT_TRUE(RunFrames(game, [&] { return equipped("Weapon", 0) != nullptr; }));
    EXPECT_EQ(equipped("Hand", 0), nullptr);
    EXPECT_EQ(equipped("Hand", 1), nullptr);

    EXPECT_TRUE(RunFrames(game, [&] { return HasMessage(game, kPauseLine); }));
    EXPECT_FALSE(game.IsPaused()) << "a client's request pauses nothing";
    const double before = CLayerHolder::GetGameTime();
    EXPECT_TRUE(RunFrames(game, [&] { return CLayerHolder::GetGameTime() > before; })) << "the game runs on";

    EXPECT_EQ(FinishClientChild(client, game, go, done), 0);
}

}  // namespace
