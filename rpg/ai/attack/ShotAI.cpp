/*
 * Shots are steered here through two collision messages: one asks whether a pair should collide at
 * all, the other reports a collision to be processed. Each AI answers by looking up who created
 * the part it was handed, and it keeps no state of its own, which is what lets one instance serve
 * many shots. The exploding shot reuses the pass-through filter for the first message and adds its
 * own answer to the second.
 */
#include "rpg/ai/attack/ShotAI.h"

#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/sound/SoundList.h"
#include "rpg/world/collision/SweepGeometry.h"
#include "rpg/world/entities/animated/EntityDestructable.h"
#include "rpg/world/entities/animated/EntityMovable.h"

IMPLEMENT_CLASS_INFO(CShotAI, CFlyweightLayerPartAI, 2.0f)

void CShotAI::RegisterProperties(CClassInfo&) {}

CLayerPart* CShotAI::GetShooter(CLayerPart* part)
{
    const CEntityAnimated* shot = AsAnimatedEntity(part);
    return shot ? shot->GetCreatedBy() : nullptr;
}

bool CShotAI::IsShot(const CLayerPart* part)
{
    return part && part->FindAI(CShotAI::GetStaticClassInfo(), false) != nullptr;
}

IMPLEMENT_CLASS_INFO(CTurnToBounceDirAI, CShotAI, 1.0f)

void CTurnToBounceDirAI::RegisterProperties(CClassInfo& info) { info.SetCategory("AI/Collisions"); }

bool CTurnToBounceDirAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    if (message->m_nTypeId == CCheckIfShouldCalculateCollision_Message::TypeId()) {
        auto* check = static_cast<CCheckIfShouldCalculateCollision_Message*>(message);
        // A shot with no recorded shooter compares against null, so it collides with no other
        // part.
        if (check->m_pOther != GetShooter(part)) check->SetDoNotCalculate();
        return true;
    }
    if (message->m_nTypeId == CDoProcessCollision_Message::TypeId()) {
        CLayerPart* shooter = GetShooter(part);
        if (shooter && shooter->IsKindOf(CEntityBase::GetStaticClassInfo())) {
            // Looked up once, at the first bounce, and kept for all shots. A sound not found then
            // stays silent afterwards.
            static const std::uint32_t bounce = GetSoundList().FindIndexByName("Laser Bounce.wav", 0);
            if (bounce != kNoIndex) part->PlaySound(bounce);
            if (CEntityMovable* shot = AsMovable(part)) {
                const SVector3& v = shot->GetVelocity();
                // The picture follows the shot's current velocity: (0, 5) gives a quarter turn.
                shot->SetMovingAngle(TableAtan2(v.y, v.x), true);
            }
        }
        return CShotAI::HandleMessage(part, message);
    }
    return CShotAI::HandleMessage(part, message);
}

IMPLEMENT_CLASS_INFO(CPassThroughShooterAI, CShotAI, 1.0f)

void CPassThroughShooterAI::RegisterProperties(CClassInfo& info) { info.SetCategory("AI/Collisions"); }

bool CPassThroughShooterAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    if (message->m_nTypeId != CCheckIfShouldCalculateCollision_Message::TypeId()) return false;
    auto* check = static_cast<CCheckIfShouldCalculateCollision_Message*>(message);
    CLayerPart* shooter = GetShooter(part);
    // The null test matters: two shots that both lack a shooter would otherwise compare equal and
    // pass through each other.
    if (shooter && (check->m_pOther == shooter || GetShooter(check->m_pOther) == shooter)) {
        check->SetDoNotCalculate();
        return true;
    }
    return false;
}

IMPLEMENT_CLASS_INFO(CExplodeOnImpact, CPassThroughShooterAI, 1.0f)

void CExplodeOnImpact::RegisterProperties(CClassInfo&) {}

bool CExplodeOnImpact::HandleMessage(CLayerPart* part, CMessage* message)
{
    // Everything except the collision itself goes to the parent, which keeps the shooter and its
    // other shots from being hit.
    if (message->m_nTypeId != CDoProcessCollision_Message::TypeId())
        return CPassThroughShooterAI::HandleMessage(part, message);
    if (part->IsKindOf(CEntityDestructable::GetStaticClassInfo())) {
        auto* shot = static_cast<CEntityDestructable*>(part);
        const auto* hit = static_cast<CDoProcessCollision_Message*>(message)->m_pHit;
        // Moved before the damage, so that whatever the shot's death sets off happens at the point
        // of impact. Without hit details it dies where it is.
        if (hit) shot->SetPosition(hit->stopPoint.x, hit->stopPoint.y);
        // The damage equals the full maximum, so 20 maximum hit points take 20 whatever is left.
        // With a maximum of 0 there would be no damage to deal, hence the direct call to Die.
        const float hitPoints = shot->GetMaxHitPoints();
        if (hitPoints != 0.0f)
            shot->TakeDamage(hitPoints, CEntityDestructable::UnavoidableDamageType(), nullptr, false);
        else
            shot->Die(nullptr);
    }
    return CShotAI::HandleMessage(part, message);
}
