#pragma once
// CCharacterLevels, CCharacterLevelInfo, the experience reward of map objects
//
// The level table: the general object "CharacterLevels", whose "Character Levels" entry n
// (counted from 0) gives the total experience at which level n + 1 is reached ("Experience
// Points Needed", read also under its old name "Experience Points"), and "First Perk Level",
// the level at which the first perk is earned. The highest level is the number of entries; with
// fewer than two entries every character stays at level 1. Every layer part carries the dynamic
// property "Experience Points" (0 to 1,000,000): what a monster or object is worth.
//
// Contract: the table owns its entries. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CLayerPart;

class CCharacterLevelInfo : public CObject {
    DECLARE_CLASS_INFO(CCharacterLevelInfo)

public:
    ~CCharacterLevelInfo() override { DestroyOwnFields(); }

    std::int32_t GetExperienceNeeded() const { return m_nExperience; }

private:
    std::int32_t m_nExperience = 0;  // "Experience Points Needed"
};

class CCharacterLevels : public CObject {
    DECLARE_CLASS_INFO(CCharacterLevels)

public:
    ~CCharacterLevels() override { DestroyOwnFields(); }

    std::uint32_t GetLevelCount() const { return m_nLevels; }
    // The row of level n (entry n - 1); null outside the table.
    const CCharacterLevelInfo* GetLevelInfo(std::int32_t level) const;
    // The experience needed for level n; 0 outside the table.
    std::int32_t  GetExperienceForLevel(std::int32_t level) const;
    std::int32_t  GetFirstPerkLevel() const { return static_cast<std::int32_t>(m_nFirstPerkLevel); }
    // 1 plus the number of entries after the first, in order, whose threshold is at most
    // `experience`; counting stops at the first entry above it.
    std::int32_t  GetLevelForExperience(std::int32_t experience) const;

private:
    std::uint32_t m_nFirstPerkLevel = 3;        // "First Perk Level"
    CObject**     m_pCharacterLevels = nullptr;  // "Character Levels", owned
    std::uint32_t m_nLevels         = 0;
    std::uint32_t m_nLevelsAlloc    = 0;
};

// The general object "CharacterLevels", or null when the game data has none of that class.
CCharacterLevels* GetCharacterLevels();

// The part's "Experience Points" (0 when unset) and its setter; registered at start-up.
void          RegisterExperiencePointsProperty();
std::int32_t  GetExperiencePointsOf(const CLayerPart& part);
void          SetExperiencePointsOf(CLayerPart& part, std::int32_t experience);
