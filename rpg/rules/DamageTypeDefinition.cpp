/*
 * Defines the damage types and a list that looks names up through aliases before its own entries.
 * A lookup ends in the base class search either way, so callers get an ordinary list index and
 * need not know that an alias was used.
 */
#include "rpg/rules/DamageTypeDefinition.h"

#include "rpg/core/properties/BoolProperty.h"

IMPLEMENT_CLASS_INFO(CDamageTypeDefinition, CObject, 1.0f)

void CDamageTypeDefinition::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CBoolProperty("Unavoidable damage", MemberOffset(&CDamageTypeDefinition::m_bUnavoidable), 1,
                                       1, false, nullptr));
}

std::uint32_t CDamageTypeDefinitionList::FindIndexByName(const char* name, std::uint32_t hint) const
{
    // An alias hides an entry of the same name, and the first match wins, whatever the case. The
    // target goes straight to the base search, so an alias of an alias is not followed.
    for (const auto& alias : m_Aliases)
        if (name != nullptr && alias.first.CompareNoCase(name) == 0)
            return CNamedResourceList<CDamageTypeDefinition>::FindIndexByName(alias.second.GetCString(), hint);
    return CNamedResourceList<CDamageTypeDefinition>::FindIndexByName(name, hint);
}

void CDamageTypeDefinitionList::AddAlias(const char* alias, const char* target)
{
    m_Aliases.emplace_back(CStr(alias), CStr(target));
}

void CDamageTypeDefinitionList::AddStandardAliases()
{
    for (const char* alias : {"Electrical", "Laser", "Physical"})
        AddAlias(alias, "Normal");
}

CDamageTypeDefinitionList& GetDamageTypeList()
{
    static CDamageTypeDefinitionList list;
    return list;
}
