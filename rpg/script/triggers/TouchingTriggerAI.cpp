/*
 * Watches an area around a part and fires actions when another part enters, stays in or leaves it.
 * Each Update forgets the current toucher, asks the map for active parts in the rectangle from
 * GetQueryArea, lets FindTouchers choose again through ConsiderToucher, and compares the outcome
 * with the previous toucher. The subclasses supply the shape test: an ellipse or the part's bounds
 * polygon. One toucher is held at a time, and a subscription to it clears the pointer when it
 * dies, is deleted or leaves scope.
 */
#include "rpg/script/triggers/TouchingTriggerAI.h"

#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/ai/player/InteractionMessages.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/properties/PropertySetter.h"
#include "rpg/core/properties/references/ObjectReferenceProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/polygons/Poly2D.h"
#include "rpg/script/Action.h"
#include "rpg/script/flow/FlowProperties.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/LayerPart.h"

#include <cmath>
#include <strings.h>

namespace {

// A part placed by a map change or teleport within this many updates does not "enter".
constexpr std::int32_t kRelocateGraceUpdates = 4;

const CColor kIdleColor(200, 205, 25, 255);
const CColor kTouchedColor(255, 50, 50, 255);

}  // namespace

// ---- CTouchingTriggerAI -----------------------------------------------------------------------

IMPLEMENT_ABSTRACT_CLASS_INFO(CTouchingTriggerAI, CTriggerAI, 1.0f)

void CTouchingTriggerAI::RegisterProperties(CClassInfo& info)
{
    using C = CTouchingTriggerAI;
    AddHeldActionProperty(info, "Enter Action", MemberOffset(&C::m_pEnterAction));
    AddHeldActionProperty(info, "Exit Action", MemberOffset(&C::m_pExitAction));
    AddHeldActionProperty(info, "Repeat Action", MemberOffset(&C::m_pRepeatAction));
    auto* repeat = new CFloatProperty("Repeat Every", "Seconds", MemberOffset(&C::m_fRepeatEvery), 4, 1, 0.0f, nullptr,
                                      0.0f, 99999.0f);
    repeat->SetDisplayName("Repeat Seconds");
    info.AddProperty(repeat);
    // Read back only as a layer part: a saved identifier of anything else reads as none.
    info.AddProperty(new CObjectReferenceProperty("Debug/Touching LayerPart", MemberOffset(&C::m_pTouchingPart),
                                                  sizeof(CObject*), 1, CLayerPart::GetStaticClassInfo(), nullptr));
    auto* next = new CFloatProperty("Debug/Next Repeat Time", MemberOffset(&C::m_fNextRepeatTime), 4, 1, 0.0f, nullptr,
                                    0.0f, 0.0f);
    next->SetDisplayName("IsClose");
    info.AddProperty(next);
}

CTouchingTriggerAI::~CTouchingTriggerAI()
{
    // Unsubscribing first keeps the toucher from notifying an object that is being destroyed.
    SetTouchingPart(nullptr);
    DestroyOwnFields();
}

void CTouchingTriggerAI::SetTouchingPart(CLayerPart* touching)
{
    // m_pSubscribedTo records where the subscription was made, apart from m_pTouchingPart, which
    // loading can fill without subscribing. The old subscription goes first, so setting the same
    // part again does not add a second one.
    if (m_pSubscribedTo) m_pSubscribedTo->RemoveSubscriber(this);
    m_pSubscribedTo = touching;
    m_pTouchingPart = touching;
    if (touching) touching->AddSubscriber(this, -1, "");
}

void CTouchingTriggerAI::ResolveReferences()
{
    CTriggerAI::ResolveReferences();
    // The property may have been given a new part, so an earlier subscription is dropped before
    // the new one is followed. SubscribeOnce avoids doubling a subscription that came back with
    // the save.
    if (m_pSubscribedTo) m_pSubscribedTo->RemoveSubscriber(this);
    m_pSubscribedTo = m_pTouchingPart;
    if (m_pTouchingPart) m_pTouchingPart->SubscribeOnce(this);
}

void CTouchingTriggerAI::CopyPropertiesFrom(const CObject& source)
{
    // Dropped before the base copy, which can overwrite m_pTouchingPart; otherwise this object
    // would stay subscribed to a part it no longer points at.
    SetTouchingPart(nullptr);
    CTriggerAI::CopyPropertiesFrom(source);
    // A copy holds no subscription, so it cannot keep the toucher safely: it watches afresh.
    m_pTouchingPart = nullptr;
}

void CTouchingTriggerAI::Notify(CObject* sender, const char* eventName)
{
    if (!sender || !eventName) return;
    if (strcasecmp(eventName, "Leaving Scope") != 0 && strcasecmp(eventName, "Delete") != 0 &&
        strcasecmp(eventName, "Dying") != 0)
        return;
    // Going through SetTouchingPart clears the subscription and both pointers together. Events
    // from other senders change nothing.
    if (sender == static_cast<CObject*>(m_pSubscribedTo))
        SetTouchingPart(nullptr);
    else if (sender == static_cast<CObject*>(m_pTouchingPart))
        m_pTouchingPart = nullptr;  // read back from a save, heard of through the save's subscription
}

void CTouchingTriggerAI::ConsiderToucher(CLayerPart* part, CLayerPart* candidate)
{
    // A candidate that says it is trying to interact with this part does not count as touching.
    // Each accepted candidate replaces the one before, so with several in the area the last in
    // list order is kept.
    CAreYouTryingToInteractWithLayerPartMessage ask(part);
    candidate->HandleMessage(&ask);
    if (!ask.m_bYes) SetTouchingPart(candidate);
}

void CTouchingTriggerAI::Update(CLayerPart* part, float)
{
    CLayer* map = part->GetMap();
    // Returning before the toucher is cleared means a trigger that cannot fire keeps the one it
    // had, and no exit action runs.
    if (!CanTrigger() || !map) return;
    const float now = static_cast<float>(CLayerHolder::GetGameTime());
    CLayerPart* previous = m_pTouchingPart;
    SetTouchingPart(nullptr);

    RECT area;
    const int kind = GetQueryArea(part, area);
    CObjectList* candidates = AcquireTempObjectList();
    map->FindLayerPartsInArea(*candidates, area, kind, LayerPartFlags::kActive, 0, 0);
    FindTouchers(part, *candidates);
    // Given back before any action runs, so the list is not held across whatever the scripts do.
    ReleaseTempObjectList(candidates);

    CLayerPart* touching = m_pTouchingPart;
    // Only a change between none and some counts. If A leaves while B is inside, the toucher
    // passes from A to B and neither the exit nor the enter action fires.
    if (previous && !touching) FireAction(map, m_pExitAction, part, previous);
    if (!previous && touching) {
        const auto* animated = touching->IsKindOf(CEntityAnimated::GetStaticClassInfo())
                                   ? static_cast<const CEntityAnimated*>(touching)
                                   : nullptr;
        // Only a relocation counter that runs says the part was put here moments ago; one that
        // does not run (never relocated, or long since) lets the part set the trigger off.
        const bool justRelocated = animated && animated->HasAnimationFlag(AnimationFlags::kTrackingRelocation) &&
                                   animated->GetNumUpdatesSinceRelocate() < kRelocateGraceUpdates;
        // A part just relocated misses the enter action only. It is still held as toucher, so
        // repeat and exit actions can follow, and no late enter action comes once the grace period
        // has passed.
        if (!justRelocated) FireAction(map, m_pEnterAction, part, touching);
        // Makes the first repeat due in this same update, right after the enter action.
        m_fNextRepeatTime = now;
    }
    // The actions above may have removed the toucher (deleted, or spent the trigger).
    touching = m_pTouchingPart;
    if (touching && m_pRepeatAction && m_fRepeatEvery != 0.0f && now >= m_fNextRepeatTime) {
        // Stepping from the due time, not from now, keeps the rhythm: with an interval of 0.5 and
        // a due time of 10.0, an update at 10.2 fires and sets 10.5. One repeat at most runs per
        // update, so a long gap is caught up over the following ones.
        m_fNextRepeatTime += m_fRepeatEvery;
        FireAction(map, m_pRepeatAction, part, touching);
    }
}

void CTouchingTriggerAI::DrawActionsDebug(CLayerPart* part, CFrameInterface* frame)
{
    for (CAction* action : {m_pEnterAction, m_pExitAction, m_pRepeatAction})
        if (action) action->DrawDebug(part, frame);
}

// ---- CTouchingOvalTriggerAI -------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CTouchingOvalTriggerAI, CTouchingTriggerAI, 1.0f)

void CTouchingOvalTriggerAI::RegisterProperties(CClassInfo& info)
{
    using C = CTouchingOvalTriggerAI;
    info.AddAlias("CProximitySwitchAI");
    auto* radius = new CFloatProperty("X Radius", "Pixels", MemberOffset(&C::m_fXRadius), 4, 1, 30.0f, nullptr, 0.0f,
                                      0.0f);
    radius->SetDisplayName("Radius");
    info.AddProperty(radius);
    // Set through SetYXRatio so that the stored inverse follows the ratio.
    info.AddProperty(new CFloatProperty("YX Ratio", MemberOffset(&C::m_fYXRatio), 4, 1, 0.71276593f,
                                        &SetterOf<&C::SetYXRatio>, 0.0f, 0.0f));
}

void CTouchingOvalTriggerAI::SetYXRatio(float ratio)
{
    // Zero, negative, infinite and NaN ratios leave the former pair in place, since their inverse
    // would be no use to the distance test. The negated comparison is what catches NaN.
    if (!(ratio > 0.0f) || !std::isfinite(ratio)) return;
    m_fYXRatio = ratio;
    m_fInverseYXRatio = 1.0f / ratio;
}

int CTouchingOvalTriggerAI::GetQueryArea(CLayerPart* part, RECT& out)
{
    const FloatPoint centre = part->GetMapPosition();
    // The radius is the horizontal one: radius 30 and ratio 0.5 give a box reaching 30 to each
    // side and 15 up and down.
    const float      halfHeight = m_fXRadius * m_fYXRatio;
    out.left = static_cast<LONG>(std::lround(centre.x - m_fXRadius));
    out.top = static_cast<LONG>(std::lround(centre.y - halfHeight));
    out.right = static_cast<LONG>(std::lround(centre.x + m_fXRadius));
    out.bottom = static_cast<LONG>(std::lround(centre.y + halfHeight));
    return 4;
}

void CTouchingOvalTriggerAI::FindTouchers(CLayerPart* part, CObjectList& candidates)
{
    const FloatPoint centre = part->GetMapPosition();
    for (std::uint32_t i = 0; i < candidates.GetCount(); ++i) {
        auto* candidate = static_cast<CLayerPart*>(candidates[i]);
        if (!IsValidTriggerer(part, candidate)) continue;
        const FloatPoint at = candidate->GetMapPosition();
        const float      dx = at.x - centre.x;
        // Stretching the vertical distance by the inverse ratio turns the ellipse into a circle.
        // With radius 30 and ratio 0.5, a part 10 right and 14 down gives 100 + 784 = 884, inside
        // 900; at 15 down it gives 1000 and is outside. A part exactly on the edge counts as
        // touching.
        const float      dy = (at.y - centre.y) * m_fInverseYXRatio;
        if (dx * dx + dy * dy <= m_fXRadius * m_fXRadius) ConsiderToucher(part, candidate);
    }
}

void CTouchingOvalTriggerAI::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    if (CanTrigger()) {
        const FloatPoint centre = part->GetMapPosition();
        DrawDebugEllipse(*frame, centre, m_fXRadius, m_fYXRatio, GetTouchingPart() ? kTouchedColor : kIdleColor);
    }
    // Outside the check, so the held actions draw even when the trigger cannot fire.
    DrawActionsDebug(part, frame);
}

// ---- CTouchingPolygonTriggerAI ----------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CTouchingPolygonTriggerAI, CTouchingTriggerAI, 1.0f)

void CTouchingPolygonTriggerAI::RegisterProperties(CClassInfo& info) { info.AddAlias("CTouchingPolyongTriggerAI"); }

int CTouchingPolygonTriggerAI::GetQueryArea(CLayerPart* part, RECT& out)
{
    // If the part has no rectangle, an inverted one stands in, with right and bottom below left
    // and top, so the area has no extent.
    if (!part->GetScreenRect(out, 3, nullptr)) out = RECT{0, 0, -1, -1};
    return 3;
}

void CTouchingPolygonTriggerAI::FindTouchers(CLayerPart* part, CObjectList& candidates)
{
    const CPoly2D* area = part->GetBoundsPolygon();
    // With no polygon nothing is found, and Update then treats an earlier toucher as having left.
    if (!area) return;
    SFloatPoint origin;
    part->GetPolygonOrigin(origin);
    for (std::uint32_t i = 0; i < candidates.GetCount(); ++i) {
        auto* candidate = static_cast<CLayerPart*>(candidates[i]);
        const CPoly2D* shape = candidate->GetBoundsPolygon();
        if (!shape || !IsValidTriggerer(part, candidate)) continue;
        SFloatPoint at;
        candidate->GetPosition(at);
        // The candidate's polygon is placed at its position, but the trigger's at its polygon
        // origin.
        if (shape->Intersects({at.x, at.y}, area, {origin.x, origin.y})) ConsiderToucher(part, candidate);
    }
}

void CTouchingPolygonTriggerAI::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    const CPoly2D* polygon = part->GetBoundsPolygon();
    if (CanTrigger() && polygon) {
        SFloatPoint origin;
        part->GetPolygonOrigin(origin);
        const CColor& color = GetTouchingPart() ? kTouchedColor : kIdleColor;
        polygon->DrawOutline(frame, origin.x, origin.y, &color, 0);
    }
    DrawActionsDebug(part, frame);
}

bool CTouchingPolygonTriggerAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    if (message->m_nTypeId != CCheckIfShouldCalculateCollision_Message::TypeId())
        return CTouchingTriggerAI::HandleMessage(part, message);
    // Asks for no collision to be calculated with this part, as touching is found by the overlap
    // test in FindTouchers instead.
    static_cast<CCheckIfShouldCalculateCollision_Message*>(message)->SetDoNotCalculate();
    return true;
}
