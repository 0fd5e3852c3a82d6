#pragma once
// CLayerCustomSaveData: the base of the game's own per-map values, which a map file keeps as its
// "Custom Map Properties" object.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

class CLayerCustomSaveData : public CObject {
    DECLARE_CLASS_INFO(CLayerCustomSaveData)

public:
    ~CLayerCustomSaveData() override { DestroyOwnFields(); }
};
