#pragma once
// CPlugInBehaviorPickUpAction and CPlugInBehaviorPutDownAction: an item's plug-ins that run an
// action when the item is picked up (put down), with the character as trigger part and
// instigator on the character's map; the action's answer says whether the message was consumed.
//
// Contract: each plug-in owns its action. Main thread only.

#include "rpg/ai/plugins/PlugInBehavior.h"

class CPlugInBehaviorPickUpAction : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CPlugInBehaviorPickUpAction)

public:
    ~CPlugInBehaviorPickUpAction() override { DestroyOwnFields(); }
    bool HandleMessage(CMessage* message) override;

private:
    CAction* m_pAction = nullptr;  // "Pick Up Action", owned
};

class CPlugInBehaviorPutDownAction : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CPlugInBehaviorPutDownAction)

public:
    ~CPlugInBehaviorPutDownAction() override { DestroyOwnFields(); }
    bool HandleMessage(CMessage* message) override;

private:
    CAction* m_pAction = nullptr;  // "Put Down Action", owned
};
