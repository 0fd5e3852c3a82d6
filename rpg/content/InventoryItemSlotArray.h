#pragma once
// CInventoryItemSlotArray (least form)
//
// The slots of one character slot type ("Weapon", "Head" ...) of a character's equipment; a
// character profile holds one per slot type. Equipping items is not built yet; this least form
// is the empty slot array, so that profiles can rebuild and save their equipment slots. The
// content subsystem completes it.
//
// Contract: main thread only.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/Object.h"

class CInventoryItemSlotArray : public CObject {
    DECLARE_CLASS_INFO(CInventoryItemSlotArray)

public:
    ~CInventoryItemSlotArray() override { DestroyOwnFields(); }
};
