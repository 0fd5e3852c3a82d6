/*
 * Walks a part along with a leader, keeping an offset stored in the leader's own frame. Begin
 * looks the leader up by name, measures the offset if there is none yet and orders the first walk;
 * Update orders the walk again toward GetFollowPoint and lets the turn run once the walk is over.
 * Begin, Notify and the destructor change the leader through SetLeader, so that pointer and
 * subscription stay paired.
 */
#include "rpg/ai/movement/companions/FollowAI.h"

#include "rpg/core/maths/MathTables.h"
#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/core/properties/references/ObjectReferenceProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/script/Action.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

#include <strings.h>

IMPLEMENT_CLASS_INFO(FollowAI, CPatrolBaseAI, 1.0f)

void FollowAI::RegisterProperties(CClassInfo& info)
{
    using C = FollowAI;
    info.AddProperty(new CStringProperty("Leader Name", MemberOffset(&C::m_LeaderName), sizeof(CStr), 1, "", nullptr));
    info.AddProperty(new CEmbeddedObjectProperty("Moving/Moving", MemberOffset(&C::m_Walk), sizeof(CEntityBehaviorMoveToPos),
                                                 1, CEntityBehaviorMoveToPos::GetStaticClassInfo()));
    info.AddProperty(new CEmbeddedObjectProperty("Turn/Turn", MemberOffset(&C::m_Turn), sizeof(CEntityBehaviorTurnToAngle),
                                                 1, CEntityBehaviorTurnToAngle::GetStaticClassInfo()));
    info.AddProperty(new CObjectReferenceProperty("Debug/Current Leader", MemberOffset(&C::m_pLeader), sizeof(CObject*), 3,
                                                  CLayerPart::GetStaticClassInfo(), nullptr));
    info.AddProperty(new CFloatProperty("Debug/Relative Position X", MemberOffset(&C::m_fRelativeX), 4, 3, 0.0f, nullptr,
                                        0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Debug/Relative Position Y", MemberOffset(&C::m_fRelativeY), 4, 3, 0.0f, nullptr,
                                        0.0f, 0.0f));
}

FollowAI::~FollowAI()
{
    SetLeader(nullptr);
    DestroyOwnFields();
}

void FollowAI::SetLeader(CLayerPart* leader)
{
    // The old leader is unsubscribed while the pointer still names it; after the assignment it
    // could no longer be reached.
    if (m_pLeader) m_pLeader->RemoveSubscriber(this);
    m_pLeader = leader;
    if (m_pLeader) m_pLeader->AddSubscriber(this, -1, "");
}

void FollowAI::ResolveReferences()
{
    CPatrolBaseAI::ResolveReferences();
    if (m_pLeader) m_pLeader->SubscribeOnce(this);
}

SFloatPoint FollowAI::GetFollowPoint() const
{
    SFloatPoint position;
    if (!m_pLeader) return position;
    m_pLeader->GetPosition(position);
    float sine, cosine;
    TableSinCos(m_pLeader->GetFacingAngle(), sine, cosine);
    // Turns the offset from the leader's frame into the map's. With the leader at 300, 200, sine 1
    // and cosine 0, an offset of 10, 0 gives the point 300, 210.
    return {position.x + m_fRelativeX * cosine - m_fRelativeY * sine,
            position.y + m_fRelativeX * sine + m_fRelativeY * cosine};
}

void FollowAI::Begin(CLayerPart* part)
{
    SetLeader(part ? CAction::FindSingleTarget(part->GetMap(), m_LeaderName, nullptr, nullptr, this, nullptr, true,
                                               nullptr, nullptr)
                   : nullptr);
    // An offset of 0, 0 counts as not measured yet; any other, such as one from a save, is kept. A
    // null part gave a null leader above, so part can be used here.
    if (m_pLeader && m_fRelativeX == 0.0f && m_fRelativeY == 0.0f) {
        SFloatPoint own, leader;
        part->GetPosition(own);
        m_pLeader->GetPosition(leader);
        const float x = own.x - leader.x, y = own.y - leader.y;
        float       sine, cosine;
        TableSinCos(m_pLeader->GetFacingAngle(), sine, cosine);
        // The inverse of the turn in GetFollowPoint: with sine 1 and cosine 0, a map distance of
        // 0, 10 is stored as 10, 0.
        m_fRelativeX = x * cosine + y * sine;
        m_fRelativeY = -x * sine + y * cosine;
    }
    CEntityAnimated* entity = AsAnimatedEntity(part);
    if (m_pLeader) m_Walk.MoveTo(entity, GetFollowPoint(), m_Walk.GetPlayRatio(), true, 0.0f, 0.0f);
    m_Walk.Begin(entity);
}

void FollowAI::Update(CLayerPart* part, float timeStep)
{
    if (!m_pLeader) return;
    CEntityAnimated* entity = AsAnimatedEntity(part);
    m_Walk.MoveTo(entity, GetFollowPoint(), m_Walk.GetPlayRatio(), true, 0.0f, 0.0f);
    // The turn waits while the walk reports that it is still going.
    if (m_Walk.Update(timeStep, entity)) return;
    m_Turn.SetAngleToTurnTo(m_pLeader->GetFacingAngle());
    m_Turn.Update(timeStep, entity);
}

void FollowAI::Notify(CObject* sender, const char* eventName)
{
    // The offset stays when the leader is dropped, so a later Begin that finds a leader takes up
    // the same place.
    if (sender && sender == m_pLeader && eventName &&
        (!strcasecmp(eventName, "Leaving Scope") || !strcasecmp(eventName, "Delete") || !strcasecmp(eventName, "Dying")))
        SetLeader(nullptr);
    CPatrolBaseAI::Notify(sender, eventName);
}

void FollowAI::DrawDebug(CLayerPart* part, CFrameInterface* frame) { m_Walk.DrawDebug(AsAnimatedEntity(part), frame); }
