#pragma once
// The simpler attack AIs: CStandStillAttackAI shoots and aims from where it stands for as long
// as the skeleton AI attacks; CChargeAttackAI and CStrafeAttackAI are registered names only
// (abstract, no behaviour), so data cannot make them. Main thread only.

#include "rpg/ai/attack/PointWeaponAtTargetEntityBehavior.h"
#include "rpg/ai/attack/ShootEntityBehavior.h"
#include "rpg/ai/skeleton/SkeletonRoles.h"

class CChargeAttackAI : public CAttackAI {
    DECLARE_CLASS_INFO(CChargeAttackAI)
public:
    ~CChargeAttackAI() override { DestroyOwnFields(); }
};

class CStrafeAttackAI : public CAttackAI {
    DECLARE_CLASS_INFO(CStrafeAttackAI)
public:
    ~CStrafeAttackAI() override { DestroyOwnFields(); }
};

class CStandStillAttackAI : public CAttackAI {
    DECLARE_CLASS_INFO(CStandStillAttackAI)

public:
    ~CStandStillAttackAI() override { DestroyOwnFields(); }

    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    CShootEntityBehavior               m_Shoot;  // "Shoot/Shoot Behavior"
    CPointWeaponAtTargetEntityBehavior m_Turn;   // "Turn/Turn Behavior"
};
