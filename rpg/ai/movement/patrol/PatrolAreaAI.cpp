/*
 * Sends a part to one random point after another around its home position. PickNewPoint draws
 * candidates and offers them to the walking behaviour through MoveToPoint; Update advances the
 * accepted walk and draws again when it ends. The retry wait stands in front of the walk: while it
 * is not zero, Update only counts it down. An AI that embeds this one can also steer it through
 * MoveToPoint and read where it is heading.
 */
#include "rpg/ai/movement/patrol/PatrolAreaAI.h"

#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/ai/movement/MovementWalks.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"

IMPLEMENT_CLASS_INFO(CPatrolAreaAI, CPatrolBaseAI, 2.0f)

namespace {

// Flattens the oval in y: a radius of 200 reaches 200 units sideways but only about 142.6 up or
// down.
constexpr float kSquash = 0.71276593f;
constexpr float kFallbackSpread = 1.3089969f;  // 75 degrees
constexpr int   kAttempts = 4;

}  // namespace

void CPatrolAreaAI::RegisterProperties(CClassInfo& info)
{
    using C = CPatrolAreaAI;
    info.AddProperty(new CFloatProperty("Radius", MemberOffset(&C::m_fRadius), 4, 1, 200.0f, nullptr, 1.0f, 100000000.0f));
    info.AddProperty(new CFloatProperty("TimeOfLastChangeDirectionDueToCollide", MemberOffset(&C::m_fTimeOfLastCollideTurn),
                                        4, 1, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CEmbeddedObjectProperty("Moving/Moving", MemberOffset(&C::m_Walk), sizeof(CEntityBehaviorMoveToPos),
                                                 1, CEntityBehaviorMoveToPos::GetStaticClassInfo()));
    info.AddProperty(new CFloatProperty("Debug/Retry New Point", MemberOffset(&C::m_fRetryNewPoint), 4, 3, 0.0f, nullptr,
                                        0.0f, 0.0f));
}

void CPatrolAreaAI::Begin(CLayerPart* part)
{
    // Set before the pick, because a refused pick raises the wait to a full second and must not be
    // overwritten. After an accepted pick, Update still lets this 0.1 run out and draws a point
    // again before it advances a walk.
    m_fRetryNewPoint = 0.1f;
    SetWalkingSpeed(part, CEntityWalking::kWalk);
    PickNewPoint(part);
    m_Walk.Begin(AsAnimatedEntity(part));
}

void CPatrolAreaAI::Update(CLayerPart* part, float timeStep)
{
    if (m_fRetryNewPoint != 0.0f) {
        m_fRetryNewPoint -= timeStep;
        if (m_fRetryNewPoint <= 0.0f) {
            // Zero means that no wait is running, so the overshoot is cleared: steps of 0.04 take
            // 0.1 to -0.02. This has to come before the pick, which may start a new wait.
            m_fRetryNewPoint = 0.0f;
            PickNewPoint(part);
        }
        return;
    }
    if (!m_Walk.Update(timeStep, AsAnimatedEntity(part))) PickNewPoint(part);
}

bool CPatrolAreaAI::MoveToPoint(CLayerPart* part, const SFloatPoint& point)
{
    return m_Walk.MoveTo(AsAnimatedEntity(part), point, m_Walk.GetPlayRatio(), true, 0.0f, 0.0f);
}

void CPatrolAreaAI::GetDestination(SFloatPoint& out) const
{
    out = {m_Walk.GetFinalDest().first, m_Walk.GetFinalDest().second};
}

bool CPatrolAreaAI::PickNewPoint(CLayerPart* part)
{
    if (!part) return false;
    const SFloatPoint centre = part->GetHomePosition();
    float sine, cosine;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Drawing the radius evenly favours the middle: half the points fall within half the
        // radius, which is only a quarter of the area.
        const float r = g_FirstRandom.RandomFloat(0.0f, m_fRadius);
        TableSinCos(g_FirstRandom.RandomFloat(0.0f, kTwoPi), sine, cosine);
        if (MoveToPoint(part, {centre.x + r * cosine, centre.y + r * sine * kSquash})) return true;
    }
    SFloatPoint position;
    part->GetMapPosition(position);
    // The fallback starts from the part's own position, not from home. With home straight to the
    // left the angle is 180 degrees, and the spread gives a heading from 105 to 255.
    float toHome = TableAtan2(centre.y - position.y, centre.x - position.x);
    if (toHome < 0.0f) toHome += kTwoPi;
    const float r = g_FirstRandom.RandomFloat(0.0f, m_fRadius);
    TableSinCos(toHome + g_FirstRandom.RandomFloat(-kFallbackSpread, kFallbackSpread), sine, cosine);
    if (MoveToPoint(part, {position.x + r * cosine, position.y + r * sine * kSquash})) return true;
    m_fRetryNewPoint = 1.0f;
    return false;
}

bool CPatrolAreaAI::HandleMessage(CLayerPart*, CMessage* message)
{
    if (!message || message->m_nTypeId != CDoProcessCollision_Message::TypeId()) return false;
    if (static_cast<CDoProcessCollision_Message*>(message)->m_bPassedThrough) return true;
    // A stored time of 0 means no turn has been recorded. With a turn at 12.0, a collision at 12.4
    // answers true and one at 12.5 answers false.
    return m_fTimeOfLastCollideTurn != 0.0f &&
           CLayerHolder::GetGameTime() - static_cast<double>(m_fTimeOfLastCollideTurn) < 0.5;
}

void CPatrolAreaAI::DrawArea(CFrameInterface* frame, CLayerPart* part)
{
    if (!frame || !part) return;
    static const CColor color(200, 205, 25, 255);
    const SFloatPoint home = part->GetHomePosition();
    // Uses the same radius and squash as the points drawn around home; a fallback point may lie
    // outside this oval.
    DrawDebugEllipse(*frame, FloatPoint{home.x, home.y}, m_fRadius, kSquash, color);
}

void CPatrolAreaAI::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    DrawArea(frame, part);
    m_Walk.DrawDebug(AsAnimatedEntity(part), frame);
}
