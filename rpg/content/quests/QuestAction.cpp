/*
 * Gives the quest actions their editable "Quest" and "State" properties and turns a quest index
 * into that quest's progress record. Both base classes share two file-local lookups, one that only
 * searches and one that creates what is missing. Either can return null, so callers test the
 * result before using it.
 */
#include "rpg/content/quests/QuestAction.h"

#include "rpg/content/quests/QuestDefinition.h"
#include "rpg/content/quests/QuestStateRefProperty.h"
#include "rpg/content/quests/QuestStatusManager.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"

namespace {

// Queries must come this way, because merely asking about a quest must not create a status for it.
CQuestStatus* FindStatusOf(std::uint32_t quest)
{
    const CQuestStatusManager* manager = GetQuestStatusManager();
    return manager ? manager->FindQuestStatus(quest) : nullptr;
}

CQuestStatus* TouchStatusOf(std::uint32_t quest)
{
    CQuestStatusManager* manager = GetQuestStatusManager();
    return manager ? manager->GetOrAddQuestStatus(quest) : nullptr;
}

}  // namespace

IMPLEMENT_ABSTRACT_CLASS_INFO(CQuestAction, CAction, 1.0f)

void CQuestAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("Action/Quest");
    info.AddProperty(new CVirtualArrayItemProperty("Quest", MemberOffset(&CQuestAction::m_nQuest), 4, 1,
                                                   &GetQuestList(), nullptr, nullptr));
}

CQuestStatus* CQuestAction::FindStatus() const { return FindStatusOf(m_nQuest); }
CQuestStatus* CQuestAction::TouchStatus() const { return TouchStatusOf(m_nQuest); }

IMPLEMENT_ABSTRACT_CLASS_INFO(CQuestStateAction, CAction, 1.0f)

void CQuestStateAction::RegisterProperties(CClassInfo& info)
{
    using C = CQuestStateAction;
    info.SetCategory("Action/Quest");
    info.AddProperty(new CVirtualArrayItemProperty("Quest", MemberOffset(&C::m_nQuest), 4, 1, &GetQuestList(),
                                                   nullptr, &C::SetQuest));
    // Takes the offset of the quest as well, since a state index has meaning only within that
    // quest's own states.
    info.AddProperty(new CQuestStateRefProperty("State", MemberOffset(&C::m_nState), MemberOffset(&C::m_nQuest)));
}

void CQuestStateAction::SetQuest(CObject& object, std::uint32_t quest)
{
    auto& action = static_cast<CQuestStateAction&>(object);
    action.m_nQuest = quest;
    // An index from the old quest could lie past the end of the new one's states. Because of this
    // reset the quest has to be set before the state; a state set earlier is lost.
    action.m_nState = 0;
}

CQuestStatus* CQuestStateAction::FindStatus() const { return FindStatusOf(m_nQuest); }
CQuestStatus* CQuestStateAction::TouchStatus() const { return TouchStatusOf(m_nQuest); }
