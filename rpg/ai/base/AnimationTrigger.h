#pragma once
// CAnimationTrigger
//
// A trigger in a sequence's per-frame slot: its action ("Action", owned) runs when the animation
// passes that frame in a flagged direction ("Trigger Forward", "Trigger Reverse"). The models'
// sequences hold and fire them.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CAction;

class CAnimationTrigger : public CObject {
    DECLARE_CLASS_INFO(CAnimationTrigger)

public:
    static constexpr std::uint32_t kForward = 0x1;
    static constexpr std::uint32_t kReverse = 0x2;

    ~CAnimationTrigger() override { DestroyOwnFields(); }

    CAction* GetAction() const { return m_pAction; }
    // Takes ownership; deletes the action held before.
    void     SetAction(CAction* action);
    // Lends this slot the other trigger's action and direction flags; the other keeps owning the
    // action, so the slot must let go of it (ReleaseSharedAction) before it is destroyed.
    void     ShareActionOf(const CAnimationTrigger& other)
    {
        m_pAction = other.m_pAction;
        m_nFlags  = other.m_nFlags;
    }
    void     ReleaseSharedAction() { m_pAction = nullptr; }
    bool     FiresForward() const { return (m_nFlags & kForward) != 0; }
    bool     FiresReverse() const { return (m_nFlags & kReverse) != 0; }

private:
    CAction*      m_pAction = nullptr;  // owned
    std::uint32_t m_nFlags  = kForward | kReverse;
};
