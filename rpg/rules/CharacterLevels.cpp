/*
 * Answers experience questions in both directions from one table of thresholds. GetCharacterLevels
 * finds the table by name among the general objects and checks its class before the cast.
 * LevelForExperience walks it through GetExperienceForLevel, which alone checks the bounds and
 * turns a level counted from 1 into an array index.
 */
#include "rpg/rules/CharacterLevels.h"

#include "rpg/core/objects/GeneralObjectList.h"
#include "rpg/core/properties/ArrayProperty.h"
#include "rpg/core/properties/IntProperty.h"
#include "rpg/core/properties/ObjectPointerProperty.h"

IMPLEMENT_CLASS_INFO(CCharacterLevelInfo, CObject, 1.0f)

void CCharacterLevelInfo::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CIntProperty("Experience Points", MemberOffset(&CCharacterLevelInfo::m_nExperience), 4, 1, 0,
                                      nullptr, 0, 0));
}

IMPLEMENT_CLASS_INFO(CCharacterLevels, CObject, 1.0f)

void CCharacterLevels::RegisterProperties(CClassInfo& info)
{
    using C = CCharacterLevels;
    info.AddProperty(new CArrayProperty(
        "Character Levels", MemberOffset(&C::m_nLevels), 16, MemberOffset(&C::m_nLevelsAlloc),
        MemberOffset(&C::m_ppLevels), MemberOffset(&C::m_ppLevels), true,
        new CObjectPointerProperty("Character Level", 0, sizeof(CObject*), 0,
                                   CCharacterLevelInfo::GetStaticClassInfo(), nullptr, nullptr),
        0, nullptr));
    info.AddProperty(new CIntProperty("First Perk Level", MemberOffset(&C::m_nFirstPerkLevel), 4, 0, 3, nullptr, 0, 0));
}

std::int32_t CCharacterLevels::GetExperienceForLevel(std::int32_t level) const
{
    // The test against 1 comes first, so the cast never sees a negative number and level - 1
    // cannot wrap.
    if (level < 1 || static_cast<std::uint32_t>(level) > m_nLevels) return 0;
    const auto* info = static_cast<const CCharacterLevelInfo*>(m_ppLevels[level - 1]);
    // An empty slot reads as 0 points, the same answer as a level outside the table.
    return info ? info->GetExperienceNeeded() : 0;
}

std::int32_t CCharacterLevels::LevelForExperience(std::int32_t experience) const
{
    std::int32_t level = 1;
    // Starts at the second entry, so level 1 is the floor even for an empty table. With thresholds
    // 0, 1000, 3000 and 1500 points, level 2 passes, level 3 ends the loop and the result is 2.
    for (std::uint32_t i = 1; i < m_nLevels; ++i) {
        if (GetExperienceForLevel(static_cast<std::int32_t>(i) + 1) > experience) break;
        ++level;
    }
    return level;
}

CCharacterLevels* GetCharacterLevels()
{
    CNamedResourceList<CObject>& list = GetGeneralObjectList();
    CObject* object = list.GetAt(list.FindIndexByName("CharacterLevels", 0));
    return object && object->IsKindOf(CCharacterLevels::GetStaticClassInfo()) ? static_cast<CCharacterLevels*>(object)
                                                                              : nullptr;
}
