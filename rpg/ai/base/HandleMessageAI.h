#pragma once
// CHandleMessageAI: runs "Action" whenever a message whose registered type name is "Message To
// Handle" (any letter case) reaches the part, and answers it as handled; other messages are not
// handled. It keeps no per-part state, so one instance may serve every entity of a model.

#include "rpg/ai/base/FlyweightLayerPartAI.h"
#include "rpg/core/text/Str.h"

class CAction;

class CHandleMessageAI : public CFlyweightLayerPartAI {
    DECLARE_CLASS_INFO(CHandleMessageAI)

public:
    ~CHandleMessageAI() override { DestroyOwnFields(); }

    bool HandleMessage(CLayerPart* part, CMessage* message) override;

    CStr     m_MessageToHandle;     // "Message To Handle"
    CAction* m_pAction = nullptr;   // "Action", owned
};
