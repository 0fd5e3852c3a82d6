/*
 * Chooses on each update between the embedded patrol area's walk and the idle behaviour, by
 * comparing the part's position, the walk's destination and the home position. The patrol area
 * owns the destination and the retry wait; this code reads both and restarts them through Wander.
 * Home is read afresh on every update, so a home that has moved counts at once. Begin and the stop
 * message replace the current walk with one to the spot where the part stands.
 */
#include "rpg/ai/movement/patrol/GaurdNearMovingPosAI.h"

#include "rpg/core/maths/R250Random.h"
#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/parts/LayerPart.h"

namespace {

// The inverse of the patrol area's y squash of 0.71276593: a point 142.55 map units straight below
// home measures 200 here, which is the edge of a patrol oval of radius 200.
constexpr float kIsometricYScale = 1.4029851f;  // map y to ground distance
constexpr float kCrowdRadius = 30.0f;
// The squared isometric distance to the destination below which the walk counts as arrived
// (compared with 30 itself: a little under 5.5 units).
constexpr float kArrivedDistanceSquared = 30.0f;

// Stays squared, so callers must compare with squared limits. Points 20 apart in y alone give
// about 28.06 squared, or 787.
float IsometricDistanceSquared(const SFloatPoint& a, const SFloatPoint& b)
{
    const float dx = a.x - b.x;
    const float dy = (a.y - b.y) * kIsometricYScale;
    return dx * dx + dy * dy;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CGaurdNearMovingPosAI, CPatrolBaseAI, 2.0f)

void CGaurdNearMovingPosAI::RegisterProperties(CClassInfo& info)
{
    using C = CGaurdNearMovingPosAI;
    info.SetCategory("AI/Skeleton/Patrol");
    info.AddProperty(new CFloatProperty("Average Seconds To Move", MemberOffset(&C::m_fAverageSecondsToMove), 4, 1,
                                        0.0f, nullptr, 0.0f, 100.0f));
    info.AddProperty(new CEmbeddedObjectProperty("CPatrolAreaAI/Patrol Area AI", MemberOffset(&C::m_PatrolArea),
                                                 sizeof(CPatrolAreaAI), 1, CPatrolAreaAI::GetStaticClassInfo()));
    info.AddProperty(new CEmbeddedObjectProperty("Idle/Idle Behavior", MemberOffset(&C::m_Idle),
                                                 sizeof(CEntityBehaviorIdle), 1,
                                                 CEntityBehaviorIdle::GetStaticClassInfo()));
}

// Orders a walk to the part's own position, so destination and position coincide and Update takes
// the walk as arrived.
void CGaurdNearMovingPosAI::Begin(CLayerPart* part)
{
    if (!part) return;
    SFloatPoint standing;
    part->GetMapPosition(standing);
    if (CEntityAnimated* entity = AsAnimatedEntity(part)) m_Idle.Begin(entity);
    m_PatrolArea.MoveToPoint(part, standing);
}

void CGaurdNearMovingPosAI::Wander(CLayerPart* part)
{
    m_PatrolArea.Begin(part);
    if (CEntityAnimated* entity = AsAnimatedEntity(part)) m_Idle.Begin(entity);
}

// Enemies, stationary parts and parts marked for deletion are masked out, so scenery or a part
// about to go does not keep the creature moving.
bool CGaurdNearMovingPosAI::IsCrowdedByPlayerSide(CLayerPart& part)
{
    using namespace LayerPartFlags;
    const std::uint32_t required = kActive | kHasHitPoints | kVisible;
    const std::uint32_t excluded = CLayerHolder::GetEnemyCategoryBit() | kStationary | kMarkedForDeletion;
    const std::uint32_t playerSide = CLayerHolder::GetPlayerCategoryBit() | CLayerHolder::GetPlayerFriendCategoryBit();
    return part.FindNearestPart(kCrowdRadius, required, excluded, nullptr, playerSide, 0.0f, nullptr) != nullptr;
}

void CGaurdNearMovingPosAI::Update(CLayerPart* part, float timeStep)
{
    if (!part) return;
    const float range = GetGuardRange();
    // With a patrol radius of 200 the range is 230. The spare 30 lets home shift that far before a
    // point drawn around its old place falls outside.
    const float rangeSquared = range * range;
    SFloatPoint destination, position;
    m_PatrolArea.GetDestination(destination);
    part->GetMapPosition(position);
    const SFloatPoint home = part->GetHomePosition();

    if (IsometricDistanceSquared(position, home) > rangeSquared) {
        // A destination that is itself out of range would not bring the part back, so a new one is
        // drawn, but only once the retry wait ends within this step. Wander sets that wait again,
        // so calling it on every update would keep the wait from running out.
        if (IsometricDistanceSquared(destination, home) > rangeSquared &&
            !(m_PatrolArea.m_fRetryNewPoint - timeStep > 0.0f))
            Wander(part);
        m_PatrolArea.Update(part, timeStep);
        return;
    }
    // A crowded part is kept in the patrol branch even after arriving: the ended walk then makes
    // the patrol area pick another point.
    if (IsCrowdedByPlayerSide(*part) || IsometricDistanceSquared(position, destination) >= kArrivedDistanceSquared) {
        m_PatrolArea.Update(part, timeStep);
        return;
    }
    // Each second of rest halves the chance of still standing after "Average Seconds To Move".
    if (m_fAverageSecondsToMove > 0.0f && g_FirstRandom.ChanceOver(0.5f, timeStep / m_fAverageSecondsToMove))
        Wander(part);
    if (CEntityAnimated* entity = AsAnimatedEntity(part)) m_Idle.Update(timeStep, entity);
}

bool CGaurdNearMovingPosAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    if (!message) return false;
    // The stop message is still passed on, and the patrol area's answer is returned; that is true
    // for collision messages only.
    if (message->IsType(kStopWhereYouAreMessage)) Begin(part);
    return m_PatrolArea.HandleMessage(part, message);
}

void CGaurdNearMovingPosAI::DrawDebug(CLayerPart* part, CFrameInterface* frame) { m_PatrolArea.DrawDebug(part, frame); }
