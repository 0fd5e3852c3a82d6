#pragma once
// CMouseAnimatedCursor, CMouseOverAnimatedCursor, CMouseInOverOutAnimatedCursor and the
// animated-cursor list
//
// What the mouse pointer shows over the map ("Walk Here", "Cant Walk Here", the scroll cursors
// ...): named data resources that name up to three sequences of the program's sequence list, one
// played once when the cursor first shows, one looped while it stays, one played once when it
// gives way, with whether each may be cut short. A plain cursor (CMouseOverAnimatedCursor) has
// only the looped one. The list holds every text object file "<name>.Cursor.txt" of
// "Resources/Interaction Types", sorted by name; properties and the network refer to its
// entries by index.
//
// Contract: the sequences are looked up as the sequence list answers (an index past its end gives
// its entry 0, an empty list null); a cursor kind without a phase answers null for it. The list
// is made on first use and lives to the end of the program. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/NamedResourceList.h"

#include <cstdint>

class CSequence;

class CMouseAnimatedCursor : public CObject {
    DECLARE_CLASS_INFO(CMouseAnimatedCursor)

public:
    ~CMouseAnimatedCursor() override { DestroyOwnFields(); }

    virtual CSequence* GetEntersSequence() const { return nullptr; }
    virtual CSequence* GetHoveringSequence() const { return nullptr; }
    virtual CSequence* GetLeavesSequence() const { return nullptr; }
    virtual bool       ShouldPlayLeaveBackwards() const { return false; }
    virtual bool       CanInterruptEnters() const { return false; }
    virtual bool       CanInterruptHovering() const { return false; }
    virtual bool       CanInterruptLeave() const { return false; }

protected:
    // The entry of the program's sequence list at `index`.
    static CSequence* SequenceAt(std::uint32_t index);
};

class CMouseOverAnimatedCursor : public CMouseAnimatedCursor {
    DECLARE_CLASS_INFO(CMouseOverAnimatedCursor)

public:
    ~CMouseOverAnimatedCursor() override { DestroyOwnFields(); }

    CSequence* GetHoveringSequence() const override { return SequenceAt(m_nHovering); }
    bool       CanInterruptHovering() const override { return m_bCanInterruptHovering != 0; }

private:
    std::uint32_t m_nHovering = 0;              // "Cursor Hovering Over"
    std::uint8_t  m_bCanInterruptHovering = 0;  // "Can Interrupt Hovering Cursor"
};

class CMouseInOverOutAnimatedCursor : public CMouseOverAnimatedCursor {
    DECLARE_CLASS_INFO(CMouseInOverOutAnimatedCursor)

public:
    ~CMouseInOverOutAnimatedCursor() override { DestroyOwnFields(); }

    CSequence* GetEntersSequence() const override { return SequenceAt(m_nEnters); }
    CSequence* GetLeavesSequence() const override { return SequenceAt(m_nLeaves); }
    bool       ShouldPlayLeaveBackwards() const override { return m_bPlayLeaveBackwards != 0; }
    bool       CanInterruptEnters() const override { return m_bCanInterruptEnters != 0; }
    bool       CanInterruptLeave() const override { return m_bCanInterruptLeave != 0; }

private:
    std::uint32_t m_nEnters = 0;              // "Cursor First Enters"
    std::uint32_t m_nLeaves = 0;              // "Cursor Leaves"
    std::uint8_t  m_bPlayLeaveBackwards = 0;  // "Play Leave Cursor Backwards"
    std::uint8_t  m_bCanInterruptEnters = 0;  // "Can Interrupt Enters Cursor"
    std::uint8_t  m_bCanInterruptLeave = 0;   // "Can Interrupt Leave Cursor"
};

// The animated-cursor list ("Animated Cursor", folder "Resources/Interaction Types").
CNamedResourceList<CMouseAnimatedCursor>& GetAnimatedCursorList();
// The name of the list's entry; null for entry 0 (no cursor) and past the list's end.
const char* GetAnimatedCursorName(std::uint32_t index);
