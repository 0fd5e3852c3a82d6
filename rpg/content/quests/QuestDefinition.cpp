/*
 * Describes quests and their journal states to the property system, and keeps the list that loads
 * them from files. A quest stores its states as an array of owned pointers. The state list is a
 * thin view that forwards to the quest, so adding through either one ends in the same append,
 * which grows the array through its registered property.
 */
#include "rpg/content/quests/QuestDefinition.h"

#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/StringProperty.h"

namespace {

// The "States" property, remembered at class registration. AppendState depends on it, so
// registration must have run before a state is added.
const CArrayProperty* g_pStates = nullptr;

}  // namespace

IMPLEMENT_CLASS_INFO(CQuestStateDefinition, CObject, 1.0f)

void CQuestStateDefinition::RegisterProperties(CClassInfo& info)
{
    using C = CQuestStateDefinition;
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Text", MemberOffset(&C::m_Text),
                                                               sizeof(CLocalizedText), 1, "", nullptr));
    info.AddProperty(new CStringProperty("Debug/ID", MemberOffset(&C::m_ID), sizeof(CStr), 0, "", nullptr));
}

void CQuestStateDefinition::GetDescription(CStr& out, const char*) const
{
    out = m_Text.GetText().IsEmpty() ? CStr("(empty state)") : m_Text.GetText();
}

// Past the end the name is null, whereas the label below becomes an empty string, so no earlier
// text stays in the caller's buffer.
const char* CQuestStateList::GetItemName(std::uint32_t index) const
{
    const CQuestStateDefinition* state = m_Quest.GetState(index);
    return state ? state->GetID().GetCString() : nullptr;
}

void CQuestStateList::GetItemLabel(CStr& label, std::uint32_t index) const
{
    const CQuestStateDefinition* state = m_Quest.GetState(index);
    if (state)
        label = state->GetText().GetText();
    else
        label.Empty();
}

std::uint32_t CQuestStateList::GetCount() const { return m_Quest.GetStateCount(); }

CObject* CQuestStateList::GetItem(std::uint32_t index)
{
    // GetState returns a const pointer, but this view holds the quest by non-const reference, so
    // the cast only restores that access.
    return const_cast<CQuestStateDefinition*>(m_Quest.GetState(index));
}

// The name passed in is ignored; the new state starts with the default ID.
std::uint32_t CQuestStateList::AddItem(const char*) { return m_Quest.AppendState(); }

IMPLEMENT_CLASS_INFO(CQuestDefinition, CObject, 1.0f)

void CQuestDefinition::RegisterProperties(CClassInfo& info)
{
    using C = CQuestDefinition;
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Name", MemberOffset(&C::m_Name),
                                                               sizeof(CLocalizedText), 1, "", nullptr));
    // The property is told where the count, the capacity and the pointer live, so it can keep all
    // three in step as the array grows.
    auto* states = new CArrayProperty(
        "States", MemberOffset(&C::m_nStates), 16, MemberOffset(&C::m_nStatesCapacity), MemberOffset(&C::m_States),
        MemberOffset(&C::m_States), true,
        new CObjectPointerProperty("State", 0, sizeof(CObject*), 1, CQuestStateDefinition::GetStaticClassInfo(),
                                   nullptr, nullptr),
        1, nullptr);
    states->SetSecondaryName("m_States");
    info.AddProperty(states);
    g_pStates = states;
    // Registering this class calls GetQuestList, so the list is created here if nothing has used
    // it before.
    info.AddProperty(new CVirtualArrayItemProperty("Sub-Quest of", MemberOffset(&C::m_nSubQuestOf), 4, 1,
                                                   &GetQuestList(), nullptr, nullptr));
}

std::uint32_t CQuestDefinition::AppendState()
{
    auto* state = new CQuestStateDefinition;
    state->ResetToDefaults();
    *static_cast<CObject**>(g_pStates->AppendElement(this)) = state;
    // The append has already raised the count: a quest with two states now has three, and the new
    // one is index 2.
    return m_nStates - 1;
}

CNamedResourceList<CQuestDefinition>& GetQuestList()
{
    static CNamedResourceList<CQuestDefinition> list("Quest.txt", nullptr);
    // The comma expression runs once, on the first call, and sets the folder before the list
    // enters the resource index.
    static const bool registered =
        (list.SetFolder("Quests", "Resources", 0), list.RegisterInIndex("Quests", "Resources"), true);
    (void)registered;
    return list;
}
