/*
 * Registers three attack AIs and implements the one that has behaviour, which shoots and turns on
 * the spot. Begin starts the shoot and turn behaviours, and Update advances both by the same time
 * step, shooting first. There are no phases, timers or firing flags here, so ending the attack is
 * left to the caller.
 */
#include "rpg/ai/skeleton/OtherAttackAIs.h"

#include "rpg/ai/movement/MovementWalks.h"
#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/entities/characters/EntityWalking.h"

IMPLEMENT_ABSTRACT_CLASS_INFO(CChargeAttackAI, CAttackAI, 1.0f)
IMPLEMENT_ABSTRACT_CLASS_INFO(CStrafeAttackAI, CAttackAI, 1.0f)
IMPLEMENT_CLASS_INFO(CStandStillAttackAI, CAttackAI, 4.0f)

void CChargeAttackAI::RegisterProperties(CClassInfo&) {}
void CStrafeAttackAI::RegisterProperties(CClassInfo&) {}

void CStandStillAttackAI::RegisterProperties(CClassInfo& info)
{
    using C = CStandStillAttackAI;
    // Both behaviours are stored by value inside the AI, hence embedded properties with the size
    // of the whole object rather than of a pointer.
    info.AddProperty(new CEmbeddedObjectProperty("Shoot/Shoot Behavior", MemberOffset(&C::m_Shoot),
                                                 sizeof(CShootEntityBehavior), 1,
                                                 CShootEntityBehavior::GetStaticClassInfo()));
    info.AddProperty(new CEmbeddedObjectProperty("Turn/Turn Behavior", MemberOffset(&C::m_Turn),
                                                 sizeof(CPointWeaponAtTargetEntityBehavior), 1,
                                                 CPointWeaponAtTargetEntityBehavior::GetStaticClassInfo()));
}

void CStandStillAttackAI::Begin(CLayerPart* part)
{
    SetWalkingSpeed(part, CEntityWalking::kRun);
    m_Shoot.Begin(AsAnimatedEntity(part));
    m_Turn.Begin(AsAnimatedEntity(part));
}

void CStandStillAttackAI::Update(CLayerPart* part, float timeStep)
{
    // The returned running state is dropped, since this AI doesn't track single shots.
    m_Shoot.Update(timeStep, AsAnimatedEntity(part));
    m_Turn.Update(timeStep, AsAnimatedEntity(part));
}

void CStandStillAttackAI::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    m_Shoot.DrawDebug(AsAnimatedEntity(part), frame);
    m_Turn.DrawDebug(AsAnimatedEntity(part), frame);
}
