#pragma once
// CSkeletonTransition: one rule of a skeleton AI's transition list. When the machine goes from
// "From State" to "To State" (either may be "Any"), or announces "Target Acquired" or "Target
// Lost", a matching rule runs its action; "First Time" rules fire once ever and "Once Per New
// Target" rules once per target, remembered in "IsDone" (saved with the rule).
//
// Also the state lists: the machine's six states (a rule's "From State", the AI's "Debug/State")
// and the extended list with the two target events (a rule's "To State").
//
// Contract: the rule owns its action. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CAction;
class CEnumNameTable;

namespace SkeletonState {
constexpr std::uint32_t kPatrol = 0;
constexpr std::uint32_t kPursue = 1;
constexpr std::uint32_t kAttack = 2;
constexpr std::uint32_t kRetreat = 3;
constexpr std::uint32_t kInvestigate = 4;
constexpr std::uint32_t kAny = 5;
constexpr std::uint32_t kTargetAcquired = 6;
constexpr std::uint32_t kTargetLost = 7;
}  // namespace SkeletonState

namespace TransitionTrigger {
constexpr std::uint32_t kFirstTime = 0;
constexpr std::uint32_t kEveryTime = 1;
constexpr std::uint32_t kOncePerNewTarget = 2;
}  // namespace TransitionTrigger

CEnumNameTable& GetSkeletonStateList();
CEnumNameTable& GetSkeletonToStateList();

class CSkeletonTransition : public CObject {
    DECLARE_CLASS_INFO(CSkeletonTransition)

public:
    ~CSkeletonTransition() override { DestroyOwnFields(); }

    bool Matches(std::uint32_t from, std::uint32_t to) const;

    std::uint32_t m_nTrigger = TransitionTrigger::kEveryTime;  // "Trigger"
    std::uint32_t m_nFromState = SkeletonState::kAny;          // "From State"
    std::uint32_t m_nToState = SkeletonState::kAny;            // "To State"
    CAction*      m_pAction = nullptr;                         // "Action", owned
    std::uint8_t  m_bIsDone = 0;                               // "IsDone"
};
