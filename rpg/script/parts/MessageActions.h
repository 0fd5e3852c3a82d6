#pragma once
// The AI and message actions
//
// CAddAIAction gives each named part its own copy of "AI" (later parts "Delay Between Adds" apart
// through the map's action queue); CAddAIFromCanAction a copy of a canned AI (a canned entry that
// holds no AI attaches nothing and fails); CRemoveAIAction flags each part's first live AI of a
// class for deletion at its next AI update. CSendMessageAction hands the message type named by
// "Message" to each named part (CSendMessageIncludeTriggerAndInstigatorAndAIBaseAction sends a
// CTriggerSubjectsMessage with the script's subjects), CBroadcastMessageToAreaAction to every
// active part in a box around each named part; both answer true whatever the parts answer.
// CSendWeaponDischargedMessage tells the trigger part that its weapon went off; without a trigger
// part it fails.

#include "rpg/core/shell/messages/Messages.h"
#include "rpg/script/targets/TargetedActionBody.h"

#include <cstdint>

class CClassInfo;

// A message with the script's subjects, for receivers that know its type.
class CTriggerSubjectsMessage : public CMessage {
public:
    CTriggerSubjectsMessage(std::uint32_t typeId, CLayerPart* instigator, CLayerPart* triggerPart, CAI* triggerAI)
        : CMessage(typeId), m_pInstigator(instigator), m_pTriggerPart(triggerPart), m_pTriggerAI(triggerAI)
    {
    }

    CLayerPart* m_pInstigator;   // borrowed, may be null
    CLayerPart* m_pTriggerPart;  // borrowed, may be null
    CAI*        m_pTriggerAI;    // borrowed, may be null
};

class CAddAIAction : public CAction {
    TARGETED_ACTION_BODY(CAddAIAction)
    void GetDescription(CStr& out, const char* word) const override;
    CObject* m_pAI = nullptr;            // "AI", owned: a CLayerPartAI
    float    m_fDelayBetweenAdds = 0.0f;  // "Delay Between Adds", seconds
};

class CAddAIFromCanAction : public CAction {
    TARGETED_ACTION_BODY(CAddAIFromCanAction)
    void GetDescription(CStr& out, const char* word) const override;
    std::uint32_t m_nCannedAI = 0;  // "Canned AI"
};

class CRemoveAIAction : public CAction {
    TARGETED_ACTION_BODY(CRemoveAIAction)
    void GetDescription(CStr& out, const char* word) const override;
    CClassInfo* m_pAIClass = nullptr;        // "AI", borrowed: a class descriptor
    float       m_fDelayBetweenRemoves = 0.0f;  // "Delay Between Removes", seconds
};

class CSendMessageAction : public CAction {
    TARGETED_ACTION_BODY(CSendMessageAction)  // "Target"
    CStr m_Message;  // "Message"

protected:
    // The message to hand each target; the subjects are those the action runs with.
    virtual bool Send(CLayerPart& target, std::uint32_t type, CLayerPart* triggerPart, CAI* triggerAI,
                      CLayerPart* instigator);
};

class CSendMessageIncludeTriggerAndInstigatorAndAIBaseAction : public CSendMessageAction {
    DECLARE_CLASS_INFO(CSendMessageIncludeTriggerAndInstigatorAndAIBaseAction)

public:
    ~CSendMessageIncludeTriggerAndInstigatorAndAIBaseAction() override { DestroyOwnFields(); }

protected:
    bool Send(CLayerPart& target, std::uint32_t type, CLayerPart* triggerPart, CAI* triggerAI,
              CLayerPart* instigator) override;
};

class CBroadcastMessageToAreaAction : public CAction {
    TARGETED_ACTION_BODY(CBroadcastMessageToAreaAction)  // "Position"
    CStr  m_Message;          // "Message"
    float m_fRadius = 100.0f;  // "Radius", pixels
};

class CSendWeaponDischargedMessage : public CAction {
    DECLARE_CLASS_INFO(CSendWeaponDischargedMessage)

public:
    ~CSendWeaponDischargedMessage() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
};
