#pragma once
// CActionAI: runs "Action" at its first update after "Executed Action" was cleared, then reports
// "AI Done" at every later update. "Executed Action" is stored and cleared only by a reset to
// defaults (a file without it), not by Begin: in a repeating series the action runs once.

#include "rpg/ai/base/LayerPartAI.h"

#include <cstdint>

class CAction;

class CActionAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CActionAI)

public:
    ~CActionAI() override { DestroyOwnFields(); }

    void Update(CLayerPart* part, float timeStep) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;  // the action's

    CAction*     m_pAction = nullptr;  // "Action", owned
    std::uint8_t m_bExecuted = 0;      // "Executed Action"
};
