/*
 * Reacts to damage and collisions on behalf of the part passed into each call, which is why
 * neither AI stores anything about it. The collision filter works in two stages: a check message
 * lets it veto a collision before it is calculated, and a later process message makes it carry out
 * the impact and end the part.
 */
#include "rpg/ai/script/AITriggerWhenDamaged.h"

#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/rules/damage/DamageTypeDefinition.h"
#include "rpg/script/Action.h"
#include "rpg/world/collision/SweepGeometry.h"
#include "rpg/world/entities/animated/EntityDestructable.h"

IMPLEMENT_CLASS_INFO(CAITriggerWhenDamaged, CFlyweightLayerPartAI, 1.0f)

void CAITriggerWhenDamaged::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("AI/Trigger");
    auto* action = NewActionProperty("Action", MemberOffset(&CAITriggerWhenDamaged::m_pAction));
    action->SetHelpText("Action is triggered when the layer part the AI is attached to takes damage.\n\nWhen this action "
                        "is executed, the $trigger is set to be the LayerPart that took damage and $instigator is set "
                        "to be the LayerPart doing the damage.");
    info.AddProperty(action);
}

void CAITriggerWhenDamaged::OnDamaged(CLayerPart* instigator, CLayerPart* part, float)
{
    // The damaged part goes in as the trigger part and also supplies the map, so it must not be
    // null. The instigator may be null, and the amount of damage plays no role.
    if (m_pAction && part) m_pAction->ExecuteFromOwner(part->GetMap(), part, nullptr, instigator, this, nullptr);
}

IMPLEMENT_CLASS_INFO(CAIOnlyAllowCollisionWithDesignatedTarget, CFlyweightLayerPartAI, 1.0f)

void CAIOnlyAllowCollisionWithDesignatedTarget::RegisterProperties(CClassInfo& info) { info.SetCategory("AI/Collisions"); }

bool CAIOnlyAllowCollisionWithDesignatedTarget::HandleMessage(CLayerPart* part, CMessage* message)
{
    if (message->m_nTypeId == CCheckIfShouldCalculateCollision_Message::TypeId()) {
        auto*       check = static_cast<CCheckIfShouldCalculateCollision_Message*>(message);
        const auto* other = dynamic_cast<const CEntityDestructable*>(check->m_pOther);
        // A null or non-destructible other part fails the cast and is vetoed here as well. The
        // message is reported as handled even when the collision is allowed.
        if (!other || check->m_pOther == part->GetTarget() || other->GetMaxHitPoints() == 0.0f)
            check->SetDoNotCalculate();
        return true;
    }
    if (message->m_nTypeId != CDoProcessCollision_Message::TypeId()) return false;
    const auto* collision = static_cast<CDoProcessCollision_Message*>(message);
    // The move comes before the damage so that the part ends at the point of contact. Without hit
    // data it ends where it stands.
    if (collision->m_pHit) part->SetPosition(collision->m_pHit->stopPoint.x, collision->m_pHit->stopPoint.y);
    if (auto* entity = dynamic_cast<CEntityDestructable*>(part)) {
        const float maximum = entity->GetMaxHitPoints();
        // Damage equal to a maximum of 0 would be no damage at all, so a part without hit points
        // is told to die directly.
        if (maximum != 0.0f) {
            // A list without "Unavoidable" takes its first damage type.
            const std::uint32_t unavoidable = GetDamageTypeList().FindIndexByName("Unavoidable", 0);
            entity->TakeDamage(maximum, unavoidable < GetDamageTypeList().GetCount() ? unavoidable : 0, nullptr, false);
        } else {
            entity->Die(nullptr);
        }
    }
    // The base class still sees the message, but its answer is dropped: the collision counts as
    // handled either way.
    CLayerPartAI::HandleMessage(part, message);
    return true;
}
