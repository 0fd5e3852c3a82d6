/*
 * Runs dialogs, message boxes and the folder browser against a scripted user and checks what the
 * program sees. Steps are queued first, because DoModal plays them and returns only when the
 * dialog has ended. Checks that need live windows therefore sit in Call steps, which run in order
 * between the clicks. The fixture installs the resource table and a fresh user for each test; the
 * script parser test at the end needs neither.
 */
#include "platform/mfc/Controls.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/ScriptedUser.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/internal/MfcBackend.h"
#include "platform/win32/system/processes/Module.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace {

constexpr UINT kFrame = 200;
constexpr UINT kPage  = 201;

// Positions and sizes are dialog units. Two rows matter to the tests: 302 sorts its entries, and
// 303 lacks WS_VISIBLE, so it starts hidden.
constexpr DialogControl kFrameControls[] = {
    {IDOK, ControlKind::DefPushButton, "&OK", 10, 80, 50, 14, WS_VISIBLE | WS_TABSTOP},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 70, 80, 50, 14, WS_VISIBLE | WS_TABSTOP},
    {300, ControlKind::Static, "status", 4, 4, 100, 8, WS_VISIBLE},
    {301, ControlKind::CheckBox, "Tick", 4, 20, 100, 10, WS_VISIBLE | WS_TABSTOP},
    {302, ControlKind::ComboBox, "", 4, 32, 100, 60, WS_VISIBLE | CBS_SORT},
    {303, ControlKind::Static, "hidden", 4, 44, 100, 8, 0},
};
// WS_GROUP opens a group that runs up to the next control with the flag, so 310 and 311 form one
// radio group and 312 ends it.
constexpr DialogControl kPageControls[] = {
    {310, ControlKind::RadioButton, "First", 0, 0, 80, 10, WS_VISIBLE | WS_GROUP | WS_TABSTOP},
    {311, ControlKind::RadioButton, "Second", 0, 12, 80, 10, WS_VISIBLE},
    {312, ControlKind::Static, "not in the group", 0, 24, 80, 10, WS_VISIBLE | WS_GROUP},
    {300, ControlKind::PushButton, "Same id as the frame's static", 0, 36, 80, 10, WS_VISIBLE},
};
constexpr DialogTemplate kDialogs[] = {
    {kFrame, "Frame", 200, 100, WS_POPUP | WS_CAPTION | WS_SYSMENU, "MS Sans Serif", 8, kFrameControls},
    {kPage, nullptr, 100, 50, WS_CHILD, "MS Sans Serif", 8, kPageControls},
};
// Neither string object is named again, yet the message box test reads both texts, by default
// caption and by id 5.
const StringResource kTitle(AFX_IDS_APP_TITLE, "Test Application");
const StringResource kQuestion(5, "Question?");
const ResourceTable  kResources{kDialogs, {}};

class TestApp : public CWinApp {};

class Page : public CDialog {
public:
    Page() : CDialog(kPage) {}
    // The id is the first button of the group, and the member is a zero-based index into it: 0 for
    // 310, 1 for 311, -1 for none.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Radio(pDX, 310, choice); }
    BOOL OnCommand(UINT id, UINT code) override
    {
        // Counts each command from the button, whether or not the selection changes, and ends its
        // handling here; other ids go on to the base class.
        if (id == 311) {
            ++secondClicks;
            return TRUE;
        }
        return CDialog::OnCommand(id, code);
    }
    int choice       = -1;
    int secondClicks = 0;
};

class Frame : public CDialog {
public:
    Frame() : CDialog(kFrame) {}
    // One routine serves both directions: pDX decides whether members go to the controls or come
    // back. DDX_Control also ties combo to control 302, so combo is usable only after the first
    // exchange.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, 302, combo);
        DDX_Check(pDX, 301, tick);
        DDX_Text(pDX, 300, status);
    }
    BOOL OnInitDialog() override
    {
        // The base call comes first because it runs the initial data exchange. The page is created
        // afterwards as a child of the frame, whose window already exists.
        CDialog::OnInitDialog();
        page.Create(kPage, this);
        page.ShowWindow(SW_SHOW);
        return TRUE;
    }
    CComboBox   combo;
    Page        page;
    int         tick = 1;
    std::string status = "ready";
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxSetResourceTable(&kResources);
        m_user = std::make_shared<ScriptedUser>();
        SetScriptedUser(m_user);
    }
    void TearDown() override
    {
        // The resource table and the user are global, so both are cleared to keep one test's
        // script out of the next.
        SetScriptedUser(nullptr);
        AfxSetResourceTable(nullptr);
    }

    TestApp                       m_app;
    std::shared_ptr<ScriptedUser> m_user;
};

TEST_F(DialogTest, BuildsFromTemplateInPixelsAndExchangesData)
{
    Frame frame;
    INT_PTR result = 0;
    // Runs inside DoModal and captures by reference, so the locals must outlive that call. A
    // failed ASSERT leaves only this lambda, not the test.
    m_user->Call([&] {
        ASSERT_EQ(ActiveMfcBackend().BaseUnits().baseX, 6);
        RECT rect;
        frame.GetWindowRect(&rect);
        EXPECT_EQ(rect.right - rect.left, 300);  // 200 units at 6 pixels per 4
        // 100 * 13 / 8 is 162.5, so this also fixes the rounding: up to 163.
        EXPECT_EQ(rect.bottom - rect.top, 163);  // 100 units at 13 pixels per 8
        frame.GetDlgItem(IDOK)->GetWindowRect(&rect);
        // Window rectangles are in screen coordinates. In the frame's client area the button's 10,
        // 80 units become 10 * 6 / 4 = 15 and 80 * 13 / 8 = 130 pixels.
        frame.ScreenToClient(&rect);
        EXPECT_EQ(rect.left, 15);
        EXPECT_EQ(rect.top, 130);

        EXPECT_TRUE(frame.GetDlgItem(300)->IsWindowVisible());
        EXPECT_FALSE(frame.GetDlgItem(303)->IsWindowVisible());
        EXPECT_EQ(frame.GetDlgItem(999), nullptr);

        // Members went to the controls at initialisation.
        std::string text;
        frame.GetDlgItem(300)->GetWindowText(text);
        EXPECT_EQ(text, "ready");
        EXPECT_EQ(static_cast<CButton*>(frame.GetDlgItem(301))->GetCheck(), 1);

        frame.combo.AddString("beta");
        frame.combo.AddString("Alpha");
        frame.combo.AddString("gamma");
        // "Alpha" was added second but comes first, because the combo box has CBS_SORT.
        frame.combo.GetLBText(0, text);
        EXPECT_EQ(text, "Alpha");
        EXPECT_EQ(frame.combo.GetCount(), 3);
    });
    m_user->Click(301).Click(IDOK);
    result = frame.DoModal();
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(frame.tick, 0);  // OnOK saved the unticked box
    EXPECT_TRUE(m_user->Errors().empty());

    // The window is gone with the modal loop; its objects remain, windowless.
    EXPECT_EQ(frame.GetModel(), nullptr);
    EXPECT_EQ(frame.combo.GetModel(), nullptr);
    EXPECT_EQ(frame.page.GetModel(), nullptr);
    // The three entries lived in the window, not in the CComboBox object, so they went with it.
    EXPECT_EQ(frame.combo.GetCount(), 0);
    EXPECT_TRUE(TopLevelWindows().empty());
}

TEST_F(DialogTest, RadioGroupsSelectOneAndReachTheChildDialog)
{
    Frame frame;
    m_user->Call([&] {
        frame.page.UpdateData(TRUE);
        EXPECT_EQ(frame.page.choice, -1);  // none selected yet
    });
    // Ends on 310, so the next exchange reads 0, while the two clicks on 311 leave secondClicks at
    // 2.
    m_user->Click(311).Click(311).Click(310);
    m_user->Call([&] {
        frame.page.UpdateData(TRUE);
        EXPECT_EQ(frame.page.choice, 0);
        frame.page.choice = 1;
        // Writing index 1 moves the selection: 311 is ticked and 310 is cleared.
        frame.page.UpdateData(FALSE);
        EXPECT_EQ(static_cast<CButton*>(frame.page.GetDlgItem(310))->GetCheck(), 0);
        EXPECT_EQ(static_cast<CButton*>(frame.page.GetDlgItem(311))->GetCheck(), 1);
    });
    // Id 300 names both the frame's static and the page's button: the page's is meant.
    m_user->Click(300);
    m_user->Escape();
    EXPECT_EQ(frame.DoModal(), IDCANCEL);
    EXPECT_EQ(frame.page.secondClicks, 2);
    EXPECT_TRUE(m_user->Errors().empty());
}

TEST_F(DialogTest, PlacingAControlTakesANegativeSizeAsZero)
{
    Frame frame;
    m_user->Call([&] {
        CWnd* status = frame.GetDlgItem(300);
        // These numbers are pixels, not dialog units. The width of -10 becomes 0, so right equals
        // left at 4, and bottom is 5 + 20 = 25.
        ASSERT_TRUE(status->SetWindowPos(&CWnd::wndTop, 4, 5, -10, 20, SWP_NOZORDER));
        RECT rect;
        status->GetWindowRect(&rect);
        frame.ScreenToClient(&rect);
        EXPECT_EQ(rect.left, 4);
        EXPECT_EQ(rect.top, 5);
        EXPECT_EQ(rect.right, 4);
        EXPECT_EQ(rect.bottom, 25);
    });
    m_user->Escape();
    EXPECT_EQ(frame.DoModal(), IDCANCEL);
    EXPECT_TRUE(m_user->Errors().empty());
}

TEST_F(DialogTest, DisabledControlsIgnoreTheUser)
{
    Frame frame;
    m_user->Call([&] {
        frame.GetDlgItem(IDOK)->EnableWindow(FALSE);
        frame.GetDlgItem(IDCANCEL)->EnableWindow(FALSE);
    });
    // Enter, Escape and Close do nothing while their buttons are disabled and record no error;
    // only the two clicks do.
    m_user->Click(IDOK).Enter().Escape().Close().Click(303);
    // Without this step the second Close would be ignored too.
    m_user->Call([&] { frame.GetDlgItem(IDCANCEL)->EnableWindow(TRUE); });
    m_user->Close();
    EXPECT_EQ(frame.DoModal(), IDCANCEL);
    // The click on the disabled button and on the hidden static were refused.
    ASSERT_EQ(m_user->Errors().size(), 2u);
    EXPECT_NE(m_user->Errors()[0].find("hidden or disabled"), std::string::npos);
}

TEST_F(DialogTest, ModalLoopWithoutStepsEndsWithCancel)
{
    Frame frame;
    EXPECT_EQ(frame.DoModal(), IDCANCEL);
    // The one error is the note the modal loop leaves when it runs out of steps.
    EXPECT_EQ(m_user->Errors().size(), 1u);
}

TEST_F(DialogTest, MessageBoxesTakeScriptedAnswersAndTheAppTitle)
{
    // One answer for three boxes: the first takes it, the second falls to its default button No,
    // and the third to OK.
    m_user->Answer(IDNO);
    EXPECT_EQ(AfxMessageBox(5, MB_YESNO), IDNO);
    EXPECT_EQ(AfxMessageBox("Default?", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(AfxShowMessageBox(nullptr, "Own caption", "Caption", MB_OKCANCEL), IDOK);
    ASSERT_EQ(m_user->Boxes().size(), 3u);
    EXPECT_EQ(m_user->Boxes()[0].caption, "Test Application");
    EXPECT_EQ(m_user->Boxes()[0].text, "Question?");
    EXPECT_EQ(m_user->Boxes()[2].caption, "Caption");
    EXPECT_EQ(LastMessageBox().text, "Own caption");
}

TEST_F(DialogTest, FolderBrowserValidatesTypedNames)
{
    // The process id keeps test runs at the same time out of each other's folders.
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("mfc-browse-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Existing");
    std::vector<std::string> refused;
    FolderBrowseRequest request;
    request.initialSelection = [&] { return root.string(); };
    request.validateFailed   = [&](const std::string& typed) {
        refused.push_back(typed);
        return true;
    };

    // The first name is refused and the browser stays open. The second matches "Existing" despite
    // its case and comes back as typed, joined with a backslash.
    m_user->BrowseTyped("No Such Folder").BrowseTyped("existing");
    EXPECT_EQ(ActiveMfcBackend().BrowseForFolder(request), root.string() + "\\existing");
    EXPECT_EQ(refused, std::vector<std::string>{"No Such Folder"});

    // A Browse step is returned as it stands, with no check that the folder exists.
    m_user->Browse("C:\\Anywhere");
    EXPECT_EQ(ActiveMfcBackend().BrowseForFolder(request), "C:\\Anywhere");
    m_user->BrowseCancel();
    EXPECT_EQ(ActiveMfcBackend().BrowseForFolder(request), std::nullopt);
    std::filesystem::remove_all(root);
}

TEST(ScriptedUserText, ParsesEveryStepAndRejectsBadLines)
{
    ScriptedUser user;
    std::string error;
    // The comment and the blank line yield no step, so ten steps remain, and text after the id
    // keeps its spaces.
    ASSERT_TRUE(user.Parse("# a comment\n\nclick 1\ntype 1007 Tools/My Group\nselect 1007 Accessories\n"
                           "enter\nescape\nclose\nanswer yes\nbrowse C:\\Program Files\nbrowse-typed New\n"
                           "browse-cancel\n",
                           error));
    const ScriptAction expected[] = {ScriptAction::Click, ScriptAction::Type, ScriptAction::Select,
                                     ScriptAction::Enter, ScriptAction::Escape, ScriptAction::Close,
                                     ScriptAction::Answer, ScriptAction::Browse, ScriptAction::BrowseTyped,
                                     ScriptAction::BrowseCancel};
    for (ScriptAction action : expected) {
        ASSERT_TRUE(user.HasSteps());
        const ScriptStep step = user.Take();
        EXPECT_EQ(step.action, action);
        if (action == ScriptAction::Type) {
            EXPECT_EQ(step.text, "Tools/My Group");
        }
        if (action == ScriptAction::Answer) {
            EXPECT_EQ(step.answer, IDYES);
        }
    }
    EXPECT_FALSE(user.HasSteps());

    // In order: no id, an id that is no number, an unknown answer, no path, a surplus word, an
    // unknown verb. The valid first line shows that the error names the line at fault.
    for (const char* bad : {"click", "click x", "answer maybe", "browse", "enter now", "jump 3"}) {
        ScriptedUser other;
        EXPECT_FALSE(other.Parse(std::string("enter\n") + bad, error)) << bad;
        EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
    }
}

} // namespace
