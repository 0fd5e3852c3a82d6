// The quick item bar in play, on the stat bar of the game's screen: a potion dropped on slot 2
// and then on slot 5 leaves slot 2 empty; key 4 on the screen uses what slot 3 holds (the server
// uses the potion up), also once the slot shows an item; the bar's configuration is written by
// SaveGame in one process and read back by LoadGame in another.
#include "rpg/content/inventory/InventoryClientData.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/screens/hud/quickbar/QuickItemBarConfiguration.h"
#include "rpg/screens/hud/quickbar/QuickItemSlotButton.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/screens/inventory/DragAndDropInventoryItemMessage.h"
#include "rpg/screens/inventory/tests/InventoryCallsFixture.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/session/net/tests/SessionTestKit.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/world/map/Layer.h"

#include "platform/win32/tests/ChildProcessGuard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <unistd.h>

namespace {

class QuickItemBarPlayTest : public InventoryCallsTest {
protected:
    void SetUp() override
    {
        InventoryCallsTest::SetUp();
        m_Potion = Carry("HotKey", "One", 0);
        GetLocalCharacterClientData().FillFromCharacter(*m_Heroes[0].profile, m_Heroes[0].character.get());
        m_Screen.Create(800, 600, 16);
        m_Font = MakeFont(10.0f);
        m_Game->InitWindows(&m_Screen, nullptr, nullptr, m_Font.get(), nullptr);
        m_Bar = new CQurnStatBar(m_Game->GetScreenWindow());
        m_Game->AddWindow(m_Bar, false);
    }
    void TearDown() override
    {
        GetLocalCharacterClientData().Reset();
        InventoryCallsTest::TearDown();
        // The toolkit borrowed the font as its default.
        GetToolkitState().defaultFont = nullptr;
    }

    // The pairs of the seven slots as "item/skill" texts, the potion's id written "P".
    std::string Slots() const
    {
        CQuickItemBarConfiguration* bar = GetQuickItemBarConfiguration();
        std::string text;
        for (std::uint32_t i = 0; bar && i < CQuickItemBarConfiguration::kSlotCount; ++i) {
            const CQuickItemBarSlotConfiguration& slot = bar->GetSlot(i);
            text += (slot.m_nItem == m_Potion ? std::string("P") : std::to_string(slot.m_nItem)) + "/" +
                    std::to_string(slot.m_nSkill) + " ";
        }
        return text;
    }
    void DropPotionOn(std::size_t slot)
    {
        CDragAndDropInventoryItemMessage dropped(true, m_Potion, 0);
        m_Bar->GetQuickSlot(slot)->OnInventoryItemDragged(dropped);
        EXPECT_TRUE(dropped.m_bAccepted);
    }

    std::int32_t           m_Potion = -1;
    CFrame                 m_Screen;
    std::unique_ptr<CFont> m_Font;
    CQurnStatBar*          m_Bar = nullptr;  // the screen's
};

TEST_F(QuickItemBarPlayTest, APotionDroppedOnSlotTwoThenFiveLeavesTwoEmptyAndKeyFourUsesSlotThree)
{
    DropPotionOn(1);
    DropPotionOn(4);
    EXPECT_EQ(Slots(), "-1/0 -1/0 -1/0 -1/0 P/0 -1/0 -1/0 ") << "slot 2 is empty again";
    m_Game->Update(kTestFrameSeconds);
    EXPECT_EQ(m_Bar->GetQuickSlot(1)->GetShownItem(), -1);
    EXPECT_EQ(m_Bar->GetQuickSlot(4)->GetShownItem(), m_Potion);

    DropPotionOn(3);
    EXPECT_EQ(Slots(), "-1/0 -1/0 -1/0 P/0 -1/0 -1/0 -1/0 ");
    CMessageBlock& toServer = *m_Game->GetSessionCallbacks().GetToServerBlock();
    toServer.Reset();
    EXPECT_TRUE(m_Game->GetScreenWindow()->Key('4'));
    CMessageBlock atServer;
    atServer.BuildReaderList(CFunctionBlockReader::kServerCallKind);
    ReadAtServer(toServer, atServer, 0);
    EXPECT_EQ(m_Heroes[0].inventory->FindItemBySelectID(m_Potion), nullptr) << "the server used the potion up";
}

TEST_F(QuickItemBarPlayTest, AFreshProcessLoadsTheBarThatSaveGameWrote)
{
    // The game that fills the bar and saves runs in a child process; this one never holds the
    // potion in its bar before it loads.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    CChildProcessGuard saver(ForkSessionChild(go[0], [this] {
        DropPotionOn(3);
        CLayer* hall = LoadEmptyHall(*m_Game);
        if (!hall) return 1;
        m_Game->SetPlayerLayer(hall, -1);
        return m_Game->SaveGame("SaveGames/bar.sav") ? 0 : 2;
    }));
    ASSERT_EQ(write(go[1], "g", 1), 1);
    ASSERT_EQ(saver.Wait(), 0) << "the child saved its game";
    close(go[0]);
    close(go[1]);

    m_Game->GetPlayerCharacters().RemoveAll();
    m_Game.reset();
    m_Game = std::make_unique<CTestQurnGame>();
    EXPECT_EQ(Slots(), "-1/0 -1/0 -1/0 -1/0 -1/0 -1/0 -1/0 ") << "this process's bar is empty";
    ASSERT_TRUE(m_Game->LoadGame("SaveGames/bar.sav"));
    EXPECT_EQ(Slots(), "-1/0 -1/0 -1/0 P/0 -1/0 -1/0 -1/0 ");
}

}  // namespace
