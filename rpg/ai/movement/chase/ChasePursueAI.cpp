/*
 * Chases the part's target by ordering a walk to its current position again and again. Begin and
 * Update share Reaim, which counts m_fNextTryToMove down and places an order when it runs out;
 * Update then advances the walk and records whether it is over. A failed path clears the timer and
 * is reported to the part. Subclasses change the pace and the goal through GetReaimInterval and
 * GetChasePoint.
 */
#include "rpg/ai/movement/chase/ChasePursueAI.h"

#include "rpg/ai/movement/MovementWalks.h"
#include "rpg/ai/movement/chase/FailedTargetMessage.h"
#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/entities/characters/EntityWalking.h"

IMPLEMENT_CLASS_INFO(CChasePursueAI, CPursueAI, 3.0f)

void CChasePursueAI::RegisterProperties(CClassInfo& info)
{
    using C = CChasePursueAI;
    info.AddProperty(new CEmbeddedObjectProperty("AFloat", MemberOffset(&C::m_Walk), sizeof(CEntityBehaviorMoveToPos), 1,
                                                 CEntityBehaviorMoveToPos::GetStaticClassInfo()));
    info.AddProperty(new CFloatProperty("Play Ratio", MemberOffset(&C::m_fPlayRatio), 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Next Try To Move", MemberOffset(&C::m_fNextTryToMove), 4, 1, 0.0f, nullptr,
                                        0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Max Radius From Final Pos To Get Within", MemberOffset(&C::m_fGetWithinRadius),
                                        4, 1, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Max Radius Aspect Ratio From Final Pos To Get Within",
                                        MemberOffset(&C::m_fGetWithinAspect), 4, 1, 0.71276593f, nullptr, 0.0f, 0.0f));
}

void CChasePursueAI::GetChasePoint(SFloatPoint& out, CLayerPart* part) const
{
    // Cleared first, so that a null part yields a defined point.
    out = {};
    if (!part) return;
    if (CLayerPart* target = part->GetTarget())
        target->GetMapPosition(out);
    else
        part->GetMapPosition(out);
}

void CChasePursueAI::Reaim(CLayerPart* part, float timeStep)
{
    // With an interval of 1.0 and steps of 0.4 the timer runs 0.6, 0.2, -0.2, and the third update
    // orders. The overshoot is dropped: the next interval starts at the full 1.0.
    m_fNextTryToMove -= timeStep;
    if (m_fNextTryToMove > 0.0f) return;
    SFloatPoint destination;
    GetChasePoint(destination, part);
    m_fNextTryToMove = GetReaimInterval();
    m_fPlayRatio = WalkPlayRatio(m_Walk, m_fPlayRatio);
    // The target is passed as the part to exclude, since it stands on the destination and would
    // otherwise block the path to itself.
    OrderWalk(m_Walk, AsAnimatedEntity(part), destination, m_fPlayRatio, m_fGetWithinRadius, m_fGetWithinAspect,
              part ? part->GetTarget() : nullptr);
}

void CChasePursueAI::Begin(CLayerPart* part)
{
    SetWalkingSpeed(part, CEntityWalking::kRun);
    m_fNextTryToMove = 0.0f;
    // The walk must have begun before Reaim orders it; with the timer at 0, a step of 0 is enough
    // to place that order.
    m_Walk.Begin(AsAnimatedEntity(part));
    Reaim(part, 0.0f);
}

void CChasePursueAI::Update(CLayerPart* part, float timeStep)
{
    Reaim(part, timeStep);
    // Recorded on each update, so IsWalkOver tells subclasses about the walk just advanced.
    m_bWalkOver = !m_Walk.Update(timeStep, AsAnimatedEntity(part));
    if (m_bWalkOver && m_Walk.HasFailedLastPath() && part) {
        // Cleared before the message is handled, so that a timer the handler sets, for instance by
        // beginning this AI again, is kept.
        m_fNextTryToMove = 0.0f;
        CFailedTargetMessage failed(part->GetTarget());
        part->HandleMessage(&failed);
    }
}

void CChasePursueAI::DrawDebug(CLayerPart* part, CFrameInterface* frame) { m_Walk.DrawDebug(AsAnimatedEntity(part), frame); }
