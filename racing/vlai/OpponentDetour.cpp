// The opponent's obstacle detour: gathering the obstacles in its way and planning the chain of
// corners round them.

#include "racing/vlai/Opponent.h"

#include "racing/vlai/DetourGeometry.h"
#include "racing/vlai/brain/RaceLine.h"
#include "racing/vlcar/Car.h"
#include "racing/vlgame/world/obstacles/ObstacleGrid.h"
#include "racing/vlgame/world/roads/GroundPlane.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Lists the obstacles in the car's way and searches for the cheapest chain of corners leading past
// them to the steering target. GatherObstacles must run first in a frame: it fills the blocking
// list and the hit times that PlanDetour and its steps read by the same index. PlanDetour then
// works out four passing corners per blocking obstacle, tries a first leg round each one on either
// side, and lets SearchDetour extend the chain recursively. Corners, pair flags and the best
// result are shared through m_search, so a search cannot be nested or overlapped with another on
// the same opponent.
constexpr float kLookAheadTime = 2.0f;
constexpr int   kPathPoints = 12;
constexpr int   kMaxBlocking = 9;   // a split truck's second face may make it 10
constexpr float kNoDetour = FLT_MAX;

// Flags of the pair table, for a leg that left its obstacle on the minus side; the plus side's
// are these times 16.
constexpr std::uint8_t kPairDone = 1, kPairReachA = 2, kPairReachC = 4;

using aiDetour::Side;
using aiDetour::SidePassed;
using aiDetour::Turn;

} // namespace

// Needs a car and a controller, since both are dereferenced unchecked. The path pointers refer to
// this opponent's own curve arrays, so the frame shows whatever curve they hold when it is read.
// The target stays null here; a caller that wants one obstacle left out has to set it.
aiDetourFrame aiOpponent::DetourFrame() const
{
    aiDetourFrame frame;
    const Matrix34& m = *GetCar()->GetMatrix();
    frame.position = m.d;
    frame.forward = -m.c;
    frame.heading = aiGround::Unit(m_heading);
    frame.velocity = m_velocity;
    frame.speed = m_speed;
    frame.halfWidth = m_halfWidth;
    frame.halfLength = m_halfLength;
    frame.pathPoints = m_curvePoints;
    frame.pathDirections = m_curveTangents;
    frame.steerTarget = m_target.position;
    frame.raceLine = &m_brain->RaceLine();
    frame.grid = m_race != nullptr ? m_race->obstacles : nullptr;
    frame.self = this;
    return frame;
}

// Distances that are not finite never pass the comparison, so such a point yields index 0 and the
// result is a usable index in every case.
int aiOpponent::NearestPathPoint(const aiDetourFrame& frame, const Vector3& p)
{
    int   best = 0;
    float bestD2 = FLT_MAX;
    for (int i = 0; i < kPathPoints; ++i) {
        const float d2 = (p - frame.pathPoints[i]).Mag2();
        if (d2 < bestD2) {
            bestD2 = d2;
            best = i;
        }
    }
    return best;
}

float aiOpponent::SignedPathDistance(const aiDetourFrame& frame, const Vector3& p)
{
    int   best = 0;
    float bestD2 = FLT_MAX;
    // Points 0 to 9 are measured as points; point 10 is handled below as a line, and point 11 is
    // not used.
    for (int i = 0; i < 10; ++i) {
        const Vector3 d = aiGround::Flat(p - frame.pathPoints[i]);
        const float   d2 = aiGround::Dot(d, d);
        if (d2 < bestD2) {
            bestD2 = d2;
            best = i;
        }
    }
    // The last point stands for the line on through it along its direction.
    const Vector3 t = aiGround::Unit(frame.pathDirections[10]);
    // Crossed with a unit direction, the offset gives the perpendicular distance to the line, so
    // an obstacle far past the curve's end is still judged by how far sideways it lies.
    const float   across = aiGround::Cross2(p - frame.pathPoints[10], t);
    if (across * across < bestD2) {
        bestD2 = across * across;
        best = 10;
    }
    // Only the sign comes from here, the size being the distance found above. A point exactly on
    // the path counts as plus.
    const float side = aiGround::Dot(p - frame.pathPoints[best], Side(frame.pathDirections[best]));
    return side >= 0.0f ? std::sqrt(bestD2) : -std::sqrt(bestD2);
}

// Overwrites m_faces on success, and the blocking list keeps pointers to them, so at most one
// truck may be split per gathering.
bool aiOpponent::SplitTruck(const aiObstacle& obstacle, const Vector3& direction)
{
    Matrix34 trailer;
    Vector3  boxCentre;
    if (obstacle.GetObstacleKind() != aiObstacle::kAmbient || !obstacle.GetTrailer(trailer, boxCentre))
        return false;
    const Matrix34& m = obstacle.GetMatrix();
    // Both directions being unit length, 0.4 is the cosine of about 66 degrees: a truck whose long
    // axis lies closer than that to the driving direction stays one obstacle.
    if (std::fabs(aiGround::Dot(m.c, direction)) > 0.4f)
        return false;
    float halfWidth = 0.0f, halfLength = 0.0f;
    obstacle.GetExtents(halfWidth, halfLength);
    const Vector3 velocity = obstacle.GetVelocity();

    aiAuxiliaryFace& cab = m_faces[0];
    cab.matrix = m;
    // Local minus z is forward, so the box centre sits 2.3 m ahead of the truck's origin. With the
    // half length of 3.95 m it spans from 6.25 m ahead to 1.65 m behind.
    m.Transform(Vector3{0.0f, 0.0f, -2.3f}, cab.matrix.d);
    cab.halfWidth = halfWidth;
    cab.halfLength = 3.95f;
    cab.velocity = velocity;

    aiAuxiliaryFace& back = m_faces[1];
    back.matrix = m;
    // Only the position comes from the trailer; the box keeps the truck's own orientation, copied
    // above.
    trailer.Transform(boxCentre + Vector3{0.0f, 0.1f, 0.0f}, back.matrix.d);
    back.halfWidth = halfWidth;
    back.halfLength = 2.6f;
    back.velocity = velocity;
    return true;
}

void aiOpponent::GatherObstacles(const aiDetourFrame& frame)
{
    const Globals& g = Shared();
    // Cleared before any early return, so a frame that gathers nothing also leaves PlanDetour with
    // nothing to do.
    m_nearbyCount = m_blockingCount = 0;
    m_truckSplit = 0;
    const Vector3 front = frame.position + frame.forward * frame.halfLength;
    // The added 1 m/s keeps the vector from vanishing at standstill: a resting car gets 2 m, one
    // at 15 m/s gets 32 m. The sweep length below is raised to at least 20 m.
    const Vector3 ahead = frame.pathDirections[0] * ((frame.speed + 1.0f) * kLookAheadTime);
    const float   reach = ahead.Mag();
    if (!(reach >= 1.0f) || frame.grid == nullptr)   // also a NaN speed or direction
        return;
    const Vector3 u = ahead * (1.0f / reach);
    const float   length = std::max(reach, 20.0f);

    const aiObstacle* cells[9] = {};
    frame.grid->Query(frame.grid->CellOf(frame.position), frame.heading, cells);
    // A wide first pass with a 10 m radius. The cap of 24 applies in grid order, before the
    // sorting by distance.
    for (const aiObstacle* head : cells)
        for (const aiObstacle* o = head; o != nullptr && m_nearbyCount < kMaxGathered; o = o->NextInCell())
            if (o != frame.self && o != frame.target && o->TestSweep(front, u, length, frame.velocity, 10.0f))
                m_nearby[m_nearbyCount++] = o;

    const Vector3 car = frame.position;
    std::sort(m_nearby, m_nearby + m_nearbyCount, [&car](const aiObstacle* a, const aiObstacle* b) {
        return (a->GetMatrix().d - car).Mag2() < (b->GetMatrix().d - car).Mag2();
    });
    // The view array filled at the end has only this many entries.
    m_nearbyCount = std::min(m_nearbyCount, kMaxNearby);

    const bool raceLine = frame.raceLine != nullptr && frame.raceLine->Valid();
    for (int i = 0; i < m_nearbyCount && m_blockingCount < kMaxBlocking; ++i) {
        const aiObstacle& o = *m_nearby[i];
        const Vector3     p = o.GetMatrix().d;
        // Within 4 m of the steering target an obstacle is not avoided, as going round it would
        // lead away from the very point the car steers for.
        if ((p - frame.steerTarget).Mag2() < 16.0f)
            continue;
        // Drops obstacles that pull away or cannot be met within 2 s. Behind a car doing 25 m/s at
        // 20 m/s, w is -5 and the product -100, so it is skipped; at a relative speed of 5 m/s
        // only obstacles within 10 m of the front remain.
        const Vector3 w = frame.velocity - o.GetVelocity();
        if (w.Dot(frame.velocity) < -0.1f || (p - front).Mag() > w.Mag() * kLookAheadTime)
            continue;
        float hit = 0.0f;
        // The second sweep is as narrow as the car plus its margin, 1.4 m with the default values,
        // and also yields the time of the hit.
        if (!o.TestSweep(front, u, length, frame.velocity, g.obstructionMargin + frame.halfWidth, &hit))
            continue;
        m_nearbyHit[i] = hit;
        if (raceLine) {
            float       halfWidth = 0.0f, halfLength = 0.0f;
            const float radius = o.GetExtents(halfWidth, halfLength);
            // Judges the obstacle where it will be at the hit time, not where it is now. With a
            // radius of 2.5 m it stops counting once it is more than 3.5 m from the path.
            if (std::fabs(SignedPathDistance(frame, p + o.GetVelocity() * hit)) > radius + 1.0f)
                continue;
        }
        // The two boxes share the truck's hit time and take two entries, which is why the loop
        // stops at 9: a split at 8 gives 10, the size of the arrays.
        if (m_truckSplit == 0 && SplitTruck(o, u)) {
            m_truckSplit = 1;
            for (const aiAuxiliaryFace& face : m_faces) {
                m_blockingHit[m_blockingCount] = hit;
                m_blocking[m_blockingCount++] = &face;
            }
        } else {
            m_blockingHit[m_blockingCount] = hit;
            m_blocking[m_blockingCount++] = &o;
        }
    }

    // Copies every nearby obstacle, blocking or not; a split truck remains a single entry here.
    for (int i = 0; i < m_nearbyCount; ++i) {
        const aiObstacle& o = *m_nearby[i];
        aiBrainObstacle&  view = m_nearbyView[i];
        view.position = o.GetMatrix().d;
        view.velocity = o.GetVelocity();
        view.forward = -o.GetMatrix().c;
        o.GetExtents(view.halfWidth, view.halfLength);
        view.type = o.GetObstacleKind();
    }
}

// Returns the lowest list index that is hit, which need not be the first one met along the leg.
// Height is ignored.
int aiOpponent::FirstBlocking(const aiDetourFrame& frame, const Vector3& from, const Vector3& to, float radius,
                              int skip) const
{
    const Vector3 v = aiGround::Flat(to - from);
    const float   length = aiGround::Length(v);
    // A leg with no length, or one that is not a number, counts as clear; this also guards the
    // division below.
    if (!(length >= 1e-6f))
        return -1;
    const Vector3 u = v * (1.0f / length);
    for (int i = 0; i < m_blockingCount; ++i)
        if (i != skip && m_blocking[i]->TestSweep(from, u, length, frame.velocity, radius))
            return i;
    return -1;
}

void aiOpponent::PrepareDetourCorners(const aiDetourFrame& frame)
{
    const Globals& g = Shared();
    DetourSearch&  s = m_search;
    const Vector3  car = frame.position;
    for (int i = 0; i < m_blockingCount; ++i) {
        const int k = NearestPathPoint(frame, m_blocking[i]->GetMatrix().d);
        // The corners are laid out along the path direction nearest the obstacle, so on a bend
        // they follow the road there and not the car's present heading.
        m_blocking[i]->PassingCorners(m_blockingHit[i], frame.pathDirections[k], g.passingMargin + frame.halfWidth,
                                      s.a[i], s.b[i], s.c[i], s.d[i]);
        // A side the car is already beside leads on from its front corner (at least 3 m ahead).
        if (SidePassed(car, s.a[i], s.b[i], true)) {
            if ((s.b[i] - car).Mag2() < 3.0f)
                s.b[i] = car + frame.heading * 3.0f;
            // Aimed and leaving corner become one point, so the chain does not steer back to a
            // corner already passed.
            s.a[i] = s.b[i];
        }
        if (SidePassed(car, s.c[i], s.d[i], false)) {
            if ((s.d[i] - car).Mag2() < 3.0f)
                s.d[i] = car + frame.heading * 3.0f;
            s.c[i] = s.d[i];
        }
    }
}

void aiOpponent::DetourCorners(int i, bool minus, Vector3& aimed, Vector3& leaving) const
{
    aimed = minus ? m_search.a[i] : m_search.c[i];
    leaving = minus ? m_search.b[i] : m_search.d[i];
}

bool aiOpponent::FirstDetourLeg(const aiDetourFrame& frame, int i, bool minus, Vector3& p, Vector3& q, float& cost) const
{
    const Vector3 car = frame.position;
    const float   clearance = Shared().obstructionMargin + frame.halfWidth;
    DetourCorners(i, minus, p, q);
    cost = 0.0f;
    if (frame.raceLine != nullptr && frame.raceLine->Valid()) {
        const float off = frame.raceLine->DistanceFromSegment(p);
        // A corner measuring 0.5 m from the race line costs 0.75, one at 2 m or more nothing. This
        // is added to the turning costs and so weighs against them.
        if (off < 2.0f)
            cost = (2.0f - off) * 0.5f;
    }
    // Rejects a corner that is not ahead in the steering direction, or a leaving corner within 3 m
    // of the car.
    if (aiGround::Dot(p - car, frame.pathDirections[0]) <= 0.0f || (q - car).Mag2() <= 9.0f)
        return false;
    const int     k = NearestPathPoint(frame, p);
    const Vector3 onPath = frame.pathPoints[k];
    const float   sigma = aiGround::Dot(p - onPath, Side(frame.pathDirections[k]));
    // On the minus side a corner left of the path means the path already runs further out than the
    // corner, and the plus side mirrors this. The path point then replaces both corners, provided
    // the way to it is clear.
    const bool    beyondPath = minus ? sigma > 0.0f : sigma < 0.0f;
    // Obstacle i is left out of both sweeps because the leg ends right beside it.
    if (beyondPath && FirstBlocking(frame, car, onPath, clearance, i) < 0)
        p = q = onPath;
    else if (FirstBlocking(frame, car, p, clearance, i) >= 0)
        return false;
    return true;
}

bool aiOpponent::PlanDetour(const aiDetourFrame& frame, Vector3& lookPoint, Vector3& lookDirection)
{
    if (m_blockingCount == 0)
        return false;
    DetourSearch& s = m_search;
    s.bestCost = kNoDetour;
    s.depth = 0;
    PrepareDetourCorners(frame);
    // The flags depend on this frame's corners, so they must be cleared before each search.
    // Entries are single bytes, which makes the byte size also the element count.
    std::fill(&s.pairs[0][0], &s.pairs[0][0] + sizeof s.pairs, std::uint8_t{0});
    for (int i = 0; i < m_blockingCount; ++i)
        for (const bool minus : {true, false}) {
            Vector3 p, q;
            float   cost = 0.0f;
            if (!FirstDetourLeg(frame, i, minus, p, q, cost))
                continue;
            // Remembered outside the recursion because the car only needs the chain's first
            // corner, however long the chain becomes.
            s.candidate = p;
            SearchDetour(frame, frame.position, frame.heading, i, p, q, minus, cost);
        }
    if (s.bestCost == kNoDetour)
        return false;
    lookPoint = s.bestFirst;
    lookDirection = frame.pathDirections[NearestPathPoint(frame, lookPoint)];
    return true;
}

// Adds one leg to the chain, from `from` to `first`, then either extends it round a later obstacle
// or closes it at the steering target. The cost is passed by value, so sibling branches do not
// affect each other.
void aiOpponent::SearchDetour(const aiDetourFrame& frame, const Vector3& from, const Vector3& previousDirection,
                              int index, const Vector3& first, const Vector3& leaving, bool minusSide, float cost)
{
    DetourSearch& s = m_search;
    const Vector3 v = aiGround::Flat(first - from);
    // A leg turning more than 90 degrees from the previous one ends the chain.
    if (aiGround::Dot(v, previousDirection) < 0.0f)
        return;
    // A leg shorter than about 3 cm has no dependable direction and keeps the previous one, adding
    // no real turn.
    const Vector3 d = aiGround::Dot(v, v) >= 0.001f ? aiGround::Unit(v) : previousDirection;
    cost += Turn(d, previousDirection);
    // Cutting off here is valid only as long as later legs cannot lower the cost.
    if (s.bestCost != kNoDetour && cost > s.bestCost)
        return;

    const bool blocked = FirstBlocking(frame, leaving, frame.steerTarget, frame.halfWidth, -1) >= 0;
    // With the default limit of 3, depths 0 to 3 may extend, so a chain rounds at most five
    // obstacles. The last obstacle in the list has no successor and goes straight to closing.
    if (blocked && s.depth <= Shared().maxRecursion && index != m_blockingCount - 1) {
        const float        clearance = Shared().obstructionMargin + frame.halfWidth;
        const std::uint8_t scale = minusSide ? 1 : 16;
        ++s.depth;
        // Only later entries follow, so no obstacle repeats in a chain and the recursion must end.
        for (int j = index + 1; j < m_blockingCount; ++j) {
            if (aiGround::Dot(m_blocking[j]->GetMatrix().d - from, d) <= 0.0f)
                continue;
            std::uint8_t& flags = s.pairs[index][j];
            // Each pair and leaving side is swept once per search, and later chains reuse the
            // answer. Reaching corner a from the plus side, for instance, is stored as 2 times 16,
            // bit 32.
            if ((flags & (kPairDone * scale)) == 0) {
                flags = static_cast<std::uint8_t>(flags | kPairDone * scale);
                if (FirstBlocking(frame, leaving, s.a[j], clearance, -1) < 0)
                    flags = static_cast<std::uint8_t>(flags | kPairReachA * scale);
                if (FirstBlocking(frame, leaving, s.c[j], clearance, -1) < 0)
                    flags = static_cast<std::uint8_t>(flags | kPairReachC * scale);
            }
            if ((flags & (kPairReachA * scale)) != 0)
                SearchDetour(frame, leaving, d, j, s.a[j], s.b[j], true, cost);
            if ((flags & (kPairReachC * scale)) != 0)
                SearchDetour(frame, leaving, d, j, s.c[j], s.d[j], false, cost);
        }
        --s.depth;
        // A blocked chain that may still be extended is never closed itself; if no successor is
        // reachable it yields no result.
        return;
    }

    Vector3     e = frame.steerTarget - leaving;
    float       total = cost;
    if (e.Mag2() >= 0.001f) {
        e.Normalize();
        // A chain that is still blocked at the depth limit or at the last obstacle remains a
        // candidate, but pays an extra 1.0, so it wins only when clear ones cost more.
        total += Turn(e, d) + (blocked ? 1.0f : 0.0f);
    }
    // The strict comparison lets the chain found first win a tie: the lower starting index, and
    // the minus side before the plus side.
    if (total < s.bestCost) {
        s.bestCost = total;
        s.bestFirst = s.candidate;
    }
}
