/*
 * Counts a projectile's remaining flight time down and, in the update that uses it up, ends the
 * flight in place of the normal update. Until then, movement is left to the base class.
 */
#include "rpg/world/entities/animated/EntityProjectile.h"

#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/holder/LayerHolder.h"

#include <algorithm>

IMPLEMENT_CLASS_INFO(CEntityProjectile, CEntityMovable, 2.0f)

void CEntityProjectile::RegisterProperties(CClassInfo& info)
{
    using C = CEntityProjectile;
    info.AddProperty(
        new CFloatProperty("Shot Duration", MemberOffset(&C::m_fShotDuration), 4, 1, 2.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Max Acceleration", "Pixels/Sec/Sec", MemberOffset(&C::m_fMaxAcceleration), 4,
                                        1, 0.0f, nullptr, 0.0f, 0.0f));
}

void CEntityProjectile::UpdateAIs(float timeStep)
{
    // Time stands still for an inactive projectile.
    if (!HasFlags(LayerPartFlags::kActive)) return;
    if (m_fShotDuration > 0.0f) {
        m_fShotDuration -= timeStep;
        // With 0.05 seconds left, a step of 0.1 gives -0.05 and ends the flight. This runs once
        // per duration, since a value of 0 or less skips the countdown.
        if (m_fShotDuration <= 0.0f) {
            if (GetMaxHitPoints() == 0.0f) {
                if (CLayerHolder* session = CLayerHolder::GetSession()) session->OnEntityKilled(nullptr, this);
                FlagForDeletion();
            } else {
                TakeDamage(GetHitPoints(), UnavoidableDamageType(), nullptr, false);
            }
            return;
        }
    }
    CEntityMovable::UpdateAIs(timeStep);
}

void CEntityProjectile::GetCollisionResponse(SSegmentRecord& record, CLineCollisionQuery& query)
{
    CEntityMovable::GetCollisionResponse(record, query);
    // The base class fills only the record and ignores the query, so this setting is added here.
    query.SetFourthField(2);
}

float CEntityProjectile::GetLongestShotDuration()
{
    // Only values present at a call count: set to 3 and run down to 1, it still returns 3.
    m_fLongestShotDuration = std::max(m_fLongestShotDuration, m_fShotDuration);
    return m_fLongestShotDuration;
}
