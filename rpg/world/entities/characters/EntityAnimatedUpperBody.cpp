/*
 * Turns a child part with its outermost ancestor: UpdateAIs raises a flag round the base update,
 * and GetFacingAngle reads it to choose between that ancestor's facing and its aim.
 */
#include "rpg/world/entities/characters/EntityAnimatedUpperBody.h"

IMPLEMENT_CLASS_INFO(CEntityAnimatedUpperBody, CEntityAnimated, 1.0f)

void CEntityAnimatedUpperBody::RegisterProperties(CClassInfo&) {}

void CEntityAnimatedUpperBody::UpdateAIs(float timeStep)
{
    m_bInOwnUpdate = true;
    CEntityAnimated::UpdateAIs(timeStep);
    m_bInOwnUpdate = false;
}

float CEntityAnimatedUpperBody::GetFacingAngle() const
{
    const CLayerPart* root = this;
    while (root->GetParent()) root = root->GetParent();
    // The cast only serves the lookup; nothing is changed through it.
    const auto* parent = AsAnimatedEntity(const_cast<CLayerPart*>(root));
    if (!parent) return 0.0f;
    if (parent->HasAnimationFlag(AnimationFlags::kSynchAimingAndMoving) && m_bInOwnUpdate)
        return parent->GetFacingAngle();
    return parent->GetAimingAngle();
}
