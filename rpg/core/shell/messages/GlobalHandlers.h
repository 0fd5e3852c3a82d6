#pragma once
// Program-wide message handlers.
//
// Every CGlobalKeyHandler is listed in one process-wide list from its construction to its
// destruction, in the order made. `Dispatch` offers a message to every handler, first made
// first, and answers whether any of them handled it (all are asked, even after a true answer).
// Handlers may be made or destroyed by a handler while a message is dispatched (nested
// dispatches included): a destroyed handler is not asked again, the others are asked exactly
// once, and handlers made meanwhile are asked after the older ones.
// The list is made on first use and its storage released at exit. Main thread only.

#include "rpg/core/memory/PooledArray.h"
#include "rpg/core/shell/messages/Messages.h"

#include <cstdint>

class CGlobalKeyHandler {
public:
    CGlobalKeyHandler();
    virtual ~CGlobalKeyHandler();
    CGlobalKeyHandler(const CGlobalKeyHandler&) = delete;
    CGlobalKeyHandler& operator=(const CGlobalKeyHandler&) = delete;

    virtual bool HandleMessage(CMessage& message) = 0;
};

class CGlobalKeyHandlerList {
public:
    bool Dispatch(CMessage& message);

    std::uint32_t      GetCount() const { return m_Handlers.GetCount(); }
    CGlobalKeyHandler* GetAt(std::uint32_t index) const { return m_Handlers[index]; }

private:
    friend class CGlobalKeyHandler;
    friend CGlobalKeyHandlerList& GetGlobalKeyHandlers();

    // The position of one running dispatch; removals before it move it back.
    struct SCursor {
        std::uint32_t m_nNext;
        SCursor*      m_pOuter;  // borrowed: an outer dispatch's
    };
    class CCursorScope;

    CGlobalKeyHandlerList();
    void Add(CGlobalKeyHandler* handler);
    void Remove(CGlobalKeyHandler* handler);

    CPooledArray<CGlobalKeyHandler*> m_Handlers;
    SCursor*                         m_pCursors = nullptr;  // borrowed: on the dispatches' stacks; innermost dispatch first
};

CGlobalKeyHandlerList& GetGlobalKeyHandlers();

// Calls a function for the messages of one type.
class CGlobalFunctionHandler : public CGlobalKeyHandler {
public:
    using Function = bool (*)(CMessage& message);

    CGlobalFunctionHandler(Function function, const char* messageTypeName);
    bool HandleMessage(CMessage& message) override;

private:
    Function      m_pFunction;
    std::uint32_t m_nTypeId;
};

// Calls an operation of an owner for the messages of one type, or of every type (kAnyMessage).
template <typename Owner>
class CGlobalMemberHandler : public CGlobalKeyHandler {
public:
    using Operation = bool (Owner::*)(CMessage& message);
    static constexpr std::int32_t kAnyMessage = -1;

    CGlobalMemberHandler(Owner& owner, Operation operation, std::int32_t typeId)
        : m_pOwner(&owner), m_pOperation(operation), m_nTypeId(typeId) {}

    bool HandleMessage(CMessage& message) override;

private:
    Owner*       m_pOwner;  // borrowed: the owner, which holds this handler
    Operation    m_pOperation;
    std::int32_t m_nTypeId;
};

template <typename Owner>
bool CGlobalMemberHandler<Owner>::HandleMessage(CMessage& message)
{
    if (m_nTypeId != kAnyMessage && static_cast<std::uint32_t>(m_nTypeId) != message.m_nTypeId)
        return false;
    return (m_pOwner->*m_pOperation)(message);
}
