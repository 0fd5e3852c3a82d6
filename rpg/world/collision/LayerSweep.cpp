// The map's sweeps: a polygon moved along a segment against the parts of the sort grid, the
// bouncing slide built on it, and the move of a movable entity towards its pending position.

#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/graphics2d/polygons/Poly2D.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/entities/animated/EntityMovable.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/sorting/SortList2D.h"

namespace {

using namespace LayerPartFlags;

// Bounds the slide's work: a mover caught between surfaces could otherwise go on trading one
// contact for the next. SlideShape handles a move still unfinished after the last round
// separately.
constexpr int kMaxSlideRounds = 5;

Poly2DMotion MotionOf(const CSweepSegment& segment)
{
    return {segment.displacement.x, segment.displacement.y, segment.direction.x, segment.direction.y, segment.length};
}

// The polygon code's contact has no velocity, so hit.velocity is lost here and FromPolygonContact
// needs it handed back.
Poly2DContact ToPolygonContact(const SCollisionHit& hit)
{
    return {hit.fraction, hit.travel.x, hit.travel.y, hit.normal.x, hit.normal.y, hit.stopPoint.x, hit.stopPoint.y};
}

SCollisionHit FromPolygonContact(const Poly2DContact& contact, const SVector2& velocity)
{
    SCollisionHit hit;
    hit.fraction = contact.time;
    hit.travel = {contact.displacementX, contact.displacementY};
    hit.normal = {contact.normalX, contact.normalY};
    hit.stopPoint = {contact.positionX, contact.positionY};
    hit.velocity = velocity;
    return hit;
}

// The query goes by address, so a handler can write its pass-through cost as well as read the
// options. The other part is null when a sweep runs without a mover.
bool AsksCalculate(CLayerPart& receiver, CLayerPart* other, CLineCollisionQuery& query)
{
    CCheckIfShouldCalculateCollision_Message check(other, &query);
    receiver.HandleMessage(&check);
    return check.ShouldCalculate();
}

float Dot(const SVector2& a, const SVector2& b) { return a.x * b.x + a.y * b.y; }

// The bounce of a vector off a surface of normal n: the part into the surface is reflected by
// the bounce factor (dropped when below the minimum bounce), the part along it loses the bounce
// friction (dropped when below the minimum bounce friction). A vector leaving the surface stays.
void Respond(SVector2& v, const SVector2& n, const SSegmentRecord& record)
{
    const float into = Dot(v, n);
    // A zero or positive product means the vector runs along the surface or away from it. A zero
    // normal also ends here and leaves the vector unchanged.
    if (into >= 0.0f) return;
    SVector2       p{n.x * into, n.y * into};
    SVector2       t{(v.x - p.x) * (1.0f - record.bounceFriction), (v.y - p.y) * (1.0f - record.bounceFriction)};
    // Squares are compared to save the roots. The test is strict, so a minimum of 0 drops nothing.
    if (record.minBounceFriction * record.minBounceFriction > Dot(t, t)) t = {};
    p = {p.x * record.bounceFactor, p.y * record.bounceFactor};
    // With v (10, 5), n (-1, 0), bounce factor 0.5 and friction 0.2, into is -10, p is (10, 0) and
    // t is (0, 4). Scaled, p is (5, 0), and v becomes (-5, 4). A minimum bounce of 6 would leave
    // only t, since 25 is not above 36.
    v = Dot(p, p) > record.minBounce * record.minBounce ? SVector2{t.x - p.x, t.y - p.y} : t;
}

const CPoly2D& PointPolygon()
{
    // Built once, on the first call. Its single vertex lies at the origin, so the position given
    // to a sweep is the point itself.
    static const CPoly2D polygon = [] {
        CPoly2D point;
        point.AddPoint(0.0f, 0.0f);
        return point;
    }();
    return polygon;
}

}  // namespace

// Collects candidates from the sort grid, narrows them by messages, then sweeps the polygon
// against each one left and keeps the contact that blocks. The result is true only for a blocking
// part, but hitPart can also be set on a false result, by a part that was passed at a raised cost.
// Without a contact record no collision notices go out.
bool CLayerSaveData::SweepShape(const CPoly2D& polygon, const SFloatPoint& position, const CSweepSegment& segment,
                                CLineCollisionQuery& query, SCollisionHit* contact, CLayerPart** hitPart,
                                CLayerPart* mover, std::uint32_t anyOf, std::uint32_t excluded)
{
    const Poly2DPoint  at{position.x, position.y};
    const Poly2DMotion motion = MotionOf(segment);
    RECT               area;
    polygon.GetBoundsAt(at, &area);
    // The bounds at the start position are stretched over the whole movement, so one grid query
    // finds the parts near any point of it.
    segment.ExtendRect(area);

    std::uint32_t required = kActive | kCollideable;
    excluded |= kTemporarilyExcluded;
    // Kind 1 accepts either height flag and so widens anyOf, while kind 2 insists on full height
    // and so tightens the required flags. Other values leave the caller's masks as they are.
    if (query.GetFourthField() == 1) anyOf |= kHalfHeight | kFullHeight;
    if (query.GetFourthField() == 2) required |= kFullHeight;
    // The loop below skips with continue and never returns, so the list always reaches its
    // release. An early return added there would keep it.
    CObjectList* found = AcquireTempObjectList();
    GetSortList().AreaQuery(*found, &area, RectKind::kBounds, required, excluded, anyOf);

    const bool    notify = mover && query.SendsCollisionMessages();
    // The contact is input as well as output: its fraction, travel and normal seed the search, so
    // a caller reusing a record must reset the fraction first, as SlideShape does before each
    // round.
    SCollisionHit nearest = contact ? *contact : SCollisionHit{};
    CLayerPart*   blocker = nullptr;
    for (std::uint32_t i = 0; i < found->GetCount(); ++i) {
        auto* candidate = static_cast<CLayerPart*>((*found)[i]);
        if (candidate == mover) continue;
        if (!AsksCalculate(*candidate, mover, query)) continue;
        if (mover && !query.IsPathTest() && !AsksCalculate(*mover, candidate, query)) continue;
        const CPoly2D* shape = candidate->GetBoundsPolygon();
        if (!shape) continue;
        SFloatPoint origin;
        candidate->GetPolygonOrigin(origin);
        // Shapes can be shared between parts, so the polygon is compared by address. A candidate
        // with the same polygon at exactly the same origin is left out, and can neither block the
        // mover nor be passed by it.
        if (shape == &polygon && origin.x == position.x && origin.y == position.y) continue;
        Poly2DContact candidateContact = ToPolygonContact(nearest);
        if (!polygon.Sweep(at, *shape, {origin.x, origin.y}, motion, &candidateContact)) continue;

        const SCollisionHit                            hit = FromPolygonContact(candidateContact, nearest.velocity);
        CWasCollision_CheckIfShouldPassThrough_Message pass(mover, &query);
        candidate->HandleMessage(&pass);
        // Only a blocking part replaces nearest. A part that lets the mover through must not
        // shorten the movement for the candidates after it.
        if (!pass.ShouldPassThrough()) {
            nearest = hit;
            blocker = candidate;
            if (hitPart) *hitPart = candidate;
        } else if (contact) {
            // A handler that raised the cost marks the part as hit without letting it stop the mover.
            if (query.TakePassThroughCost() > 1.0f && hitPart) *hitPart = candidate;
            // The cost is back at 1.0 by now even when hitPart is null, because it is taken before
            // hitPart is tested. Otherwise this part's raise would be counted for the next one
            // passed.
            if (notify) {
                CDoProcessCollision_Message passed(mover, &query, &hit, true);
                candidate->HandleMessage(&passed);
            }
        }
    }
    found->Clear();
    ReleaseTempObjectList(found);

    if (blocker && contact) {
        *contact = nearest;
        if (hitPart && notify) {
            // The blocker gets a reversed copy, since the caller still needs the contact as the
            // mover saw it.
            SCollisionHit seen = nearest;
            ReverseHit(seen);
            CDoProcessCollision_Message stopped(mover, &query, &seen, false);
            blocker->HandleMessage(&stopped);
        }
    }
    return blocker != nullptr;
}

bool CLayerSaveData::SweepPoint(const SFloatPoint& point, const CSweepSegment& segment, CLineCollisionQuery& query,
                                SCollisionHit* contact, CLayerPart** hitPart, std::uint32_t anyOf,
                                std::uint32_t excluded, CLayerPart* mover)
{
    return SweepShape(PointPolygon(), point, segment, query, contact, hitPart, mover, anyOf, excluded);
}

// Repeats the sweep with whatever movement each contact leaves over. The result tells whether
// anything was hit in any round, so it stays true when the last round runs free. The record's
// segment is used up on the way, while its velocity is left untouched.
bool CLayerSaveData::SlideShape(const CPoly2D& polygon, SFloatPoint& position, SSegmentRecord& record,
                                CLineCollisionQuery& query, SCollisionHit& contact, CLayerPart** hitPart,
                                CLayerPart* mover, std::uint32_t anyOf, std::uint32_t excluded)
{
    const SFloatPoint start = position;
    SVector2          velocity = record.velocity;
    bool              hitAny = false;
    bool              movementLeft = false;
    for (int round = 0; round < kMaxSlideRounds; ++round) {
        contact.fraction = 1.0f;
        const SVector2 delta = record.segment.displacement;
        if (!SweepShape(polygon, position, record.segment, query, &contact, hitPart, mover, anyOf, excluded)) {
            position.x += delta.x;
            position.y += delta.y;
            movementLeft = false;
            break;
        }
        hitAny = true;
        // Only the fraction is clamped; the travel is applied as the sweep reported it.
        if (contact.fraction < 0.0f) contact.fraction = 0.0f;
        position.x += contact.travel.x;
        position.y += contact.travel.y;
        // For a movement of (10, 0) stopped after (4, 0), (6, 0) remains. Against a normal of (-1,
        // 0) with no bounce the response reduces that to zero, and the slide ends at the contact.
        SVector2 remaining{delta.x - contact.travel.x, delta.y - contact.travel.y};
        if (record.minBounce >= 1.1f)
            if (CLayerHolder* session = CLayerHolder::GetSession())
                session->ReportWarning("Warning: \"Bounce >= 1.1f\" the surface should probably not bounce more than "
                                       "1.f (please tell Brannoc if this is a problem)");
        Respond(remaining, contact.normal, record);
        // The velocity takes the same response at every contact, so it ends up carrying the effect
        // of all rounds, not just the last.
        Respond(velocity, contact.normal, record);
        record.segment.SetFromVector(remaining);
        movementLeft = record.segment.length != 0.0f;
        if (!movementLeft) break;
    }
    contact.velocity = velocity;
    // Movement is still left after the final round, so the whole move is given up and the position
    // returns to the start. The normal and the velocity of the last contact are kept for the
    // caller.
    if (movementLeft) {
        position = start;
        contact.fraction = 0.0f;
        contact.travel = {};
        contact.stopPoint = {start.x, start.y};
    }
    return hitAny;
}

// Each blocker is told of its contact inside the sweep, whereas the entity hears once, after the
// slide, with the last contact.
bool CLayerSaveData::MoveEntity(CEntityMovable& entity, SCollisionHit& contact)
{
    SSegmentRecord      record;
    CLineCollisionQuery query;
    entity.GetCollisionResponse(record, query);
    // An entity that asks for no movement keeps its position and causes no messages.
    if (record.segment.displacement.x == 0.0f && record.segment.displacement.y == 0.0f) return false;

    const CPoly2D* polygon = entity.GetBoundsPolygon();
    if (!polygon) {
        // Without a polygon there is nothing to sweep, so the pending position is taken untested.
        entity.SetPosition(entity.GetPendingPosition().x, entity.GetPendingPosition().y);
        return false;
    }
    SFloatPoint position;
    entity.GetPosition(position);
    CLayerPart* hit = nullptr;
    if (SlideShape(*polygon, position, record, query, contact, &hit, &entity, 0, 0)) {
        // The response and the position come before the message, so the entity's handler already
        // finds it at its final place.
        entity.ApplyCollisionResponse(contact);
        entity.SetPosition(position.x, position.y);
        CDoProcessCollision_Message collided(hit, &query, &contact, false);
        entity.HandleMessage(&collided);
    } else {
        entity.SetPosition(entity.GetPendingPosition().x, entity.GetPendingPosition().y);
    }
    return false;
}
