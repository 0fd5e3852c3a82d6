#pragma once
// CEntityBehaviorStack
//
// The behaviours of an animated entity. Only the top (the entry added last) runs: it is begun
// lazily at the first update after it became the top, updated until it answers false, then
// released, and the next one begins in the same update. A blocking priority (Idle,
// Interruptable, ShouldComplete, MustComplete) decides whether an offered behaviour may
// replace the ones in progress. The stack is a reflected object so that a saved game keeps the
// behaviours in progress.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CEntityAnimated;
class CEntityBehavior;
class CFileStream;
class CFrameInterface;

namespace BlockingPriority {
constexpr std::int32_t kIdle           = 0;
constexpr std::int32_t kInterruptable  = 1;
constexpr std::int32_t kShouldComplete = 2;
constexpr std::int32_t kMustComplete   = 3;
}  // namespace BlockingPriority

class CEntityBehaviorStack : public CObject {
    DECLARE_CLASS_INFO(CEntityBehaviorStack)

public:
    CEntityBehaviorStack() = default;
    CEntityBehaviorStack(const CEntityBehaviorStack&) = delete;
    CEntityBehaviorStack& operator=(const CEntityBehaviorStack&) = delete;
    // Deletes what the owner left on the stack without releasing it on an entity.
    ~CEntityBehaviorStack() override;

    // Push on the entity's own stack and, when accepted, begin it at once (switches show their
    // moving sequence the moment they are flipped); refused behaviours are released.
    static void Replace(CEntityAnimated* entity, CEntityBehavior* behavior, std::int32_t priority);

    // Offers a behaviour (owned from here on). Refused when the priority is below the blocking
    // one, or the blocking one is MustComplete: the refused behaviour is released and null is
    // answered, so nothing leaks. Accepted: every behaviour is released, the priority taken and
    // the behaviour put on top; it is answered.
    CEntityBehavior* Push(CEntityAnimated& entity, CEntityBehavior* behavior, std::int32_t priority);
    // Puts the behaviour on top without a priority test and without disturbing the others.
    CEntityBehavior* Append(CEntityBehavior* behavior);
    // Releases and removes the top; the priority falls back to Idle when the stack empties.
    void PopTop(CEntityAnimated& entity);
    // Releases every behaviour, top first; the priority falls back to Idle when there were any.
    void Clear(CEntityAnimated& entity);
    void ClearAndSetPriority(CEntityAnimated& entity, std::int32_t priority);
    bool Contains(const CEntityBehavior* behavior) const;

    // A saved stack may hold empty slots (a behaviour saved without a class): they are left out.
    bool ReadCustomBinary(CFileStream& stream) override;

    void Update(CEntityAnimated& entity, float timeStep);
    void DrawDebug(CEntityAnimated& entity, CFrameInterface* frame);

    std::uint32_t    GetCount() const { return m_nBehaviors; }
    std::int32_t     GetPriority() const { return static_cast<std::int32_t>(m_nPriority); }
    CEntityBehavior* GetTop() const { return m_nBehaviors ? m_ppBehaviors[m_nBehaviors - 1] : nullptr; }
    bool             IsInProcess() const { return m_bInProcess != 0; }

private:
    void BeginTop(CEntityAnimated& entity);
    // Takes the top off the list, then releases it.
    void ReleaseTop(CEntityAnimated& entity);
    // Takes the behaviour off the list wherever it lies; false when it is not there.
    bool Take(const CEntityBehavior* behavior);
    bool IsEmpty() const { return m_nBehaviors == 0; }

    std::uint8_t      m_bInProcess  = 0;                        // "Debug/InProcess"
    std::uint32_t     m_nPriority   = BlockingPriority::kIdle;  // "Misc./Blocking Priority"
    CEntityBehavior** m_ppBehaviors = nullptr;  // "Debug/BehaviorList", owned; the last is the top
    std::uint32_t     m_nBehaviors  = 0;
    std::uint32_t     m_nCapacity   = 0;
};
