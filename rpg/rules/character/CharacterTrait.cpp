/*
 * Describes a trait's fields to the property system, so that its text file can fill them, and owns
 * the list through which traits are found by name or index. Registration ties a trait to two other
 * parts of the rules: its requirements are expression objects, and its race is an index into the
 * race list.
 */
#include "rpg/rules/character/CharacterTrait.h"

#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/rules/character/Race.h"
#include "rpg/script/expressions/Expression.h"

IMPLEMENT_CLASS_INFO(CCharacterTrait, CContainerForPlugInBehaviors, 1.0f)

void CCharacterTrait::RegisterProperties(CClassInfo& info)
{
    using C = CCharacterTrait;
    // All three members have the same type, so one loop can register them; the comparison with
    // m_DisplayName gives that property a 1 where the other two get 0.
    for (auto [name, member] : {std::pair{"Display Name", &C::m_DisplayName}, std::pair{"Description", &C::m_Description},
                                std::pair{"Restrictions", &C::m_Restrictions}})
        info.AddProperty(CStringProperty::CStringPropertyLocalized(name, MemberOffset(member), sizeof(CLocalizedText),
                                                                   member == &C::m_DisplayName ? 1 : 0, "", nullptr));
    // The array property is given the offsets of the count, the allocated size and the pointer,
    // which have to stay in step. The inner property has offset 0 because it describes one
    // element, a pointer to a CExpression.
    info.AddProperty(new CArrayProperty(
        "Requirements/Requirements", MemberOffset(&C::m_nRequirements), 16, MemberOffset(&C::m_nRequirementsAlloc),
        MemberOffset(&C::m_ppRequirements), MemberOffset(&C::m_ppRequirements), true,
        new CObjectPointerProperty("Requirements", 0, sizeof(CObject*), 0, CExpression::GetStaticClassInfo(), nullptr,
                                   nullptr),
        0, nullptr));
    // The race is held as a list index, and m_nRace starts at 0, the first entry, so a newly made
    // trait is an ordinary one.
    auto* race = new CVirtualArrayItemProperty("Race", MemberOffset(&C::m_nRace), 4, 0, &GetRaceList(), nullptr, nullptr);
    race->SetHelpText("\"Racial Traits\" should specify a race in this property.  non-racial, ordinary traits that can "
                      "be used by any race should set this property to \"!Default\"");
    info.AddProperty(race);
}

CNamedResourceList<CCharacterTrait>& GetCharacterTraitList()
{
    static CNamedResourceList<CCharacterTrait> list("Trait", nullptr);
    static const bool registered = (list.SetFolder("Character Traits", "Resources|Traits", 0), true);
    (void)registered;
    return list;
}
