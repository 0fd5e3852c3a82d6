/*
 * Drives a file open dialog on a test screen over files written below "Data/", and checks which
 * names it lists and which choice it reports. Files are written first, then Open places a dialog
 * and shows a pattern, and the answer arrives in the fixture's m_chosen through OnFileChosen.
 * Presses come either as typed key codes followed by a frame or as direct NotifyParent calls.
 */
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/tests/ZipTestArchives.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/dialogs/FileOpenDialog.h"
#include "rpg/windows/lists/ListBox.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Records the choice: a name, or nullopt for a cancel; `chosen` stays unset until then.
class RecordingDialog : public CJFileOpenDialog {
public:
    RecordingDialog(CJWindow* parent, std::optional<std::optional<std::string>>& chosen)
        : CJFileOpenDialog(parent, "Select"), m_chosen(chosen)
    {
    }
    void OnFileChosen(const char* name) override
    {
        // The conditional yields an optional string, so a null name stores an empty inner value in
        // a set outer one. Assigning std::nullopt directly would clear the outer one and look like
        // no answer.
        m_chosen = name ? std::optional<std::string>(name) : std::nullopt;
    }

private:
    std::optional<std::optional<std::string>>& m_chosen;
};

class FileOpenDialog : public ToolkitTest {
protected:
    RecordingDialog* Open(const char* pattern, bool tree = false)
    {
        auto* dialog = new RecordingDialog(m_screen, m_chosen);
        dialog->SetRect({0, 0, 10, 10});
        m_screen->AddChildAtTop(dialog, 0, nullptr, 0, 0, kPlaceNoGrow);
        dialog->ShowFiles(tree, pattern, 0);
        m_screen->BringChildToFront(dialog);
        return dialog;
    }
    static void Put(const std::string& path, const char* text)
    {
        // An ofstream does not create missing folders. The temporary stream below closes at the
        // end of its statement, so the text is on disk before a dialog looks for it.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << text;
    }
    // GoogleTest builds a new fixture for each test, so this starts unset; within a test it has to
    // be reset between answers.
    std::optional<std::optional<std::string>> m_chosen;
};

TEST_F(FileOpenDialog, ListsLooseAndArchivedFilesByNameAndAnswersEnterAndEscape)
{
    if (!HavePython()) GTEST_SKIP() << "python3 with zipfile is needed to make the test archive";
    // The archive is mounted as the folder "Levels/".
    ASSERT_TRUE(MakeZipWithPython("Data/Levels.zip", {{"A.kiv", "zipped"}}));
    // A.kiv exists only in the archive and b.kiv only on disk, so finding A.kiv in the list proves
    // that archived files are included.
    Put("Data/Levels/b.kiv", "loose");
    Put("Data/Levels/c.txt", "not listed");
    MountArchives("Data", true, false);

    RecordingDialog* dialog = Open("Levels/*.kiv");
    CJListBox* list = dialog->GetList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(dialog->GetOpenButton()->IsEnabled());
    list->SelectIndex(0, true);
    CStr first;
    list->GetSelectedText(first);
    EXPECT_STREQ(first.GetCString(), "A.kiv");

    Type(13);  // Enter: the default button opens the selection
    Frame();
    ASSERT_TRUE(m_chosen.has_value());
    EXPECT_EQ(*m_chosen, std::optional<std::string>("A.kiv"));

    // Cleared so that a value seen below can only come from Escape; the Enter result would satisfy
    // has_value too.
    m_chosen.reset();
    Type(27);  // Escape: cancel
    Frame();
    ASSERT_TRUE(m_chosen.has_value());
    EXPECT_EQ(*m_chosen, std::nullopt);
}

TEST_F(FileOpenDialog, ScanOrderDoesNotDecideTheListedOrder)
{
    // Written as b, A, c, so a list that kept the order of writing would fail the comparison
    // below.
    for (const char* name : {"b.txt", "A.txt", "c.txt"}) Put(std::string("Data/Notes/") + name, name);
    RecordingDialog* dialog = Open("Notes/*.txt");
    ASSERT_NE(dialog->GetList(), nullptr);
    std::vector<std::string> shown;
    for (std::int32_t i = 0; i < 3; ++i) {
        CStr text;
        dialog->GetList()->GetItemText(text, i);
        shown.emplace_back(text.GetCString());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"A.txt", "b.txt", "c.txt"}));

    // Open with nothing selected chooses nothing; a selected file is chosen like a double click.
    dialog->GetList()->SelectId(-1, true);
    dialog->NotifyParent(dialog->GetOpenButton(), kNotifyClicked);
    EXPECT_FALSE(m_chosen.has_value());
    // Index 2 is c.txt in the sorted list. This time the list itself is the sender, not the Open
    // button.
    dialog->GetList()->SelectIndex(2, true);
    dialog->NotifyParent(dialog->GetList(), kNotifyClicked);
    EXPECT_EQ(m_chosen, std::optional<std::optional<std::string>>(std::string("c.txt")));
}

TEST_F(FileOpenDialog, FoldersOfTheTreeAreNotChosen)
{
    Put("Data/Maps/Town/inn.kiv", "x");
    Put("Data/Maps/road.kiv", "x");
    RecordingDialog* dialog = Open("Maps/*.kiv", true);
    ASSERT_NE(dialog->GetList(), nullptr);
    for (std::int32_t i = 0; i < 2; ++i) {
        // If road.kiv comes first, its choice would still be set when the folder's turn comes. The
        // folder is recognised by its text, so the order of the two rows does not matter.
        m_chosen.reset();
        dialog->GetList()->SelectIndex(i, true);
        CStr text;
        dialog->GetList()->GetSelectedText(text);
        dialog->NotifyParent(dialog->GetOpenButton(), kNotifyClicked);
        if (std::strcmp(text.GetCString(), "Town") == 0) { EXPECT_FALSE(m_chosen.has_value()) << "a folder was chosen"; }
    }
}

TEST_F(FileOpenDialog, AnEmptyPatternShowsNoFilesFoundWithOpenDisabled)
{
    RecordingDialog* dialog = Open("Nowhere/*.kiv");
    EXPECT_EQ(dialog->GetList(), nullptr);
    EXPECT_FALSE(dialog->GetOpenButton()->IsEnabled());
    EXPECT_TRUE(dialog->GetCancelButton()->IsEnabled());
    bool shown = false;
    // The message is looked for by caption among the direct children; one match is enough.
    for (CJWindow* child = dialog->GetFirstChild(); child; child = child->GetNextSibling())
        shown |= std::strcmp(child->GetCaptionText(), "No Files Found") == 0;
    EXPECT_TRUE(shown);
    Type(13);  // Enter does nothing without files
    Frame();
    EXPECT_FALSE(m_chosen.has_value());
}

} // namespace
