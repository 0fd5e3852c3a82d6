#pragma once
// CSimultaneousAIsAI: runs its sub-AIs side by side. Begin, Update, damage notices, debug
// drawing and messages go to every sub-AI in list order (the count read again after each); a
// message is handled when any sub-AI handled it. It never reports "AI Done" itself.

#include "rpg/ai/base/LayerPartAI.h"

#include <cstdint>

class CSimultaneousAIsAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CSimultaneousAIsAI)

public:
    ~CSimultaneousAIsAI() override { DestroyOwnFields(); }

    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;
    bool HandleMessage(CLayerPart* part, CMessage* message) override;
    void OnDamaged(CLayerPart* instigator, CLayerPart* part, float amount) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    CLayerPartAI** m_ppAIs = nullptr;  // "AIs", owned
    std::uint32_t  m_nAIs = 0;
    std::uint32_t  m_nCapacity = 0;
};
