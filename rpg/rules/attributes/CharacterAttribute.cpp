/*
 * Describes a character attribute's texts and sort priority as properties and holds the one list
 * of attributes. The display order is worked out anew on each call as a list of indices, so the
 * list itself, and whatever is addressed by its positions, is never reordered.
 */
#include "rpg/rules/attributes/CharacterAttribute.h"

#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"

#include <algorithm>

IMPLEMENT_CLASS_INFO(CCharacterAttribute, CObject, 1.0f)

void CCharacterAttribute::RegisterProperties(CClassInfo& info)
{
    using C = CCharacterAttribute;
    for (auto [name, member] : {std::pair{"Short Name", &C::m_ShortName}, std::pair{"Long Name", &C::m_LongName},
                                std::pair{"Description", &C::m_Description}})
        info.AddProperty(CStringProperty::CStringPropertyLocalized(name, MemberOffset(member), sizeof(CLocalizedText),
                                                                   1, "", nullptr));
    info.AddProperty(new CIntProperty("Sort Priority", MemberOffset(&C::m_nSortPriority), 4, 1, 0, nullptr, 0, 0));
}

CNamedResourceList<CCharacterAttribute>& GetCharacterAttributeList()
{
    // Built on the first call, so code running during static initialisation can use it too.
    static CNamedResourceList<CCharacterAttribute> list("CharacterAttribute", nullptr);
    return list;
}

std::vector<std::uint32_t> GetCharacterAttributeDisplayOrder()
{
    CNamedResourceList<CCharacterAttribute>& list = GetCharacterAttributeList();
    std::vector<std::uint32_t> order(list.GetCount());
    std::vector<std::int32_t>  priority(order.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) {
        order[i] = i;
        const CCharacterAttribute* attribute = list.GetAt(i);
        // An entry without an object still gets a place, sorted as priority 0.
        priority[i] = attribute ? attribute->GetSortPriority() : 0;
    }
    // Priorities 5, 0, 5 give the order 1, 0, 2.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return priority[a] < priority[b]; });
    return order;
}
