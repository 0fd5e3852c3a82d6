#pragma once
// CQuickItemBarConfiguration, CQuickItemBarSlotConfiguration
//
// What the HUD's seven quick slots hold: each slot an item of the player's inventory (by its
// unique select id, -1 for none) or a skill (by skill list entry, written as the skill's name; 0
// for none; a skill wins over an item). The configuration lives in the session's saved-game data
// as "Quick Item Bar Configuration", so it is saved and loaded with the game; a network client
// keeps it across a new game (DetachQuickItemBarConfiguration before the saved-game data is
// reset, ReattachQuickItemBarConfiguration after).
//
// Bad input (a saved game): the configuration always answers exactly seven slots, an empty
// entry reading as an empty slot and an item id below -1 as none; a skill the rules lack is
// refused by the skill reference itself. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CQuickItemBarSlotConfiguration : public CObject {
    DECLARE_CLASS_INFO(CQuickItemBarSlotConfiguration)

public:
    ~CQuickItemBarSlotConfiguration() override { DestroyOwnFields(); }

    bool IsEmpty() const { return m_nItem == -1 && m_nSkill == 0; }

    std::int32_t  m_nItem = -1;  // "Inventory Item"
    std::uint32_t m_nSkill = 0;  // "Skill"
};

class CQuickItemBarConfiguration : public CObject {
    DECLARE_CLASS_INFO(CQuickItemBarConfiguration)

public:
    static constexpr std::uint32_t kSlotCount = 7;

    ~CQuickItemBarConfiguration() override { DestroyOwnFields(); }

    // Seven empty slots.
    void Reset();
    // Slot i takes the pair; any other slot holding the same pair is emptied. Nothing past the
    // seventh slot.
    void SetSlot(std::uint32_t slot, std::int32_t item, std::uint32_t skill);
    // The slot (0 to 6); the slots are made seven and sound first.
    const CQuickItemBarSlotConfiguration& GetSlot(std::uint32_t slot);
    // Cuts or fills the slots to seven, each present, ids below -1 reading as none.
    void Normalize();

    std::uint32_t GetStoredSlotCount() const { return m_nSlots; }

private:
    CQuickItemBarSlotConfiguration& Slot(std::uint32_t slot);

    CQuickItemBarSlotConfiguration** m_Slots = nullptr;  // "Slots" (m_Slots), owned
    std::uint32_t                    m_nSlots = 0;
    std::uint32_t                    m_nCapacity = 0;
};

// The configuration of the session's saved-game data, made there (seven empty slots) when it has
// none; null without saved-game data.
CQuickItemBarConfiguration* GetQuickItemBarConfiguration();
// Takes the configuration off the saved-game data and keeps it; puts it back (replacing one made
// meanwhile). Reattach without a kept configuration changes nothing.
void DetachQuickItemBarConfiguration();
void ReattachQuickItemBarConfiguration();
