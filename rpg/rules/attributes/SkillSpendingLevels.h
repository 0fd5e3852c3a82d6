#pragma once
// CSkillSpendingLevels, CSkillSpendingLevelInfo
//
// The table of skill upgrade costs: the general object "Skill Spending Levels", levels in
// ascending order of "Max Skill Value", each with the skill points one upgrade costs up to that
// value; the last level's cost applies to every higher value. A tag skill gets two upgrades for
// an odd cost, or one upgrade for half an even cost.
//
// Bad data: a table without levels has no cost: GetUpgradeCost answers 0, which buyers treat as
// "not for sale" rather than dividing by it.
//
// Contract: the table owns its levels. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CStr;

class CSkillSpendingLevelInfo : public CObject {
    DECLARE_CLASS_INFO(CSkillSpendingLevelInfo)

public:
    ~CSkillSpendingLevelInfo() override { DestroyOwnFields(); }

    std::int32_t GetMaxSkillValue() const { return m_nMaxSkillValue; }
    std::int32_t GetCost() const          { return m_nCost; }
    // "Skill value of <first>-<max> upgrade cost = <cost> skill points"; the first value is one
    // more than the previous level's maximum (1 for the first level) and is set by the table.
    void GetDescription(CStr& out, const char* word) const override;

private:
    friend class CSkillSpendingLevels;

    std::int32_t m_nMaxSkillValue = 0;  // "Max Skill Value"
    std::int32_t m_nCost          = 0;  // "Skill points required to upgrade skill's value"
    std::int32_t m_nFirstValue    = 1;  // run-time only
};

class CSkillSpendingLevels : public CObject {
    DECLARE_CLASS_INFO(CSkillSpendingLevels)

public:
    ~CSkillSpendingLevels() override { DestroyOwnFields(); }

    void OnLoaded(CLoadContext* context) override;

    std::uint32_t GetLevelCount() const { return m_nLevels; }
    const CSkillSpendingLevelInfo* GetLevel(std::uint32_t index) const;  // null past the end
    // The cost of one upgrade of a skill at `value`; 0 for an empty table.
    std::int32_t GetUpgradeCost(std::int32_t value) const;
    // The price of one purchase: `points` for `upgrades` steps, by the tag-skill rule.
    void GetUpgradeCostForCharacter(std::uint32_t skill, std::int32_t value, const std::uint32_t* tagSkills,
                                    std::uint32_t tagCount, std::int32_t& points, std::int32_t& upgrades) const;

private:
    CObject**     m_pSkillLevels = nullptr;  // "Skill Spending Levels", owned
    std::uint32_t m_nLevels      = 0;
    std::uint32_t m_nLevelsAlloc = 0;
};

// The general object "Skill Spending Levels", or null when the game data has none.
CSkillSpendingLevels* GetSkillSpendingLevels();
