/*
 * Deals damage to the parts that a target text names. Execute spreads the action over the targets,
 * and ExecuteOnTarget checks the class and the damage type, then plays the sound and deals the
 * damage. The two static helpers look up and check damage types; CDestroyAction uses them too, so
 * a change to them reaches both actions.
 */
#include "rpg/script/effects/PainAction.h"

#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/sound/SoundList.h"
#include "rpg/rules/damage/DamageTypeDefinition.h"
#include "rpg/script/ScriptReports.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/entities/animated/EntityDestructable.h"

IMPLEMENT_CLASS_INFO(CPainAction, CAction, 3.0f)

void CPainAction::RegisterProperties(CClassInfo& info)
{
    using C = CPainAction;
    info.AddProperty(new CFloatProperty("Hit Points", MemberOffset(&C::m_fHitPoints), 4, 1, 1.0f, nullptr, 0.0f,
                                        99999.0f));
    auto* type = new CVirtualArrayItemProperty("Damage Type", MemberOffset(&C::m_nDamageType), 4, 1,
                                               &GetDamageTypeList(), "Unavoidable", nullptr);
    type->SetTolerant(true);
    info.AddProperty(type);
    auto* sound = new CVirtualArrayItemProperty("Sound", MemberOffset(&C::m_nSound), 4, 1, &GetSoundList(), nullptr,
                                                nullptr);
    sound->SetZeroMeansNone(true);
    sound->SetTolerant(true);
    info.AddProperty(sound);
    info.AddProperty(new CTargetNameProperty("Target", MemberOffset(&C::m_target), sizeof(CStr), 1, "$Instigator",
                                             nullptr));
}

// The defaults have to come first, as resetting later would overwrite the values given.
CPainAction::CPainAction(float hitPoints, const char* target, std::uint32_t damageType)
{
    ResetToDefaults();
    m_fHitPoints = hitPoints;
    m_target = target;
    m_nDamageType = damageType;
    m_nSound = 0;
}

std::uint32_t CPainAction::FindUnavoidableType() { return GetDamageTypeList().FindIndexByName("Unavoidable", 0); }

// An unset index is refused by the same comparison, since it lies beyond any count the list can
// have.
bool CPainAction::CheckDamageType(std::uint32_t index, const char* what)
{
    if (index < GetDamageTypeList().GetCount()) return true;
    CStr text;
    text.Format("%s: the damage type is not in the damage type list; no damage is dealt", what);
    ReportScriptMessage(text.GetCString());
    return false;
}

bool CPainAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_target, triggerPart, triggerAI, instigator, 0.0f, nullptr);
}

bool CPainAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart* instigator, CLayerPart* target)
{
    // Other parts return true before the type check, so a mixed group of targets neither fails nor
    // causes reports because of them.
    if (!target || !target->IsKindOf(CEntityDestructable::GetStaticClassInfo())) return true;
    if (!CheckDamageType(m_nDamageType, "PainAction")) return false;
    // Follows the type check, so refused pain is also silent.
    if (m_nSound != 0) target->PlaySound(m_nSound);
    static_cast<CEntityDestructable*>(target)->TakeDamage(m_fHitPoints, m_nDamageType, instigator, false);
    return true;
}
