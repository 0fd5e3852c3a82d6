/*
 * Runs the installation wizard in the test's own process, with a scripted user in place of a real
 * one. The steps given to user are stored first and carried out in order once DoModal() runs the
 * dialog, so a test lists its clicks, answers and checks before that call. Checks of a page sit in
 * Call() lambdas between the steps, because pages and their controls come and go. The choices made
 * end up in the static members of SetupState, and after DoModal() the tests look at the errors and
 * boxes the user met and at the file system.
 */
#include "SetupFixture.h"

#include "platform/mfc/Controls.h"
#include "platform/mfc/UserActions.h"
#include "platform/mfc/WinApp.h"
#include "platform/win32/files/Folders.h"
#include "setup/WizardDlg.h"

namespace setup_test {
namespace {

class WizardTest : public SetupFixture {
protected:
    void SetUp() override
    {
        SetupFixture::SetUp();
        PrepareFreshInstall();
        SetupState::newVersion = {5, 1, 2, 0};
        char folder[4096];
        GetCurrentDirectoryA(sizeof folder, folder);
        m_folder = folder;
        SetCurrentDirectoryA(Package().c_str());  // where the agreement is read from
    }
    void TearDown() override
    {
        SetCurrentDirectoryA(m_folder.c_str());
        SetupFixture::TearDown();
    }

    // A control of the frame or of the page it shows.
    CWnd* Control(int id) { return WndFromModel(FindControlForUser(*wizard.GetModel(), id)); }
    // The id is looked up on the page shown at that moment, and ids repeat between pages: 1002 is
    // the picture on the welcome page, the accepting button on the agreement and all users on the
    // folder page. The steps before must have led to the right page.
    std::string Text(int id)
    {
        std::string text;
        Control(id)->GetWindowText(text);
        return text;
    }
    std::string Caption()
    {
        std::string text;
        wizard.GetWindowText(text);
        return text;
    }
    int Check(int id) { return static_cast<CButton*>(Control(id))->GetCheck(); }

    // Steps through welcome and agreement to the folder page.
    void ToFolderPage() { user->Click(IDOK).Click(1002).Click(IDOK); }

    CWinApp     app;
    CWizardDlg  wizard;
    std::string m_folder;
};

TEST_F(WizardTest, PagesComeAndGoWithTheirButtonsCaptionsAndChoices)
{
    user->Call([&] {
        EXPECT_FALSE(Control(3)->IsWindowVisible());
        EXPECT_TRUE(Control(1002)->IsWindowVisible());  // the welcome page has no 1002: the picture
        EXPECT_EQ(Caption(), "Pictorex-QL 5 Setup");
    });
    user->Click(IDOK).Call([&] {
        EXPECT_EQ(Caption(), "Please accept the License Agreement");
        EXPECT_FALSE(Control(IDOK)->IsWindowEnabled());
        EXPECT_TRUE(Control(3)->IsWindowVisible());
        EXPECT_EQ(Text(1000), "The licence.\r\n");
        EXPECT_EQ(Check(1001), 1);
        RECT page;
        wizard.GetModel()->children.back()->wnd->GetWindowRect(&page);
        // GetWindowRect gives screen coordinates, so they are turned into the frame's own before
        // they are compared with the margin of 4.
        wizard.ScreenToClient(&page);
        EXPECT_EQ(page.left, 4);
        EXPECT_EQ(page.top, 4);
    });
    user->Click(3).Call([&] {
        EXPECT_FALSE(Control(3)->IsWindowVisible());
        EXPECT_EQ(Caption(), "Pictorex-QL 5 Setup");
        EXPECT_TRUE(Control(IDOK)->IsWindowEnabled());
    });
    // Enter is Next; an accepted agreement stays accepted over Back and Next.
    user->Enter().Click(1002).Click(3).Enter().Call([&] {
        EXPECT_EQ(Check(1002), 1);
        EXPECT_TRUE(Control(IDOK)->IsWindowEnabled());
    });
    user->Click(1001).Call([&] { EXPECT_FALSE(Control(IDOK)->IsWindowEnabled()); });
    user->Enter();  // Next is disabled: nothing happens
    // Cancel asks; No keeps the page as it was.
    user->Escape().Answer(IDNO).Call([&] {
        EXPECT_EQ(Check(1001), 1);
        EXPECT_EQ(Caption(), "Please accept the License Agreement");
    });
    user->Click(1002).Click(IDOK).Call([&] {
        // The folder page sits beside the picture.
        RECT picture, page;
        wizard.GetDlgItem(1002)->GetWindowRect(&picture);
        wizard.GetModel()->children.back()->wnd->GetWindowRect(&page);
        EXPECT_EQ(page.left, picture.right + 4);
        EXPECT_EQ(page.top, picture.top);
    });
    user->Close().Answer(IDYES);
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
    EXPECT_TRUE(user->Errors().empty());
    ASSERT_EQ(user->Boxes().size(), 2u);
    EXPECT_EQ(user->Boxes()[0].text, "Do you really want to cancel Pictorex-QL 5 setup?");
    EXPECT_EQ(user->Boxes()[0].caption, "Pictorex-QL 5 Setup");
    EXPECT_FALSE(fs::exists(InstallPath()));
}

TEST_F(WizardTest, WelcomeShowsTheVersionWithABetaNumber)
{
    // Build 0 shows no beta number and 7 shows "Beta 7". The 5, 1 and 2 set in SetUp() appear as
    // "5.01.02", with two digits after the first point.
    const std::pair<WORD, const char*> cases[] = {{0, "Pictorex-QL ver. 5.01.02 \n"}, {7, "Pictorex-QL ver. 5.01.02 Beta 7\n"}};
    for (const auto& [build, line] : cases) {
        SetupState::newVersion.build = build;
        CWizardDlg frame;
        const char* expected = line;
        // The lambda holds references to frame and expected and runs inside DoModal() below, so
        // both have to live until that call returns.
        user->Call([&] {
            std::string text;
            WndFromModel(FindControlForUser(*frame.GetModel(), 1003))->GetWindowText(text);
            EXPECT_TRUE(text.starts_with(expected)) << text;
        });
        user->Close().Answer(IDYES);
        frame.DoModal();
    }
}

TEST_F(WizardTest, BrowsingChoosesTheDestination)
{
    WriteText(root / "Busy" / "file.txt", "x");
    WriteText(root / "Old" / "Pctrx.exe", "v4");
    WriteText(root / "Installed" / "Pctrx5.exe", "v5");
    fs::create_directories(root / "Fresh");
    SetupState::freshInstall = false;
    ToFolderPage();
    const std::string note = "To install into a different folder, Click Browse, and select another forder.";
    const std::string hasCopy = "This folder already contains a previous copy of Pictorex-QL 5. To upgrade or "
                                "re-install that copy, please do not change the destination folder.";
    struct Case {
        std::string folder, destination, note;
    };
    // The rows run in one wizard and build on each other. An empty folder is taken as it is, one
    // with other files gets "/Pictorex-QL 5" added, and one that holds Pctrx5.exe is kept with the
    // note about the copy. "Old" holds Pctrx.exe and is refused, so destination and note stay
    // those of the row before it.
    const Case cases[] = {
        {(root / "Fresh").string(), (root / "Fresh").string(), note},
        {(root / "Busy").string(), (root / "Busy").string() + "/Pictorex-QL 5", note},   // one kind of separator
        {(root / "Installed").string(), (root / "Installed").string(), hasCopy},
        {(root / "Old").string(), (root / "Installed").string(), hasCopy},  // refused, kept
    };
    for (const Case& test : cases) {
        user->Click(1005).Browse(test.folder);
        if (test.folder.ends_with("Old"))
            user->Answer(IDOK);
        // Runs in DoModal(), after this loop has ended. The lambda can use test because that is a
        // reference into cases, which lives to the end of the function; a copy made in each turn
        // would be gone by then.
        user->Call([&] {
            EXPECT_EQ(Text(1013), test.destination);
            EXPECT_EQ(SetupState::installFolder, test.destination);
            EXPECT_EQ(Text(1006), test.note);
        });
    }
    // A typed name that is no folder is refused, and the browser stays open.
    user->Click(1005).BrowseTyped("no such folder").Answer(IDOK).BrowseCancel();
    user->Close().Answer(IDYES);
    wizard.DoModal();
    EXPECT_TRUE(user->Errors().empty());
    EXPECT_FALSE(fs::exists(root / "Fresh"));  // made by the installation, not the browser
    EXPECT_FALSE(fs::exists(InstallPath()));
    // One box for the refused "Old", one for the typed name and one for the cancelling; browsing
    // to the other three folders shows none.
    ASSERT_EQ(user->Boxes().size(), 3u);
    EXPECT_TRUE(user->Boxes()[0].text.starts_with("Pictorex-QL ver. 5 can not be installed"));
    EXPECT_TRUE(user->Boxes()[1].text.starts_with("You have entered and invalid folder name."));
}

TEST_F(WizardTest, GroupPageListsTheProgramsFolderOfTheChoice)
{
    fs::create_directories(UserPrograms() / "Games");
    fs::create_directories(CommonPrograms() / "Accessories");
    fs::create_directories(CommonPrograms() / "Zip Tools");
    WriteText(CommonPrograms() / "Loose.lnk", "file, not a group");
    ToFolderPage();
    user->Call([&] { EXPECT_EQ(Check(1001), 1); });  // current user, for a fresh installation
    user->Click(1002).Click(IDOK).Call([&] {
        CComboBox* groups = static_cast<CComboBox*>(Control(1007));
        ASSERT_EQ(groups->GetCount(), 2);
        std::string first;
        groups->GetLBText(0, first);
        EXPECT_EQ(first, "Accessories");
        EXPECT_EQ(Text(1007), "Pictorex-QL 5");
        EXPECT_EQ(Check(1009), 1);
    });
    // Goes back to the folder page and over to the current user: the list has to be filled anew
    // from that user's programs folder.
    user->Click(3).Click(1001).Click(IDOK).Call([&] {
        CComboBox* groups = static_cast<CComboBox*>(Control(1007));
        ASSERT_EQ(groups->GetCount(), 2);  // "Games" and "Startup"
    });
    // "games" finds the entry "Games" whatever the letter case. The group and the cleared check
    // box then have to survive a turn through the folder page.
    user->Select(1007, "games").Click(1009).Click(3).Click(IDOK).Call([&] {
        EXPECT_EQ(Text(1007), "Games");
        EXPECT_EQ(Check(1009), 0);
    });
    user->Close().Answer(IDYES);
    wizard.DoModal();
    EXPECT_TRUE(user->Errors().empty());
    EXPECT_FALSE(SetupState::allUsers);
}

TEST_F(WizardTest, InstallsOnTheReadyPageAndFinishes)
{
    ToFolderPage();
    user->Click(IDOK).Click(IDOK).Call([&] {
        EXPECT_EQ(Text(1010), "You are now ready to install Pictorex-QL 5.");
        EXPECT_FALSE(Control(1012)->IsWindowVisible());
    });
    user->Click(IDOK).Call([&] {
        EXPECT_TRUE(fs::exists(InstallPath() / "Pctrx5.exe"));
        EXPECT_EQ(Text(1010), "Pictorex-QL 5 has been successfully installed.");
        EXPECT_EQ(Text(1011), "Press the Finish button to exit this installation.");
        EXPECT_EQ(Text(IDOK), "&Finish >");
        EXPECT_FALSE(Control(3)->IsWindowEnabled());
        EXPECT_FALSE(Control(IDCANCEL)->IsWindowEnabled());
        EXPECT_FALSE(Control(1009)->IsWindowVisible());
        EXPECT_TRUE(Control(1012)->IsWindowVisible());
    });
    // From here on the wizard cannot be cancelled or taken back.
    user->Close().Escape().Click(3).Click(1012).Click(IDOK);
    // With the installation done, Close and Escape must neither end the wizard nor ask: the result
    // is that of Finish, and Boxes() stays empty.
    EXPECT_EQ(wizard.DoModal(), IDOK);
    EXPECT_TRUE(SetupState::runAfterInstall);
    EXPECT_EQ(user->Errors().size(), 1u);  // the click on the disabled Back button
    EXPECT_TRUE(user->Boxes().empty());
}

} // namespace
} // namespace setup_test
