/*
 * Holds one quest's code and its states, and spreads a failed or completed code to the active
 * sub-quests below it. The spreading goes through the session's manager: each match calls the same
 * setter on itself, which scans the manager again for its own sub-quests. New states are appended
 * through the array property that registration stores in a file-level pointer, so registration
 * must have run before the first append.
 */
#include "rpg/content/quests/QuestStatus.h"

#include "rpg/content/quests/QuestDefinition.h"
#include "rpg/content/quests/QuestStatusManager.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/properties/values/IntProperty.h"

namespace {

const CArrayProperty* g_pActiveStates = nullptr;

}  // namespace

IMPLEMENT_CLASS_INFO(CQuestStatus, CObject, 1.0f)

void CQuestStatus::RegisterProperties(CClassInfo& info)
{
    using C = CQuestStatus;
    info.AddProperty(new CVirtualArrayItemProperty("Quest", MemberOffset(&C::m_nQuest), 4, 1, &GetQuestList(),
                                                   nullptr, nullptr));
    auto* code = new CEnumProperty("Status Code", MemberOffset(&C::m_nStatusCode), 4, 1, kActive, nullptr, kActive,
                                   kCompleted);
    code->AddValueName(kActive, "Active");
    code->AddValueName(kFailed, "Failed");
    // This spelling is what files contain, so changing it would stop existing saves from matching.
    code->AddValueName(kCompleted, "Compleated");
    info.AddProperty(code);
    auto* states = new CArrayProperty(
        "Active States", MemberOffset(&C::m_nActiveStates), 16, MemberOffset(&C::m_nActiveStatesCapacity),
        MemberOffset(&C::m_ActiveSateIndexes), MemberOffset(&C::m_ActiveSateIndexes), true,
        new CIntProperty("State", 0, 4, 1, 0, nullptr, 0, 0), 1, nullptr);
    states->SetSecondaryName("m_ActiveSateIndexes");
    info.AddProperty(states);
    g_pActiveStates = states;
}

void CQuestStatus::SetStatusCode(std::uint32_t code, bool propagate)
{
    // Stored before the loop, so that parent links leading back here find this status no longer
    // active.
    m_nStatusCode = code;
    // Becoming active is never passed down: a sub-quest that failed with its parent stays failed
    // when the parent is made active again.
    if (!propagate || code == kActive) return;
    CQuestStatusManager* manager = GetQuestStatusManager();
    if (!manager) return;
    // Each step turns an active status into an inactive one, so the recursion ends even where
    // the data's parent links form a cycle.
    for (std::uint32_t i = 0; i < manager->GetCount(); ++i) {
        CQuestStatus* other = manager->GetAt(i);
        if (!other || other == this || other->m_nStatusCode != kActive || other->m_nQuest == m_nQuest) continue;
        const CQuestDefinition* quest = GetQuestList().GetAt(other->m_nQuest);
        if (quest && quest->GetParent(other->m_nQuest) == m_nQuest) other->SetStatusCode(code, true);
    }
}

void CQuestStatus::ActivateState(std::uint32_t state)
{
    if (WasStateActivated(state)) return;
    *static_cast<std::uint32_t*>(g_pActiveStates->AppendElement(this)) = state;
}

bool CQuestStatus::WasStateActivated(std::uint32_t state) const
{
    for (std::uint32_t i = 0; i < m_nActiveStates; ++i)
        if (m_ActiveSateIndexes[i] == state) return true;
    return false;
}

bool CQuestStatus::IsCurrentState(std::uint32_t state) const
{
    // The count is tested first, since with no states the index 0 - 1 would wrap round to
    // 4294967295.
    return m_nActiveStates > 0 && m_ActiveSateIndexes[m_nActiveStates - 1] == state;
}
