/*
 * Carries the controls' operations over to the attached window model, which holds the check,
 * selection and items. Without a model, setters do nothing and getters give a neutral value.
 */
#include "platform/mfc/Controls.h"

void CButton::SetCheck(int check)
{
    if (m_window)
        m_window->SetCheck(check);
}

int CButton::GetCheck() const { return m_window ? m_window->check : BST_UNCHECKED; }

void CEdit::SetSel(int start, int end, BOOL noScroll)
{
    if (!m_window)
        return;
    // Collapses the selection to its start: with 3 to 7 selected, both ends become 3.
    if (start < 0)
        start = end = m_window->selStart;
    m_window->SetSelection(start, end);
    if (!noScroll)
        ScrollCaret();
}

void CEdit::ScrollCaret()
{
    if (m_window)
        m_window->SetSelection(m_window->selStart, m_window->selEnd);
}

int CComboBox::AddString(const char* item)
{
    return m_window ? m_window->AddItem(item ? item : "") : -1;
}

int CComboBox::GetCount() const { return m_window ? static_cast<int>(m_window->items.size()) : 0; }

void CComboBox::GetLBText(int index, std::string& text) const
{
    // Cleared first, so a bad index leaves an empty text, not the caller's old one.
    text.clear();
    if (m_window && index >= 0 && index < static_cast<int>(m_window->items.size()))
        text = m_window->items[static_cast<size_t>(index)];
}
