// The character creator as the program opens it on the demo (Enter on the main menu presses
// Start Game): page 1 refuses Begin without a character, "Custom" leads to the race page, which
// refuses to go on before a race is chosen; the head arrows cycle through the four heads, the
// name takes at most 20 characters, and the sheet beside the pages shows the working character
// and a readout row per damage type. Going back to page 1 and on again keeps what was chosen,
// and Escape on page 1 closes the creator without writing a character file, giving the menu
// back. Time is the headless back end's virtual clock.

#include "rpg/tests/DemoGame.h"

#include "rpg/content/AICharacterProfile.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/shell/KeyboardState.h"
#include "rpg/graphics2d/screen/tests/ScreenTestSupport.h"
#include "rpg/screens/creation/CharacterCreatorWindow.h"
#include "rpg/screens/creation/CharacterFile.h"
#include "rpg/screens/creation/CharacterSheetPanel.h"
#include "rpg/screens/creation/DamageReadoutPanel.h"
#include "rpg/screens/creation/RaceAndAppearancePanels.h"
#include "rpg/screens/creation/CharacterCreatorPages.h"
#include "rpg/screens/frontend/MainMenu.h"
#include "rpg/session/GameCreation.h"
#include "rpg/windows/MousePointer.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/controls/TextEdit.h"
#include "rpg/windows/frames/MessageBox.h"
#include "rpg/world/holder/LayerHolder.h"

#include "platform/win32/system/Clock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

constexpr DWORD kFrameMilliseconds = 100;

class DemoCharacterCreator : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        CopyDemoGame(m_root);
        g_FirstRandom.Seed(1);
        g_SecondRandom.Seed(2);
        CMousePointer::GetInstance().SetPosition(400, 300);
        CreateGame();
    }
    void TearDown() override
    {
        delete GetGame();
        ScreenTest::TearDown();
    }

    CLayerHolder& Game() { return *static_cast<CLayerHolder*>(GetGame()); }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            Sleep(kFrameMilliseconds);
            Game().RunFrame();
        }
    }
    // The panel of that class on the page.
    template <class T>
    static T* PanelOf(CJWindow& page)
    {
        for (CJWindow* child = page.GetFirstChild(); child; child = child->GetNextSibling())
            if (auto* panel = dynamic_cast<T*>(child)) return panel;
        return nullptr;
    }
    // Every label text under the window, one a line.
    static std::string Texts(const CJWindow& window)
    {
        std::string texts;
        for (const CJWindow* child = window.GetFirstChild(); child; child = child->GetNextSibling()) {
            if (dynamic_cast<const CJStaticText*>(child)) texts += std::string(child->GetCaptionText()) + "\n";
            texts += Texts(*child);
        }
        return texts;
    }
    // The "Incomplete Character" box in front, which must say `message`; it is closed.
    void ExpectIncomplete(const char* message)
    {
        auto* box = dynamic_cast<CJMessageBox*>(Game().GetScreenWindow()->GetFirstChild());
        ASSERT_NE(box, nullptr) << "no box for: " << message;
        EXPECT_STREQ(box->GetCaptionText(), "Incomplete Character");
        EXPECT_NE(Texts(*box).find(message), std::string::npos) << Texts(*box);
        box->Close();
    }
};

TEST_F(DemoCharacterCreator, IncompletePagesAreRefusedChoicesStayAndEscapeWritesNothing)
{
    CMainMenuBase* menu = CMainMenuBase::GetCurrent();
    ASSERT_NE(menu, nullptr);
    CKeyboardState::GetInstance().PushTypedChar(13);
    Frames(2);
    CCharacterCreatorWindow* creator = CCharacterCreatorWindow::GetOpen();
    ASSERT_NE(creator, nullptr);
    EXPECT_STREQ(creator->GetBackButton()->GetCaptionText(), "Cancel");
    EXPECT_STREQ(creator->GetForwardButton()->GetCaptionText(), "Begin");
    creator->Forward();
    ExpectIncomplete("You must select a character before you can continue.");

    // "Custom": the race page, which wants a race first.
    CPregeneratedCharacterPanel* pageOne = FindCharacterPanel(*creator->GetPage(0));
    ASSERT_NE(pageOne, nullptr);
    pageOne->GetCustomButton()->Click();
    ASSERT_EQ(creator->GetCurrentPage(), 1u);
    EXPECT_STREQ(creator->GetBackButton()->GetCaptionText(), "Previous");
    EXPECT_STREQ(creator->GetForwardButton()->GetCaptionText(), "Next");
    creator->Forward();
    ExpectIncomplete("You must select a race before you can continue.");

    auto* look = PanelOf<CAppearancePanel>(*creator->GetPage(1));
    ASSERT_NE(look, nullptr);
    CAICharacterProfile& character = *creator->GetWorkingCharacter();

    // The name takes 20 characters and no more; the head arrows go round the four heads.
    CJTextEdit* name = look->GetNameEdit();
    for (const char c : std::string("Aldo the Unstoppable!")) name->Key(static_cast<std::uint8_t>(c));
    EXPECT_STREQ(name->GetCaptionText(), "Aldo the Unstoppable");
    EXPECT_STREQ(character.GetUserAssignedName().GetCString(), "Aldo the Unstoppable");
    for (const std::int32_t head : {1, 2, 3, 0}) {
        look->StepHead(1);
        EXPECT_EQ(character.GetHead(), head);
    }

    // The sheet shows the chosen race and the attribute values as they stand now.
    CCharacterSheetPanel* sheet = creator->GetSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_NE(Texts(*sheet->GetPage(0)).find("Race:\nLevel:\n"), std::string::npos) << "no race chosen yet";
    EXPECT_NE(Texts(*sheet->GetPage(0)).find("-- Tag Skills --"), std::string::npos);
    EXPECT_EQ(Texts(*sheet->GetPage(0)).find("-- Traits --"), std::string::npos);
    auto* readout = dynamic_cast<CDamageReadoutPanel*>(sheet->GetPage(2));
    ASSERT_NE(readout, nullptr);
    EXPECT_EQ(readout->GetRowCount(), 5u) << "the demo's six damage types less entry 0";

    // Back to page 1 and "Custom" again: the choices of page 2 stand.
    creator->Back();
    ASSERT_EQ(creator->GetCurrentPage(), 0u);
    pageOne->GetCustomButton()->Click();
    ASSERT_EQ(creator->GetCurrentPage(), 1u);
    EXPECT_STREQ(name->GetCaptionText(), "Aldo the Unstoppable");
    EXPECT_EQ(character.GetHead(), 0);

    // Escape on page 1 presses "Cancel": the creator closes without a character file and the
    // menu comes back.
    creator->Back();
    ASSERT_EQ(creator->GetCurrentPage(), 0u);
    CKeyboardState::GetInstance().PushTypedChar(27);
    Frames(2);
    EXPECT_EQ(CCharacterCreatorWindow::GetOpen(), nullptr);
    EXPECT_EQ(CMainMenuBase::GetCurrent(), menu);
    EXPECT_TRUE(menu->IsShown());
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root))
        EXPECT_NE(entry.path().filename(), std::string(kLastCharacterName) + ".RPG") << entry.path();
}

}  // namespace
