#pragma once
// CForceUpdatingAI: keeps its part (and the parts within "Depricated/Updated Radius" around it)
// in the map's updates from Begin until it is told "AI Being Deactivated", however far the
// players are, and runs its sub-AI meanwhile. The map keeps one request per part and drops it
// when the part goes; a radius of 0 keeps only the part itself updated.

#include "rpg/ai/base/LayerPartAI.h"

#include <cstdint>

class CForceUpdatingAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CForceUpdatingAI)

public:
    ~CForceUpdatingAI() override { DestroyOwnFields(); }

    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;
    bool HandleMessage(CLayerPart* part, CMessage* message) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    CLayerPartAI* m_pAI = nullptr;        // "AI To Force", owned
    std::int32_t  m_nUpdatedRadius = 10;  // "Depricated/Updated Radius"
};
