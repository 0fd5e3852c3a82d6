/*
 * Joins a one-row list box and a button into one control and manages the pop-up list that it
 * opens. Open() remembers the selected id and fills a pop-up from the row's own source, filter and
 * sort mode. While it is open, the pop-up's notices arrive in NotifyParent(), which copies its
 * selection to the row; the row's own notice then goes on to the parent. The pop-up ends through
 * PopupChose(), PopupCancelled() or DismissPopup(), and only cancelling puts the remembered id
 * back.
 */
#include "rpg/windows/lists/DropDownList.h"

#include "rpg/windows/controls/Button.h"
#include "rpg/windows/lists/DropDownPopupList.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kUp = 6, kDown = 10, kEnter = 13, kF4 = 20;

} // namespace

CJDropDownList::CJDropDownList(CJWindow* parent, CVirtualArrayBase* array, std::uint32_t maximumWidth,
                               CJListFilter* filter)
    : CJWindow(parent, static_cast<const char*>(nullptr))
{
    Construct(array, maximumWidth, filter);
}

CJDropDownList::CJDropDownList(CJWindow* parent, CVirtualArrayBase* array, std::uint32_t maximumWidth,
                               CJListFilter* filter, bool openOnClick)
    : CJWindow(parent, static_cast<const char*>(nullptr)), m_bOpenOnClick(openOnClick)
{
    Construct(array, maximumWidth, filter);
}

CJDropDownPicker::CJDropDownPicker(CJWindow* parent, CVirtualArrayBase* array, std::uint32_t maximumWidth,
                                   CJListFilter* filter)
    : CJDropDownList(parent, array, maximumWidth, filter, true)
{
}

// Both constructors end here, after m_bOpenOnClick has its value, which the list's look depends
// on. During construction a virtual call reaches this class's own version, so an override of
// CreateButton() in a derived class is not used here.
void CJDropDownList::Construct(CVirtualArrayBase* array, std::uint32_t maximumWidth, CJListFilter* filter)
{
    // At least 1, because the unit is a divisor below.
    const std::int32_t u = std::max(GetFontUnit(), 1);
    SetMargin(0);
    SetTabStop(true);
    SetOutlined(true);
    m_nMaximumWidth = u * static_cast<std::int32_t>(maximumWidth);
    m_pButton = CreateButton();
    m_pButton->SetTabStop(false);
    m_pButton->SetOutlined(false);
    // The list gets what the button leaves, in whole font units: with a unit of 4, a maximum of 30
    // units is 120 pixels, and a 16 pixel button leaves 104 / 4 = 26. The lower bound of 0 keeps a
    // negative rest from becoming a huge unsigned number.
    const auto listUnits = static_cast<std::uint32_t>(std::max(m_nMaximumWidth - m_pButton->GetWidth(), 0) / u);
    m_pList = new CJListBox(this, array, filter, listUnits, 1);
    m_pList->SetEditLook(!m_bOpenOnClick);
    m_pList->SetSingleRowLook(true);
    // The control itself is the tab stop and has the outline; its parts must not be further stops.
    m_pList->SetTabStop(false);
    m_pList->SetOutlined(false);
    AddChildAtBack(m_pList, 0, nullptr, 0, 0, 0);
    AddChildAtBack(m_pButton, 13, m_pList, -1, 0, 0);
    SetWidth(static_cast<std::int32_t>(std::min(m_pList->GetWidestText(), m_pList->GetMaximumWidth())) + 2 * u + 3);
    // The button is placed again because the control's width has changed since it was added.
    m_pButton->Place(13, m_pList, -1, 0, 0);
    BringChildToFront(m_pList);
}

// The open pop-up may be handling its own input (its notice may be what ends this control): it
// is dismissed, and its root closes it at the next update.
CJDropDownList::~CJDropDownList() { DismissPopup(); }

CJDropDownPopupList* CJDropDownList::GetPopup() const { return m_popup.Get(); }

CJButton* CJDropDownList::CreateButton()
{
    return new CJButton(this, CStr(u'\u25BC', 1).ToEscapedNarrow());
}

std::int32_t CJDropDownList::GetSelectedId() const { return m_pList->GetSelectedId(); }
void CJDropDownList::GetSelectedText(CStr& out) const { m_pList->GetSelectedText(out); }
void CJDropDownList::SelectId(std::int32_t id, bool silent) { m_pList->SelectId(id, silent); }
void CJDropDownList::Reload() { m_pList->Load(m_pList->GetSource(), m_pList->GetFilter(), false); }

void CJDropDownList::SetCaption(const char* text)
{
    // The list is null until Construct() has created it, hence the test here and in the functions
    // below.
    if (m_pList) m_pList->SetCaption(text);
}

const char* CJDropDownList::GetCaptionText() const { return m_pList ? m_pList->GetCaptionText() : ""; }

void CJDropDownList::Open()
{
    // A second call must not overwrite m_nSavedId, which holds the choice from before the pop-up
    // opened.
    if (GetPopup()) return;
    m_nSavedId = m_pList->GetSelectedId();
    auto* popup = new CJDropDownPopupList(this, this, m_pList->GetSource(), nullptr);
    // Set before the pop-up is loaded and selected, because NotifyParent() recognises the pop-up
    // by this reference.
    m_popup.Set(popup);
    popup->SetSortMode(m_pList->GetSortMode());
    popup->Load(m_pList->GetSource(), m_pList->GetFilter(), false);
    popup->SelectId(m_nSavedId, true);
    popup->CentreSelection();
}

// Both references are cleared before anything else happens. Hiding the pop-up can take away its
// focus, which would call this function again through SetActive(); by then neither side finds the
// other. Without an open pop-up nothing happens.
void CJDropDownList::DismissPopup()
{
    CJDropDownPopupList* popup = GetPopup();
    if (!popup) return;
    m_popup.Reset();
    popup->m_owner.Reset();
    // It lists this control's source, which may end before the pop-up does.
    popup->Load(nullptr, nullptr, false);
    // The pop-up may be in the middle of its own input handling: it leaves at the next update.
    popup->SetModal(false);
    popup->Show(false, 0);
    popup->RequestClose();
}

// The choice needs no copying, since the row has followed the pop-up's selection all along. The
// notice comes last because the parent may end this control in answer to it.
void CJDropDownList::PopupChose()
{
    DismissPopup();
    if (GetParent()) GetParent()->BringChildToFront(this);
    Notify(kNotifyClicked);
}

void CJDropDownList::PopupCancelled()
{
    DismissPopup();
    // Not silent, so that a parent that was told of selections made in the pop-up also learns of
    // the return to the old one.
    m_pList->SelectId(m_nSavedId, false);
    if (GetParent()) GetParent()->BringChildToFront(this);
}

bool CJDropDownList::MouseDown(std::int32_t button, POINT point)
{
    if (m_bOpenOnClick && button == 0 && m_pList->HoldsPoint(point)) {
        Open();
        return true;
    }
    return CJWindow::MouseDown(button, point);
}

bool CJDropDownList::MouseUp(std::int32_t button, POINT point)
{
    // The base class goes first, so that a click completed by this release is known when the
    // button is asked.
    const bool taken = CJWindow::MouseUp(button, point);
    if (m_pButton->WasClicked()) Open();
    return taken;
}

bool CJDropDownList::Key(std::uint32_t code)
{
    switch (code) {
    case kF4: Open(); return true;
    case kUp:
    case kDown:
        // The same key is handed to the pop-up, so one press both opens it and moves its
        // selection.
        Open();
        if (CJDropDownPopupList* popup = GetPopup()) return popup->Key(code);
        return false;
    case kEnter:
        // Enter reaching the control with its pop-up open closes it and keeps the row's selection,
        // without a click notice.
        if (GetPopup()) {
            DismissPopup();
            BringChildToFront(m_pList);
            return true;
        }
        if (m_bEnterNotifies) {
            Notify(kNotifyClicked);
            return true;
        }
        break;
    default: break;
    }
    return CJWindow::Key(code);
}

void CJDropDownList::NotifyParent(CJWindow* sender, std::int32_t code)
{
    CJDropDownPopupList* popup = GetPopup();
    if (sender && sender == m_pList) {
        Notify(code);
    } else if (sender && sender == popup) {
        // This makes the row send its own notice, which comes back through the branch above and so
        // reaches the parent.
        m_pList->SelectId(popup->GetSelectedId(), false);
    } else if (sender && sender == m_pButton) {
        // the button's click opens the pop-up on its release
    } else {
        CJWindow::NotifyParent(sender, code);
    }
}

// Whichever child is asked for, the list comes to the front, so the button does not keep the
// focus. If neither the list nor the control is active, the control first comes forward in its
// parent.
void CJDropDownList::BringChildToFront(CJWindow* child)
{
    if (!m_pList) {
        CJWindow::BringChildToFront(child);
        return;
    }
    if (!m_pList->IsActive() && !IsActive() && GetParent()) GetParent()->BringChildToFront(this);
    CJWindow::BringChildToFront(m_pList);
}

void CJDropDownList::SetRect(const RECT& rect)
{
    CJWindow::SetRect(rect);
    if (!m_pList || !m_pButton) return;
    const std::int32_t u = GetFontUnit(), bw = m_pButton->GetWidth();
    m_pButton->SetX(GetWidth() - bw);
    // The list overlaps the button by one pixel: in a width of 120 with a 16 pixel button, the
    // button starts at 104 and the list is 105 wide. Widths of 4 or less are not applied to the
    // list.
    const std::int32_t listWidth = GetWidth() - bw + 1;
    if (listWidth > 4 && listWidth != m_pList->GetWidth())
        m_pList->SetSize(listWidth, m_pList->GetRowPitch() + 2 * u + 2);
    m_pButton->SetRectXYWH(m_pButton->GetRect().left, 0, bw, GetHeight());
}
