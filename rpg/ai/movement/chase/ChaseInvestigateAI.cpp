/*
 * Runs an investigation as a state machine that Update advances by at most one state per call.
 * Begin copies the targeting position and orders the walk there; the walk's end, or coming within
 * the radius, leads to the turn, then to the timed nested AI, then to the message that gives up.
 * m_nState decides which embedded behaviour is updated, and each state prepares the next one
 * before it switches. Messages go to the nested AI whatever the state.
 */
#include "rpg/ai/movement/chase/ChaseInvestigateAI.h"

#include "rpg/ai/movement/MovementWalks.h"
#include "rpg/ai/movement/chase/FailedTargetMessage.h"
#include "rpg/ai/movement/patrol/ScanAIs.h"
#include "rpg/core/arrays/EnumNameTable.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/entities/characters/EntityWalking.h"

#include <algorithm>

IMPLEMENT_CLASS_INFO(CChaseInvestigateAI, CInvestigateAI, 3.0f)

using namespace ChaseInvestigateState;

namespace {

// The reciprocal of 0.71276593, the aspect the approach and pursue AIs use for their ovals.
constexpr float kDistanceYScale = 1.4029851f;

CEnumNameTable& GetStateList()
{
    // The rows stand in the order of the state values because DrawDebug passes the state as an
    // index; a new state needs its row at the same place.
    static const SEnumNameRow rows[] = {{kChasing, "Chasing", nullptr},
                                        {kTurningToInvestigate, "Turning To Investigate", nullptr},
                                        {kInvestigating, "Investigating", nullptr},
                                        {kGoingHome, "Going Home", nullptr},
                                        {kTurning, "Turning", nullptr},
                                        {kDone, "Done", nullptr},
                                        {kIdle, "Idle", nullptr},
                                        {0, nullptr, nullptr}};
    static CEnumNameTable names(rows);
    return names;
}

}  // namespace

void CChaseInvestigateAI::RegisterProperties(CClassInfo& info)
{
    using C = CChaseInvestigateAI;
    info.AddProperty(new CEmbeddedObjectProperty("Move/AFloat", MemberOffset(&C::m_Walk), sizeof(CEntityBehaviorMoveToPos),
                                                 1, CEntityBehaviorMoveToPos::GetStaticClassInfo()));
    info.AddProperty(new CEmbeddedObjectProperty("Turn/Turn Behavior", MemberOffset(&C::m_Turn),
                                                 sizeof(CEntityBehaviorTurnToAngle), 1,
                                                 CEntityBehaviorTurnToAngle::GetStaticClassInfo()));
    info.AddProperty(new CFloatProperty("Play Ratio", MemberOffset(&C::m_fPlayRatio), 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Next Try To Move", MemberOffset(&C::m_fNextTryToMove), 4, 1, 0.0f, nullptr,
                                        0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Time To Investigate", MemberOffset(&C::m_fTimeToInvestigate), 4, 1, 5.0f,
                                        nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Count To Investigate", MemberOffset(&C::m_fCountToInvestigate), 4, 1, 0.0f,
                                        nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Radius to Investigate Point", MemberOffset(&C::m_fRadiusToPoint), 4, 1, 0.0f,
                                        nullptr, 0.0f, 0.0f));
    info.AddProperty(new CBoolProperty("Run To Investigate", MemberOffset(&C::m_bRunToInvestigate), 1, 1, true, nullptr));
    info.AddProperty(new CVirtualArrayItemProperty("Debug/State", MemberOffset(&C::m_nState), 4, 3, &GetStateList(),
                                                   "Chasing", nullptr));
    info.AddProperty(new CObjectPointerProperty("Investigate AI", MemberOffset(&C::m_pInvestigateAI), sizeof(CObject*), 1,
                                                CLayerPartAI::GetStaticClassInfo(),
                                                CScanInvestigateAI::GetStaticClassInfo(), nullptr));
}

void CChaseInvestigateAI::Begin(CLayerPart* part)
{
    SetWalkingSpeed(part, m_bRunToInvestigate ? CEntityWalking::kRun : CEntityWalking::kWalk);
    m_fNextTryToMove = 0.0f;
    // Begin can restart an investigation from any state, since the state, the point and the walk
    // are all set anew.
    m_nState = kChasing;
    const SFloatPoint* aim = part ? part->GetTargetingPosition() : nullptr;
    // The point is copied, so later changes of the targeting position do not redirect this walk;
    // without one it is a default point.
    m_ChasePoint = aim ? *aim : SFloatPoint{};
    CEntityAnimated* entity = AsAnimatedEntity(part);
    m_Walk.Begin(entity);
    // The result is stored back, so the field holds the ratio in use, and its earlier value counts
    // only when the walk has none of its own.
    m_fPlayRatio = WalkPlayRatio(m_Walk, m_fPlayRatio);
    // Whoever stands on the point would block the path search, so that part is handed on to be
    // excluded while the order is placed.
    CLayerPart* blocker = part ? FindBlockingPartAt(*part, m_ChasePoint) : nullptr;
    OrderWalk(m_Walk, entity, m_ChasePoint, m_fPlayRatio, 0.0f, 0.0f, blocker);
    m_fNextTryToMove = 1.0f;
}

void CChaseInvestigateAI::StartTurn(CLayerPart* part, float angle)
{
    // The angle is set before the behaviour begins, so that it starts with the new goal.
    m_Turn.SetAngleToTurnTo(angle);
    m_Turn.Begin(AsAnimatedEntity(part));
}

void CChaseInvestigateAI::Update(CLayerPart* part, float timeStep)
{
    CEntityAnimated* entity = AsAnimatedEntity(part);
    switch (m_nState) {
    case kChasing: {
        // The walk is advanced before the distance is measured, so the test sees this update's
        // position.
        const bool walking = m_Walk.Update(timeStep, entity);
        const bool near =
            part && CLayerPart::DistanceSquaredToPoint(*part, m_ChasePoint, kDistanceYScale) < m_fRadiusToPoint * m_fRadiusToPoint;
        // A radius of 50 ends the chase below a squared distance of 2500. With radius 0 the
        // distance test never holds and only the end of the walk, by arrival or failure, moves on.
        if (walking && !near) return;
        // The countdown is filled here and not in Begin, so the time spent walking is not taken
        // from it.
        m_fCountToInvestigate = m_fTimeToInvestigate;
        m_fNextTryToMove = 0.0f;
        m_nState = kTurningToInvestigate;
        float angle = part ? part->GetAngleToPosition(m_ChasePoint, nullptr, kMapVerticalScale) : 0.0f;
        // Brings a negative angle into the positive turn: -90 degrees becomes 270.
        if (angle < 0.0f) angle += kTwoPi;
        StartTurn(part, angle);
        return;
    }
    case kTurningToInvestigate:
        // With radius 0 the turn is not run at all and the investigation starts on this update.
        if (m_fRadiusToPoint != 0.0f && m_Turn.Update(timeStep, entity)) return;
        m_nState = kInvestigating;
        // The nested AI is begun once, on the change of state; its first Update comes with the
        // next call.
        if (m_pInvestigateAI) m_pInvestigateAI->Begin(part);
        return;
    case kInvestigating:
        // The time is taken off before the test, so the update that reaches zero no longer runs
        // the nested AI. With a time of 0 it gets Begin but no Update.
        m_fCountToInvestigate = std::max(0.0f, m_fCountToInvestigate - timeStep);
        if (m_fCountToInvestigate > 0.0f) {
            if (m_pInvestigateAI) m_pInvestigateAI->Update(part, timeStep);
            return;
        }
        // The run ordered in Begin ends here, so the part leaves the investigation at walking
        // speed.
        SetWalkingSpeed(part, CEntityWalking::kWalk);
        m_nState = kDone;
        return;
    case kGoingHome:
        if (!entity) {
            m_nState = kDone;
            return;
        }
        if (m_Walk.Update(timeStep, entity)) return;
        m_fNextTryToMove = 0.0f;
        m_nState = kTurning;
        // Back home, the entity turns to the facing it started with.
        StartTurn(part, entity->GetStartFacingAngle());
        return;
    case kTurning:
        // Without an animated entity there is nothing to turn, so the state is finished at once.
        if (entity && m_Turn.Update(timeStep, entity)) return;
        m_nState = kDone;
        return;
    case kDone:
        if (part) {
            CFailedTargetMessage gaveUp(nullptr);
            // The state changes before the message goes out: the message is sent once, and a state
            // that the handler sets, for instance through Begin, is not overwritten afterwards.
            // Without a part the state stays at kDone.
            m_nState = kIdle;
            part->HandleMessage(&gaveUp);
        }
        return;
    default: return;
    }
}

bool CChaseInvestigateAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    // Without a nested AI every message counts as unhandled.
    return m_pInvestigateAI && m_pInvestigateAI->HandleMessage(part, message);
}

void CChaseInvestigateAI::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    m_Walk.DrawDebug(AsAnimatedEntity(part), frame);
    if (m_pInvestigateAI) DrawAIDebug(m_pInvestigateAI, part, frame);
    CFont* font = FindListedFont("Small Blue");
    if (!part || !frame || !font) return;
    const FloatPoint position = part->GetMapPosition();
    // The name is drawn one font height and a pixel above the position: y 200 with point size 12
    // gives 187. A state outside the table is shown as Idle, so a bad stored value cannot index
    // past the names.
    font->DrawTextChars(frame, static_cast<std::int32_t>(position.x),
                        static_cast<std::int32_t>(position.y - static_cast<float>(font->GetPointSize()) - 1.0f),
                        GetStateList().GetItemName(m_nState < GetStateList().GetCount() ? m_nState : kIdle), 0, 0);
}
