/*
 * Runs the course of a walk for the AIs that send a part to a chosen place. Begin resets the flags
 * and calls the subclass's Start, which normally ends in WalkTo; UpdateWalk then moves through
 * starting, moving, turning and finished, with m_bNeedToCallStart, m_bMoveFinished and m_bFinished
 * as its state. Finish closes the walk and reports it, and is reached from UpdateWalk or from a
 * collision with the target. m_bTargetSetByThisAI records whether the part's target belongs to
 * this AI, and only then is it cleared here.
 */
#include "rpg/ai/movement/goto/GoToFamilyAI.h"

#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/ai/base/control/SendAIDoneMessage.h"
#include "rpg/ai/movement/MovementWalks.h"
#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/script/Action.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/parts/LayerPart.h"

void CGoToFamilyAI::AddFamilyProperties(CClassInfo& info, CProperty* destination)
{
    using C = CGoToFamilyAI;
    auto flag = [&](const char* name, std::uint32_t offset, bool value) {
        info.AddProperty(new CBoolProperty(name, offset, 1, 1, value, nullptr));
    };
    flag("Need to Call Start", MemberOffset(&C::m_bNeedToCallStart), true);
    flag("Debug/Failed Path", MemberOffset(&C::m_bFailedPath), false);
    flag("Run", MemberOffset(&C::m_bRun), false);
    // The subclass's own property takes this fixed place among the shared ones; whatever the
    // subclass adds later follows after all of them.
    info.AddProperty(destination);
    flag("Debug/Finished", MemberOffset(&C::m_bFinished), false);
    flag("Debug/Target Was Set By Goto AI", MemberOffset(&C::m_bTargetSetByThisAI), false);
    flag("Debug/Move Finished", MemberOffset(&C::m_bMoveFinished), false);
    info.AddProperty(new CEmbeddedObjectProperty("Move/Move Behavior", MemberOffset(&C::m_MoveBehavior),
                                                 sizeof(CEntityBehaviorMoveToPos), 1,
                                                 CEntityBehaviorMoveToPos::GetStaticClassInfo()));
    flag("Facing Angle/Set Facing Angle", MemberOffset(&C::m_bSetFacingAngle), false);
    info.AddProperty(new CEmbeddedObjectProperty("Facing Angle/Facing Angle", MemberOffset(&C::m_FacingBehavior),
                                                 sizeof(CEntityBehaviorTurnToAngle), 1,
                                                 CEntityBehaviorTurnToAngle::GetStaticClassInfo()));
    info.AddProperty(new CObjectPointerProperty("Starting Action", MemberOffset(&C::m_pStartingAction),
                                                sizeof(CObject*), 1, CAction::GetStaticClassInfo(), nullptr, nullptr));
    info.AddProperty(new CObjectPointerProperty("Done action", MemberOffset(&C::m_pDoneAction), sizeof(CObject*), 1,
                                                CAction::GetStaticClassInfo(),
                                                CSendAIDoneMessage::GetStaticClassInfo(), nullptr));
    flag("Make New Home", MemberOffset(&C::m_bMakeNewHome), false);
    info.AddProperty(new CFloatProperty("Play Ratio", MemberOffset(&C::m_fPlayRatio), 4, 1, 0.0f, nullptr, 0.0f, 100.0f));
    info.AddProperty(new CFloatProperty("Time To Try To Move", "Seconds", MemberOffset(&C::m_fTimeToTryToMove), 4, 1,
                                        0.0f, nullptr, -1e9f, 1e9f));
    info.AddProperty(new CStringProperty("Facing Angle/Turn Sequence Name", MemberOffset(&C::m_TurnSequenceName),
                                         sizeof(CStr), 1, "Idle", nullptr));
}

// ---- shared operations --------------------------------------------------------------------------

void CGoToFamilyAI::Begin(CLayerPart* part)
{
    m_bFinished = 0;
    m_bMoveFinished = 0;
    m_bFailedPath = 0;
    // Start runs right below, so the walk is ordered already during Begin. This flag only makes
    // the first UpdateWalk run "Starting Action" before any movement.
    m_bNeedToCallStart = 1;
    Start(part);
    // With a failed path neither the walking speed nor the behaviour is set up. The flags stay
    // reset, so later updates still go through UpdateWalk.
    if (m_MoveBehavior.HasFailedLastPath()) return;
    SetWalkingSpeed(part, m_bRun ? CEntityWalking::kRun : CEntityWalking::kWalk);
    if (CEntityAnimated* entity = AsAnimatedEntity(part)) m_MoveBehavior.Begin(entity);
}

bool CGoToFamilyAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    const std::uint32_t type = message->m_nTypeId;
    if (type == CDoProcessCollision_Message::TypeId()) {
        // The null check matters: without it a part that has no target would match a message whose
        // other part is null. Finish is called directly, so touching the target ends the walk
        // without the final turn.
        CLayerPart* target = part ? part->GetTarget() : nullptr;
        if (target && static_cast<CDoProcessCollision_Message*>(message)->m_pOther == target) Finish(part);
        return CLayerPartAI::HandleMessage(part, message);
    }
    if (type == CAIBeingDeactivatedMessage::TypeId()) {
        // Only a target this AI set is taken away; one that came from elsewhere survives the
        // deactivation.
        if (m_bTargetSetByThisAI && part) {
            m_bTargetSetByThisAI = 0;
            part->SetTarget(nullptr);
        }
        return CLayerPartAI::HandleMessage(part, message);
    }
    // Any change of target drops the mark, including the one SetTargetForWalk causes itself, which
    // is why that method sets the mark afterwards.
    if (type == CTargetChangedMessage::TypeId()) m_bTargetSetByThisAI = 0;
    return CLayerPartAI::HandleMessage(part, message);
}

void CGoToFamilyAI::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    // A finished AI draws nothing. Otherwise the subclass's search is drawn for any part, the move
    // behaviour only for an animated entity.
    if (m_bFinished) return;
    DrawSearch(part, frame);
    if (CEntityAnimated* entity = AsAnimatedEntity(part)) m_MoveBehavior.DrawDebug(entity, frame);
}

void CGoToFamilyAI::ReportDone(CLayerPart* part)
{
    if (m_bFailedPath) {
        CAIDoneMessage done;
        if (part) part->HandleMessage(&done);
        return;
    }
    ExecuteActionAsTrigger(part ? part->GetMap() : nullptr, m_pDoneAction, part, part);
}

void CGoToFamilyAI::EnsureTarget(CLayerPart* part)
{
    // Does nothing while the part has a target, so UpdateWalk can call it on each update without
    // ordering a new walk.
    if (part && !part->GetTarget()) Start(part);
}

void CGoToFamilyAI::Finish(CLayerPart* part)
{
    // The target is released before ReportDone, so "Done action" runs with the part already free
    // of it.
    if (m_bTargetSetByThisAI && part) {
        m_bTargetSetByThisAI = 0;
        part->SetTarget(nullptr);
    }
    // Both flags are set, because a collision can end the walk during the move, before
    // m_bMoveFinished was reached.
    m_bFinished = 1;
    m_bMoveFinished = 1;
    if (m_bMakeNewHome && part) part->ResetHomePosition();
    // Stays last: if the action begins this AI again, nothing after it in this method overwrites
    // the flags Begin has just reset.
    ReportDone(part);
}

void CGoToFamilyAI::StartFinalTurn(CLayerPart* part)
{
    // Sends the following updates into the turning branch of UpdateWalk, which calls Finish once
    // the turn is over.
    m_bMoveFinished = 1;
    CEntityAnimated* entity = AsAnimatedEntity(part);
    if (!entity) return;
    m_FacingBehavior.Begin(entity);
    // The frame goes back to the start only when SetSequence reports success; otherwise the
    // present animation keeps its frame.
    if (entity->SetSequence(m_TurnSequenceName.GetCString())) entity->SetCurFrame(0.0f);
}

void CGoToFamilyAI::SetTargetForWalk(CLayerPart* part, CLayerPart* target)
{
    // Setting the target tells the part "Target Changed", which clears the mark: set it after.
    part->SetTarget(target);
    m_bTargetSetByThisAI = 1;
}

bool CGoToFamilyAI::WalkTo(CLayerPart* part, const SFloatPoint& point)
{
    CEntityAnimated* entity = AsAnimatedEntity(part);
    if (!entity) return false;
    // Read before the behaviour is begun anew. A ratio above 0 is remembered and passed to the new
    // order; at 0, as for a walk that stands, the last remembered ratio is used instead.
    if (m_MoveBehavior.GetPlayRatio() > 0.0f) m_fPlayRatio = m_MoveBehavior.GetPlayRatio();
    m_MoveBehavior.Begin(entity);
    CLayerPart* target = part->GetTarget();
    // Only a collideable target needs to be let through. Without this, the destination's own body
    // could block the path to it.
    CLayerPart* passPart = target && target->HasFlags(LayerPartFlags::kCollideable) ? target : nullptr;
    return OrderWalk(m_MoveBehavior, entity, point, m_fPlayRatio, 0.0f, 0.0f, passPart);
}

void CGoToFamilyAI::UpdateWalk(CLayerPart* part, float timeStep)
{
    // This update runs the action and returns, so its time step moves nothing; movement begins
    // with the next one.
    if (m_bNeedToCallStart) {
        ExecuteActionAsTrigger(part ? part->GetMap() : nullptr, m_pStartingAction, part, part);
        m_bNeedToCallStart = 0;
        return;
    }
    if (m_bFinished) return;
    EnsureTarget(part);
    CEntityAnimated* entity = AsAnimatedEntity(part);
    if (m_bMoveFinished) {
        // False means the turn is complete. Until then the rest of this branch only advances the
        // animation.
        if (!m_FacingBehavior.Update(timeStep, entity)) {
            Finish(part);
            return;
        }
        CRotationSequence* sequence = entity ? entity->GetCurrentSequence() : nullptr;
        // Without a sequence the turn itself still goes on; there is just no frame to advance.
        if (!sequence) return;
        const float previous = entity->GetCurFrame();
        const float count = static_cast<float>(sequence->GetFramesPerRotation());
        float next = previous + sequence->GetFramesPerSecond() * timeStep;
        // Gets the frame before wrapping, so the range keeps running upward: from 7.5 at 10 frames
        // per second, a step of 0.1 passes 7.5 to 8.5 and not 7.5 to 0.5.
        sequence->FireTriggers(1.0f, previous, next, entity);
        // Takes off one rotation at most: with 8 frames, 8.5 becomes 0.5. A long step that reaches
        // 20 leaves 12, which the next line sets back to 0, as it does a negative frame.
        if (next >= count) next -= count;
        if (next < 0.0f || next > count) next = 0.0f;
        entity->SetCurFrame(next);
        return;
    }
    // A part that is not an animated entity stays in the moving phase, with nothing to advance.
    if (!entity) return;
    if (!m_MoveBehavior.Update(timeStep, entity)) {
        // Replaces whatever Start left in the flag with the behaviour's own verdict. A failed path
        // skips the final turn, and ReportDone then sends "AI Done" instead of running "Done
        // action".
        m_bFailedPath = m_MoveBehavior.HasFailedLastPath() ? 1 : 0;
        if (!m_bFailedPath && m_bSetFacingAngle) StartFinalTurn(part);
        else Finish(part);
        return;
    }
    m_fTimeToTryToMove -= timeStep;
    // With the default of 0 the first moving update already gets here; after that it comes about
    // once a second. At steps of 0.25 the count goes 0.75, 0.5, 0.25, 0 and fires on the fourth.
    if (m_fTimeToTryToMove <= 0.0f) {
        m_fTimeToTryToMove = kRetrySeconds;
        // A ratio of 0 means the entity stands, so the place is chosen again. While it moves, only
        // the countdown restarts and the walk is left undisturbed.
        if (m_MoveBehavior.GetPlayRatio() == 0.0f) Start(part);
    }
}
