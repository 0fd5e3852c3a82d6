#pragma once
// CCharacterSlotType and the slot type list
//
// The equipment slot types of characters ("Weapon", "Hand", "Head" ...), each a text object file
// "<Name>.CharacterSlotType" in "Resources|Character Slot Types", loaded on first use. A type says
// how many positions a character has for it ("Number Of Slots", 0 to 99) and whether items in it
// can be selected.
//
// Contract: main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/NamedResourceList.h"
#include "rpg/core/text/LocalizedText.h"

#include <cstdint>

class CCharacterSlotType : public CObject {
    DECLARE_CLASS_INFO(CCharacterSlotType)

public:
    ~CCharacterSlotType() override { DestroyOwnFields(); }

    const CLocalizedText& GetName() const { return m_Name; }
    std::uint32_t GetNumberOfSlots() const
    {
        return m_nNumberOfSlots > 0 ? static_cast<std::uint32_t>(m_nNumberOfSlots) : 0;
    }
    bool                  ItemsCanBeSelected() const { return m_bItemsCanBeSelected != 0; }

private:
    CLocalizedText m_Name;                     // "Name"
    std::int32_t   m_nNumberOfSlots = 1;       // "Number Of Slots", 0 to 99
    std::uint8_t   m_bItemsCanBeSelected = 1;  // "Items In This Slot Can Be Selected"
};

// The list; it scans its folder once the game has given it one.
CNamedResourceList<CCharacterSlotType>& GetCharacterSlotTypeList();
