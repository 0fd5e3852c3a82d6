/*
 * Supplies the neutral behaviour that concrete AIs override, together with services they share:
 * subscriptions, running an action as its trigger, and debug shapes. The hooks do nothing by
 * default, and HandleMessage answers only the query for an AI's class. The publisher exists only
 * while it is needed: the first subscription creates it, removing the last one through
 * RemoveSubscriber deletes it, and the destructor announces "Delete" through it before the fields
 * go. Registering the properties also stores the "SubAI" property, which SubAIProperty later hands
 * out. Debug shapes are built from points on a flattened ellipse, and message type ids are
 * registered on first use.
 */
#include "rpg/ai/base/AIBase.h"

#include "rpg/ai/base/LayerPartAI.h"

#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/classes/UserDefinedClass.h"
#include "rpg/core/objects/links/Subscription.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/script/Action.h"

#include <algorithm>

namespace {

// Measured from the direction of the shaft, so each barb points back from the tip, 35 degrees off
// the shaft.
constexpr float kBarbAngle = 2.5307274f;  // 145 degrees
constexpr float kShaft     = 30.0f;
constexpr float kBarb      = 10.0f;

// Holds the property between RegisterProperties, which writes it, and SubAIProperty, which reads
// it. It is null until the class is registered.
CProperty*& SubAI()
{
    static CProperty* property = nullptr;
    return property;
}

// Only the vertical part is scaled by the aspect: with radius 30 and aspect 0.5, a quarter turn
// lies 15 from the centre in y, while angle 0 lies 30 away in x.
FloatPoint PointOnEllipse(const FloatPoint& centre, float radius, float aspect, float angle)
{
    float sine = 0.0f, cosine = 0.0f;
    TableSinCos(angle, sine, cosine);
    return {centre.x + cosine * radius, centre.y + sine * radius * aspect};
}

// Draws the arc from the start to the end angle; answers its first and last points.
void DrawArc(CFrameInterface& frame, const FloatPoint& centre, float radius, float aspect, const CColor& color,
             float startAngle, float endAngle, FloatPoint& first, FloatPoint& last)
{
    const int   segments = CAIBase::DebugSegmentCount(radius, aspect);
    // The segment count is at least 10, so this never divides by zero. An end angle below the
    // start gives a negative step and draws the arc the other way round.
    const float step = (endAngle - startAngle) / static_cast<float>(segments);
    first = PointOnEllipse(centre, radius, aspect, startAngle);
    last = first;
    for (int i = 1; i <= segments; ++i) {
        // Each angle is computed from the start rather than added to the previous one, so rounding
        // errors do not pile up along the arc.
        const FloatPoint next = PointOnEllipse(centre, radius, aspect, startAngle + step * static_cast<float>(i));
        frame.DrawLineFloat(last.x, last.y, next.x, next.y, &color);
        last = next;
    }
}

}  // namespace

IMPLEMENT_ABSTRACT_CLASS_INFO(CAIBase, CObject, 4.0f)

void CAIBase::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("AI/Miscellaneous");
    info.AddIgnoredPropertyName("Broadcaster");
    info.AddProperty(new CBoolProperty("Marked For Deletion", MemberOffset(&CAIBase::m_bMarkedForDeletion), 1, 0,
                                       false, nullptr));
    info.AddProperty(new CObjectPointerProperty("Debug/Publisher", MemberOffset(&CAIBase::m_pPublisher),
                                                sizeof(CObject*), 3, CPublisher::GetStaticClassInfo(), nullptr,
                                                nullptr));
    // This property stands for no member, hence the offset of 0, and is added as a dynamic one. It
    // accepts CAIBase objects through &info, the descriptor being filled in by this very call.
    auto* subAI = new CObjectPointerProperty("SubAI", 0, sizeof(CObject*), 3, &info, nullptr, nullptr);
    subAI->AddAsDynamicProperty(&info, 2);
    SubAI() = subAI;
}

CAIBase::~CAIBase()
{
    // Holders drop their pointers before anything of the AI is gone.
    if (m_pPublisher) m_pPublisher->Publish(this, "Delete");
    // The publisher is itself a registered field, so the event above has to go out before this
    // call.
    DestroyOwnFields();
}

const CProperty& CAIBase::SubAIProperty()
{
    // Called for its side effect: it makes sure the class is registered, which fills SubAI().
    // Without it an early caller would dereference null.
    GetStaticClassInfo();
    return *SubAI();
}

void CAIBase::OnAttached(CLayerPart*) {}
void CAIBase::Begin(CLayerPart*) {}
void CAIBase::Update(CLayerPart*, float) {}
void CAIBase::PreUpdate(CLayerPart*, float) {}
void CAIBase::MidUpdate(CLayerPart*, float) {}
void CAIBase::DrawOnMap(CLayerPart*, CFrameInterface*) {}
void CAIBase::UpdateSyncedData(CLayerPart*) {}
void CAIBase::DrawDebug(CLayerPart*, CFrameInterface*) {}
bool CAIBase::GetMaxHitPoints(CLayerPart*, float&) { return false; }
// Passes the damage on unchanged, so an AI without an override has no influence on it.
float CAIBase::FilterDamage(CLayerPart*, float amount, std::uint32_t) { return amount; }
void CAIBase::OnDamaged(CLayerPart*, CLayerPart*, float) {}
void CAIBase::OnMapChanged(CLayerPart*, CLayer*) {}

bool CAIBase::HandleMessage(CLayerPart*, CMessage* message)
{
    if (message->m_nTypeId != CQueryAITypeMessage::TypeId()) return false;
    auto* query = static_cast<CQueryAITypeMessage*>(message);
    // A query without a class goes unanswered. IsKindOf looks at the object's real class, so a
    // derived AI is also found when one of its base classes is asked for.
    if (!query->m_pClass || !IsKindOf(query->m_pClass)) return false;
    query->m_nPayload = 1;
    query->m_pResult = this;
    return true;
}

void CAIBase::AddSubscriber(CObject* object, std::int32_t memberOffset, const char* eventName)
{
    if (!m_pPublisher) {
        m_pPublisher = new CPublisher;
        m_pPublisher->ResetToDefaults();
    }
    m_pPublisher->Subscribe(object, memberOffset, eventName);
}

void CAIBase::RemoveSubscriber(CObject* object)
{
    if (!m_pPublisher) return;
    m_pPublisher->Unsubscribe(object);
    // An empty publisher is deleted and the pointer cleared, so that the destructor skips it and a
    // later AddSubscriber makes a new one.
    if (m_pPublisher->GetReferenceCount() == 0) {
        delete m_pPublisher;
        m_pPublisher = nullptr;
    }
}

void CAIBase::SubscribeOnce(CObject* object)
{
    // Clears every subscription of the object before adding one. The publisher is kept even if
    // this empties it, since the next line uses it again.
    if (m_pPublisher) m_pPublisher->UnsubscribeAll(object);
    AddSubscriber(object);
}

CLayerPartAI* AsTriggerAI(CAIBase* ai)
{
    return ai && ai->IsKindOf(CLayerPartAI::GetStaticClassInfo()) ? static_cast<CLayerPartAI*>(ai) : nullptr;
}

// The field is taken by reference because its address is passed on with the call, so callers must
// hand in the member itself and not a copy of the pointer. The result is otherwise whatever the
// action returns.
bool CAIBase::ExecuteActionAsTrigger(CLayer* map, CAction*& field, CLayerPart* triggerPart, CLayerPart* instigator)
{
    if (!field) return false;
    return field->ExecuteFromOwner(map, triggerPart, AsTriggerAI(this), instigator, this, &field);
}

void CAIBase::DrawAIDebug(CObject* ai, CLayerPart* part, CFrameInterface* frame)
{
    // The reference is resolved first, so the class check applies to the object behind it; null or
    // an object that is no AI draws nothing.
    ai = CUserDefinedClassRef::Resolve(ai);
    if (ai && ai->IsKindOf(CAIBase::GetStaticClassInfo())) static_cast<CAIBase*>(ai)->DrawDebug(part, frame);
}

int CAIBase::DebugSegmentCount(float radius, float aspect)
{
    const int larger = TruncateToInt32(std::max(radius, radius * aspect));
    // One segment for every 4 units of the larger radius, within limits: 30 gives 7 and is raised
    // to 10, 80 gives 20, and 200 gives 50 and is cut to 25.
    return std::clamp(larger / 4, 10, 25);
}

void CAIBase::DrawDebugEllipse(CFrameInterface& frame, const FloatPoint& centre, float radius, float aspect,
                               const CColor& color)
{
    FloatPoint first{}, last{};
    DrawArc(frame, centre, radius, aspect, color, 0.0f, kTwoPi, first, last);
}

void CAIBase::DrawDebugPie(CFrameInterface& frame, const FloatPoint& centre, float radius, float aspect,
                           const CColor& color, float startAngle, float endAngle)
{
    const FloatPoint start = PointOnEllipse(centre, radius, aspect, startAngle);
    frame.DrawLineFloat(centre.x, centre.y, start.x, start.y, &color);
    FloatPoint first{}, last{};
    DrawArc(frame, centre, radius, aspect, color, startAngle, endAngle, first, last);
    // The closing line uses the arc's own last point instead of computing the end angle again, so
    // the outline closes without a gap.
    frame.DrawLineFloat(centre.x, centre.y, last.x, last.y, &color);
}

void CAIBase::DrawDebugArrow(CFrameInterface& frame, const FloatPoint& position, float angle, float aspect,
                             const CColor* color)
{
    static const CColor arrowColor(200, 205, 25, 255);
    const CColor&    drawn = color ? *color : arrowColor;
    const FloatPoint tip = PointOnEllipse(position, kShaft, aspect, angle);
    frame.DrawLineFloat(position.x, position.y, tip.x, tip.y, &drawn);
    // Both barbs start at the tip and are flattened by the same aspect as the shaft, so the arrow
    // lies in the plane of the other shapes.
    for (const float barb : {angle + kBarbAngle, angle - kBarbAngle}) {
        const FloatPoint end = PointOnEllipse(tip, kBarb, aspect, barb);
        frame.DrawLineFloat(tip.x, tip.y, end.x, end.y, &drawn);
    }
}

std::uint32_t CTargetChangedMessage::TypeId()
{
    // The id is registered once, on the first call, and kept for later ones; the other message
    // types below do the same under their own names.
    static const std::uint32_t id = RegisterMessageType("Target Changed");
    return id;
}

std::uint32_t CAIBeingDeactivatedMessage::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("AI Being Deactivated");
    return id;
}

std::uint32_t CAIForcedToDetachMessage::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("AI Forced to Detach");
    return id;
}

std::uint32_t CAIDoneMessage::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("AI Done");
    return id;
}

std::uint32_t CQueryAITypeMessage::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("Query AI Type");
    return id;
}
