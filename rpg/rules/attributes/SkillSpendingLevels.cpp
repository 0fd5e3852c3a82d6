/*
 * Prices skill upgrades from a table whose entries each cover skill values up to a maximum.
 * Loading walks the entries in order to derive the first value of each range, which only the
 * description text uses; pricing compares the value with the maxima alone. The character version
 * starts from that plain price and adjusts it for tag skills. The table itself is looked up by
 * name among the general objects on each request.
 */
#include "rpg/rules/attributes/SkillSpendingLevels.h"

#include "rpg/core/objects/resources/GeneralObjectList.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/text/Str.h"

#include <algorithm>

IMPLEMENT_CLASS_INFO(CSkillSpendingLevelInfo, CObject, 1.0f)

void CSkillSpendingLevelInfo::RegisterProperties(CClassInfo& info)
{
    using C = CSkillSpendingLevelInfo;
    auto* max = new CIntProperty("Max Skill Value", "Skill Value", MemberOffset(&C::m_nMaxSkillValue), 4, 1, 0, nullptr,
                                 0, 0);
    max->SetHelpText("The maximum value of skill before advancing to the next spending level");
    info.AddProperty(max);
    auto* cost = new CIntProperty("Skill points required to upgrade skill's value", "Skill Points",
                                  MemberOffset(&C::m_nCost), 4, 1, 0, nullptr, 0, 0);
    cost->SetHelpText("The number of skill points a user needs to spend to upgrade the value of a skill");
    info.AddProperty(cost);
}

void CSkillSpendingLevelInfo::GetDescription(CStr& out, const char*) const
{
    out.Format("Skill value of %d-%d upgrade cost = %d skill points", m_nFirstValue, m_nMaxSkillValue, m_nCost);
}

IMPLEMENT_CLASS_INFO(CSkillSpendingLevels, CObject, 1.0f)

void CSkillSpendingLevels::RegisterProperties(CClassInfo& info)
{
    using C = CSkillSpendingLevels;
    // Entries are stored as plain CObject pointers, and the static_casts in OnLoaded and GetLevel
    // rely on each one being a CSkillSpendingLevelInfo, the class named here.
    info.AddProperty(new CArrayProperty(
        "Skill Spending Levels", MemberOffset(&C::m_nLevels), 16, MemberOffset(&C::m_nLevelsAlloc),
        MemberOffset(&C::m_pSkillLevels), MemberOffset(&C::m_pSkillLevels), true,
        new CObjectPointerProperty("Skill Spending Level", 0, sizeof(CObject*), 0,
                                   CSkillSpendingLevelInfo::GetStaticClassInfo(), nullptr, nullptr),
        0, nullptr));
}

void CSkillSpendingLevels::OnLoaded(CLoadContext* context)
{
    CObject::OnLoaded(context);
    // Maxima of 100 and 150 give the ranges 1-100 and 101-150. An empty slot is skipped and leaves
    // `first` as it was, so the next entry continues from the last real one.
    std::int32_t first = 1;
    for (std::uint32_t i = 0; i < m_nLevels; ++i) {
        auto* level = static_cast<CSkillSpendingLevelInfo*>(m_pSkillLevels[i]);
        if (!level) continue;
        level->m_nFirstValue = first;
        first = level->m_nMaxSkillValue + 1;
    }
}

const CSkillSpendingLevelInfo* CSkillSpendingLevels::GetLevel(std::uint32_t index) const
{
    // Null also comes back for an empty slot inside the range, so callers test the result even for
    // a valid index.
    return index < m_nLevels ? static_cast<const CSkillSpendingLevelInfo*>(m_pSkillLevels[index]) : nullptr;
}

std::int32_t CSkillSpendingLevels::GetUpgradeCost(std::int32_t value) const
{
    const CSkillSpendingLevelInfo* last = nullptr;
    for (std::uint32_t i = 0; i < m_nLevels; ++i) {
        const CSkillSpendingLevelInfo* level = GetLevel(i);
        if (!level) continue;
        // The maximum is inclusive and the first match wins, which is why the entries have to
        // ascend. With maxima 100 (cost 1) and 150 (cost 2), value 100 costs 1, 101 costs 2, and
        // 200 falls through to the last entry's 2.
        if (value <= level->GetMaxSkillValue()) return level->GetCost();
        last = level;
    }
    return last ? last->GetCost() : 0;
}

void CSkillSpendingLevels::GetUpgradeCostForCharacter(std::uint32_t skill, std::int32_t value,
                                                      const std::uint32_t* tagSkills, std::uint32_t tagCount,
                                                      std::int32_t& points, std::int32_t& upgrades) const
{
    points = GetUpgradeCost(value);
    upgrades = 1;
    // A cost of 3 stays 3 points for two upgrades; a cost of 4 becomes 2 points for one. A cost of
    // 0 counts as even and stays 0 for one upgrade.
    if (tagSkills && std::find(tagSkills, tagSkills + tagCount, skill) != tagSkills + tagCount) {
        upgrades = 2;
        if (points % 2 == 0) {
            points /= 2;
            upgrades /= 2;
        }
    }
}

CSkillSpendingLevels* GetSkillSpendingLevels()
{
    CNamedResourceList<CObject>& list = GetGeneralObjectList();
    CObject* object = list.GetAt(list.FindIndexByName("Skill Spending Levels", 0));
    // The list holds objects of any class, so the class is checked before the cast.
    return object && object->IsKindOf(CSkillSpendingLevels::GetStaticClassInfo())
               ? static_cast<CSkillSpendingLevels*>(object)
               : nullptr;
}
