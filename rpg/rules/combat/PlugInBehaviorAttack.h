#pragma once
// CPlugInBehaviorAttack: the plug-in that makes its item a weapon and tells the fighting code how
// far it reaches ("Max Attack Range", pixels), whether it aims at a location, whether the slayer
// and sniper critical modes may be used with it, and which actions run on a hit and on a miss.
// Over a weapon's plug-ins the largest range wins, the flags are ORed and a later action
// replaces an earlier one.
//
// Contract: the plug-in owns its actions; the parameters record borrows them. Main thread only.

#include "rpg/ai/plugins/PlugInBehavior.h"

class CPlugInBehaviorAttack : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CPlugInBehaviorAttack)

public:
    ~CPlugInBehaviorAttack() override { DestroyOwnFields(); }

    void GetAttackParameters(PlugInAttackParameters& info) override;

private:
    float        m_fMaxAttackRange = 32.0f;  // "Max Attack Range"
    std::uint8_t m_bIsLocationBased = 0;     // "Is Location Based"
    std::uint8_t m_bCanUseSlayerMode = 0;    // "Can Use Slayer Mode"
    std::uint8_t m_bCanUseSniperMode = 0;    // "Can Use Sniper Mode"
    CAction*     m_pActionOnHit = nullptr;   // "Action On Hit", owned
    CAction*     m_pActionOnMiss = nullptr;  // "Action On Miss", owned
};
