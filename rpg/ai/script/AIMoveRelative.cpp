/*
 * Pushes an entity by setting its velocity once and then counting down a timer. Begin turns
 * distance and speed into a time and sets the velocity; Update does not touch the velocity again
 * until the time is up, when it zeroes it and marks the AI for deletion. The action clones its
 * template for a target and may rewrite the clone's angle, which Begin later adds to the facing
 * angle, so that rewrite has to come before the target gets the clone.
 */
#include "rpg/ai/script/AIMoveRelative.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/entities/animated/EntityMovable.h"

#include <cmath>

namespace {

constexpr float kVerticalScale = 0.71276593f;

}  // namespace

IMPLEMENT_CLASS_INFO(CAIMoveRelative, CLayerPartAI, 1.0f)

void CAIMoveRelative::RegisterProperties(CClassInfo& info)
{
    using C = CAIMoveRelative;
    info.AddProperty(new CFloatProperty("Angle to move", "degrees", MemberOffset(&C::m_fAngle), 4, 1, 0.0f, nullptr, 0.0f,
                                        0.0f));
    auto* distance = new CFloatProperty("Distance to move", "pixels", MemberOffset(&C::m_fDistance), 4, 1, 0.0f, nullptr,
                                        0.0f, 0.0f);
    distance->SetHelpText("Distance to move is relative to the location of the layer part when this AI was attached, "
                          "the movement is in a straight line along the Angle to move unless there is a collision, "
                          "which could result in the layer part bouncing off or stopping at the point of intersection");
    info.AddProperty(distance);
    // Begin evaluates this operand once, so a value that changes later does not lengthen or
    // shorten a push under way.
    info.AddProperty(NewOperandProperty("Additional distance to move", MemberOffset(&C::m_pExtraDistance),
                                        CConstant::GetStaticClassInfo()));
    info.AddProperty(new CFloatProperty("Speed", "pixels per second", MemberOffset(&C::m_fSpeed), 4, 1, 0.0f, nullptr,
                                        0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Debug/Time Left To Move", "seconds", MemberOffset(&C::m_fTimeLeft), 4, 3, 0.0f,
                                        nullptr, 0.0f, 0.0f));
}

void CAIMoveRelative::Begin(CLayerPart* part)
{
    float extra = 0.0f;
    // The operand needs a character profile as its context. Without one, or when the evaluation
    // fails, the extra distance counts as 0 and "Distance to move" stands alone.
    if (CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(part))
        if (!EvaluateOperand(m_pExtraDistance, profile, extra)) extra = 0.0f;
    // A total of 100 at speed 50 gives 2 seconds. Opposite signs give a negative time, which ends
    // the push on its first update, while a negative distance with a negative speed gives a
    // positive time and a backward push. A total of -10 at speed 0 is kept as the time, so that
    // also ends at once.
    const float total = extra + m_fDistance;
    // A total with no speed never ends by itself.
    m_fTimeLeft = total == 0.0f || m_fSpeed == 0.0f ? (total < 0.0f ? total : kEndless) : total / m_fSpeed;
    auto* movable = dynamic_cast<CEntityMovable*>(part);
    // The facing angle is read only here, so an entity that turns during the push keeps its first
    // direction. A part that is not movable gets no velocity, but its timer still runs and removes
    // the AI.
    const float angle = movable ? movable->GetFacingAngle() + m_fAngle : 0.0f;
    if (!movable || !std::isfinite(angle)) return;
    movable->SetVelocityXY(TableCos(angle) * m_fSpeed, TableSin(angle) * m_fSpeed);
    movable->SetAccelerationXY(0.0f, 0.0f);
}

void CAIMoveRelative::Update(CLayerPart* part, float timeStep)
{
    // kEndless survives this subtraction: near 9e9 a float moves in steps of 1024, so an ordinary
    // frame time is rounded away and the timer stays where it is.
    m_fTimeLeft -= timeStep;
    if (m_fTimeLeft > 0.0f) return;
    if (auto* movable = dynamic_cast<CEntityMovable*>(part)) movable->SetVelocityXY(0.0f, 0.0f);
    MarkForDeletion();
}

IMPLEMENT_CLASS_INFO(CAssignMoveRelativeAction, CAction, 1.0f)

void CAssignMoveRelativeAction::RegisterProperties(CClassInfo& info)
{
    using C = CAssignMoveRelativeAction;
    info.SetCategory("Action/AI");
    info.AddProperty(new CTargetNameProperty("Target", MemberOffset(&C::m_Target), sizeof(CStr), 1, "", nullptr));
    info.AddProperty(new CObjectPointerProperty("Move Relative AI", MemberOffset(&C::m_pTemplate), sizeof(CObject*), 1,
                                                CAIMoveRelative::GetStaticClassInfo(), nullptr, nullptr));
    info.AddProperty(new CBoolProperty("Push Away From Instigator", MemberOffset(&C::m_bPushAway), 1, 1, false, nullptr));
}

bool CAssignMoveRelativeAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_Target, triggerPart, triggerAI, instigator, 0.0f, nullptr);
}

bool CAssignMoveRelativeAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart* instigator, CLayerPart* target)
{
    if (!target || !m_pTemplate) return false;
    auto* push = static_cast<CAIMoveRelative*>(m_pTemplate->Clone(0, 0));
    if (!push) return false;
    // Begin adds the facing angle back, so it is subtracted here. With a direction of 2.5 from
    // instigator to target and a facing of 1.0, the clone gets 1.5 and Begin arrives at 2.5 again.
    // The template's own angle is replaced; without an instigator it is kept.
    if (m_bPushAway && instigator)
        push->m_fAngle = instigator->GetAngleToPart(*target, nullptr, kVerticalScale) - target->GetFacingAngle();
    target->AddAI(push);
    return true;
}
