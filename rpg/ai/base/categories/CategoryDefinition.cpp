/*
 * Loads category definitions as named resources and mirrors their names into a separate string
 * list, which the bit look-ups use. Set-up must run before look-ups can find the defined names. An
 * index in the name list is also a bit number, and only the first 16 entries have one.
 */
#include "rpg/ai/base/categories/CategoryDefinition.h"

#include "rpg/ai/support/ColorProperty.h"
#include "rpg/core/objects/resources/FallbackResourceList.h"
#include "rpg/core/text/TextRoutines.h"

#include <cstring>

IMPLEMENT_CLASS_INFO(CCategoryDefinition, CObject, 1.0f)

void CCategoryDefinition::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CColorProperty("MiniMap Color", MemberOffset(&CCategoryDefinition::m_MiniMapColor), 1,
                                        CColor(255, 255, 255, 255)));
}

CNamedResourceList<CCategoryDefinition>& GetCategoryDefinitionList()
{
    static TFallbackResourceList<CCategoryDefinition> list("TXT", "property");
    return list;
}

CStringList& GetCategoryDefinitions()
{
    static CStringList names;
    return names;
}

void SetUpCategoryDefinitionList()
{
    CNamedResourceList<CCategoryDefinition>& definitions = GetCategoryDefinitionList();
    definitions.SetFolder("Entity Categories", "Categories/Entity Categories", 0);
    CStringList& names = GetCategoryDefinitions();
    // Emptied first so that a repeated set-up does not add the names twice. Names entered by
    // GetOrRegisterCategoryBit go as well, so bits handed out earlier may then belong to other
    // names.
    names.UnloadAll();
    for (std::uint32_t i = 0; i < definitions.GetCount(); ++i) names.AddItem(definitions.GetItemName(i));
}

std::uint32_t GetCategoryBit(const char* name)
{
    const CStringList& names = GetCategoryDefinitions();
    for (std::uint32_t i = 0; i < names.GetCount() && i < 16; ++i)
        if (StrCompareNoCaseN(names.GetItemName(i), name, std::strlen(name) + 1) == 0) return 1u << i;
    return 0;
}

std::uint32_t GetOrRegisterCategoryBit(const char* name)
{
    // Zero can stand for "not found" because even entry 0 has the non-zero bit 1.
    if (const std::uint32_t bit = GetCategoryBit(name)) return bit;
    CStringList& names = GetCategoryDefinitions();
    if (names.GetCount() >= 16) return 0;
    // AddItem gives the new entry's index: with five names present the new one gets index 5 and
    // bit 32.
    return 1u << names.AddItem(name);
}
