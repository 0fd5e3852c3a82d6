#pragma once
// CShotAI (least form)
//
// The AI that flies a projectile. Other code tells projectiles from other parts by whether
// they carry one (triggers that projectiles may set off, for instance); the flight itself comes
// with the projectile's own AI stage.

#include "rpg/ai/base/LayerPartAI.h"

class CShotAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CShotAI)

public:
    ~CShotAI() override { DestroyOwnFields(); }
};
