/*
 * Chooses on each update between copying the parent's pose and leaving the upper body in its own.
 * Update is a chain of early returns whose order sets the priority: an unusable, warping or dying
 * owner first, then a pending discharge, the discharge animation, the extra delay, and mirroring
 * last. The result reaches the rest of the character through flags set on the owner.
 */
#include "rpg/ai/skeleton/WalkingUpperBodyAI.h"

#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/session/behaviors/EntityBehaviorWarpEffect.h"
#include "rpg/world/behaviors/EntityBehaviorStack.h"
#include "rpg/world/entities/characters/EntityWalking.h"

#include <strings.h>

IMPLEMENT_CLASS_INFO(CWalkingUpperBodyAI, CSameAsParentAI, 3.0f)

std::uint32_t CUpperBodyFirePrimaryMessage::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("CUpperBodyFirePrimaryMessage");
    return id;
}

void CWalkingUpperBodyAI::RegisterProperties(CClassInfo& info)
{
    using C = CWalkingUpperBodyAI;
    info.AddProperty(new CFloatProperty("Extra Hold Delay", "Seconds", MemberOffset(&C::m_fExtraHoldDelay), 4, 1, 0.0f,
                                        nullptr, 0.0f, 0.0f));
    info.AddProperty(new CStringProperty("Last Discharge Sequence", MemberOffset(&C::m_LastDischargeSequence), sizeof(CStr),
                                         1, "Shoot1", nullptr));
}

namespace {

// The walking character that owns the upper body: its outermost parent.
CEntityWalking* OwnerOf(CLayerPart* part)
{
    // The climb starts at the parent, so a part without one yields null even if it is itself a
    // walking character.
    CLayerPart* owner = part ? part->GetParent() : nullptr;
    while (owner && owner->GetParent()) owner = owner->GetParent();
    return owner && owner->IsKindOf(CEntityWalking::GetStaticClassInfo()) ? static_cast<CEntityWalking*>(owner) : nullptr;
}

}  // namespace

void CWalkingUpperBodyAI::Update(CLayerPart* part, float timeStep)
{
    CEntityWalking* owner = OwnerOf(part);
    CEntityAnimated* body = AsAnimatedEntity(part);
    // A part not under a walking character only mirrors its parent.
    if (!owner || !body) {
        CSameAsParentAI::Update(part, timeStep);
        return;
    }
    const CEntityBehavior* top = owner->GetBehaviorStack().GetTop();
    const char*            ownerSequence = owner->GetCurrentSequenceName();
    // Tested ahead of the shooting checks, so that a discharge in progress cannot keep the upper
    // body out of a death or warp.
    if ((top && top->IsKindOf(CEntityBehaviorWarpEffect::GetStaticClassInfo())) ||
        (ownerSequence && !strcasecmp(ownerSequence, "Death"))) {
        CSameAsParentAI::Update(part, timeStep);
        return;
    }
    // Returning here leaves the still-shooting flag as it was and does not use up the extra delay.
    if (owner->IsWaitingForDischarge()) {
        owner->SetSynchAimingAndMoving(false);
        return;
    }
    const char* sequence = body->GetCurrentSequenceName();
    if (!sequence || strcasecmp(sequence, m_LastDischargeSequence.GetCString()) != 0) {
        owner->SetStillShooting(false);
    } else {
        const CRotationSequence* playing = body->GetCurrentSequence();
        // Frames count from 0: a sequence of 10 frames gives 9.0, so frame 8.5 still holds and 9.0
        // releases.
        const float last = playing ? static_cast<float>(playing->GetFrameCount()) - 1.0f : 0.0f;
        const bool  holding = body->GetCurFrame() < last;
        owner->SetStillShooting(holding);
        if (holding) owner->SetSynchAimingAndMoving(false);
    }
    if (owner->IsStillShooting()) return;
    // The property itself is the countdown and Update never refills it: 0.5 with steps of 0.25
    // holds for two updates, and the third mirrors.
    if (m_fExtraHoldDelay > 0.0f) {
        m_fExtraHoldDelay -= timeStep;
        owner->SetSynchAimingAndMoving(false);
        return;
    }
    CSameAsParentAI::Update(part, timeStep);
}
