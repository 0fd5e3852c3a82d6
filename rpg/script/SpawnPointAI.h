#pragma once
// CSpawnPointAI (least form)
//
// The AI of a spawn point that reacts when a part is placed at it (a script runs, a gate
// opens). The scripting stage completes it; this least form takes the arrival and does nothing
// with it.

#include "rpg/ai/base/LayerPartAI.h"

#include <cstdint>

class CSpawnPointAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CSpawnPointAI)

public:
    ~CSpawnPointAI() override { DestroyOwnFields(); }

    // The part has been placed at the spawn point (`value` 1 for a placement by the session).
    virtual void OnArrived(CLayerPart* spawnPoint, CLayerPart* part, std::int32_t value);
};
