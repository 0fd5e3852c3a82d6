#pragma once
// CDragAndDropInventoryItemMessage: an item (or a skill) dragged across the screen, offered to
// the window under the pointer while it moves and once more when the mouse button is let go.
// A window takes it by deriving from CInventoryDropTarget: it sets `accepted`, and may set the
// pointer shape it wants while the item is over it.
//
// Bad input: a taker checks the id (or skill index) against its own data before using it; the
// message comes from any window of this process and names what the player dragged, not what the
// player carries.
//
// Contract: main thread only; the cursor is borrowed from the sequence list.

#include "rpg/core/shell/messages/Messages.h"

#include <cstdint>

struct tagPOINT;
class CJWindow;
class CSequence;

class CDragAndDropInventoryItemMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    CDragAndDropInventoryItemMessage(bool released, std::int32_t uniqueSelectId, std::int32_t skillIndex)
        : CMessage(TypeId()), m_bReleased(released), m_nUniqueSelectId(uniqueSelectId), m_nSkillIndex(skillIndex)
    {
    }

    bool         m_bReleased;        // false while dragging, true once let go
    std::int32_t m_nUniqueSelectId;  // the dragged item, -1 for a skill
    std::int32_t m_nSkillIndex;      // the dragged skill, 0 for an item
    bool         m_bAccepted = false;
    CSequence*   m_pCursor = nullptr;
};

class CInventoryDropTarget {
public:
    virtual ~CInventoryDropTarget() = default;
    virtual void OnInventoryItemDragged(CDragAndDropInventoryItemMessage& message) = 0;
};

// Hands the message to the innermost window under the screen point that takes dropped items
// (its nearest such ancestor included); answers whether any window but the screen itself lies
// under the point.
bool OfferInventoryDrag(CJWindow& root, std::int32_t x, std::int32_t y, CDragAndDropInventoryItemMessage& message);
