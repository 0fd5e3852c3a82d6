/*
 * Builds polygons from float points and answers questions about placed ones: containment,
 * nearness, overlap and the first contact of a moving polygon. Adding or replacing points rebuilds
 * the cached bounds and edges, which the queries then rely on. Overlap and sweep tests start with
 * the integer bounds and go on to vertices and edges only when those overlap. Sweep drives
 * SweepPoint vertex by vertex, first forwards and then with the roles swapped, while one contact
 * record carries the earliest time found so far. Positions are passed in beside the polygons, so
 * the stored points stay in the polygon's own coordinates.
 */
#include "rpg/graphics2d/polygons/Poly2D.h"

#include "rpg/core/maths/MathTables.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/graphics2d/polygons/SegmentGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTurn = 6.2831855f;
constexpr float kHalfTurn = 3.1415927f;
// Shared by all polygons. Intersects reads it to choose its margin, 4 or 1, and to decide whether
// the closing nearness pass runs.
bool g_wideIntersection = false;

Poly2DPoint Placed(const Poly2DPoint& p, const Poly2DPoint& position)
{
    return {p.x + position.x, p.y + position.y};
}

// The direction of the edge's normal in radians, with atan2's negative half lifted by a full turn:
// normal (0, -1) gives 3/2 pi, not -pi/2. ComputeEdges takes differences of these angles.
float NormalAngle(const Poly2DEdge& edge)
{
    float angle = std::atan2(edge.normalY, edge.normalX);
    if (angle < 0.0f)
        angle += kTurn;
    else if (angle >= kTurn)
        angle -= kTurn;
    return angle;
}

}  // namespace

std::int32_t TruncateToBoundedInt(float v)
{
    constexpr float kLimit = 1073741824.0f;  // 2^30
    // Converting a float outside the integer's range is undefined, so the limits come before the
    // cast. The negated comparison is also true for NaN, which a plain v <= -kLimit would let
    // through to the cast.
    if (!(v > -kLimit))                      // NaN too
        return v != v ? 0 : -(1 << 30);
    if (v > kLimit)
        return 1 << 30;
    return static_cast<std::int32_t>(v);
}

void NormalizeVector2(float* x, float* y)
{
    const float length = std::sqrt(*x * *x + *y * *y);
    // A zero vector stays (0, 0) instead of becoming NaN, so callers must cope with a result that
    // is not of unit length.
    if (length != 0.0f) {
        *x /= length;
        *y /= length;
    }
}

void CPoly2D::AddPoint(float x, float y, std::int32_t after)
{
    if (m_points.empty()) {
        m_points.push_back(Poly2DPoint{x, y});
    } else {
        const std::uint32_t last  = GetCount() - 1;
        // As an unsigned value -1 is the largest index, so the minimum turns it into the last one:
        // with 4 points, both -1 and 9 give 3.
        const std::uint32_t index = std::min(static_cast<std::uint32_t>(after), last);
        // Only the point at the insertion index is compared. Equal points may stand elsewhere in
        // the list, which is what lets Close store the first point a second time.
        if (GetCount() >= kMaxAddedPoints || m_points[index] == Poly2DPoint{x, y})
            return;
        m_points.insert(m_points.begin() + index + 1, Poly2DPoint{x, y});
    }
    ComputeBounds();
    ComputeEdges();
}

// Since AddPoint does the work, nothing is added when the last point already equals the first or
// the polygon is full, and a single point stays single.
void CPoly2D::Close()
{
    if (!m_points.empty())
        AddPoint(m_points[0].x, m_points[0].y, -1);
}

void CPoly2D::Clear()
{
    *this = CPoly2D();
}

void CPoly2D::SetPoints(const Poly2DPoint* points, std::uint32_t count)
{
    // The source must not lie inside this polygon's own vector, because assign does not allow a
    // range from the container itself.
    m_points.assign(points, points + count);
    ComputeBounds();
    ComputeEdges();
}

void CPoly2D::Translate(float dx, float dy)
{
    for (Poly2DPoint& p : m_points) {
        p.x += dx;
        p.y += dy;
    }
    // A shift leaves normals, lengths and flags as they were, so the edges need no rebuild. The
    // bounds are taken afresh from the moved points because their rounding depends on the new
    // fractions.
    ComputeBounds();
}

void CPoly2D::ComputeBounds()
{
    if (m_points.empty()) {
        m_bounds = {0, 0, 0, 0};
        m_centroidX = m_centroidY = 0.0f;
        return;
    }
    float minX = m_points[0].x, maxX = minX, minY = m_points[0].y, maxY = minY;
    for (const Poly2DPoint& p : m_points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Floor on the low side and ceiling on the high side keep the points inside the rectangle: x
    // values from 1.2 to 3.5 give left 1 and right 4.
    m_bounds = {TruncateToBoundedInt(std::floor(minX)), TruncateToBoundedInt(std::floor(minY)),
                TruncateToBoundedInt(std::ceil(maxX)), TruncateToBoundedInt(std::ceil(maxY))};
    // A vertical line or single point on a whole coordinate would get a rectangle of no width,
    // which the strict comparisons in SweptBoundsOverlap could never match. x = 3 throughout
    // becomes 3 to 4.
    if (m_bounds.right == m_bounds.left)
        m_bounds.right = m_bounds.left + 1;
    if (m_bounds.bottom == m_bounds.top)
        m_bounds.bottom = m_bounds.top + 1;

    // The mean skips the closing duplicate (the last point) unless it is the only one.
    const std::uint32_t n = GetCount() == 1 ? 1 : GetCount() - 1;
    float sumX = 0.0f, sumY = 0.0f;
    for (std::uint32_t i = 0; i < n; ++i) {
        sumX += m_points[i].x;
        sumY += m_points[i].y;
    }
    m_centroidX = sumX / static_cast<float>(n);
    m_centroidY = sumY / static_cast<float>(n);
    if (m_centroidX > -0.05f && m_centroidX < 0.05f)
        m_centroidX = 0.0f;
}

void CPoly2D::ComputeEdges()
{
    m_edges.clear();
    // Edges and flags are reset before the early return, so a polygon with fewer than two points
    // keeps nothing from its earlier shape.
    m_flags = 0;
    if (GetCount() < 2)
        return;
    for (std::uint32_t i = 0; i + 1 < GetCount(); ++i) {
        const float dx = m_points[i + 1].x - m_points[i].x, dy = m_points[i + 1].y - m_points[i].y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // Going from (0, 0) to (3, 4) gives length 5 and normal (0.8, -0.6). The order (0, 0), (1,
        // 0), (1, 1), (0, 1) makes the normals point outward, as SweepPoint needs.
        m_edges.push_back(length == 0.0f ? Poly2DEdge{0.0f, 1.0f, 0.0f} : Poly2DEdge{dy / length, -dx / length, length});
    }
    float total = 0.0f;
    bool turnsLeft = false, turnsRight = false;
    for (std::size_t i = 0; i < m_edges.size(); ++i) {
        // The first edge is compared with the last, so the turn at the closing point is counted
        // too.
        const Poly2DEdge& previous = m_edges[i == 0 ? m_edges.size() - 1 : i - 1];
        float turn = NormalAngle(m_edges[i]) - NormalAngle(previous);
        // Brings the difference back to at most half a turn either way: from 350 to 10 degrees is
        // a turn of +20, not -340.
        if (turn > kHalfTurn)
            turn -= kTurn;
        else if (turn < -kHalfTurn)
            turn += kTurn;
        total += turn;
        (turn <= 0.0f ? turnsRight : turnsLeft) = true;
    }
    // A square whose normals advance by a quarter turn at each corner totals about 6.28 and gets
    // the flag. The same square in the opposite order totals -6.28 and does not.
    if (std::fabs(total - kTurn) < 2.0f)
        m_flags |= kTurnsOnce;
    if (turnsLeft && turnsRight)
        m_flags |= kConcave;
}

bool CPoly2D::IsClosed() const
{
    // The comparison is exact, and a lone point counts as open, so VertexCountWithoutClosing still
    // reports it as one vertex.
    return GetCount() >= 2 && m_points.back() == m_points.front();
}

std::uint32_t CPoly2D::VertexCountWithoutClosing() const
{
    return IsClosed() ? GetCount() - 1 : GetCount();
}

bool CPoly2D::ContainsPoint(float x, float y) const
{
    if (m_points.empty() || x < static_cast<float>(m_bounds.left) || x > static_cast<float>(m_bounds.right) ||
        y < static_cast<float>(m_bounds.top) || y > static_cast<float>(m_bounds.bottom))
        return false;
    // Numbers the quadrants in order round the tested point, from 0 for greater x and y to 3 for
    // greater x only, so that a step to the next quadrant is +1. Equal coordinates count as
    // smaller.
    const auto quadrant = [x, y](const Poly2DPoint& v) {
        if (v.x > x)
            return v.y > y ? 0 : 3;
        return v.y > y ? 1 : 2;
    };
    int winding = 0;
    for (std::uint32_t i = 1; i < GetCount(); ++i) {
        const Poly2DPoint& a = m_points[i - 1];
        const Poly2DPoint& b = m_points[i];
        int delta = quadrant(b) - quadrant(a);
        // Quadrants 3 and 0 are neighbours, so a difference of -3 is one step forward and 3 is one
        // step back.
        if (delta == -3)
            delta = 1;
        else if (delta == 3)
            delta = -1;
        else if (delta == 2 || delta == -2) {
            // An edge into the opposite quadrant may pass the point on either side, so its x at
            // height y decides. From quadrant 2 to 0 the difference is -2, but a crossing to the
            // right goes through 3 and counts +2. Opposite quadrants lie on different sides of y,
            // so a.y - b.y is not zero.
            const float edgeX = b.x - (a.x - b.x) * (b.y - y) / (a.y - b.y);
            if (edgeX > x)
                delta = quadrant(a) - quadrant(b);
        }
        winding += delta;
    }
    // Four steps in one direction are a full circuit round the point, and either direction of the
    // outline is accepted.
    return winding == 4 || winding == -4;
}

std::int32_t CPoly2D::FindNearestVertex(const Poly2DPoint& point, float* squaredDistance, std::int32_t skip) const
{
    std::int32_t best = -1;
    float bestDistance = 1e8f;
    for (std::uint32_t i = 0; i < VertexCountWithoutClosing(); ++i) {
        if (static_cast<std::int32_t>(i) == skip)
            continue;
        const float dx = m_points[i].x - point.x, dy = m_points[i].y - point.y;
        const float d = dx * dx + dy * dy;
        // The strict comparison keeps the lowest index among equally near vertices.
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<std::int32_t>(i);
        }
    }
    // The output is left untouched when nothing is found, so the caller must check the result
    // before reading it.
    if (squaredDistance != nullptr && best >= 0)
        *squaredDistance = bestDistance;
    return best;
}

std::int32_t CPoly2D::FindNearestEdge(const Poly2DPoint& point, float radius, float* distance) const
{
    std::int32_t best = -1;
    float bestDistance = 1e8f;
    for (std::size_t i = 0; i < m_edges.size(); ++i) {
        const float d = DistanceToSegment(point, m_points[i], m_points[i + 1], nullptr);
        // The radius itself is still a hit. The distance is on the same scale as the radius, not
        // squared as in FindNearestVertex.
        if (d <= radius && d < bestDistance) {
            bestDistance = d;
            best = static_cast<std::int32_t>(i);
        }
    }
    if (distance != nullptr && best >= 0)
        *distance = bestDistance;
    return best;
}

bool CPoly2D::IsPointNear(float x, float y, float margin) const
{
    if (m_points.empty() || x < static_cast<float>(m_bounds.left) - margin ||
        x > static_cast<float>(m_bounds.right) + margin || y < static_cast<float>(m_bounds.top) - margin ||
        y > static_cast<float>(m_bounds.bottom) + margin)
        return false;
    // A point inside counts as near however far it is from the outline; the edge search matters
    // for points outside.
    return ContainsPoint(x, y) || FindNearestEdge({x, y}, margin, nullptr) >= 0;
}

float CPoly2D::GetMeanHalfExtent() const
{
    // The mean of half the width and half the height: bounds of 10 by 6 give 16 / 4 = 4.
    return static_cast<float>((m_bounds.bottom - m_bounds.top) + (m_bounds.right - m_bounds.left)) * 0.25f;
}

void CPoly2D::GetBoundsAt(const Poly2DPoint& position, RECT* out) const
{
    // The cached bounds are shifted by the rounded position, so 2.6 moves them by 3. In the
    // default rounding mode halves go to the even integer, and 2.5 moves them by 2.
    const std::int32_t x = static_cast<std::int32_t>(std::lrint(position.x));
    const std::int32_t y = static_cast<std::int32_t>(std::lrint(position.y));
    *out = {m_bounds.left + x, m_bounds.top + y, m_bounds.right + x, m_bounds.bottom + y};
}

void CPoly2D::GetSweptBoundsAt(const Poly2DPoint& position, const Poly2DMotion& motion, RECT* out) const
{
    GetBoundsAt(position, out);
    // The leading side grows by the motion's share on this axis plus 1, the trailing side by 1
    // only: length 10 with a direction of 0.5 gives 6 and 1. Without motion on the axis both sides
    // grow by 1.
    const std::int32_t growX = CeilToInt(motion.length * std::fabs(motion.directionX) + 1.0f);
    const std::int32_t growY = CeilToInt(motion.length * std::fabs(motion.directionY) + 1.0f);
    if (motion.directionX > 0.0f) {
        out->right += growX;
        out->left -= 1;
    } else {
        out->left -= growX;
        out->right += 1;
    }
    if (motion.directionY > 0.0f) {
        out->bottom += growY;
        out->top -= 1;
    } else {
        out->top -= growY;
        out->bottom += 1;
    }
}

bool CPoly2D::SweptBoundsOverlap(const Poly2DPoint& position, const CPoly2D& b, const Poly2DPoint& positionB,
                                 const Poly2DMotion& motion, std::int32_t margin) const
{
    const auto round = [](float v) { return static_cast<std::int32_t>(std::lrint(v)); };
    // The box is built relative to b, whose bounds can then be used unshifted, and spans the start
    // and the end of the motion. Positions 10 and 4, a motion of 5, bounds 0 to 2 and margin 1
    // give 5 to 14.
    const std::int32_t left = std::min(round(std::floor(position.x) - positionB.x),
                                       round(std::floor(position.x + motion.x - positionB.x))) - margin + m_bounds.left;
    const std::int32_t top = std::min(round(std::floor(position.y) - positionB.y),
                                      round(std::floor(position.y + motion.y - positionB.y))) - margin + m_bounds.top;
    const std::int32_t right = std::max(round(std::ceil(position.x - positionB.x)),
                                        round(std::ceil(position.x + motion.x - positionB.x))) + m_bounds.right + margin;
    const std::int32_t bottom = std::max(round(std::ceil(position.y - positionB.y)),
                                         round(std::ceil(position.y + motion.y - positionB.y))) + m_bounds.bottom + margin;
    return std::max(b.m_bounds.left, left) < std::min(b.m_bounds.right, right) &&
           std::max(b.m_bounds.top, top) < std::min(b.m_bounds.bottom, bottom);
}

bool CPoly2D::Intersects(const Poly2DPoint& position, const CPoly2D* b, const Poly2DPoint& positionB) const
{
    if (m_points.empty() || b == nullptr || b->m_points.empty())
        return false;
    const float margin = g_wideIntersection ? 4.0f : 1.0f;
    // An empty motion reduces the swept test to a plain overlap of the grown bounds.
    if (!SweptBoundsOverlap(position, *b, positionB, Poly2DMotion{}, CeilToInt(margin)))
        return false;

    // ContainsPoint knows no position, so vertices are first carried into the other polygon's own
    // coordinates.
    const Poly2DPoint aToB{position.x - positionB.x, position.y - positionB.y};
    const Poly2DPoint bToA{-aToB.x, -aToB.y};
    for (std::uint32_t i = 0; i < VertexCountWithoutClosing(); ++i)
        if (b->ContainsPoint(m_points[i].x + aToB.x, m_points[i].y + aToB.y))
            return true;
    // Both directions are needed: when this polygon encloses b, none of its own vertices lies
    // inside b.
    for (std::uint32_t i = 0; i < b->VertexCountWithoutClosing(); ++i)
        if (ContainsPoint(b->m_points[i].x + bToA.x, b->m_points[i].y + bToA.y))
            return true;

    // Two bars crossed like a plus sign overlap with no vertex of one inside the other, so the
    // edges are tested pair by pair as well.
    for (std::size_t i = 0; i < m_edges.size(); ++i) {
        const Poly2DPoint a1 = Placed(m_points[i], position), a2 = Placed(m_points[i + 1], position);
        for (std::size_t j = 0; j < b->m_edges.size(); ++j) {
            const Poly2DPoint b1 = Placed(b->m_points[j], positionB), b2 = Placed(b->m_points[j + 1], positionB);
            float x = 0.0f, y = 0.0f;
            if (a1 == b1 || IntersectSegments(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y, x, y, true) == 1)
                return true;
        }
    }

    // In wide mode, polygons that stay apart still count as intersecting when a vertex of one
    // comes within 4 units of an edge of the other.
    if (g_wideIntersection) {
        for (std::uint32_t i = 0; i < VertexCountWithoutClosing(); ++i)
            if (b->IsPointNear(m_points[i].x + aToB.x, m_points[i].y + aToB.y, margin))
                return true;
        for (std::uint32_t i = 0; i < b->VertexCountWithoutClosing(); ++i)
            if (IsPointNear(b->m_points[i].x + bToA.x, b->m_points[i].y + bToA.y, margin))
                return true;
    }
    return false;
}

// Moves one point past this polygon, placed at positionB, and keeps the earliest hit. The outline
// is treated as pushed out by 1 unit, with flat sides and round corners, so contact happens at
// distance 1. It returns true only when it improved the record it was given.
bool CPoly2D::SweepPoint(const Poly2DPoint& point, const Poly2DPoint& positionB, const Poly2DMotion& motion,
                         Poly2DContact* contact) const
{
    bool found = false;
    // An already-touching contact (time <= 0) has no displacement.
    const auto take = [&](float time, float normalX, float normalY, const Poly2DPoint& at) {
        // A tie keeps the earlier record, and a hit exactly at the time set by the caller is not
        // reported.
        if (time >= contact->time)
            return;
        const float moved = std::max(time, 0.0f);
        // The time is stored unclamped, so among several contacts that already touch, the closest
        // one has the lowest time and wins.
        contact->time = time;
        contact->displacementX = moved * motion.x;
        contact->displacementY = moved * motion.y;
        contact->normalX = normalX;
        contact->normalY = normalY;
        contact->positionX = at.x;
        contact->positionY = at.y;
        found = true;
    };
    for (std::size_t i = 0; i < m_edges.size(); ++i) {
        const Poly2DEdge& edge = m_edges[i];
        // Only edges whose outward normal faces the oncoming point can be hit. A zero direction
        // gives 0 here and skips them all.
        if (edge.normalX * motion.directionX + edge.normalY * motion.directionY >= 0.0f)
            continue;
        const Poly2DPoint a = Placed(m_points[i], positionB), b = Placed(m_points[i + 1], positionB);
        Poly2DPoint closest;
        const float distance = DistanceToSegment(point, a, b, &closest);
        if (distance > motion.length + 1.01f)
            continue;
        float separationX = point.x - closest.x, separationY = point.y - closest.y;
        NormalizeVector2(&separationX, &separationY);
        // The point is already at contact distance and still approaching. A distance of 0.25 gives
        // time -0.75, and 1.005 gives 0. A point exactly on the edge has no separation direction
        // and goes on to the tests below.
        if (distance <= 1.01f && separationX * motion.directionX + separationY * motion.directionY < 0.0f) {
            take(std::min(1.0f, distance) - 1.0f, separationX, separationY, point);
            continue;
        }
        // With a touching contact on record, a hit further along the path could not come earlier.
        if (contact->time > 0.0f) {
            const Poly2DPoint end{point.x + motion.x, point.y + motion.y};
            // The normals have unit length, so reaching the shifted edge means being 1 unit away
            // from the real one.
            const Poly2DPoint movedA{a.x + edge.normalX, a.y + edge.normalY};
            const Poly2DPoint movedB{b.x + edge.normalX, b.y + edge.normalY};
            float along = 0.0f;
            if (IntersectMovingSegment(point, end, movedA, movedB, &along) == 1) {
                take(along, edge.normalX, edge.normalY,
                     {point.x + along * motion.x, point.y + along * motion.y});
                continue;
            }
        }
        // The edge's end points as round obstacles of radius 1.
        for (const Poly2DPoint& corner : {a, b}) {
            // The time below is divided by the motion's length, so it must not be zero.
            if (motion.length <= 0.0f)
                break;
            const Poly2DPoint end{point.x + motion.x, point.y + motion.y};
            if (DistanceToSegment(corner, point, end, nullptr) > 1.0f)
                continue;
            // t is a distance along the unit direction; dividing it by the motion's length makes
            // it a fraction comparable with the other times.
            const float t = TimeToReachDistance(corner, 1.0f, point, motion.directionX, motion.directionY);
            if (t <= 0.0f)
                continue;
            const Poly2DPoint at{point.x + t * motion.directionX, point.y + t * motion.directionY};
            float normalX = at.x - corner.x, normalY = at.y - corner.y;
            if (normalX == 0.0f && normalY == 0.0f)
                normalX = 1.0f;
            NormalizeVector2(&normalX, &normalY);
            take(t / motion.length, normalX, normalY, at);
        }
    }
    return found;
}

bool CPoly2D::Sweep(const Poly2DPoint& position, const CPoly2D& b, const Poly2DPoint& positionB,
                    const Poly2DMotion& motion, Poly2DContact* contact) const
{
    // b needs at least one edge to be hit, while the moving polygon may be a single point.
    if (m_points.empty() || b.GetCount() < 2 || !SweptBoundsOverlap(position, b, positionB, motion, 1))
        return false;

    bool found = false;
    const std::uint32_t vertices = VertexCountWithoutClosing();
    for (std::uint32_t i = 0; i < vertices; ++i) {
        // True when the edge exists and its normal points against the motion. A missing neighbour
        // gives false, so the end vertices of an open polygon are still tested.
        const auto facesAway = [&](std::int64_t e) {
            if (e < 0 || e >= static_cast<std::int64_t>(m_edges.size()))
                return false;
            return m_edges[e].normalX * motion.directionX + m_edges[e].normalY * motion.directionY < 0.0f;
        };
        const std::int64_t before = i == 0 ? (IsClosed() ? static_cast<std::int64_t>(m_edges.size()) - 1 : -1) : i - 1;
        // A vertex between two edges that both face backwards trails behind the polygon and cannot
        // touch first.
        if (facesAway(before) && facesAway(i))
            continue;
        found |= b.SweepPoint(Placed(m_points[i], position), positionB, motion, contact);
    }
    // A contact without displacement already allows no movement, so the swapped pass could not
    // shorten it.
    if (found && contact->displacementX == 0.0f && contact->displacementY == 0.0f)
        return true;

    // A corner of b can strike the middle of one of this polygon's sides, which the first pass
    // does not see. Moving b the opposite way past a resting polygon is the same relative motion.
    const Poly2DMotion reverse{-motion.x, -motion.y, -motion.directionX, -motion.directionY, motion.length};
    // Starting from a copy of the current contact means that only earlier hits are accepted.
    Poly2DContact reverseContact = *contact;
    bool reverseFound = false;
    for (std::uint32_t i = 0; i < b.VertexCountWithoutClosing(); ++i)
        reverseFound |= SweepPoint(Placed(b.m_points[i], positionB), position, reverse, &reverseContact);
    if (reverseFound && reverseContact.time < contact->time) {
        *contact = reverseContact;
        contact->displacementX = -reverseContact.displacementX;
        contact->displacementY = -reverseContact.displacementY;
        contact->normalX = -reverseContact.normalX;
        contact->normalY = -reverseContact.normalY;
        // The swapped pass recorded b's vertex after moving it backwards. With motion (10, 0),
        // time 0.4 and the vertex at x = 20 it holds 16; adding the displacement 4 returns to 20,
        // and the normal -1 gives 19, one unit off the vertex.
        contact->positionX += contact->normalX + contact->displacementX;
        contact->positionY += contact->normalY + contact->displacementY;
    }
    return found || reverseFound;
}

void CPoly2D::DrawOutline(CFrameInterface* frame, float dx, float dy, const CColor* color, std::uint32_t leaveOut) const
{
    if (GetCount() == 1) {
        const std::int32_t x = static_cast<std::int32_t>(m_points[0].x + dx);
        const std::int32_t y = static_cast<std::int32_t>(m_points[0].y + dy);
        frame->SetPixel(x, y, color);
        frame->DrawRectXY(x - 5, y - 5, x + 5, y + 5, color);
        return;
    }
    // Adding leaveOut on the left avoids an unsigned subtraction that would wrap: 3 points with
    // leaveOut 5 draw nothing. On a closed polygon, 1 omits the closing side.
    for (std::uint32_t i = 0; i + leaveOut + 1 < GetCount(); ++i)
        frame->DrawLineFloat(m_points[i].x + dx, m_points[i].y + dy, m_points[i + 1].x + dx, m_points[i + 1].y + dy,
                             color);
}

// This is a plain switch without a count, so a single disable ends it however often it was
// enabled.
void CPoly2D::EnableWideIntersection() { g_wideIntersection = true; }
void CPoly2D::DisableWideIntersection() { g_wideIntersection = false; }
bool CPoly2D::IsWideIntersectionEnabled() { return g_wideIntersection; }
