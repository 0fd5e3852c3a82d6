/*
 * Exposes a weapon's attack settings as named properties and merges them into a record supplied by
 * the caller. GetAttackParameters builds on what the record already holds, so one record can be
 * passed through several plug-ins in turn; their order matters only for the actions.
 */
#include "rpg/rules/combat/PlugInBehaviorAttack.h"

#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/script/Action.h"

IMPLEMENT_CLASS_INFO(CPlugInBehaviorAttack, CPlugInBehavior, 1.0f)

void CPlugInBehaviorAttack::RegisterProperties(CClassInfo& info)
{
    using C = CPlugInBehaviorAttack;
    // The default of 32 matches the member's initializer; change both together.
    info.AddProperty(new CFloatProperty("Max Attack Range", "Pixels", MemberOffset(&C::m_fMaxAttackRange), 4, 1, 32.0f,
                                        nullptr, 0.0f, 0.0f));
    info.AddProperty(new CBoolProperty("Is Location Based", MemberOffset(&C::m_bIsLocationBased), 1, 1, false, nullptr));
    info.AddProperty(new CBoolProperty("Can Use Slayer Mode", MemberOffset(&C::m_bCanUseSlayerMode), 1, 1, false,
                                       nullptr));
    info.AddProperty(new CBoolProperty("Can Use Sniper Mode", MemberOffset(&C::m_bCanUseSniperMode), 1, 1, false,
                                       nullptr));
    info.AddProperty(NewActionProperty("Action On Hit", MemberOffset(&C::m_pActionOnHit)));
    info.AddProperty(NewActionProperty("Action On Miss", MemberOffset(&C::m_pActionOnMiss)));
}

void CPlugInBehaviorAttack::GetAttackParameters(PlugInAttackParameters& info)
{
    // The range is only ever raised: a record at 100 stays at 100 when this plug-in has 32.
    if (info.range < m_fMaxAttackRange) info.range = m_fMaxAttackRange;
    info.canAimAtLocation |= m_bIsLocationBased;
    info.slayerModeAllowed |= m_bCanUseSlayerMode;
    info.sniperModeAllowed |= m_bCanUseSniperMode;
    // A plug-in without an action leaves the one found earlier in place.
    if (m_pActionOnHit) info.actionOnHit = m_pActionOnHit;
    if (m_pActionOnMiss) info.actionOnMiss = m_pActionOnMiss;
}
