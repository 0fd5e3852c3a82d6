#pragma once
// CKivLayerSaveData
//
// The game's own values of one map, kept in the map's file and saved games as its "Custom Map
// Properties": "Compass Target", the name the compass points to on that map.

#include "rpg/core/text/Str.h"
#include "rpg/world/map/LayerCustomSaveData.h"

class CKivLayerSaveData : public CLayerCustomSaveData {
    DECLARE_CLASS_INFO(CKivLayerSaveData)

public:
    ~CKivLayerSaveData() override { DestroyOwnFields(); }

    CStr m_CompassTarget;  // "Compass Target"
};
