#pragma once
// CWhileAI: runs its sub-AI while "Condition to test" (an action) answers true or is absent; on
// every update where the condition answers false it runs "Done Action" instead.

#include "rpg/ai/base/LayerPartAI.h"

class CAction;

class CWhileAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CWhileAI)

public:
    ~CWhileAI() override { DestroyOwnFields(); }

    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;
    bool HandleMessage(CLayerPart* part, CMessage* message) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    CAction*      m_pCondition = nullptr;  // "Condition to test", owned
    CLayerPartAI* m_pAI = nullptr;         // "What to do while waiting", owned
    CAction*      m_pDoneAction = nullptr; // "Done Action", owned
};
