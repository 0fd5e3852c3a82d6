// The load and save window over a "SaveGames/" folder written by the test: which files it lists
// and in what order, the statistics panel, deleting, and saving and loading through a game
// object.
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/screens/frontend/LoadSaveWindow.h"
#include "rpg/session/tests/PlainCharacterGame.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/TextEdit.h"
#include "rpg/windows/lists/ListBox.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/saves/SaveGameStats.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The fixture stands a plain "Menu" page on the screen, writes save files with the same
// CSaveGameStats code that a save's head uses, and has Open swap the page for a CLoadSaveWindow.
// Tests then act through the list and the buttons and run Frame() before they check the outcome.
// The page and the window are also held through CWindowRef, which reads null once its window is
// gone, so tests can check who was closed and TearDown can clean up whatever is left.
const char* const kPanelFonts[] = {"Small Blue", "Small Gold", "Small Green", "Small Red"};

class LoadSaveWindowTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        std::filesystem::create_directories("Data/Resources/Fonts");
        for (const char* name : kPanelFonts)
            std::ofstream(std::string("Data/Resources/Fonts/") + name + ".FONT.TXT")
                << "CFont\r\n{\r\n\tPoint Size=9\r\n\tBlit Type=Normal\r\n}\r\n";
        GetFontList()->SetFolder("Fonts", "Resources|Fonts", 0);
        std::filesystem::create_directories("Data/SaveGames");
        // This page stands for the menu that the load and save window is opened from; Open
        // replaces it.
        m_page = new CJWindow(m_screen, "Menu");
        m_page->SetRect({0, 0, 100, 100});
        m_screen->AddChildAtTop(m_page, 0, nullptr, 0, 0, kPlaceNoGrow);
    }
    // Goes through the references, not the raw m_page, because a test may already have ended
    // either window. The page's reference is read after the window's end, so a page that went with
    // it is not destroyed twice. Both go before the fonts are unloaded and the base class tears
    // down.
    void TearDown() override
    {
        if (CJWindow* window = m_window.Get()) window->Destroy();
        if (CJWindow* page = m_pageRef.Get()) page->Destroy();
        GetFontList()->UnloadAll();
        ToolkitTest::TearDown();
    }
    // A saved game's head as the game writes it, followed by a body the window never reads.
    static void WriteSave(const char* name, const char* map, const char* description, std::int32_t date,
                          float health = 100.0f)
    {
        CSaveGameStats stats;
        stats.ResetToDefaults();
        stats.m_MapDescription = map;
        stats.m_SaveGameDescription = description;
        // The number decides the order in the list, while the text made from it, such as "day
        // 100", is what a row shows.
        stats.m_nSaveDateAndTimeNumeric = date;
        stats.m_SaveDateAndTime.Format("day %d", date);
        stats.m_fPlayerHealth = health;
        auto*             buffer = new CFileBuf;
        CObjectFileStream stream;
        stream.OpenOnBuffer(buffer, kOpenCreate | kOpenWrite, true);
        stats.WriteText(stream, true);
        // The buffer's bytes are copied out before the stream closes, and the buffer is not
        // touched after that. Opening truncates the file, so a second call with the same name
        // replaces the save. The temporary stream closes at the end of the statement, so the file
        // is complete when WriteSave returns.
        std::ofstream(std::string("Data/SaveGames/") + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(buffer->GetData()), buffer->GetSize())
            << "body";
        stream.Close();
    }
    // m_page must still be alive here. A window that is simply destroyed leaves the page usable
    // for another Open, but a completed save or load ends it, and the test must then make a new
    // page first. The references are set before the swap, so they follow whatever it closes.
    CLoadSaveWindow* Open(std::int32_t mode)
    {
        auto* window = new CLoadSaveWindow(m_screen, mode);
        m_pageRef.Set(m_page);
        m_window.Set(window);
        m_page->ReplaceWith(window, true);
        Frame();
        return window;
    }
    CLoadSaveWindow* Window() const { return static_cast<CLoadSaveWindow*>(m_window.Get()); }
    // Turns a position in the shown list into the row's index in the row store, so tests check the
    // displayed order. Columns are separated by tabs: map, description, date.
    std::string RowText(std::uint32_t position) const
    {
        return Window()->GetRows().GetText(static_cast<std::uint32_t>(Window()->GetRowAt(position)));
    }
    void SelectPosition(std::int32_t position)
    {
        Window()->GetSavedGamesList()->SelectIndex(position, false);
        Frame();
    }
    // The text and font of the last value in the statistics panel.
    const CJWindow* HealthValue() const { return Window()->GetStatisticsPanel()->GetLastChild(); }

    CJWindow*            m_page = nullptr;
    CWindowRef<CJWindow> m_pageRef;
    CWindowRef<CJWindow> m_window;
};

// Five entries end up in the folder and two are listed. The upper-case ".SAV" still counts as a
// save, and the quick save shows a fixed label instead of its own description.
TEST_F(LoadSaveWindowTest, ListsReadableSavesNewestFirstAndNamesTheQuickSave)
{
    WriteSave("b.sav", "Town", "Before the crypt", 100);
    WriteSave("quicksave.SAV", "Crypt", "typed by nobody", 200);
    std::ofstream("Data/SaveGames/bad.sav") << "\x7f garbage {{{";
    std::ofstream("Data/SaveGames/notes.txt") << "not a save";
    // A readable save outside the data folder, linked into the save folder, is not reached.
    WriteSave("outside.sav", "Elsewhere", "linked", 300);
    // WriteSave can write only into the save folder, so the file is made there and moved out. It
    // is a readable save with the newest date, 300, so it would head the list if the link were
    // followed.
    std::filesystem::rename("Data/SaveGames/outside.sav", "outside.sav");
    // The link's target is absolute because a relative one would be resolved from the link's own
    // folder.
    std::filesystem::create_symlink(std::filesystem::absolute("outside.sav"), "Data/SaveGames/link.sav");

    CLoadSaveWindow* window = Open(CLoadSaveWindow::kLoadMode);
    EXPECT_TRUE(IsLoadSaveWindowOpen());
    EXPECT_STREQ(window->GetCaptionText(), "Load Game");
    ASSERT_EQ(window->GetSavedGamesList()->GetItemCount(), 2u);
    EXPECT_EQ(RowText(0), "Crypt\t*** Quick Save ***\tday 200");
    EXPECT_EQ(RowText(1), "Town\tBefore the crypt\tday 100");
    EXPECT_TRUE(window->GetSavedGamesList()->IsEnabled());
    EXPECT_FALSE(window->GetLoadButton()->IsEnabled());
    EXPECT_FALSE(window->GetDeleteButton()->IsEnabled());
    EXPECT_EQ(window->GetSaveButton(), nullptr);

    SelectPosition(1);
    EXPECT_TRUE(window->GetLoadButton()->IsEnabled());
    EXPECT_TRUE(window->GetDeleteButton()->IsEnabled());
    EXPECT_NE(window->GetScreenShotButton()->GetPicture(), nullptr);

    // Opening another closes this one; the flag stays up until the last one goes.
    CLoadSaveWindow* second = Open(CLoadSaveWindow::kLoadMode);
    EXPECT_NE(second, window);
    EXPECT_TRUE(IsLoadSaveWindowOpen());
    second->Destroy();
    EXPECT_FALSE(IsLoadSaveWindowOpen());
}

// The two cases differ: with no files there is one placeholder row in a disabled list, while a
// folder holding only an unreadable save gives no rows and an enabled list.
TEST_F(LoadSaveWindowTest, AnEmptyFolderShowsNoFilesFoundAndOnlyUnreadableFilesShowNothing)
{
    CLoadSaveWindow* window = Open(CLoadSaveWindow::kLoadMode);
    ASSERT_EQ(window->GetSavedGamesList()->GetItemCount(), 1u);
    EXPECT_STREQ(window->GetRows().GetText(0), "\tNo Files Found\t");
    EXPECT_FALSE(window->GetSavedGamesList()->IsEnabled());
    // Selecting the placeholder must not enable the buttons, since no file stands behind it.
    SelectPosition(0);
    EXPECT_FALSE(window->GetLoadButton()->IsEnabled());
    EXPECT_FALSE(window->GetDeleteButton()->IsEnabled());
    window->Destroy();

    std::ofstream("Data/SaveGames/bad.sav") << "CSaveGameData\r\n{\r\n}\r\n";
    window = Open(CLoadSaveWindow::kLoadMode);
    EXPECT_EQ(window->GetSavedGamesList()->GetItemCount(), 0u);
    EXPECT_TRUE(window->GetSavedGamesList()->IsEnabled());
}

// 35.0 is still gold and 34.9 is already red, which pins the edge between the bands. 34.9 also
// shows that the percentage is cut, not rounded: it reads "34%".
TEST_F(LoadSaveWindowTest, HealthShowsAsWholePercentInTheFontOfItsBand)
{
    const struct {
        float       health;
        const char* text;
        const char* font;
    } cases[] = {{80.0f, "80%", "Small Green"}, {35.0f, "35%", "Small Gold"}, {34.9f, "34%", "Small Red"}};
    for (const auto& c : cases) {
        // Each round overwrites the same file, so the list holds one row and position 0 is the
        // save just written.
        WriteSave("a.sav", "Town", "x", 1, c.health);
        CLoadSaveWindow* window = Open(CLoadSaveWindow::kLoadMode);
        SelectPosition(0);
        // Without this check, a font missing from the list could let the comparison below pass
        // with null on both sides.
        ASSERT_NE(FindListedFont(c.font), nullptr);
        EXPECT_STREQ(HealthValue()->GetCaptionText(), c.text);
        EXPECT_EQ(HealthValue()->GetFont(), FindListedFont(c.font)) << c.health;
        window->Destroy();
    }
}

TEST_F(LoadSaveWindowTest, DeletingAsksFirstAndTheLastFileLeavesNoFilesFound)
{
    WriteSave("a.sav", "Town", "x", 1);
    CLoadSaveWindow* window = Open(CLoadSaveWindow::kLoadMode);
    SelectPosition(0);
    window->GetDeleteButton()->Click();
    Frame();
    EXPECT_TRUE(std::filesystem::exists("Data/SaveGames/a.sav")) << "only asked";
    // The question is expected as the screen's first child; if the window itself were still there,
    // no question would have opened.
    CJWindow* question = m_screen->GetFirstChild();
    ASSERT_NE(question, window);
    // The answer is given by sending the window the notification that a click on the question
    // would cause.
    window->NotifyParent(question, kNotifyClicked);  // "&Delete Game"
    EXPECT_FALSE(std::filesystem::exists("Data/SaveGames/a.sav"));
    ASSERT_EQ(window->GetSavedGamesList()->GetItemCount(), 1u);
    EXPECT_STREQ(window->GetRows().GetText(0), "\tNo Files Found\t");
    EXPECT_FALSE(window->GetSavedGamesList()->IsEnabled());
}

TEST_F(LoadSaveWindowTest, SavingTwiceMakesTwoFilesAndLoadingRestoresTheSaveInPlaceOfTheMenu)
{
    CPlainCharacterGame game;
    // A game on a map of its own: a saved game without one is refused.
    auto* map = new CLayer(game.GetBackBuffer());
    map->SetSize(256, 256);
    game.SetPlayerLayer(map, -1);
    // Both rounds type the same description. The file is named after it, and the second save gets
    // the suffix "_2" instead of overwriting the first.
    for (const char* expected : {"Data/SaveGames/Crypt.sav", "Data/SaveGames/Crypt_2.sav"}) {
        CLoadSaveWindow* window = Open(CLoadSaveWindow::kSaveMode);
        EXPECT_STREQ(window->GetCaptionText(), "Save Game");
        EXPECT_TRUE(window->GetSaveButton()->IsEnabled());
        EXPECT_EQ(window->GetLoadButton(), nullptr);
        window->GetDescriptionEdit()->SetCaption("Crypt");
        window->GetSaveButton()->Click();
        Frame();
        EXPECT_TRUE(std::filesystem::exists(expected)) << expected;
        EXPECT_EQ(m_window.Get(), nullptr);
        EXPECT_EQ(m_pageRef.Get(), nullptr) << "the saved-from window is gone";
        // Saving ended the page along with the window, so the next Open needs a new one to
        // replace.
        m_page = new CJWindow(m_screen, "Menu");
        m_screen->AddChildAtTop(m_page, 0, nullptr, 0, 0, kPlaceNoGrow);
    }

    // Changes the description in memory, so the last check can pass only if loading really brings
    // "Crypt" back.
    game.GetSaveGameStats().m_SaveGameDescription = "changed since";
    CLoadSaveWindow* window = Open(CLoadSaveWindow::kLoadMode);
    ASSERT_EQ(window->GetSavedGamesList()->GetItemCount(), 2u);
    // Either row will do, since both saves carry the description "Crypt".
    SelectPosition(0);
    window->GetLoadButton()->Click();
    Frame();
    EXPECT_STREQ(game.GetSaveGameStats().m_SaveGameDescription.GetCString(), "Crypt");
    EXPECT_EQ(m_window.Get(), nullptr);
    EXPECT_EQ(m_pageRef.Get(), nullptr) << "the menu it was opened from is gone";
}

} // namespace
