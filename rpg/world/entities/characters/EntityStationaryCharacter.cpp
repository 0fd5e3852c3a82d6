/*
 * Runs a stationary character's update, keeping its aim free of its movement.
 */
#include "rpg/world/entities/characters/EntityStationaryCharacter.h"

IMPLEMENT_CLASS_INFO(CEntityStationaryCharacter, CEntityCharacter, 1.0f)

void CEntityStationaryCharacter::RegisterProperties(CClassInfo&) {}

void CEntityStationaryCharacter::UpdateAIs(float timeStep)
{
    ApplyGroundDamage(timeStep);
    // Cleared before the base update, so that it starts with aim and movement apart, here and in
    // children with an upper body.
    SetSynchAimingAndMoving(false);
    for (std::uint32_t i = 0; i < GetNumChildren(); ++i)
        if (CEntityAnimated* child = AsAnimatedEntity(GetChild(i)); child && child->HasUpperBody())
            child->SetSynchAimingAndMoving(false);
    CEntityCharacter::UpdateAIs(timeStep);
}
