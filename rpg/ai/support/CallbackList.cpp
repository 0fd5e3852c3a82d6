/*
 * Forwards each call to the list's members: Invoke runs them in the order in which Append added
 * them, and the two queries combine their answers.
 */
#include "rpg/ai/support/CallbackList.h"

#include <algorithm>

CCallbackList::CCallbackList(CCallback* first)
{
    if (first) Append(first);
}

CCallbackList::~CCallbackList()
{
    while (!m_Callbacks.empty()) {
        delete m_Callbacks.back();
        m_Callbacks.pop_back();
    }
}

void CCallbackList::Append(CCallback* callback)
{
    if (!callback) return;
    if (m_Callbacks.size() == m_Callbacks.capacity()) {
        // Whole-number division: a capacity of 4 stays 4, so the size + 1 below makes it 5, while
        // 10 becomes 12.
        const std::size_t grown = m_Callbacks.capacity() * 6 / 5;
        m_Callbacks.reserve(std::max(m_Callbacks.size() + 1, grown));
    }
    m_Callbacks.push_back(callback);
}

void CCallbackList::Invoke()
{
    // Indexing with the size read anew each round stays valid if a member appends to this list.
    for (std::size_t i = 0; i < m_Callbacks.size(); ++i) m_Callbacks[i]->Invoke();
}

bool CCallbackList::IsEnabled() const
{
    return std::all_of(m_Callbacks.begin(), m_Callbacks.end(), [](const CCallback* c) { return c->IsEnabled(); });
}

bool CCallbackList::DecidesEnabled() const
{
    return std::any_of(m_Callbacks.begin(), m_Callbacks.end(), [](const CCallback* c) { return c->DecidesEnabled(); });
}
