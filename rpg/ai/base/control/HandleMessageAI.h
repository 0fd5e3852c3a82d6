#pragma once
// CHandleMessageAI: runs "Action" whenever a message whose registered type name is "Message To
// Handle" (any letter case) reaches the part, and answers it as handled; other messages are not
// handled. It keeps no per-part state, so one instance may serve every entity of a model. A
// message its own action sends back to the part while the action runs is not handled again, so
// an action that sends the very message it answers cannot recurse without end.

#include "rpg/ai/base/FlyweightLayerPartAI.h"
#include "rpg/core/text/Str.h"

class CAction;

class CHandleMessageAI : public CFlyweightLayerPartAI {
    DECLARE_CLASS_INFO(CHandleMessageAI)

public:
    ~CHandleMessageAI() override { DestroyOwnFields(); }

    bool HandleMessage(CLayerPart* part, CMessage* message) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;  // the action's

    CStr     m_MessageToHandle;     // "Message To Handle"
    CAction* m_pAction = nullptr;   // "Action", owned

private:
    bool m_bRunningAction = false;
};
