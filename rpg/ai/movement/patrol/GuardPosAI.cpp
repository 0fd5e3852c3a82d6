/*
 * Holds a part at its home by switching between a walk back and idling. Begin measures the
 * distance once and picks the state, and Update then advances it; after the walk ends, the
 * distance is not measured again until the next Begin. A positive retry wait comes before both
 * states and ends in a new Begin.
 */
#include "rpg/ai/movement/patrol/GuardPosAI.h"

#include "rpg/ai/movement/MovementWalks.h"
#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/entities/characters/EntityWalking.h"

IMPLEMENT_CLASS_INFO(CGuardPosAI, CPatrolBaseAI, 1.0f)

namespace {

// Compared with a squared distance and strictly, so exactly 25 still counts as being home.
constexpr float kHomeRadiusSquared = 25.0f;

}  // namespace

void CGuardPosAI::RegisterProperties(CClassInfo& info)
{
    using C = CGuardPosAI;
    info.AddProperty(new CEmbeddedObjectProperty("Idle/Idle Behavior", MemberOffset(&C::m_Idle), sizeof(CEntityBehaviorIdle),
                                                 1, CEntityBehaviorIdle::GetStaticClassInfo()));
    info.AddProperty(new CEmbeddedObjectProperty("Move/Move To Behavior", MemberOffset(&C::m_Walk),
                                                 sizeof(CEntityBehaviorMoveToPos), 1,
                                                 CEntityBehaviorMoveToPos::GetStaticClassInfo()));
    info.AddProperty(new CBoolProperty("Debug/Going Home", MemberOffset(&C::m_bGoingHome), 1, 3, false, nullptr));
    // The class itself only counts this down or clears it; a positive value has to be set from
    // outside.
    info.AddProperty(new CFloatProperty("Debug/Next Try To Move", "Seconds", MemberOffset(&C::m_fNextTryToMove), 4, 3,
                                        0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Debug/Time Since Last Turn", "Seconds", MemberOffset(&C::m_fTimeSinceLastTurn),
                                        4, 3, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CBoolProperty("Debug/Turning", MemberOffset(&C::m_bTurning), 1, 3, false, nullptr));
}

void CGuardPosAI::StartIdling(CEntityAnimated& entity)
{
    // The walk is ordered with a play ratio of its own, so the ratio goes back to 1 before the
    // idle sequence starts.
    entity.SetPlayRatio(1.0f);
    entity.SetSequence("Idle");
    m_Idle.Begin(&entity);
    m_fTimeSinceLastTurn = 0.0f;
}

void CGuardPosAI::Begin(CLayerPart* part)
{
    m_bTurning = 0;
    m_bGoingHome = part && part->GetDistanceSquaredFromHome() > kHomeRadiusSquared ? 1 : 0;
    CEntityAnimated* entity = AsAnimatedEntity(part);
    if (!entity) return;
    if (!m_bGoingHome) {
        StartIdling(*entity);
        return;
    }
    SetWalkingSpeed(part, CEntityWalking::kWalk);
    m_Walk.Begin(entity);
    // A wait left over here would take the first branch of Update and hold up the walk ordered
    // next.
    m_fNextTryToMove = 0.0f;
    // The answer is not looked at: the walk's own Update tells whether it is still going, and a
    // false there leads to idling.
    m_Walk.MoveTo(entity, part->GetHomePosition(), m_Walk.GetPlayRatio(), true, 0.0f, 0.0f);
}

void CGuardPosAI::Update(CLayerPart* part, float timeStep)
{
    m_fTimeSinceLastTurn += timeStep;
    CEntityAnimated* entity = AsAnimatedEntity(part);
    // With a wait of 1 and steps of 0.25 the part idles for three updates, and the fourth calls
    // Begin. The walk is not advanced meanwhile, even if the part was going home.
    if (m_fNextTryToMove > 0.0f) {
        m_fNextTryToMove -= timeStep;
        if (m_fNextTryToMove <= 0.0f) {
            Begin(part);
            return;
        }
    } else if (m_bGoingHome) {
        if (!entity) return;
        // False covers both arriving and giving up, so either way the part idles where it is.
        m_bGoingHome = m_Walk.Update(timeStep, entity) ? 1 : 0;
        if (!m_bGoingHome) StartIdling(*entity);
        return;
    }
    if (entity) m_Idle.Update(timeStep, entity);
}
