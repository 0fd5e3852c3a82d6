#pragma once
// CAffectingPlayerArray (least form)
//
// What currently affects a character (the HUD's effect icons), carried by the character sheet.
// The HUD completes it; until then it lists nothing.
//
// Contract: main thread only.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/Object.h"

class CLayerPart;

class CAffectingPlayerArray : public CObject {
    DECLARE_CLASS_INFO(CAffectingPlayerArray)

public:
    ~CAffectingPlayerArray() override { DestroyOwnFields(); }

    // Fills the array from what affects the entity (null: nothing).
    void Fill(CLayerPart* entity);
};
