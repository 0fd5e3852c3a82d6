/*
 * Moves an entity in two steps per update: the first pass turns acceleration into velocity and
 * velocity into a pending position, and UpdateAIs then carries the entity there. With
 * kTriesToCollide set the map's MoveEntity does the carrying, otherwise SetPosition places the
 * entity directly. GetCollisionResponse describes the intended move and the model's bounce values,
 * and ApplyCollisionResponse takes back the resulting velocity. The first pass must run before
 * UpdateAIs for a new velocity to count in the same update. The clear-line tests at the end only
 * ask the map's sweeps and leave the entity where it is.
 */
#include "rpg/world/entities/animated/EntityMovable.h"

#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/core/text/Str.h"
#include "rpg/models/Model.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/world/BoundedInts.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/plugins/ModelPluginHooks.h"

#include "platform/win32/system/processes/Process.h"

#include <cmath>
#include <cstdio>

IMPLEMENT_CLASS_INFO(CEntityMovable, CEntityAnimated, 9.0f)

using LayerPartFlags::kActive;
using LayerPartFlags::kStationary;
using LayerPartFlags::kTemporarilyExcluded;

void CEntityMovable::RegisterProperties(CClassInfo& info)
{
    using C = CEntityMovable;
    // Gives the byte offset of one float inside a vector member: field 1 lies 4 bytes after the
    // start, so the components must stay consecutive floats.
    const auto offset = [](auto member, std::uint32_t field) { return MemberOffset(member) + field * 4; };
    info.AddProperty(new CFloatProperty("", offset(&C::m_PendingPosition, 0), 4, 0, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("", offset(&C::m_PendingPosition, 1), 4, 0, 0.0f, nullptr, 0.0f, 0.0f));
    // The fraction of the velocity taken each update: outside 0 to 1 the velocity would grow
    // without end (a negative friction) or swing ever wider.
    info.AddProperty(new CFloatProperty("Friction", MemberOffset(&C::m_fFriction), 4, 1, 0.0f, nullptr, 0.0f, 1.0f));
    info.AddProperty(new CFloatProperty("Velocity X", "Pixels Per Second", offset(&C::m_Velocity, 0), 4, 0, 0.0f,
                                        nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Velocity Y", "Pixels Per Second", offset(&C::m_Velocity, 1), 4, 0, 0.0f,
                                        nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Acceleration X", offset(&C::m_Acceleration, 0), 4, 0, 0.0f, nullptr, 0.0f,
                                        0.0f));
    info.AddProperty(new CFloatProperty("Acceleration Y", offset(&C::m_Acceleration, 1), 4, 0, 0.0f, nullptr, 0.0f,
                                        0.0f));
}

void CEntityMovable::RunAIPassOne(float timeStep)
{
    if (HasFlags(kActive) && !(GetFlags() & kStationary)) {
        // With velocity 100, acceleration 50, friction 0.1 and a step of 0.1, the velocity becomes
        // 105, friction leaves 94.5, and the pending position advances by 9.45.
        m_Velocity = {m_Velocity.x + m_Acceleration.x * timeStep, m_Velocity.y + m_Acceleration.y * timeStep,
                      m_Velocity.z + m_Acceleration.z * timeStep};
        // Acceleration lasts for one update, so a lasting push must be set again before each pass;
        // without the reset, added accelerations would pile up.
        m_Acceleration = {};
        // Friction is taken once per update, not per second.
        m_Velocity = {m_Velocity.x - m_fFriction * m_Velocity.x, m_Velocity.y - m_fFriction * m_Velocity.y,
                      m_Velocity.z - m_fFriction * m_Velocity.z};
        m_PendingPosition.x += m_Velocity.x * timeStep;
        m_PendingPosition.y += m_Velocity.y * timeStep;
        // Height has no pending value: z takes effect here at once, while x and y wait for
        // UpdateAIs.
        SetRenderingHeightFloat(GetRenderingHeightFloat() + m_Velocity.z * timeStep);
    }
    CEntityAnimated::RunAIPassOne(timeStep);
}

void CEntityMovable::UpdateAIs(float timeStep)
{
    if (!HasFlags(kActive)) return;
    CEntityAnimated::UpdateAIs(timeStep);
    // The flags are read afresh after the animated update, so an entity made stationary during it
    // does not move any more.
    if (GetFlags() & kStationary) return;
    // Must come before the move, because an entity that has reached its pending position would
    // compare equal.
    SetAnimationFlag(AnimationFlags::kTryingToMove,
                     m_PendingPosition.x != GetX() || m_PendingPosition.y != GetY());
    CLayer* map = GetMap();
    if (map && (GetFlags() & LayerPartFlags::kTriesToCollide)) {
        SCollisionHit contact;
        map->GetSaveData().MoveEntity(*this, contact);
        return;
    }
    SetPosition(m_PendingPosition.x, m_PendingPosition.y);
}

void CEntityMovable::SetPosition(float x, float y)
{
    // Keeps the pending position in step with a direct placement; otherwise the next update would
    // pull the entity back to its old goal.
    m_PendingPosition = {x, y};
    const CRotationSequence* sequence = GetCurrentSequence();
    if ((x == GetX() && y == GetY()) || !sequence || !sequence->HasMovement()) {
        CEntityAnimated::SetPosition(x, y);
        return;
    }
    SelectEntityModelPlugin(this);
    const auto  direction = static_cast<std::uint32_t>(GetDirectionIndex(sequence));
    const float whole = static_cast<float>(GetFrameIndex()), current = GetCurFrame();
    float       dx = 0.0f, dy = 0.0f;
    // The track's movement between the fractional current frame and the whole frame becomes the
    // sprite's offset. The last argument tells whether the whole frame lies ahead of the current
    // one.
    sequence->GetMovementBetween(&dx, &dy, direction, current, whole, whole > current);
    // The logical position stays fractional and only the screen position is rounded. Flooring also
    // goes down below zero: -0.4 becomes -1, not 0.
    PlaceWithScreenPosition(x, y, FloorToBoundedInt(x + dx), FloorToBoundedInt(y + dy));
}

bool CEntityMovable::HandleMessage(CMessage* message)
{
    if (message->m_nTypeId == CCheckIfShouldCalculateCollision_Message::TypeId()) {
        auto* check = static_cast<CCheckIfShouldCalculateCollision_Message*>(message);
        // A message without a query, or with one that is no path test, falls through to the base
        // class.
        if (check->m_pQuery && check->m_pQuery->IsPathTest()) {
            check->SetDoNotCalculate();
            return true;
        }
    }
    return CEntityAnimated::HandleMessage(message);
}

void CEntityMovable::GetCollisionResponse(SSegmentRecord& record, CLineCollisionQuery&)
{
    record.segment.SetFromPoints({GetX(), GetY()}, {m_PendingPosition.x, m_PendingPosition.y});
    record.velocity = {m_Velocity.x, m_Velocity.y};
    const CModel* model = GetModel();
    // Without a model the segment and velocity are filled in, but the bounce fields keep what the
    // caller had in the record.
    if (!model) return;
    const float factor = model->GetBounceFactor();
    // Written as a negated range test so that NaN, which fails both comparisons, is caught too.
    if (!(factor >= 0.0f && factor <= 1.0f)) {
        char text[512];
        std::snprintf(text, sizeof text,
                      "Model %s has a Bounce Factor of %f. The bounce factor needs to be between 0.0 and 1.0... \r\n"
                      "If you need a Bounce Factor of more than 1 see Oskell or Brannoc.",
                      model->GetCompiledName(), static_cast<double>(factor));
        ShowErrorBox("FATAL ERROR!", text);
        ExitProcess(static_cast<UINT>(-1));
    }
    record.bounceFactor = factor;
    record.minBounce = model->GetMinBounce();
    record.bounceFriction = model->GetBounceFriction();
    record.minBounceFriction = model->GetMinBounceFriction();
}

void CEntityMovable::ApplyCollisionResponse(const SCollisionHit& contact)
{
    // Only x and y come from the contact; the vertical velocity goes on unchanged.
    m_Velocity.x = contact.velocity.x;
    m_Velocity.y = contact.velocity.y;
}

void CEntityMovable::SetSpeedAlongMovingAngle(float speed)
{
    // A negative speed moves the entity against its angle, and the z velocity is kept.
    const float a = GetMovingAngle();
    SetVelocityXY(TableCos(a) * speed, TableSin(a) * speed);
}

void CEntityMovable::GetVelocityAlongMovingAngle(SFloatPoint& out) const
{
    out = {m_Velocity.x, m_Velocity.y};
    // Besides skipping the projection for a velocity along one axis, this keeps the length below
    // from being zero, so the divisions are defined.
    if (out.x == 0.0f || out.y == 0.0f) return;
    const float a = GetMovingAngle(), c = TableCos(a), s = TableSin(a);
    const float length = std::sqrt(out.x * out.x + out.y * out.y);
    // The dot product of the velocity with the angle's direction. Velocity (3, 4) at angle 0 has
    // length 5 and projects to 3, giving (3, 0); a velocity pointing against the angle gives a
    // negative value and keeps its backward sense.
    const float projected = (c * out.x / length + s * out.y / length) * length;
    out = {c * projected, s * projected};
}

bool CEntityMovable::CanMoveTo(const SFloatPoint& point, SCollisionHit& contact)
{
    CLayer*        map = GetMap();
    const CPoly2D* polygon = GetBoundsPolygon();
    // False here does not mean a contact was found: the record is left untouched, so callers
    // should not read it as a hit.
    if (!map || !polygon) return false;
    CSweepSegment segment;
    segment.SetFromPoints({GetX(), GetY()}, {point.x, point.y});
    CLineCollisionQuery query;
    return !map->GetSaveData().SweepShape(*polygon, {GetX(), GetY()}, segment, query, &contact, nullptr, this, 0, 0);
}

namespace {

// Sets "Debug/Is Temporarily Excluded" on the part for the life of the guard, then puts back
// what the part had.
class CExcludedForTest {
public:
    // The earlier state is read in the initializer list, before the body sets the flag; read
    // afterwards, it would always be true.
    explicit CExcludedForTest(CLayerPart& part) : m_part(part), m_bHad(part.GetFlags() & kTemporarilyExcluded)
    {
        part.AddFlags(kTemporarilyExcluded);
    }
    ~CExcludedForTest()
    {
        // Makes nested guards on one part work: the inner one finds the flag already set and
        // leaves it, and the outer one removes it.
        if (!m_bHad) m_part.RemoveFlags(kTemporarilyExcluded);
    }
    // A copy would clear the flag at its own end, while the first guard still needs it.
    CExcludedForTest(const CExcludedForTest&) = delete;
    CExcludedForTest& operator=(const CExcludedForTest&) = delete;

private:
    CLayerPart& m_part;
    bool        m_bHad;
};

// The part's map position plus the offset, when one is given.
SFloatPoint OffsetMapPosition(const CLayerPart& part, const SFloatPoint* offset)
{
    SFloatPoint point;
    part.GetMapPosition(point);
    if (offset) point = {point.x + offset->x, point.y + offset->y};
    return point;
}

}  // namespace

bool CEntityMovable::HasClearLine(const SFloatPoint& target, SCollisionHit& contact, const SFloatPoint* ownOffset,
                                  CLayerPart** hitPart)
{
    CLayer* map = GetMap();
    if (!map) return false;
    const SFloatPoint from = OffsetMapPosition(*this, ownOffset);
    CSweepSegment     segment;
    segment.SetFromPoints({from.x, from.y}, {target.x, target.y});
    CLineCollisionQuery query;
    // Lives until the sweep in the return statement has finished, so the entity cannot block its
    // own line.
    CExcludedForTest    excluded(*this);
    return !map->GetSaveData().SweepPoint(from, segment, query, &contact, hitPart, 0, 0, nullptr);
}

bool CEntityMovable::HasClearLineToPart(CLayerPart& target, SCollisionHit& contact, const SFloatPoint* targetOffset,
                                        const SFloatPoint* ownOffset)
{
    CLayer* map = GetMap();
    if (!map) return false;
    const SFloatPoint from = OffsetMapPosition(*this, ownOffset);
    const SFloatPoint to = OffsetMapPosition(target, targetOffset);
    CSweepSegment     segment;
    segment.SetFromPoints({from.x, from.y}, {to.x, to.y});
    CLineCollisionQuery query;
    bool                clear;
    {
        // If the target is this entity, the second guard sees the flag set by the first and is
        // destroyed before it, so the flag still ends as it began.
        CExcludedForTest self(*this), other(target);
        clear = !map->GetSaveData().SweepPoint(from, segment, query, &contact, nullptr, 0, 0, this);
    }
    // Set for a blocked line as well, so the fraction does not tell where the hit was; use the
    // return value.
    contact.fraction = 1.0f;
    return clear;
}
