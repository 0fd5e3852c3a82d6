/*
 * Swaps a window out of the tree for another and back again. ReplaceWith removes the current
 * window, adds the new one and lets it Hold the old one through m_pReplaced. GiveBackReplaced,
 * HandOver and DiscardReplaced clear that pointer when they return, pass on or destroy the window,
 * so it keeps a single owner.
 */
#include "rpg/windows/frames/ReplacingWindow.h"

namespace {

constexpr std::uint32_t kUp = 6, kDown = 10, kLeft = 11, kRight = 12, kEnter = 13, kEscape = 27;
// A code that presses the default button like Enter, without asking the front child first.
constexpr std::uint32_t kDefaultButtonKey = 250;

// Presses a default or cancel button; false when there is none (or it is gone).
bool PressButton(CJWindow* button)
{
    if (!button) return false;
    button->OnHotKey();
    return true;
}

} // namespace

CJReplacingWindow::CJReplacingWindow(CJWindow* parent, const char* name) : CJFramedWindow(parent, name)
{
    SetMovable(false);
}

CJReplacingWindow::CJReplacingWindow(CJWindow* parent, const CStr& name) : CJFramedWindow(parent, name)
{
    SetMovable(false);
}

CJReplacingWindow::~CJReplacingWindow() { GiveBackReplaced(); }

void CJReplacingWindow::GiveBackReplaced()
{
    CJWindow* replaced = m_pReplaced;
    // Cleared first, so a later call, such as the destructor's after an explicit one, finds
    // nothing to give back.
    m_pReplaced = nullptr;
    if (!replaced) return;
    if (CJWindow* parent = GetParent()) {
        parent->AddChildAtTop(replaced, 0, nullptr, kDefaultDistance, kDefaultDistance, 0);
        replaced->SetRect(m_savedRect);
        replaced->Show(true, 0);
    } else {
        // With no parent to return to, the window is destroyed, as nothing else would own it.
        replaced->Destroy();
    }
}

void CJReplacingWindow::Hold(CJWindow* replaced, const RECT& rect)
{
    if (m_pReplaced && m_pReplaced != replaced) m_pReplaced->Destroy();
    m_pReplaced = replaced;
    m_savedRect = rect;
}

void CJWindow::ReplaceWith(CJReplacingWindow* replacing, bool centred)
{
    replacing->SetModal(IsModal());
    CJWindow* parent = GetParent();
    if (parent) {
        parent->RemoveChild(this);
        parent->AddChildAtTop(replacing, centred ? 6 : 0, nullptr, kDefaultDistance, kDefaultDistance, 0);
    }
    replacing->Hold(this, GetRect());
    Show(false, 0);
}

void CJReplacingWindow::HandOver(CJReplacingWindow* next, bool centred)
{
    if (next->m_pReplaced) {
        next->m_pReplaced->Destroy();
        next->m_pReplaced = nullptr;
    }
    if (m_pReplaced) {
        next->Hold(m_pReplaced, m_pReplaced->GetRect());
        m_pReplaced->Show(false, 0);
        // Must be cleared before this window is destroyed, or the destructor would put back a
        // window that next now holds.
        m_pReplaced = nullptr;
    }
    CJWindow* parent = GetParent();
    Close();
    if (parent) parent->AddChildAtTop(next, centred ? 6 : 0, nullptr, kDefaultDistance, kDefaultDistance, 0);
}

void CJReplacingWindow::DiscardReplaced()
{
    if (!m_pReplaced) return;
    // A replaced window can hold one of its own and would give it back when destroyed, so the
    // chain is emptied from its far end.
    m_pReplaced->DiscardReplaced();
    m_pReplaced->Destroy();
    m_pReplaced = nullptr;
}

bool CJReplacingWindow::Key(std::uint32_t code)
{
    if (CJWindow::Key(code)) return true;
    switch (code) {
    case kUp:
    case kLeft: return FocusPreviousTabStop();
    case kDown:
    case kRight: return FocusNextTabStop();
    case kEnter:
        if (!GetFirstChild()) return false;
        // The front child gets Enter first; the default button is pressed only if that child
        // declines.
        if (GetFirstChild()->OnHotKey()) return true;
        return PressButton(m_defaultButton.Get());
    case kDefaultButtonKey: return PressButton(m_defaultButton.Get());
    case kEscape: return PressButton(m_cancelButton.Get());
    default: return false;
    }
}
