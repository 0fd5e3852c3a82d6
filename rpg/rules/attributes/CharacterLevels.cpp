/*
 * Turns experience totals into character levels through a table found by name among the general
 * objects, and keeps an experience value on layer parts as a dynamic property. Level queries go
 * through GetLevelInfo, the one place where a level counted from 1 becomes an entry counted from
 * 0. The property object is made by whichever of the register, read or write functions runs first,
 * and all three share it through one file-level pointer.
 */
#include "rpg/rules/attributes/CharacterLevels.h"

#include "rpg/core/objects/resources/GeneralObjectList.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/world/parts/LayerPart.h"

#include <cstring>

IMPLEMENT_CLASS_INFO(CCharacterLevelInfo, CObject, 1.0f)

void CCharacterLevelInfo::RegisterProperties(CClassInfo& info)
{
    auto* needed = new CIntProperty("Experience Points Needed", MemberOffset(&CCharacterLevelInfo::m_nExperience), 4, 1,
                                    0, nullptr, 0, 0);
    needed->SetDisplayName("Experience Points");  // the old name, still read
    info.AddProperty(needed);
}

IMPLEMENT_CLASS_INFO(CCharacterLevels, CObject, 1.0f)

void CCharacterLevels::RegisterProperties(CClassInfo& info)
{
    using C = CCharacterLevels;
    info.AddProperty(new CEnumProperty("First Perk Level", MemberOffset(&C::m_nFirstPerkLevel), 4, 1, 3, nullptr, 0,
                                       0x7FFFFFFF));
    info.AddProperty(new CArrayProperty(
        "Character Levels", MemberOffset(&C::m_nLevels), 16, MemberOffset(&C::m_nLevelsAlloc),
        MemberOffset(&C::m_pCharacterLevels), MemberOffset(&C::m_pCharacterLevels), true,
        new CObjectPointerProperty("Level", 0, sizeof(CObject*), 0, CCharacterLevelInfo::GetStaticClassInfo(), nullptr,
                                   nullptr),
        0, nullptr));
}

// Rejecting levels below 1 first keeps a negative number from reaching the unsigned cast. With 20
// entries, level 1 reads entry 0, level 20 reads entry 19, and levels 0 and 21 give null.
const CCharacterLevelInfo* CCharacterLevels::GetLevelInfo(std::int32_t level) const
{
    if (level < 1 || static_cast<std::uint32_t>(level) > m_nLevels) return nullptr;
    // The cast relies on the element class declared for the array in RegisterProperties.
    return static_cast<const CCharacterLevelInfo*>(m_pCharacterLevels[level - 1]);
}

std::int32_t CCharacterLevels::GetExperienceForLevel(std::int32_t level) const
{
    const CCharacterLevelInfo* info = GetLevelInfo(level);
    return info ? info->GetExperienceNeeded() : 0;
}

// The first entry's threshold is not compared, so the result is at least 1 even for an empty
// table. With thresholds 0, 1000 and 3000, an experience of 1000 passes the second entry (equal
// counts as reached), stops at the third and gives level 2.
std::int32_t CCharacterLevels::GetLevelForExperience(std::int32_t experience) const
{
    std::int32_t level = 1;
    for (std::uint32_t i = 1; i < m_nLevels; ++i) {
        if (experience < GetExperienceForLevel(static_cast<std::int32_t>(i) + 1)) break;
        ++level;
    }
    return level;
}

CCharacterLevels* GetCharacterLevels()
{
    static std::uint32_t s_nIndex = kNoIndex;
    CNamedResourceList<CObject>& list = GetGeneralObjectList();
    // The remembered index is trusted only while the entry there still has the right name;
    // otherwise the list is searched again.
    const char* name = s_nIndex < list.GetCount() ? list.GetItemName(s_nIndex) : nullptr;
    if (!name || std::strcmp(name, "CharacterLevels") != 0) s_nIndex = list.FindIndexByName("CharacterLevels", 0);
    CObject* object = s_nIndex != kNoIndex ? list.GetAt(s_nIndex) : nullptr;
    // An object of another class under this name gives null instead of a wrong cast.
    return object && object->IsKindOf(CCharacterLevels::GetStaticClassInfo()) ? static_cast<CCharacterLevels*>(object)
                                                                              : nullptr;
}

namespace {

// Null until registration, so it also serves as the "already registered" mark.
CIntProperty* g_pExperienceProperty = nullptr;  // borrowed: CLayerPart's dynamic property

}  // namespace

void RegisterExperiencePointsProperty()
{
    if (g_pExperienceProperty) return;
    g_pExperienceProperty = new CIntProperty("Experience Points", 0, 4, 1, 0, nullptr, 0, 1000000);
    g_pExperienceProperty->AddAsDynamicProperty(CLayerPart::GetStaticClassInfo(), 0);
}

std::int32_t GetExperiencePointsOf(const CLayerPart& part)
{
    RegisterExperiencePointsProperty();
    // Reading creates no storage on the part: an unset value comes back as null and counts as 0.
    // Only the setter creates it.
    const void* value = part.GetDynamicValue(*g_pExperienceProperty);
    return value ? *static_cast<const std::int32_t*>(value) : 0;
}

void SetExperiencePointsOf(CLayerPart& part, std::int32_t experience)
{
    RegisterExperiencePointsProperty();
    *static_cast<std::int32_t*>(part.GetOrCreateDynamicValue(*g_pExperienceProperty)) = experience;
}
