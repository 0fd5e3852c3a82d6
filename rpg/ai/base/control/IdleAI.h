#pragma once
// CIdleAI: keeps an animated entity idle through its embedded idle behaviour; on any other part
// it does nothing.

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/world/behaviors/EntityBehaviorIdle.h"

class CIdleAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CIdleAI)

public:
    ~CIdleAI() override { DestroyOwnFields(); }

    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;

private:
    CEntityBehaviorIdle m_Idle;  // "Debug/Idle Behavior"
};
