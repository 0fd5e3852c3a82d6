#pragma once
// CCharacterSlotType and the slot type list (least form)
//
// The equipment slot types of characters ("Weapon", "Hand", "Head" ...), each a text object file
// "<Name>.CharacterSlotType" in "Resources|Character Slot Types", loaded on first use. The models
// need the list to name a slot ("Model Slot To Get Scale From"); this least form offers the list
// and the class without its settings. The rules subsystem completes both.
//
// Contract: main thread only.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/NamedResourceList.h"
#include "rpg/core/objects/Object.h"

class CCharacterSlotType : public CObject {
    DECLARE_CLASS_INFO(CCharacterSlotType)

public:
    ~CCharacterSlotType() override { DestroyOwnFields(); }
};

// The list; it scans its folder once the game has given it one.
CNamedResourceList<CCharacterSlotType>& GetCharacterSlotTypeList();
