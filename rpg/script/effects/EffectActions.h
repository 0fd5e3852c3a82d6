#pragma once
// The effect, damage and test actions
//
// Over the parts a target text names: CSpawnEffectAction spawns a model's effect at each (as its
// child when asked) and queues "Action to execute After Effect" for when the effect's default
// sequence has played; CDestroyAction deals each destructable entity its remaining hit points of
// "Unavoidable" damage (refused with a report when the damage-type list lacks that type);
// CFlipSwitchAction flips switches; CCheckExistenceAction, CIsAliveAction and CHealthIsAtLeast
// count the active parts (living, or healthier than "Minimum Health") and answer whether at least
// "Desired Minimum Count" were found; CFakeRenderHeightAction and COffsetYSortAction shift where
// an entity is drawn against where it is sorted; CAddEffectAction starts a warp behaviour on
// animated entities; CShakeScreenAction shakes the map's view; CSetHomeAction gives characters a
// new home. CDischargeWeaponThisFrameBaseAction is kept for old files and does nothing.
//
// An effect whose default sequence plays at 0 frames a second never ends, so no after-effect
// action is queued for it.

#include "rpg/script/envelopes/Envelope.h"
#include "rpg/script/targets/TargetedActionBody.h"
#include "rpg/world/entities/PositionedAction.h"

#include <cstdint>

class CSpawnEffectAction : public CAction {
    TARGETED_ACTION_BODY(CSpawnEffectAction)  // "Location Entity"
    std::uint8_t  m_bChildOfLocation = 0;     // "Make effect a child of the location entity"
    std::uint32_t m_nExplosionModel = 0;      // "Explosion Model", 0 for none
    float         m_fXOffset = 0.0f;          // "X Offset", pixels
    float         m_fYOffset = 0.0f;          // "Y Offset", pixels
    std::int32_t  m_nHeightOffset = 0;        // "Height Offset", pixels
    std::uint8_t  m_bPlayDefaultSound = 1;    // "Play Default Sound"
    CAction*      m_pAfterEffect = nullptr;   // "Action to execute After Effect", owned
};

class CDestroyAction : public CAction {
    TARGETED_ACTION_BODY(CDestroyAction)  // "Target"
};

class CFlipSwitchAction : public CAction {
    TARGETED_ACTION_BODY(CFlipSwitchAction)  // "Switch Name"
};

class CCheckExistenceAction : public CAction {
    TARGETED_ACTION_BODY(CCheckExistenceAction)  // "Name To Check For"
    std::uint32_t m_nDesiredMinimumCount = 1;  // "Desired Minimum Count"
    std::uint32_t m_nCount = 0;
};

class CIsAliveAction : public CAction {
    TARGETED_ACTION_BODY(CIsAliveAction)  // "Name To Check For"
    std::uint32_t m_nDesiredMinimumCount = 1;  // "Desired Minimum Count"
    std::uint32_t m_nCount = 0;
};

class CHealthIsAtLeast : public CAction {
    TARGETED_ACTION_BODY(CHealthIsAtLeast)  // "Name To Check For"
    float         m_fMinimumHealth = 100.0f;   // "Minimum Health"
    std::uint32_t m_nDesiredMinimumCount = 1;  // "Desired Minimum Count"
    std::uint32_t m_nCount = 0;
};

class CFakeRenderHeightAction : public CAction {
    TARGETED_ACTION_BODY(CFakeRenderHeightAction)  // "Target"
    std::int32_t m_nNewRenderHeight = 0;  // "New Render Height", pixels
};

class COffsetYSortAction : public CAction {
    TARGETED_ACTION_BODY(COffsetYSortAction)  // "Target"
    std::int32_t m_nYSortOffset = 0;  // "Y Sort Offset", pixels
};

class CAddEffectAction : public CAction {
    TARGETED_ACTION_BODY(CAddEffectAction)  // "Who To Warp"
    std::uint32_t m_nWarpSound = 0;         // "Warp Sound"
    CObject*      m_pWarpBehavior = nullptr;  // "Warp Behavior", owned: a CRenderEffectBehavior
};

class CShakeScreenAction : public CAction {
    DECLARE_CLASS_INFO(CShakeScreenAction)

public:
    ~CShakeScreenAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    float           m_fTimeToShake = 1.0f;  // "Time to Shake", seconds
    CLengthEnvelope m_PixelsToShake;        // its "Start Value" is "Pixels To Shake"
};

class CSetHomeAction : public CAction {
    TARGETED_ACTION_BODY(CSetHomeAction)  // "Actor"
    CStr m_NewHomePosition;  // "New Home Position"
};

class CDischargeWeaponThisFrameBaseAction : public CPositionedAction {
    DECLARE_CLASS_INFO(CDischargeWeaponThisFrameBaseAction)

public:
    ~CDischargeWeaponThisFrameBaseAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    float        m_fFireUpAngle = 0.0f;  // "Position/Fire Up Angle", radians
    std::uint8_t m_bUseThisPosToAim = 1;  // "Use This Pos To Aim"
};
