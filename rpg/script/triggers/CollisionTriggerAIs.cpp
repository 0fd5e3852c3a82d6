/*
 * Turns collision messages received by a part into script actions. Each HandleMessage filters by
 * message type, checks the moving part with IsValidTriggerer and then fires an action for it;
 * types it does not use go to the base class. CollideTriggerAI also stores the time of its last
 * successful trigger, which both its message handling and its debug outline consult.
 */
#include "rpg/script/triggers/CollisionTriggerAIs.h"

#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/polygons/Poly2D.h"
#include "rpg/script/flow/FlowProperties.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/parts/LayerPart.h"

IMPLEMENT_CLASS_INFO(CollideTriggerAI, CTriggerAI, 1.0f)

void CollideTriggerAI::RegisterProperties(CClassInfo& info)
{
    using C = CollideTriggerAI;
    AddHeldActionProperty(info, "Action", MemberOffset(&C::m_pAction));
    auto* disallow = new CFloatProperty("Disallow Retrigger", "Seconds", MemberOffset(&C::m_fDisallowRetrigger), 4, 1,
                                        0.5f, nullptr, 0.0f, 999999.0f);
    disallow->SetDisplayName("Seconds To Disallow Retrigger");
    info.AddProperty(disallow);
    info.AddProperty(new CFloatProperty("Last Trigger Time", MemberOffset(&C::m_fLastTriggerTime), 4, 1, 0.0f, nullptr,
                                        0.0f, 999999.0f));
    auto* disallowFor = new CEnumProperty("Retrigger Disallow Time For", MemberOffset(&C::m_nRetriggerDisallowTimeFor),
                                          4, 1, kAllObjects, nullptr, kEachObject, kAllObjects);
    disallowFor->AddValueName(kEachObject, "Each Object");
    disallowFor->AddValueName(kAllObjects, "All Objects");
    info.AddProperty(disallowFor);
    AddHeldActionProperty(info, "Action for Failed Retrigger", MemberOffset(&C::m_pActionForFailedRetrigger));
}

bool CollideTriggerAI::InRetriggerWindow(float now) const
{
    // A last time of 0 stands for never triggered. Without that test, a first collision at 0.3 s
    // of game time would be refused under the default 0.5 s. The end is exclusive: after a trigger
    // at 10.0 s, one at 10.5 s succeeds.
    return m_fLastTriggerTime > 0.0f && m_fDisallowRetrigger > 0.0f && now < m_fLastTriggerTime + m_fDisallowRetrigger;
}

bool CollideTriggerAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    if (message->m_nTypeId != CDoProcessCollision_Message::TypeId()) return CTriggerAI::HandleMessage(part, message);
    const auto* collision = static_cast<CDoProcessCollision_Message*>(message);
    // A mover that was let through was not stopped, so the message is used up without an action.
    if (collision->m_bPassedThrough) return true;
    CLayerPart* mover = collision->m_pOther;
    if (!IsValidTriggerer(part, mover)) return true;
    const float now = static_cast<float>(CLayerHolder::GetGameTime());
    if (InRetriggerWindow(now)) {
        // The last trigger time is left alone here, so failed attempts do not extend the window:
        // after a trigger at 10.0 s and a failure at 10.3 s, 10.5 s still succeeds.
        FireAction(part->GetMap(), m_pActionForFailedRetrigger, part, mover);
    } else {
        // Stored before the action runs, so a collision caused by the action itself already falls
        // inside the window, if one is set.
        m_fLastTriggerTime = now;
        FireAction(part->GetMap(), m_pAction, part, mover);
    }
    m_bTriggeredSinceLastDrawn = true;
    return true;
}

void CollideTriggerAI::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    if (!CanTrigger()) return;
    const CPoly2D* polygon = part->GetBoundsPolygon();
    if (!polygon) return;
    CColor color(200, 205, 25, 255);
    if (m_bTriggeredSinceLastDrawn) {
        color = CColor(255, 50, 50, 255);
        // Clearing the flag here limits the bright colour to one drawing; later ones use the dim
        // or the idle colour.
        m_bTriggeredSinceLastDrawn = false;
    } else if (InRetriggerWindow(static_cast<float>(CLayerHolder::GetGameTime()))) {
        color = CColor(100, 103, 13, 255);
    }
    SFloatPoint origin;
    part->GetPolygonOrigin(origin);
    polygon->DrawOutline(frame, origin.x, origin.y, &color, 0);
}

IMPLEMENT_CLASS_INFO(CPassThroughTriggerAI, CTriggerAI, 1.0f)

void CPassThroughTriggerAI::RegisterProperties(CClassInfo& info)
{
    AddHeldActionProperty(info, "Action", MemberOffset(&CPassThroughTriggerAI::m_pAction));
}

bool CPassThroughTriggerAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    if (message->m_nTypeId == CWasCollision_CheckIfShouldPassThrough_Message::TypeId()) {
        // Answered before any validity check, so parts that cannot set off the trigger still pass.
        static_cast<CWasCollision_CheckIfShouldPassThrough_Message*>(message)->SetPassThrough();
        return true;
    }
    if (message->m_nTypeId == CDoProcessCollision_Message::TypeId()) {
        CLayerPart* mover = static_cast<CDoProcessCollision_Message*>(message)->m_pOther;
        // No retrigger window applies here, so each collision message from a valid part fires the
        // action.
        if (IsValidTriggerer(part, mover)) FireAction(part->GetMap(), m_pAction, part, mover);
        return true;
    }
    return CTriggerAI::HandleMessage(part, message);
}
