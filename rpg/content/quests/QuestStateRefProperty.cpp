/*
 * The list of states is looked up afresh from the holder's bytes on each call, so it follows the
 * quest index stored there at that moment.
 */
#include "rpg/content/quests/QuestStateRefProperty.h"

#include "rpg/content/quests/QuestDefinition.h"

#include <cstring>

CVirtualArrayBase* CQuestStateRefProperty::GetList(const void* holder) const
{
    static CQuestDefinition none;
    std::uint32_t questIndex = 0;
    std::memcpy(&questIndex, static_cast<const char*>(holder) + m_nQuestIndexOffset, sizeof questIndex);
    CQuestDefinition* quest = GetQuestList().GetAt(questIndex);
    return quest ? &quest->GetStateList() : &none.GetStateList();
}
