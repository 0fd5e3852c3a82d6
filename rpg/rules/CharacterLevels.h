#pragma once
// CCharacterLevels, CCharacterLevelInfo (least form)
//
// The level table: the general object "CharacterLevels", whose "Character Levels" entry n
// (counted from 1) gives the total experience a character needs for level n, and "First Perk
// Level", the level at which the first perk is earned. The highest level is the number of
// entries. This least form offers the table as plain data. The rules subsystem completes it.
//
// Contract: the table owns its entries. Main thread only.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/Object.h"

#include <cstdint>

class CCharacterLevelInfo : public CObject {
    DECLARE_CLASS_INFO(CCharacterLevelInfo)

public:
    ~CCharacterLevelInfo() override { DestroyOwnFields(); }

    std::int32_t GetExperienceNeeded() const { return m_nExperience; }

private:
    std::int32_t m_nExperience = 0;  // "Experience Points"
};

class CCharacterLevels : public CObject {
    DECLARE_CLASS_INFO(CCharacterLevels)

public:
    ~CCharacterLevels() override { DestroyOwnFields(); }

    std::uint32_t GetLevelCount() const { return m_nLevels; }
    // The experience needed for level n (1 = the first entry); 0 outside the table.
    std::int32_t  GetExperienceForLevel(std::int32_t level) const;
    std::int32_t  GetFirstPerkLevel() const { return m_nFirstPerkLevel; }
    // 1 plus the number of entries after the first, in order, whose threshold is at most
    // `experience`; counting stops at the first entry above it.
    std::int32_t  LevelForExperience(std::int32_t experience) const;

private:
    CObject**     m_ppLevels        = nullptr;  // "Character Levels", owned
    std::uint32_t m_nLevels         = 0;
    std::uint32_t m_nLevelsAlloc    = 0;
    std::int32_t  m_nFirstPerkLevel = 3;        // "First Perk Level"
};

// The general object "CharacterLevels", or null when the game data has none of that class.
CCharacterLevels* GetCharacterLevels();
