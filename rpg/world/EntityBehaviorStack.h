#pragma once
// CEntityBehaviorStack (least form)
//
// The behaviours of an animated entity, with a priority, belong to the world's entity stage.
// The stack updates its last entry each step and removes it once it no longer goes on, so the
// entry pushed last runs first. Switches replace a switch's behaviours with one that plays a
// sequence once; this least form offers that. The entity stage completes this class.

#include <cstdint>
#include <vector>

class CEntityAnimated;
class CEntityBehavior;

class CEntityBehaviorStack {
public:
    CEntityBehaviorStack() = default;
    CEntityBehaviorStack(const CEntityBehaviorStack&) = delete;
    CEntityBehaviorStack& operator=(const CEntityBehaviorStack&) = delete;
    ~CEntityBehaviorStack();

    // Nothing for a null behaviour, when the stack's priority is above the given one or when the
    // given one is 3 or more (the behaviour is then deleted); otherwise removes every behaviour,
    // takes the priority and pushes the behaviour (owned).
    static void Replace(CEntityAnimated* entity, CEntityBehavior* behavior, std::int32_t priority);

    // Removes every behaviour, last first, and sets the priority.
    void Clear(std::int32_t priority);
    // Appends the behaviour (owned) and begins it; null is ignored.
    void Push(CEntityAnimated& entity, CEntityBehavior* behavior);
    // Updates the last behaviour and removes it once it no longer goes on; the priority returns
    // to 0 when the stack empties.
    void Update(CEntityAnimated& entity, float timeStep);

    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(m_Behaviors.size()); }
    std::int32_t  GetPriority() const { return m_nPriority; }

private:
    std::vector<CEntityBehavior*> m_Behaviors;  // owned
    std::int32_t                  m_nPriority = 0;
};
