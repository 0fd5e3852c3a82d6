// CPointClickAI as the controller of the arrival rule (InteractionArrival.h): the character has
// reached what it clicked, and the rule decides whether the walk ends, a lock is tried, an attack
// begins or the object's specifier fires.

#include "rpg/ai/player/PointClickAI.h"

#include "rpg/ai/skeleton/SkeletonTransition.h"
#include "rpg/world/entities/EntityBase.h"

void CPointClickAI::ArriveAtTarget()
{
    CLayerPart* character = Character();
    if (!character || !m_pInteraction) return;
    ::ArriveAtTarget(*this, *character);
    // An interaction its type forgets once fired leaves the character standing where it arrived.
    if (!m_pInteraction && GetState() != SkeletonState::kAttack) StandStill();
}

void CPointClickAI::RememberArrivalPositions(const SFloatPoint& character, const SFloatPoint& object)
{
    m_CharacterAtTrigger = character;
    m_ObjectAtTrigger = object;
}

bool CPointClickAI::IsDummyTarget(const CLayerPart* part) const { return part && part == m_pDummyTarget; }
