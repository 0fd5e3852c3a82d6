/*
 * Works out where a scripted action takes effect from three registered distances and an actor.
 * GetPosition picks an angle, rounds it to one the actor's sequence can show, turns the forward
 * and lateral distances by it and may add the map position. The height takes no part in that sum.
 */
#include "rpg/world/entities/PositionedAction.h"

#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/entities/characters/FacingOffset.h"

IMPLEMENT_ABSTRACT_CLASS_INFO(CPositionedAction, CAction, 2.0f)

namespace {

CFloatProperty* Distance(const char* name, const char* oldName, std::uint32_t offset)
{
    auto* property = new CFloatProperty(name, "Pixels", offset, 4, 1, 0.0f, nullptr, 0.0f, 0.0f);
    property->SetDisplayName(oldName);
    return property;
}

}  // namespace

void CPositionedAction::RegisterProperties(CClassInfo& info)
{
    using C = CPositionedAction;
    info.AddProperty(Distance("Position/Forward Position", "Arm Length", MemberOffset(&C::m_fForward)));
    info.AddProperty(Distance("Position/Lateral Position", "Sholder Width", MemberOffset(&C::m_fLateral)));
    info.AddProperty(Distance("Position/Height", "Gun Height", MemberOffset(&C::m_fHeight)));
}

SFloatPoint& CPositionedAction::GetPosition(const CLayerPart& actor, SFloatPoint& out, bool addActorPosition) const
{
    float angle = actor.GetFacingAngle();
    if (actor.IsKindOf(CEntityAnimated::GetStaticClassInfo()))
        angle = static_cast<const CEntityAnimated&>(actor).GetAimingAngle();
    // Going from angle to rotation index and back yields the angle that is really drawn. An actor
    // that is no entity, or has no current sequence, keeps its exact angle.
    if (actor.IsKindOf(CEntityBase::GetStaticClassInfo()))
        if (const CRotationSequence* sequence = static_cast<const CEntityBase&>(actor).GetCurrentSequence())
            angle = sequence->GetRotationAngle(sequence->GetRotationIndex(angle));
    // Overwrites whatever the caller had in `out`.
    out = FacingOffset(m_fForward, m_fLateral, angle);
    if (addActorPosition) {
        SFloatPoint position;
        actor.GetMapPosition(position);
        out.x += position.x;
        out.y += position.y;
    }
    return out;
}
