/*
 * Keeps the process-wide handler list and walks it for each message. Handlers enter and leave
 * through their base constructor and destructor, so the list holds pointers that it does not own.
 * Each running dispatch has a cursor on its own stack, linked innermost first, and a removal
 * corrects these cursors.
 */
#include "rpg/core/shell/messages/GlobalHandlers.h"

// Links a dispatch's cursor into the list for as long as the dispatch runs, also when a
// handler leaves by an exception.
class CGlobalKeyHandlerList::CCursorScope {
public:
    CCursorScope(CGlobalKeyHandlerList& list, SCursor& cursor) : m_List(list), m_Cursor(cursor)
    {
        m_Cursor.m_pOuter = m_List.m_pCursors;
        m_List.m_pCursors = &m_Cursor;
    }
    ~CCursorScope() { m_List.m_pCursors = m_Cursor.m_pOuter; }

private:
    CGlobalKeyHandlerList& m_List;
    SCursor&               m_Cursor;
};

// The pooled allocator is made first, so that it outlives the list's storage at exit.
CGlobalKeyHandlerList::CGlobalKeyHandlerList() { CPooledAllocator::GetInstance(); }

CGlobalKeyHandlerList& GetGlobalKeyHandlers()
{
    // Made at the latest inside the first handler's constructor, so a handler with static storage
    // is destroyed before the list.
    static CGlobalKeyHandlerList list;
    return list;
}

void CGlobalKeyHandlerList::Add(CGlobalKeyHandler* handler) { m_Handlers.Append(handler); }

void CGlobalKeyHandlerList::Remove(CGlobalKeyHandler* handler)
{
    for (std::uint32_t i = 0, count = m_Handlers.GetCount(); i < count; ++i) {
        if (m_Handlers[i] != handler)
            continue;
        m_Handlers.RemoveAt(i);
        // While the handler at index 2 runs, m_nNext is 3. Removing index 0 or 2 makes it 2;
        // removing index 3 leaves it, as the next handler slides into that place.
        for (SCursor* cursor = m_pCursors; cursor; cursor = cursor->m_pOuter)
            if (i < cursor->m_nNext)
                --cursor->m_nNext;
        return;
    }
}

bool CGlobalKeyHandlerList::Dispatch(CMessage& message)
{
    SCursor      cursor{0, nullptr};
    CCursorScope scope(*this, cursor);
    bool         handled = false;
    // The count is read anew each round to reach handlers added meanwhile.
    while (cursor.m_nNext < m_Handlers.GetCount())
        handled |= m_Handlers[cursor.m_nNext++]->HandleMessage(message);
    return handled;
}

CGlobalKeyHandler::CGlobalKeyHandler() { GetGlobalKeyHandlers().Add(this); }

CGlobalKeyHandler::~CGlobalKeyHandler() { GetGlobalKeyHandlers().Remove(this); }

CGlobalFunctionHandler::CGlobalFunctionHandler(Function function, const char* messageTypeName)
    : m_pFunction(function), m_nTypeId(RegisterMessageType(messageTypeName))
{
}

bool CGlobalFunctionHandler::HandleMessage(CMessage& message)
{
    return message.m_nTypeId == m_nTypeId && m_pFunction(message);
}
