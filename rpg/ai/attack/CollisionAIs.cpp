/*
 * Each AI here picks out one collision message by its type id, answers it and returns true; all
 * other messages go on to the base class. CShootOverAI speaks up before a collision is worked out
 * and can call it off, while the other two act on a collision being processed. The part is handed
 * in with every message and the members hold settings only, so the handlers store nothing between
 * calls.
 */
#include "rpg/ai/attack/CollisionAIs.h"

#include "rpg/ai/attack/ShotAI.h"
#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/models/Model.h"
#include "rpg/world/entities/animated/EntityDestructable.h"
#include "rpg/world/holder/LayerHolder.h"

namespace {

// A category bit of 0 matches no part. The part is dereferenced unchecked, so callers rule out
// null first.
bool InCategory(const CLayerPart* part, std::uint32_t bit) { return bit != 0 && (part->GetFlags() & bit) != 0; }

}  // namespace

IMPLEMENT_CLASS_INFO(CShootOverAI, CFlyweightLayerPartAI, 2.0f)

void CShootOverAI::RegisterProperties(CClassInfo& info) { info.SetCategory("AI/Collisions"); }

bool CShootOverAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    if (message->m_nTypeId != CCheckIfShouldCalculateCollision_Message::TypeId())
        return CFlyweightLayerPartAI::HandleMessage(part, message);
    auto* check = static_cast<CCheckIfShouldCalculateCollision_Message*>(message);
    // For anything but a shot the message is left as it came, and still counts as handled.
    if (CShotAI::IsShot(check->m_pOther)) check->SetDoNotCalculate();
    return true;
}

IMPLEMENT_CLASS_INFO(CSimpleCollideTriggerAI, CFlyweightLayerPartAI, 1.0f)

void CSimpleCollideTriggerAI::RegisterProperties(CClassInfo& info)
{
    using C = CSimpleCollideTriggerAI;
    info.SetCategory("AI/Trigger");
    info.AddProperty(NewActionProperty("Action", MemberOffset(&C::m_pAction)));
    // The defaults registered here repeat the member initialisers in the header; change both
    // together.
    info.AddProperty(new CBoolProperty("Triggered By/Triggered By Anything", MemberOffset(&C::m_bByAnything), 1, 1,
                                       false, nullptr));
    info.AddProperty(new CBoolProperty("Triggered By/Triggered By Players", MemberOffset(&C::m_bByPlayers), 1, 1, true,
                                       nullptr));
    info.AddProperty(new CBoolProperty("Triggered By/Triggered By Enemies", MemberOffset(&C::m_bByEnemies), 1, 1, false,
                                       nullptr));
    info.AddProperty(new CBoolProperty("Triggered By/Triggered By Projectiles", MemberOffset(&C::m_bByProjectiles), 1,
                                       1, false, nullptr));
}

bool CSimpleCollideTriggerAI::IsTriggeredBy(const CLayerPart* instigator) const
{
    // This comes before the null test, so a collision without another part can still fire the
    // trigger when anything may.
    if (m_bByAnything) return true;
    if (!instigator) return false;
    // One match is enough: a part in the enemy category still fires a trigger set for projectiles
    // only if it is a shot.
    return (m_bByPlayers && InCategory(instigator, CLayerHolder::GetPlayerCategoryBit())) ||
           (m_bByEnemies && InCategory(instigator, CLayerHolder::GetEnemyCategoryBit())) ||
           (m_bByProjectiles && CShotAI::IsShot(instigator));
}

bool CSimpleCollideTriggerAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    if (message->m_nTypeId != CDoProcessCollision_Message::TypeId())
        return CFlyweightLayerPartAI::HandleMessage(part, message);
    const auto* collision = static_cast<CDoProcessCollision_Message*>(message);
    // A part that merely passed through doesn't fire the action. The message is consumed either
    // way, so the base class never sees it.
    if (!collision->m_bPassedThrough && IsTriggeredBy(collision->m_pOther))
        ExecuteActionAsTrigger(part->GetMap(), m_pAction, part, collision->m_pOther);
    return true;
}

IMPLEMENT_CLASS_INFO(CLightBeamAI, CFlyweightLayerPartAI, 2.0f)

void CLightBeamAI::RegisterProperties(CClassInfo& info)
{
    using C = CLightBeamAI;
    info.AddProperty(new CFloatProperty("Player Damage On Collide", MemberOffset(&C::m_fPlayerDamage), 4, 1, 1.0f,
                                        nullptr, 0.0f, 100.0f));
    info.AddProperty(new CFloatProperty("Enemy Damage On Collide", MemberOffset(&C::m_fEnemyDamage), 4, 1, 100.0f,
                                        nullptr, 0.0f, 100.0f));
}

bool CLightBeamAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    if (message->m_nTypeId != CDoProcessCollision_Message::TypeId())
        return CFlyweightLayerPartAI::HandleMessage(part, message);
    CLayerPart* other = static_cast<CDoProcessCollision_Message*>(message)->m_pOther;
    // The kind checks must stay ahead of the static_casts below, which verify nothing themselves.
    // Parts that can't be damaged end the message here.
    if (!other || !other->IsKindOf(CEntityDestructable::GetStaticClassInfo())) return true;
    if (!part->IsKindOf(CEntityBase::GetStaticClassInfo())) return true;
    // Players and their friends take the player damage; every other destructable entity, enemy or
    // not, takes the enemy damage. With the defaults that is 1 against 100.
    const bool friendly = InCategory(other, CLayerHolder::GetPlayerCategoryBit()) ||
                          InCategory(other, CLayerHolder::GetPlayerFriendCategoryBit());
    const CModel* model = static_cast<CEntityBase*>(part)->GetModel();
    // The amount is dealt whole per collision message, not scaled by time. A beam without a model
    // deals damage type 0, and the damage is credited to the beam's shooter, not to the beam.
    static_cast<CEntityDestructable*>(other)->TakeDamage(friendly ? m_fPlayerDamage : m_fEnemyDamage,
                                                         model ? model->GetCollideDamageType() : 0,
                                                         CShotAI::GetShooter(part), false);
    return true;
}
