/*
 * Describes one transition of the skeleton AI: a trigger, a from state, a to state and an action,
 * all exposed as properties. The name tables turn the stored numbers into the texts used for those
 * properties, and Matches tells whether a state change fits the transition. Whether it has already
 * run is kept in m_bIsDone, which the targeting code clears for once-per-new-target transitions
 * when the target changes.
 */
#include "rpg/ai/skeleton/SkeletonTransition.h"

#include "rpg/core/arrays/EnumNameTable.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/script/Action.h"

IMPLEMENT_CLASS_INFO(CSkeletonTransition, CObject, 1.0f)

CEnumNameTable& GetSkeletonStateList()
{
    // These are the choices for the from state. The row with the null name ends the table and must
    // stay last.
    static const SEnumNameRow rows[] = {{SkeletonState::kPatrol, "Patrol", nullptr},
                                        {SkeletonState::kPursue, "Pursue", nullptr},
                                        {SkeletonState::kAttack, "Attack", nullptr},
                                        {SkeletonState::kRetreat, "Retreat", nullptr},
                                        {SkeletonState::kInvestigate, "Investigate", nullptr},
                                        {SkeletonState::kAny, "Any", "Unknown"},
                                        {0, nullptr, nullptr}};
    static CEnumNameTable names(rows);
    return names;
}

// Adds Target Acquired and Target Lost to the plain states. They are events that the targeting
// code passes as the destination when it fires transitions, so they are offered for the to state
// and not for the from state.
CEnumNameTable& GetSkeletonToStateList()
{
    static const SEnumNameRow rows[] = {{SkeletonState::kPatrol, "Patrol", nullptr},
                                        {SkeletonState::kPursue, "Pursue", nullptr},
                                        {SkeletonState::kAttack, "Attack", nullptr},
                                        {SkeletonState::kRetreat, "Retreat", nullptr},
                                        {SkeletonState::kInvestigate, "Investigate", nullptr},
                                        {SkeletonState::kAny, "Any", "Unknown"},
                                        {SkeletonState::kTargetAcquired, "Target Acquired", nullptr},
                                        {SkeletonState::kTargetLost, "Target Lost", nullptr},
                                        {0, nullptr, nullptr}};
    static CEnumNameTable names(rows);
    return names;
}

namespace {

// File-local, since only the Trigger property below uses it.
CEnumNameTable& GetTriggerList()
{
    static const SEnumNameRow rows[] = {{TransitionTrigger::kFirstTime, "First Time", nullptr},
                                        {TransitionTrigger::kEveryTime, "Every Time", nullptr},
                                        {TransitionTrigger::kOncePerNewTarget, "Once Per New Target", nullptr},
                                        {0, nullptr, nullptr}};
    static CEnumNameTable names(rows);
    return names;
}

}  // namespace

void CSkeletonTransition::RegisterProperties(CClassInfo& info)
{
    using C = CSkeletonTransition;
    // The default is given by its text, so "Every Time" must stay the same as the row in
    // GetTriggerList.
    info.AddProperty(new CVirtualArrayItemProperty("Trigger", MemberOffset(&C::m_nTrigger), 4, 1, &GetTriggerList(),
                                                   "Every Time", nullptr));
    // With both states at their default "Any", a transition matches every change, including the
    // acquired and lost events.
    info.AddProperty(new CVirtualArrayItemProperty("From State", MemberOffset(&C::m_nFromState), 4, 1,
                                                   &GetSkeletonStateList(), "Any", nullptr));
    info.AddProperty(new CVirtualArrayItemProperty("To State", MemberOffset(&C::m_nToState), 4, 1,
                                                   &GetSkeletonToStateList(), "Any", nullptr));
    // The class info limits the pointer to CAction and classes derived from it.
    info.AddProperty(new CObjectPointerProperty("Action", MemberOffset(&C::m_pAction), sizeof(CObject*), 1,
                                                CAction::GetStaticClassInfo(), nullptr, nullptr));
    info.AddProperty(new CBoolProperty("IsDone", MemberOffset(&C::m_bIsDone), 1, 1, false, nullptr));
}

// Looks at the states only; trigger and m_bIsDone are not considered here. kAny is a wildcard on
// the transition's side, not in the arguments: with from = kAny, a transition set to kPatrol does
// not match, while one set to kAny does.
bool CSkeletonTransition::Matches(std::uint32_t from, std::uint32_t to) const
{
    return (m_nFromState == from || m_nFromState == SkeletonState::kAny) &&
           (m_nToState == to || m_nToState == SkeletonState::kAny);
}
