/*
 * Builds the tabbed window for rebinding actions and runs its captures and confirmation. Edits go
 * straight into the shared CControlConfiguration; the copy stored at opening is what the
 * confirmation restores. A clicked row takes input away from the screen and then advances its
 * capture from Draw, frame by frame, until CaptureStep reports an end and EndCapture hands input
 * back. The configuration can vanish between frames, so code after construction fetches it through
 * the checked reference and handles null.
 */
#include "rpg/screens/options/ConfigControlWindow.h"

#include "platform/win32/system/Clock.h"
#include "rpg/core/shell/input/KeyboardState.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/screens/options/ControlConfiguration.h"
#include "rpg/screens/options/OptionsMessages.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/controls/TabControl.h"

#include <algorithm>

namespace {

CLocalizedCaption s_Title("Controls Configuration");
CLocalizedCaption s_JoystickSetup(" Joystick Setup and Calibration ");
CLocalizedCaption s_Reset("Reset To Default Controls");
CLocalizedCaption s_Ok("    OK    ");
CLocalizedCaption s_Cancel(" CANCEL ");
CLocalizedCaption s_LoseChanges("Do you really want to lose your changes?");
CLocalizedCaption s_Yes(" Yes ");
CLocalizedCaption s_No(" No ");

// Placement modes of the toolkit.
constexpr std::int32_t kAtTopLeft = 1, kBelowPreviousSibling = 8, kCentredBelow = 12, kRightOfOther = 13,
                       kRightOfPrevious = 14, kInFront = 6;
constexpr std::int32_t kMaxTabHeight = 300;
constexpr std::uint32_t kToolkitDelete = 17, kToolkitBackspace = 8;
// Labels are created with this text, and the pages are measured while it is in place; Refresh puts
// the binding's text over it at the end of the window's construction.
constexpr char kLabelSizing[] = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX";

// OK and Yes stand two font units right of their left edge, less half their width.
void MoveLikeOk(CJButton& button)
{
    // Starts from the button's present left edge, so it must run after the button is placed. With
    // left 100, font unit 8 and width 60 the new x is 100 + 16 - 30 = 86.
    button.SetX(button.GetRect().left + 2 * button.GetFontUnit() - button.GetWidth() / 2);
}

}  // namespace

// ---- the binding button -----------------------------------------------------------------------

CControlBindingButton::CControlBindingButton(CJWindow* parent, CControlConfiguration* configuration,
                                             std::uint32_t index)
    : CJButton(parent, configuration ? configuration->GetActionName(index) : ""), m_configuration(configuration),
      m_nIndex(index)
{
}

CControlBindingButton::~CControlBindingButton()
{
    if (m_bCapturing) EndCapture();
}

void CControlBindingButton::SetLabel(CJStaticText* label) { m_label.Set(label); }

void CControlBindingButton::Refresh()
{
    CControlConfiguration* configuration = m_configuration.Get();
    if (!configuration) return;
    SetCaption(configuration->GetActionName(m_nIndex));
    // The reference is null until SetLabel is called, and the row then updates only its own
    // caption.
    if (CJStaticText* label = m_label.Get()) label->SetCaption(configuration->DescribeBinding(m_nIndex).c_str());
}

void CControlBindingButton::Click()
{
    // Without a configuration there is nothing to capture, and input must stay enabled because no
    // EndCapture would follow.
    if (m_configuration.Get()) {
        m_bCapturing = true;
        if (CScreenWindow* screen = GetScreenWindow()) screen->DisableInput();
    }
    CJButton::Click();
}

void CControlBindingButton::EndCapture()
{
    if (CScreenWindow* screen = GetScreenWindow()) screen->EnableInput();
    // Keys recorded during the capture are dropped here, so the press that was just bound does not
    // linger in the shared keyboard state.
    CKeyboardState::GetInstance().ClearAll(true);
    m_bCapturing = false;
    // The blink may have stopped in its checked half.
    SetChecked(0);
}

void CControlBindingButton::CaptureFrame()
{
    if (!m_bCapturing) return;
    CControlConfiguration* configuration = m_configuration.Get();
    // The controls were made again in mid-capture: input has to be given back here, or the screen
    // would stay without it.
    if (!configuration) {
        EndCapture();
        return;
    }
    bool cancelled = false;
    // False means the capture is still waiting. True ends it, with cancelled telling whether it
    // ended without a new binding.
    if (!configuration->CaptureStep(m_nIndex, &cancelled)) {
        // At tick 1000 the shift gives 1, odd, so the button is checked; at 1100 it gives 2 and
        // the button is unchecked.
        SetChecked((GetTickCount() >> 9 & 1u) != 0 ? 1 : 0);  // blinks: 512 ms on, 512 ms off
        Refresh();
        return;
    }
    // Comes before the notification, so the parent is told when input is already enabled and the
    // row no longer counts as capturing.
    EndCapture();
    Refresh();
    if (!cancelled && GetParent()) GetParent()->NotifyParent(this, kNotifyChanged);
}

void CControlBindingButton::Draw(COffsetClippedProxyFrame& frame)
{
    // Runs ahead of the base drawing so that this frame already shows the new blink state.
    CaptureFrame();
    CJButton::Draw(frame);
}

bool CControlBindingButton::Key(std::uint32_t code)
{
    // The base button gets the key first; only what it declines can empty the binding.
    if (CJButton::Key(code)) return true;
    CControlConfiguration* configuration = m_configuration.Get();
    if (!configuration || (code != kToolkitDelete && code != kToolkitBackspace)) return false;
    configuration->SetBinding(m_nIndex, 0, 0, 0, 0);
    Refresh();
    return true;
}

// ---- the window -------------------------------------------------------------------------------

CConfigControlWindow::CConfigControlWindow(CJWindow* parent, CControlConfiguration* configuration)
    : CJReplacingWindow(parent, s_Title), m_configuration(configuration)
{
    // The configuration must not be null here. The copy is taken before any row exists, so it
    // holds the bindings as they were at opening.
    configuration->StoreSavedCopy();
    m_pTabs = new CJTabControl(this);
    std::vector<CJWindow*> pages;
    for (std::uint32_t i = 0; i < configuration->GetActionCount(); ++i) {
        const CStr group(configuration->GetActionGroup(i));
        // Pages are found by group name, so actions of one group share a page even when they are
        // not adjacent in the list. Pages appear in the order their groups first occur.
        CJWindow* page = m_pTabs->FindPage(group);
        if (!page) {
            page = new CJWindow(m_pTabs, group);
            m_pTabs->AddPage(page);
            pages.push_back(page);
        }
        // Each row below the one before; the first, with none before it, at the page's corner.
        auto* row = new CControlBindingButton(page, configuration, i);
        page->AddChildAtBack(row, kBelowPreviousSibling, nullptr, kDefaultDistance, kDefaultDistance, 0);
        m_Rows.push_back(row);
    }
    // Gives the rows of a page one common width, so that the labels placed to their right line up.
    // It has to precede the creation of the labels.
    for (CJWindow* page : pages) {
        std::int32_t widest = 0;
        for (CControlBindingButton* row : m_Rows)
            if (row->GetParent() == page) widest = std::max(widest, row->GetWidth());
        for (CControlBindingButton* row : m_Rows)
            if (row->GetParent() == page) row->SetWidth(widest);
    }
    // Labels wait until all rows are in place: a row is positioned below its previous sibling, and
    // a label added in between would become that sibling.
    for (CControlBindingButton* row : m_Rows) {
        auto* label = new CJStaticText(row->GetParent(), kLabelSizing);
        row->GetParent()->AddChildAtBack(label, kRightOfOther, row, kDefaultDistance, kDefaultDistance, 0);
        row->SetLabel(label);
    }
    for (CJWindow* page : pages) {
        // The full content size is recorded before the tab control is capped, so the rows beyond
        // the cap can be reached by scrolling.
        page->SetVirtualSize(page->GetWidth(), page->GetHeight());
        page->SetScrollable(true);
    }
    m_pTabs->FitToPages();
    // A control fitted to 480 is cut to 300, while one of 220 keeps its height.
    if (m_pTabs->GetHeight() > kMaxTabHeight) m_pTabs->SetHeight(kMaxTabHeight);
    m_pTabs->SelectTab(0);
    AddChildAtBack(m_pTabs, kAtTopLeft, nullptr, kDefaultDistance, kDefaultDistance, 0);
    CGetConfigControlWindowPluginMessage plugin(this);
    HandToGame(plugin);
    // The game may supply no window. One that is supplied is added before the joystick's name,
    // which is then centred below it.
    if (plugin.m_pResult) AddChildAtBack(plugin.m_pResult, kCentredBelow, nullptr, kDefaultDistance, kDefaultDistance, 0);

    m_pJoystickName = new CJStaticText(this, configuration->GetJoystickName());
    AddChildAtBack(m_pJoystickName, kCentredBelow, nullptr, 0, 6, 0);
    m_pJoystickSetup = new CJButton(this, s_JoystickSetup);
    AddChildAtBack(m_pJoystickSetup, kCentredBelow, nullptr, kDefaultDistance, kDefaultDistance, 0);
    m_pReset = new CJButton(this, s_Reset);
    AddChildAtBack(m_pReset, kCentredBelow, nullptr, 0, 6, 0);
    m_pOk = new CJButton(this, s_Ok);
    AddChildAtBack(m_pOk, kCentredBelow, nullptr, 0, 8, 0);
    // Must happen before CANCEL is added, since CANCEL takes its position from OK.
    MoveLikeOk(*m_pOk);
    m_pCancel = new CJButton(this, s_Cancel);
    AddChildAtBack(m_pCancel, kRightOfPrevious, nullptr, kDefaultDistance, kDefaultDistance, 0);

    // Detection precedes Refresh so that the name and binding texts shown reflect the joystick
    // present now.
    configuration->RedetectJoystick();
    Refresh();
    SetDefaultButton(m_pOk);
    SetCancelButton(m_pCancel);
    AssignHotKeys();
}

void CConfigControlWindow::Refresh()
{
    if (CControlConfiguration* configuration = GetConfiguration())
        m_pJoystickName->SetCaption(configuration->GetJoystickName());
    for (CControlBindingButton* row : m_Rows) row->Refresh();
}

void CConfigControlWindow::Draw(COffsetClippedProxyFrame& frame)
{
    CControlConfiguration* configuration = GetConfiguration();
    // Only asks for the close; the base drawing below still completes this frame.
    if (!configuration) {
        RequestClose();
    } else if (configuration->CheckJoystickChanged()) {
        configuration->RedetectJoystick();
        Refresh();
    }
    CJReplacingWindow::Draw(frame);
}

bool CConfigControlWindow::Close()
{
    const CControlConfiguration* configuration = GetConfiguration();
    if (!configuration || !configuration->HasUnsavedChanges()) return CJReplacingWindow::Close();
    // The dialog is given this window's parent, not the window itself, and reaches back through a
    // checked reference. Returning false keeps the window open meanwhile.
    OpenWindowOnTop(new CLoseChangesDialog(GetParent(), this), kInFront);
    return false;
}

void CConfigControlWindow::NotifyParent(CJWindow* sender, std::int32_t code)
{
    CControlConfiguration* configuration = GetConfiguration();
    // Once the configuration is gone, button clicks too are left to the base class.
    if (code != kNotifyClicked || !configuration) {
        CJReplacingWindow::NotifyParent(sender, code);
        return;
    }
    if (sender == m_pJoystickSetup) {
        StartJoystickSetup();  // the joystick watch picks up a new device
    } else if (sender == m_pCancel) {
        if (!configuration->HasUnsavedChanges()) RequestClose();
        else OpenWindowOnTop(new CLoseChangesDialog(GetParent(), this), kInFront);
    } else if (sender == m_pOk) {
        if (configuration->HasUnsavedChanges()) configuration->Save();
        // Makes the accepted bindings the new reference copy before the window closes.
        configuration->StoreSavedCopy();
        RequestClose();
    } else if (sender == m_pReset) {
        // The defaults apply at once but are not saved here, so CANCEL can still lead back to the
        // copy from opening.
        configuration->RestoreDefaults();
        configuration->RedetectJoystick();
        Refresh();
    } else {
        CJReplacingWindow::NotifyParent(sender, code);
    }
}

// ---- the confirmation -------------------------------------------------------------------------

CLoseChangesDialog::CLoseChangesDialog(CJWindow* parent, CConfigControlWindow* controls)
    : CJReplacingWindow(parent, ""), m_controls(controls)
{
    AddChildAtBack(new CJStaticText(this, s_LoseChanges), kAtTopLeft, nullptr, kDefaultDistance, kDefaultDistance, 0);
    m_pYes = new CJButton(this, s_Yes);
    AddChildAtBack(m_pYes, kCentredBelow, nullptr, kDefaultDistance, kDefaultDistance, 0);
    MoveLikeOk(*m_pYes);
    m_pNo = new CJButton(this, s_No);
    AddChildAtBack(m_pNo, kRightOfPrevious, nullptr, kDefaultDistance, kDefaultDistance, 0);
    // No is both the default and the cancel button, so discarding the changes takes a deliberate
    // choice of Yes.
    SetDefaultButton(m_pNo);
    SetCancelButton(m_pNo);
    BringChildToFront(m_pNo);
    AssignHotKeys();
}

void CLoseChangesDialog::NotifyParent(CJWindow* sender, std::int32_t code)
{
    if (code != kNotifyClicked || (sender != m_pYes && sender != m_pNo)) {
        CJReplacingWindow::NotifyParent(sender, code);
        return;
    }
    if (sender == m_pYes) {
        // The controls window may have gone while the question was open; then only the dialog
        // closes.
        if (CConfigControlWindow* controls = m_controls.Get()) {
            // Restores before asking for the close, while the controls window can still supply the
            // configuration.
            if (CControlConfiguration* configuration = controls->GetConfiguration()) configuration->RestoreSavedCopy();
            controls->RequestClose();
        }
    }
    // Reached for both answers; after No the controls window stays as it was.
    RequestClose();
}
