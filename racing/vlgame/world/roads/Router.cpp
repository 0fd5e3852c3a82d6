/*
 * Answers where a point lies on the road network and which road, rail or node comes next towards a
 * goal. Build records the bounds, sorts roads into a square grid and sizes the work arrays; it has
 * to run again whenever the network's tables change size or place. Rail lookups go through the
 * grid, while road and node lookups scan their whole tables. The searches are breadth-first and
 * share m_distance, m_queue and m_parent even though the methods are const, so each one overwrites
 * the results of the last.
 */
#include "racing/vlgame/world/roads/Router.h"

#include "racing/vlgame/world/roads/GroundPlane.h"
#include "racing/vlgame/world/roads/RailNetwork.h"
#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/core/Output.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace aiGround;

namespace {

// A hop count, not an index, though it has the same value as kNone. Tables hold at most 65535
// records, so real hop counts stay below it.
constexpr std::uint16_t kUnreached = 0xFFFF;
constexpr int           kMaxCells = 1 << 20;

// Works on the ground plane and returns the clamped parameter of the nearest point in t; a
// zero-length segment is treated as the point a.
float SegmentDistance(const Vector3& p, const Vector3& a, const Vector3& b, float& t)
{
    const Vector3 along = b - a;
    const float   length2 = Dot(along, along);
    t = length2 > 0.0f ? std::clamp(Dot(p - a, along) / length2, 0.0f, 1.0f) : 0.0f;
    return Distance(p, a + along * t);
}

} // namespace

// Only the network's address is kept, so the network must outlive the router's use of it.
void aiRouter::Build(const aiRailNetwork& network)
{
    m_network = &network;
    const aiRailNetwork& roads = network;
    const float          big = std::numeric_limits<float>::max();
    // Starting from an inverted box lets the first road or node set every bound it touches.
    m_min = {big, big, big};
    m_max = {-big, -big, -big};
    for (int i = 0; i < roads.RoadCount(); ++i) {
        const aiRoad& road = *roads.GetRoad(i);
        m_min.x = std::min(m_min.x, road.centreX - road.radius);
        m_min.z = std::min(m_min.z, road.centreZ - road.radius);
        m_max.x = std::max(m_max.x, road.centreX + road.radius);
        m_max.z = std::max(m_max.z, road.centreZ + road.radius);
    }
    for (int i = 1; i < roads.NodeCount(); ++i) {   // node 0 is no lane end
        const aiRailNode& node = *roads.GetNode(i);
        m_min.x = std::min(m_min.x, node.position.x);
        m_min.z = std::min(m_min.z, node.position.z);
        m_max.x = std::max(m_max.x, node.position.x);
        m_max.z = std::max(m_max.z, node.position.z);
        m_min.y = std::min(m_min.y, node.position.y);
    }
    // Without roads the box would still be inverted or span nodes alone, so it collapses to the
    // origin and gives a single cell.
    if (roads.RoadCount() == 0)
        m_min = m_max = VEC3_ZERO;
    if (m_min.y == big)
        m_min.y = 0.0f;
    // A network spread wider than an int's worth of cells is refused below, not wrapped.
    m_columns = std::max(1, coreSaturateToInt(std::ceil((m_max.x - m_min.x) / kCellSize)));
    m_rows = std::max(1, coreSaturateToInt(std::ceil((m_max.z - m_min.z) / kCellSize)));
    // The product is taken in long long because two saturated ints would overflow an int. With the
    // grid set to 0 by 0, Cell answers -1 for every point, while the scans over whole tables still
    // work.
    if (static_cast<long long>(m_columns) * m_rows > kMaxCells) {
        coreErrorf("aiRouter:Build - %d x %d cells, the city is too large for the router's grid", m_columns, m_rows);
        m_columns = m_rows = 0;
    }
    // Unused slots stay kNone, which is how RunningOnRail finds the end of a cell's list.
    m_cells.assign(static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows) * kRoadsPerCell, kNone);
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column) {
            const float x0 = m_min.x + static_cast<float>(column) * kCellSize, z0 = m_min.z + static_cast<float>(row) * kCellSize;
            // Cells are stored row by row: in a grid 10 columns wide, column 2 of row 1 is cell 12
            // and its slots start at 12 * kRoadsPerCell.
            std::uint16_t* cell = &m_cells[(static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) + static_cast<std::size_t>(column)) * kRoadsPerCell];
            int            count = 0;
            // A full cell keeps the lowest-numbered roads that touch it.
            for (int i = 0; i < roads.RoadCount() && count < kRoadsPerCell; ++i) {
                const aiRoad& road = *roads.GetRoad(i);
                // Distance along x from the road's centre to the cell's square: 0 when the centre
                // lies within the cell's span, 3 when it is 3 m to the left. With dz it tells
                // whether the circle touches the cell.
                const float   dx = std::max({x0 - road.centreX, 0.0f, road.centreX - (x0 + kCellSize)});
                const float   dz = std::max({z0 - road.centreZ, 0.0f, road.centreZ - (z0 + kCellSize)});
                if (dx * dx + dz * dz <= road.radius * road.radius)
                    cell[count++] = static_cast<std::uint16_t>(i);
            }
        }
    // The same arrays are indexed by road, node or rail depending on the search, so they take the
    // largest table's size. A search queues an index at most once, so m_queue cannot overrun.
    const std::size_t work = static_cast<std::size_t>(std::max({roads.RoadCount(), roads.NodeCount(), roads.RailCount()}));
    m_distance.assign(work, kUnreached);
    m_queue.assign(work, kNone);
    m_parent.assign(work, kNone);
}

bool aiRouter::InBounds(const Vector3& p) const
{
    return m_network != nullptr && p.x >= m_min.x && p.x <= m_max.x && p.z >= m_min.z && p.z <= m_max.z;
}

int aiRouter::Cell(const Vector3& p) const
{
    if (!InBounds(p) || m_columns == 0)
        return -1;
    // A point exactly on the upper bound can divide to m_columns, one past the last column, so it
    // is pulled back. InBounds has already ruled out negative offsets.
    const int column = std::min(static_cast<int>((p.x - m_min.x) / kCellSize), m_columns - 1);
    const int row = std::min(static_cast<int>((p.z - m_min.z) / kCellSize), m_rows - 1);
    return row * m_columns + column;
}

// Gives the ground distance to the road's nearest rail, with that rail's unit direction. Needs
// m_network set; the callers check it.
float aiRouter::RoadDistance(std::uint16_t index, const Vector3& p, Vector3* tangent) const
{
    const aiRoad* road = m_network->GetRoad(index);
    if (road == nullptr)
        return std::numeric_limits<float>::max();
    float best = std::numeric_limits<float>::max();
    for (const std::uint16_t rail : road->rails) {
        const aiRail*     r = m_network->GetRail(rail);
        const aiRailNode* a = r ? m_network->GetNode(r->startNode) : nullptr;
        const aiRailNode* b = r ? m_network->GetNode(r->endNode) : nullptr;
        if (!a || !b)
            continue;
        float       t = 0.0f;
        const float d = SegmentDistance(p, a->position, b->position, t);
        if (d < best) {
            best = d;
            if (tangent)
                *tangent = Unit(b->position - a->position);
        }
    }
    // No rail had both its nodes, so the road's circle stands in: 0 inside it, otherwise the
    // distance to its rim, with no direction.
    if (best == std::numeric_limits<float>::max()) {
        best = std::max(Distance(p, {road->centreX, 0.0f, road->centreZ}) - road->radius, 0.0f);
        if (tangent)
            *tangent = VEC3_ZERO;
    }
    return best;
}

int aiRouter::NearestRail(const Vector3& point) const
{
    // Testing the cell first keeps a point outside the grid from raising RunningOnRail's error
    // report. Inside the grid, -1 means no usable rail among the roads of that cell.
    if (Cell(point) < 0)
        return -1;
    const std::uint16_t rail = RunningOnRail(point, std::numeric_limits<float>::max());
    return rail == kNone ? -1 : rail;
}

// Searches forward from current through the rails leaving each end node. first becomes the rail to
// take after current, and length the metres of the rails after current up to and including goal.
// When the two are equal, first is current itself and length is 0.
bool aiRouter::RailSearch(std::uint16_t current, std::uint16_t goal, std::uint16_t& first, float& length) const
{
    constexpr int   kDepth = 5;
    constexpr float kLimit = 1000.0f;
    if (m_network->GetRail(current) == nullptr || m_network->GetRail(goal) == nullptr)
        return false;
    if (current == goal) {
        first = current;
        length = 0.0f;
        return true;
    }
    std::fill(m_distance.begin(), m_distance.end(), kUnreached);
    std::size_t head = 0, tail = 0;
    m_distance[current] = 0;
    m_parent[current] = kNone;
    m_queue[tail++] = current;
    while (head < tail) {
        const std::uint16_t at = m_queue[head++];
        const aiRailNode*   end = m_network->GetNode(m_network->GetRail(at)->endNode);
        // Rails five steps from current can still be the goal but are not expanded further.
        if (end == nullptr || m_distance[at] >= kDepth)
            continue;
        for (int i = 0; i < end->railCount; ++i) {
            const std::uint16_t next = static_cast<std::uint16_t>(end->firstRail + i);
            if (next >= m_distance.size() || m_distance[next] != kUnreached)
                continue;
            m_distance[next] = static_cast<std::uint16_t>(m_distance[at] + 1);
            m_parent[next] = at;
            m_queue[tail++] = next;
            if (next != goal)
                continue;
            length = 0.0f;
            // Walks the parents back from goal, so the last step stored in first is the one right
            // after current. For current 3, then 7, then goal 12, with lengths 400 and 250, length
            // is 25 + 40 = 65 m and first is 7.
            for (std::uint16_t step = goal; step != current; step = m_parent[step]) {
                length += static_cast<float>(m_network->GetRail(step)->length) * 0.1f;
                first = step;
            }
            // The path found has the fewest rails, not necessarily the fewest metres. Both outputs
            // are already written when the limit makes this false.
            return length <= kLimit;
        }
    }
    return false;
}

bool aiRouter::NextRailTowards(std::uint16_t current, const Vector3& point, std::uint16_t& next) const
{
    const int goal = NearestRail(point);
    float     length = 0.0f;
    return goal >= 0 && RailSearch(current, static_cast<std::uint16_t>(goal), next, length);
}

// Adds the ground distance between point and its projection on the goal rail to the whole-rail
// length from RailSearch; an unreachable point gives kFar.
float aiRouter::RailDistanceToPoint(std::uint16_t rail, const Vector3& point) const
{
    constexpr float kFar = 3.4e38f;
    const int       goal = NearestRail(point);
    std::uint16_t   first = kNone;
    float           length = 0.0f;
    if (goal < 0 || !RailSearch(rail, static_cast<std::uint16_t>(goal), first, length))
        return kFar;
    Vector3 at, tangent;
    // The result needs no check, because NearestRail only yields rails that have both nodes.
    m_network->RailPoint(goal, m_network->ProjectOnRail(goal, point), at, tangent);
    return length + Distance(at, point);
}

std::uint16_t aiRouter::RunningOnRail(const Vector3& point, float limit) const
{
    const int cell = Cell(point);
    if (cell < 0) {
        coreErrorf("aiRouter:RunningOnRail - outside of router bounds");
        return kNone;
    }
    std::uint16_t best = kNone;
    float         bestDistance = limit;
    for (int i = 0; i < kRoadsPerCell; ++i) {
        const aiRoad* road = m_network->GetRoad(m_cells[static_cast<std::size_t>(cell) * kRoadsPerCell + static_cast<std::size_t>(i)]);
        // Build fills slots from the front, so the first kNone ends the list.
        if (road == nullptr)
            break;
        for (const std::uint16_t rail : road->rails) {
            const aiRail*     r = m_network->GetRail(rail);
            const aiRailNode* a = r ? m_network->GetNode(r->startNode) : nullptr;
            const aiRailNode* b = r ? m_network->GetNode(r->endNode) : nullptr;
            float             t = 0.0f;
            // A distance equal to the limit counts, and on a tie the later rail replaces the
            // earlier one.
            if (a && b && SegmentDistance(point, a->position, b->position, t) <= bestDistance) {
                bestDistance = SegmentDistance(point, a->position, b->position, t);
                best = rail;
            }
        }
    }
    return best;
}

// Unlike RunningOnRail, a distance equal to maxDistance does not count, and on a tie the lowest
// index stays.
std::uint16_t aiRouter::NearestRoad(const Vector3& point, float maxDistance) const
{
    if (m_network == nullptr)
        return kNone;
    std::uint16_t best = kNone;
    float         bestDistance = maxDistance;
    for (int i = 0; i < m_network->RoadCount(); ++i) {
        const float d = RoadDistance(static_cast<std::uint16_t>(i), point, nullptr);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<std::uint16_t>(i);
        }
    }
    return best;
}

// Leaves in m_distance each road's hop count from destination, to be read before another search
// runs. It spreads outward from destination, so the counts hold for travel towards it only where
// neighbour lists are mutual.
bool aiRouter::Distances(std::uint16_t destination) const
{
    if (m_network == nullptr || m_network->GetRoad(destination) == nullptr)
        return false;
    std::fill(m_distance.begin(), m_distance.end(), kUnreached);
    std::size_t head = 0, tail = 0;
    m_distance[destination] = 0;
    m_queue[tail++] = destination;
    while (head < tail) {
        const std::uint16_t road = m_queue[head++];
        for (const std::uint16_t next : m_network->GetRoad(road)->neighbours) {
            if (next < m_distance.size() && m_distance[next] == kUnreached) {
                m_distance[next] = static_cast<std::uint16_t>(m_distance[road] + 1);
                m_queue[tail++] = next;
            }
        }
    }
    return true;
}

std::uint16_t aiRouter::NextRoad(std::uint16_t from, std::uint16_t destination) const
{
    const aiRoad* road = m_network != nullptr ? m_network->GetRoad(from) : nullptr;
    // The order matters: m_distance[from] means something only after Distances has filled it.
    if (road == nullptr || from == destination || !Distances(destination) || m_distance[from] == kUnreached)
        return kNone;
    // From a road 3 hops away, the first neighbour at 2 hops is taken. The sum is an int, so an
    // unreached neighbour gives 65536 and matches no stored count.
    for (const std::uint16_t next : road->neighbours)
        if (next < m_distance.size() && m_distance[next] + 1 == m_distance[from])
            return next;
    return kNone;
}

// Runs a full search per road. second is kNone when first is already the destination.
void aiRouter::NextTwoRoads(std::uint16_t from, std::uint16_t destination, std::uint16_t& first, std::uint16_t& second) const
{
    first = NextRoad(from, destination);
    second = first == kNone ? kNone : NextRoad(first, destination);
}

aiRouter::Route aiRouter::RouteFromPoint(const Vector3& point, std::uint16_t destination) const
{
    Route route;
    route.start = NearestRoad(point, std::numeric_limits<float>::max());
    // With the point already on the destination there is no next road to find; only start is
    // filled in.
    if (route.start == kNone || route.start == destination)
        return route;
    NextTwoRoads(route.start, destination, route.next1, route.next2);
    route.exists = route.next1 != kNone;
    return route;
}

// Among roads within kNear of the point, picks the one whose direction best fits the heading,
// which separates roads that cross or run close together.
aiRouter::Route aiRouter::RouteFromPointWithHeading(const Vector3& point, const Vector3& heading, std::uint16_t destination) const
{
    constexpr float kNear = 5.0f;
    Route           route;
    // Starts below 0 so that a road without a direction, which scores 0, can still be chosen.
    float           bestAlong = -1.0f;
    const Vector3   unit = Unit(heading);
    for (int i = 0; m_network != nullptr && i < m_network->RoadCount(); ++i) {
        Vector3 tangent = VEC3_ZERO;
        if (RoadDistance(static_cast<std::uint16_t>(i), point, &tangent) > kNear)
            continue;
        // The absolute value makes driving either way along a road count the same.
        const float along = std::fabs(Dot(tangent, unit));
        if (along > bestAlong) {
            bestAlong = along;
            route.start = static_cast<std::uint16_t>(i);
        }
    }
    // No road lies within kNear, so the nearest one at any distance is used and the heading is
    // ignored.
    if (route.start == kNone)
        return RouteFromPoint(point, destination);
    if (route.start == destination)
        return route;
    NextTwoRoads(route.start, destination, route.next1, route.next2);
    route.exists = route.next1 != kNone;
    return route;
}

std::uint16_t aiRouter::ConnectedRoadNearest(std::uint16_t index, const Vector3& point) const
{
    const aiRoad* road = m_network != nullptr ? m_network->GetRoad(index) : nullptr;
    std::uint16_t best = kNone;
    float         bestDistance = std::numeric_limits<float>::max();
    if (road == nullptr)
        return kNone;
    for (const std::uint16_t next : road->neighbours) {
        const aiRoad* other = m_network->GetRoad(next);
        // A missing neighbour is given bestDistance itself, which fails the strict comparison
        // below.
        const float   d = other ? Distance(point, {other->centreX, 0.0f, other->centreZ}) : bestDistance;
        if (d < bestDistance) {
            bestDistance = d;
            best = next;
        }
    }
    return best;
}

std::uint16_t aiRouter::NearestNode(const Vector3& point) const
{
    std::uint16_t best = kNone;
    float         bestDistance = std::numeric_limits<float>::max();
    // Node 0 is skipped here as in Build, so a network with only that node gives kNone.
    for (int i = 1; m_network != nullptr && i < m_network->NodeCount(); ++i) {
        const float d = Distance(point, m_network->GetNode(i)->position);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<std::uint16_t>(i);
        }
    }
    return best;
}

// nodes must have room for kMaxNodeRoute entries. The route has the fewest nodes and includes both
// ends; when both points share a nearest node, it is that one node and the count is 1.
int aiRouter::NodeRoute(const Vector3& from, const Vector3& to, std::uint16_t* nodes) const
{
    const std::uint16_t start = NearestNode(from);
    const std::uint16_t goal = NearestNode(to);
    if (start == kNone || goal == kNone)
        return 0;
    std::fill(m_distance.begin(), m_distance.end(), kUnreached);
    std::size_t head = 0, tail = 0;
    m_distance[start] = 0;
    m_parent[start] = kNone;
    m_queue[tail++] = start;
    while (head < tail && m_distance[goal] == kUnreached) {
        const std::uint16_t at = m_queue[head++];
        const aiRailNode&   node = *m_network->GetNode(at);
        // A node at hop kMaxNodeRoute - 1 already makes a full route, so going further would
        // overrun the caller's array.
        if (m_distance[at] + 1 >= kMaxNodeRoute)
            continue;
        for (int i = 0; i < node.railCount; ++i) {
            const aiRail* rail = m_network->GetRail(node.firstRail + i);
            // An end node of kNone lies beyond the array and is rejected by the size test.
            if (rail == nullptr || rail->endNode >= m_distance.size() || m_distance[rail->endNode] != kUnreached)
                continue;
            m_distance[rail->endNode] = static_cast<std::uint16_t>(m_distance[at] + 1);
            m_parent[rail->endNode] = at;
            m_queue[tail++] = rail->endNode;
        }
    }
    if (m_distance[goal] == kUnreached)
        return 0;
    // Hops plus one: a goal 3 hops away gives 4 nodes. Parents lead from goal to start, so the
    // array is filled from its end to come out in travel order.
    const int count = m_distance[goal] + 1;
    std::uint16_t at = goal;
    for (int i = count - 1; i >= 0; --i) {
        nodes[i] = at;
        at = m_parent[at];
    }
    return count;
}
