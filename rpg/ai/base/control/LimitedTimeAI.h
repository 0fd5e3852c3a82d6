#pragma once
// CLimitedTimeAI: runs its sub-AI for "Max Time" seconds from each Begin, then runs "Done Action"
// once; after that the sub-AI gets no updates and no messages until the next Begin.

#include "rpg/ai/base/LayerPartAI.h"

class CAction;

class CLimitedTimeAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CLimitedTimeAI)

public:
    ~CLimitedTimeAI() override { DestroyOwnFields(); }

    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;
    bool HandleMessage(CLayerPart* part, CMessage* message) override;

    CLayerPartAI* m_pAI = nullptr;          // "What To Do", owned
    float         m_fMaxTime = 1.0f;        // "Max Time"
    float         m_fTimeLeft = 0.0f;       // "Time Left"
    CAction*      m_pDoneAction = nullptr;  // "Done Action", owned
};
