/*
 * Both updates work on the rendering height and the vertical velocity of a movable entity, and do
 * nothing for any other part. One only corrects a part already below height 0, while the other
 * also supplies the downward acceleration and bounces at a ground height of its own. Neither
 * stores anything between updates.
 */
#include "rpg/ai/attack/FallingAIs.h"

#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/models/Model.h"
#include "rpg/world/entities/animated/EntityMovable.h"

#include <cmath>

IMPLEMENT_CLASS_INFO(CBounceAI, CFlyweightLayerPartAI, 1.0f)

void CBounceAI::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("AI/Collisions");
    info.AddProperty(
        new CFloatProperty("Bounce Dampen", MemberOffset(&CBounceAI::m_fDampen), 4, 1, 0.5f, nullptr, 0.0f, 1.0f));
}

void CBounceAI::Update(CLayerPart* part, float)
{
    CEntityMovable* movable = AsMovable(part);
    if (!movable) return;
    // With a dampening of 0.5, height -3 and vertical speed -40 become 3 and 20. A part already
    // moving up is lifted but keeps its speed.
    const float height = movable->GetRenderingHeightFloat();
    if (height >= 0.0f) return;
    movable->SetRenderingHeightFloat(-height);
    const SVector3 v = movable->GetVelocity();
    if (v.z < 0.0f) movable->SetVelocity3({v.x, v.y, -v.z * m_fDampen});
}

IMPLEMENT_CLASS_INFO(CGravityAI, CLayerPartAI, 3.0f)

void CGravityAI::RegisterProperties(CClassInfo& info)
{
    using C = CGravityAI;
    info.AddProperty(NewActionProperty("BounceAction", MemberOffset(&C::m_pBounceAction)));
    info.AddProperty(
        new CFloatProperty("Ground Height", MemberOffset(&C::m_fGroundHeight), 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
}

void CGravityAI::Update(CLayerPart* part, float timeStep)
{
    CEntityMovable* movable = AsMovable(part);
    if (!movable) return;
    const SVector3 a = movable->GetAcceleration();
    if (a.z != kGravity) movable->SetAcceleration3({a.x, a.y, kGravity});
    const float height = movable->GetRenderingHeightFloat();
    const SVector3 v = movable->GetVelocity();
    // The height one step ago, worked out from the speed before the bounce, so it must be taken
    // before either is overwritten.
    const float previous = height - v.z * timeStep;
    if (height > m_fGroundHeight || v.z >= 0.0f) return;

    const CModel* model = movable->GetModel();
    const float rebound = -v.z * (model ? model->GetBounceFactor() : 0.0f);
    movable->SetVelocity3({v.x, v.y, rebound});
    movable->SetRenderingHeightFloat(2.0f * m_fGroundHeight - height);
    const float gap = std::fabs(previous - movable->GetRenderingHeightFloat());
    // For ground 0, step 0.1, height -2 and speed -100, the previous height is 8, the mirrored one
    // 2 and the gap 6. A bounce factor of 0.8 rebounds at 80, which covers 8 in a step, so the
    // mirrored height stays and the action runs. Without a model the rebound is 0, the part
    // returns to 8 and no action runs.
    if (rebound * timeStep < gap) {
        movable->SetRenderingHeightFloat(previous + rebound * timeStep);
        return;
    }
    ExecuteActionAsTrigger(part->GetMap(), m_pBounceAction, part, part);
}
