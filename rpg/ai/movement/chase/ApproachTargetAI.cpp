/*
 * Walks a character to a point short of its target and renews that order on a timer. Begin
 * prepares the embedded walk and clears the timer, so the first Update that finds the target out
 * of range orders at once. Every Update with a valid target also advances the walk, whether or not
 * a new order was placed.
 */
#include "rpg/ai/movement/chase/ApproachTargetAI.h"

#include "rpg/ai/movement/MovementWalks.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/world/entities/characters/EntityWalking.h"

IMPLEMENT_CLASS_INFO(CApproachTargetAI, CAttackAI, 3.0f)

namespace {

// Height against width of the debug ellipse: a stop distance of 150 reaches about 107 vertically.
constexpr float kEllipseAspect = 0.71276593f;

CEntityWalking* AsWalker(CLayerPart* part)
{
    return part && part->IsKindOf(CEntityWalking::GetStaticClassInfo()) ? static_cast<CEntityWalking*>(part) : nullptr;
}

}  // namespace

void CApproachTargetAI::RegisterProperties(CClassInfo& info)
{
    using C = CApproachTargetAI;
    info.SetCategory("AI/Skeleton/Attack");
    info.AddProperty(new CEmbeddedObjectProperty("Move Behavior", MemberOffset(&C::m_Walk),
                                                 sizeof(CEntityBehaviorMoveToPos), 1,
                                                 CEntityBehaviorMoveToPos::GetStaticClassInfo()));
    info.AddProperty(new CFloatProperty("Stop Distance", MemberOffset(&C::m_fStopDistance), 4, 1, 150.0f, nullptr, 0.0f,
                                        100000.0f));
    info.AddProperty(new CFloatProperty("Move Revision Frequency", "Seconds", MemberOffset(&C::m_fRevisionSeconds), 4,
                                        1, 2.0f, nullptr, 0.0f, 3600.0f));
    info.AddProperty(new CFloatProperty("Debug/Time To Next Move Revision", "Seconds",
                                        MemberOffset(&C::m_fTimeToNextRevision), 4, 1, 0.0f, nullptr, -1e9f, 1e9f));
}

void CApproachTargetAI::Begin(CLayerPart* part)
{
    m_Walk.SetSmoothTurning(true);
    if (CEntityWalking* walker = AsWalker(part)) m_Walk.Begin(walker);
    // Zero counts as due, so the first order does not wait a full interval.
    m_fTimeToNextRevision = 0.0f;
}

void CApproachTargetAI::Update(CLayerPart* part, float timeStep)
{
    CEntityWalking* walker = AsWalker(part);
    CLayerPart*     target = walker ? walker->GetTarget() : nullptr;
    // Without a suitable target the walk is not advanced and the timer stands still.
    if (!target || !target->IsKindOf(CEntityAnimated::GetStaticClassInfo())) return;
    SFloatPoint at, to;
    walker->GetMapPosition(at);
    target->GetMapPosition(to);
    const float dx = to.x - at.x;
    const float dy = to.y - at.y;
    const float distanceSquared = dx * dx + dy * dy;
    // Squares are compared, so the root is only taken when an order is due. The negated test
    // treats zero and negative timers alike as due.
    if (distanceSquared > m_fStopDistance * m_fStopDistance && !(m_fTimeToNextRevision > 0.0f)) {
        const float angle = walker->GetAngleToPart(*target, nullptr, 1.0f);
        // With the target 300 right and 400 down, the distance is 500 and the reach 350 at a stop
        // distance of 150; the walk then ends at an offset of (210, 280), 150 short of the target.
        const float reach = FastSqrt(distanceSquared) - m_fStopDistance;
        m_Walk.MoveTo(walker, {at.x + reach * TableCos(angle), at.y + reach * TableSin(angle)}, 1.0f, false, 0.0f,
                      0.0f);
        SetWalkingSpeed(walker, CEntityWalking::kWalk);
        m_fTimeToNextRevision = m_fRevisionSeconds;
    } else {
        // The timer keeps falling below zero while the target is near, so a new walk is ordered as
        // soon as it moves out of range.
        m_fTimeToNextRevision -= timeStep;
    }
    // Runs in both cases, so a walk ordered earlier goes on between orders.
    m_Walk.Update(timeStep, walker);
}

void CApproachTargetAI::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    CEntityWalking* walker = AsWalker(part);
    if (!frame) return;
    if (walker) m_Walk.DrawDebug(walker, frame);
    // The stop ellipse is drawn for a part that is no walker too, as it needs only a position.
    if (m_fStopDistance == 0.0f || !part) return;
    static const CColor color(25, 25, 125, 255);
    SFloatPoint at;
    part->GetMapPosition(at);
    DrawDebugEllipse(*frame, FloatPoint{at.x, at.y}, m_fStopDistance, kEllipseAspect, color);
}
