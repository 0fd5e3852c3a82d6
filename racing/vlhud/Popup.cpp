/*
 * Holds what each menu popup says and which row or button is highlighted, and lends popups out of
 * one manager's fixed pool. A caller takes a popup, fills it with rows and buttons, shows it,
 * moves its highlights, and asks it for an action number when the player chooses. Being shown is
 * nothing but the popup's open flag, so Show, Hide and the counts need no second record. Releasing
 * a popup resets it, which also closes it.
 */
#include "racing/vlhud/Popup.h"

#include "racing/zel/src/core/StringUtil.h"

#include <algorithm>

#include <cstring>

namespace {

vlPopupMgr* g_instance = nullptr;

} // namespace

void vlPopup::Reset() { *this = vlPopup(); }

void vlPopup::SetTitleText(const char* text)
{
    coreStrCopy(m_titleText, text, sizeof m_titleText);
    // HasOwnTitle compares this pointer with the buffer, so it must point at the buffer itself.
    m_title = m_titleText;
}

int vlPopup::AddRow(const char* key, int action, bool greyed)
{
    if (m_rowCount == kMaxRows)
        return -1;
    Row& row = m_rows[m_rowCount];
    row = Row();
    row.key = key;
    row.action = action;
    row.greyed = greyed;
    return m_rowCount++;
}

int vlPopup::AddTextRow(const char* text, const char* score)
{
    // No key and no action: Label falls back to the copied text, and the highlight passes the row
    // over unless side actions are set later.
    const int i = AddRow(nullptr, 0);
    if (i >= 0) {
        coreStrCopy(m_rows[i].text, text, sizeof m_rows[i].text);
        coreStrCopy(m_rows[i].score, score ? score : "", sizeof m_rows[i].score);
    }
    return i;
}

void vlPopup::SetRowSides(int row, int left, int right)
{
    if (row >= 0 && row < m_rowCount) {
        m_rows[row].left = left;
        m_rows[row].right = right;
    }
}

void vlPopup::SetRowKey(int row, const char* key)
{
    if (row >= 0 && row < m_rowCount)
        m_rows[row].key = key;
}

void vlPopup::SetRowText(int row, const char* text)
{
    if (row >= 0 && row < m_rowCount) {
        m_rows[row].key = nullptr;
        m_rows[row].textIsKey = false;
        coreStrCopy(m_rows[row].text, text, sizeof m_rows[row].text);
    }
}

void vlPopup::SetRowKeyText(int row, const char* key)
{
    SetRowText(row, key);
    // SetRowText has just cleared the flag, so it can only be set after that call.
    if (row >= 0 && row < m_rowCount)
        m_rows[row].textIsKey = true;
}

void vlPopup::SetRowScore(int row, const char* score)
{
    if (row >= 0 && row < m_rowCount)
        coreStrCopy(m_rows[row].score, score, sizeof m_rows[row].score);
}

void vlPopup::SetRowGreyed(int row, bool greyed)
{
    if (row >= 0 && row < m_rowCount)
        m_rows[row].greyed = greyed;
}

void vlPopup::SetRowColour(int row, const float (&colour)[4])
{
    if (row >= 0 && row < m_rowCount)
        std::copy(colour, colour + 4, m_rows[row].colour);
}

void vlPopup::SetRowTeam(int row, int team)
{
    if (row >= 0 && row < m_rowCount)
        m_rows[row].team = team;
}

void vlPopup::MoveSelection(int step)
{
    // With no rows the loop never runs, so nothing is divided by zero. Adding m_rowCount keeps a
    // backward step in range: from row 0 of 5, step -1 gives (-1 + 5) % 5 = 4.
    for (int tried = 0; tried < m_rowCount; ++tried) {
        m_selection = ((m_selection + step) % m_rowCount + m_rowCount) % m_rowCount;
        if (m_rows[m_selection].Selectable())
            return;
    }
}

void vlPopup::AddButton(const char* key, int action)
{
    if (m_buttonCount == kMaxButtons)
        return;
    // Tested before the count goes up, while m_buttonCount is still the new button's index.
    if (m_buttonSelection < 0 && action)
        m_buttonSelection = m_buttonCount;
    m_buttons[m_buttonCount++] = Button{key, action};
}

void vlPopup::MoveButtonSelection(int step)
{
    // No button has an action yet, so there is nowhere to move.
    if (m_buttonSelection < 0)
        return;
    int at = m_buttonSelection;
    for (int tried = 0; tried < m_buttonCount; ++tried) {
        at = ((at + step) % m_buttonCount + m_buttonCount) % m_buttonCount;
        if (m_buttons[at].action) {
            m_buttonSelection = at;
            return;
        }
    }
}

int vlPopup::AcceptedButton() const
{
    if (!m_open || !m_buttonsEnabled || m_buttonSelection < 0)
        return 0;
    return m_buttons[m_buttonSelection].action;
}

// Compares labels, so rows with copied text are found too; the first match wins.
int vlPopup::FindRow(const char* key) const
{
    for (int i = 0; i < m_rowCount; ++i)
        if (std::strcmp(m_rows[i].Label(), key) == 0)
            return i;
    return -1;
}

// A result of 0 is a valid row without a select action, distinct from the refusal -1.
int vlPopup::Choose(int controller, int row) const
{
    if (!m_open || controller != m_owner || row < 0 || row >= m_rowCount || m_rows[row].greyed)
        return -1;
    return m_rows[row].action;
}

vlPopupMgr* vlPopupMgr::Create()
{
    if (!g_instance)
        g_instance = new vlPopupMgr;
    return g_instance;
}

void vlPopupMgr::Destroy()
{
    delete g_instance;
    g_instance = nullptr;
}

vlPopupMgr* vlPopupMgr::GetInstance() { return g_instance; }

// The lowest free slot is taken, and slots are drawn in order, so a popup in a reused low slot
// lies under those in higher ones.
vlPopup* vlPopupMgr::Take()
{
    for (int i = 0; i < kPoolSize; ++i)
        if (!m_taken[i]) {
            m_taken[i] = true;
            m_pool[i].Reset();
            return &m_pool[i];
        }
    return nullptr;
}

void vlPopupMgr::Release(vlPopup* popup)
{
    for (int i = 0; i < kPoolSize; ++i)
        if (&m_pool[i] == popup) {
            m_pool[i].Reset();
            m_taken[i] = false;
        }
}

// The shared opening is not restarted here.
void vlPopupMgr::Show(vlPopup* popup)
{
    if (popup)
        popup->SetOpen(true);
}

void vlPopupMgr::Hide(vlPopup* popup)
{
    if (popup)
        popup->SetOpen(false);
}

bool vlPopupMgr::IsShown(const vlPopup* popup) const { return popup && popup->IsOpen(); }

// Covered popups count as well, since they stay open.
int vlPopupMgr::ShownCount() const
{
    int n = 0;
    for (int i = 0; i < kPoolSize; ++i)
        n += m_taken[i] && m_pool[i].IsOpen() ? 1 : 0;
    return n;
}
