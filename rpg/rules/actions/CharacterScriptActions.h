#pragma once
// The scripted actions that act on one character: make its weapon strike or fire (a fire
// that would launch nothing answers false and spends nothing), remove
// critical-hit effects, switch the weapon mode, change gender or display name (cheats and
// story scripts; these answer false so that an enclosing condition takes its else
// branch), select a skill or an inventory slot, reset the point-and-click controller, deal
// scripted damage through the damage coordinator, cancel pending damage over time, stop
// sneaking, and show a big overlay text. The race action is with the races.
//
// Contract: every action owns its properties (the damage action its damages); targets are
// resolved per run and never kept. Main thread only.

#include "rpg/content/profile/ProfileArray.h"
#include "rpg/core/text/LocalizedText.h"
#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

#include <cstdint>

class CActionExecutePlugInBehaviorMethod : public CAction {
    DECLARE_CLASS_INFO(CActionExecutePlugInBehaviorMethod)

public:
    enum EMethod : std::int32_t { kStrikeCurrentTarget = 0, kLaunchAtCurrentTarget = 1 };
    enum ETarget : std::int32_t { kInstigatorsTarget = 0, kTriggerPart = 1, kInstigator = 2, kTriggersTarget = 3 };

    ~CActionExecutePlugInBehaviorMethod() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    CStr         m_Object;                          // "Object containing plugin behaviors"
    std::int32_t m_nMethod = kStrikeCurrentTarget;  // "Method to execute"
    std::int32_t m_nTarget = kInstigatorsTarget;    // "Target Selection"
};

class CActionRemoveCriticalHits : public CAction {
    DECLARE_CLASS_INFO(CActionRemoveCriticalHits)

public:
    ~CActionRemoveCriticalHits() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    CStr          m_From;               // "Remove critical hits from"
    std::uint8_t  m_bRemoveAll = 1;     // "Remove All"
    std::uint32_t m_nRemoveSpecific = 0;  // "Remove Specific", a critical-hit-effect index; 0: none
};

class CActionSetWeaponMode : public CAction {
    DECLARE_CLASS_INFO(CActionSetWeaponMode)

public:
    ~CActionSetWeaponMode() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    std::int32_t m_nMode = 0;  // "Weapon Mode To Set"
    CStr         m_Character;  // "Character To Set"
};

class CSetCharacterGenderAction : public CAction {
    DECLARE_CLASS_INFO(CSetCharacterGenderAction)

public:
    ~CSetCharacterGenderAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

private:
    CStr          m_Character;    // "Character to change"
    std::uint32_t m_nGender = 0;  // "Gender"
};

class CSetCharacterDisplayNameAction : public CAction {
    DECLARE_CLASS_INFO(CSetCharacterDisplayNameAction)

public:
    ~CSetCharacterDisplayNameAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

private:
    CStr           m_Character;  // "Scriping name of LayerPart"
    CLocalizedText m_NewName;    // "New Display Name"
};

class CActionSelectSkill : public CAction {
    DECLARE_CLASS_INFO(CActionSelectSkill)

public:
    ~CActionSelectSkill() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    CStr          m_Character;   // "Character to select skill"
    std::uint32_t m_nSkill = 0;  // "Skill to select"
};

class CActionSelectInventoryItemSlot : public CAction {
    DECLARE_CLASS_INFO(CActionSelectInventoryItemSlot)

public:
    ~CActionSelectInventoryItemSlot() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    CStr         m_Character;  // "Character to select item"
    std::int32_t m_nSlot = 0;  // "Inventory Slot To Select"
};

class CActionResetPointClickAI : public CAction {
    DECLARE_CLASS_INFO(CActionResetPointClickAI)

public:
    ~CActionResetPointClickAI() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    CStr m_Character;  // "Character with PointClickAI"
};

class CActionDoDamage : public CAction {
    DECLARE_CLASS_INFO(CActionDoDamage)

public:
    ~CActionDoDamage() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    CStr                    m_Attacker;              // "Character Doing Damage"
    CStr                    m_Victim;                // "Character To Damage"
    std::uint8_t            m_bDefendAgainst = 1;    // "Defend Against"
    std::uint8_t            m_bNoFriendlyFireCheck = 0;  // "No Friendly Fire Check"
    TProfileArray<CObject*> m_DamageList;            // "Damages", owned CQURNDamage
};

class CActionCancelPendingDamageOverTime : public CAction {
    DECLARE_CLASS_INFO(CActionCancelPendingDamageOverTime)

public:
    ~CActionCancelPendingDamageOverTime() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

private:
    CStr          m_Character;        // "Target Character"
    std::uint32_t m_nDamageType = 0;  // "Damage Type"
};

class CActionTurnOffSneaking : public CAction {
    DECLARE_CLASS_INFO(CActionTurnOffSneaking)

public:
    ~CActionTurnOffSneaking() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

private:
    CStr m_Character;  // "Target Character"
};

class CPrintBigOverlayMessageAction : public CAction {
    DECLARE_CLASS_INFO(CPrintBigOverlayMessageAction)

public:
    ~CPrintBigOverlayMessageAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    CLocalizedText m_Text;  // "Text to print"
};

// Ends the game at the session's next update and shows the end-game credits, in the primary
// skin theme, as a modal window centred on the screen. Answers true.
class CShowCreditsAction : public CAction {
    DECLARE_CLASS_INFO(CShowCreditsAction)

public:
    ~CShowCreditsAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
};
