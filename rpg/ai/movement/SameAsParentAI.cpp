/*
 * Keeps an upper-body overlay in step with the animated entity it is placed under. Each update
 * picks the overlay's sequence, settles its visibility, fires the frame triggers lying between its
 * own frame and the parent's, and then takes over the parent's frame. That frame is the starting
 * point of the next update's trigger span.
 */
#include "rpg/ai/movement/SameAsParentAI.h"

#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/entities/characters/EntityAnimatedUpperBody.h"

IMPLEMENT_CLASS_INFO(CSameAsParentAI, CLayerPartAI, 3.0f)

void CSameAsParentAI::RegisterProperties(CClassInfo& info)
{
    using C = CSameAsParentAI;
    info.AddProperty(new CBoolProperty("Force Invisable", MemberOffset(&C::m_bForceInvisible), 1, 0, false, nullptr));
    info.AddProperty(new CBoolProperty("Only Show First Sequence", MemberOffset(&C::m_bOnlyFirstSequence), 1, 1, false,
                                       nullptr));
}

void CSameAsParentAI::Begin(CLayerPart* part)
{
    // A null part is tolerated here and in Update, which then finds no parent.
    if (part) part->RemoveFlags(LayerPartFlags::kStationary);
}

void CSameAsParentAI::Update(CLayerPart* part, float)
{
    CEntityAnimated* parent = part ? AsAnimatedEntity(part->GetParent()) : nullptr;
    // The kind check must come before the cast below; a part of another kind, or one without an
    // animated parent, is left untouched.
    if (!parent || !part->IsKindOf(CEntityAnimatedUpperBody::GetStaticClassInfo())) return;
    auto* body = static_cast<CEntityAnimated*>(part);
    // Forced invisibility hides the overlay only: the sequence, triggers and frame below still
    // advance.
    if (m_bForceInvisible) body->RemoveFlags(LayerPartFlags::kVisible);
    if (m_bOnlyFirstSequence) {
        body->SetSequenceIndex(0);
    } else if (!body->SetSequence(parent->GetCurrentSequenceName())) {
        // Without a matching sequence the update ends here, so no triggers fire and the frame
        // stays; a later match shows the overlay again.
        body->RemoveFlags(LayerPartFlags::kVisible);
        return;
    }
    if (!m_bForceInvisible) body->AddFlags(LayerPartFlags::kVisible);
    float       own = body->GetCurFrame();
    const float theirs = parent->GetCurFrame();
    CRotationSequence* sequence = body->GetCurrentSequence();
    if (own > theirs) {
        // The parent wrapped around: the overlay runs the start of its sequence too.
        if (sequence) sequence->FireTriggersForward(-1.0f, 1.0f, body);
        own = -1.0f;
    }
    // Starting at -1 gives the span a length even when both frames are 0.
    if (theirs == 0.0f) own = -1.0f;
    if (sequence) sequence->FireTriggersForward(own, theirs, body);
    body->SetCurFrame(theirs);
}
