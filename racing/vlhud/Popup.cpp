#include "racing/vlhud/Popup.h"

#include <cstring>

namespace {

vlPopupMgr* g_instance = nullptr;

} // namespace

void vlPopup::Reset() { *this = vlPopup(); }

void vlPopup::AddRow(const char* key, int action, bool greyed)
{
    if (m_rowCount < kMaxRows)
        m_rows[m_rowCount++] = Row{key, action, greyed};
}

int vlPopup::FindRow(const char* key) const
{
    for (int i = 0; i < m_rowCount; ++i)
        if (std::strcmp(m_rows[i].key, key) == 0)
            return i;
    return -1;
}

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

int vlPopupMgr::ShownCount() const
{
    int n = 0;
    for (int i = 0; i < kPoolSize; ++i)
        n += m_taken[i] && m_pool[i].IsOpen() ? 1 : 0;
    return n;
}
