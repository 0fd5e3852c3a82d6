#pragma once
// CEntityBehaviorQueue: entity behaviours run one after the other, each from its Begin until its
// Update answers false; several may finish, and the next begin, in one update. The queue owns
// them; a finished behaviour stays in the list, so a queue begun again runs the same objects.
//
// "Current Behavior" is the behaviour that runs now; any value outside the list (a saved index
// past the end or below 0) means the queue is through, and only a Begin of a queue that is
// through starts it again. "Changed Behavior" says the current behaviour is still to be begun.

#include "rpg/world/behaviors/EntityBehavior.h"

#include <cstdint>

class CEntityBehaviorQueue : public CEntityBehavior {
    DECLARE_CLASS_INFO(CEntityBehaviorQueue)

public:
    static constexpr std::int32_t kThrough = 0x7FFFFFFF;

    ~CEntityBehaviorQueue() override;

    bool Begin(CEntityAnimated* entity) override;   // always true
    bool Update(float timeStep, CEntityAnimated* entity) override;

    // Appends a behaviour the queue then owns; null is ignored. The current behaviour does not
    // change, so one added to a finished queue runs after the next Begin.
    void AddBehavior(CEntityBehavior* behavior);
    bool IsDone() const { return !HasCurrent(); }

    std::uint32_t    GetCount() const { return m_nBehaviors; }
    CEntityBehavior* GetBehavior(std::uint32_t index) const { return index < m_nBehaviors ? m_ppBehaviors[index] : nullptr; }

    CEntityBehavior** m_ppBehaviors = nullptr;  // "Behavior", owned
    std::uint32_t     m_nBehaviors = 0;
    std::uint32_t     m_nCapacity = 0;
    std::int32_t      m_nCurrent = kThrough;   // "Current Behavior"
    std::uint8_t      m_bChanged = 1;          // "Changed Behavior"

private:
    bool HasCurrent() const { return m_nCurrent >= 0 && static_cast<std::uint32_t>(m_nCurrent) < m_nBehaviors; }
};
