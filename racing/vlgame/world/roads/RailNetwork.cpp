/*
 * Fills the road, node and rail tables from tokenized text and answers geometric queries on them.
 * Read takes the tables in text order, DropBadIndices then cuts references that point outside
 * them, and LinkRails derives rail lengths and each node's run of leaving rails. Code that edits
 * the tables through the accessors has to call LinkRails again before those derived values match
 * the records. Lengths and distances ignore height; EdgeTest checks height separately.
 */
#include "racing/vlgame/world/roads/RailNetwork.h"

#include "racing/vlrace/race/RaceFileCount.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include "racing/vlgame/world/roads/GroundPlane.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The second test turns a NaN or infinity into 0 should the fatal report return, so neither
// reaches a record.
float ReadFinite(datAsciiTokenizer& t)
{
    const float value = t.GetFloat();
    if (!std::isfinite(value))
        coreFatalf("%s(%d): A coordinate that is not finite.", t.GetName(), t.GetLineNumber());
    return std::isfinite(value) ? value : 0.0f;
}

Vector3 ReadPoint(datAsciiTokenizer& t)
{
    Vector3 p;
    p.x = ReadFinite(t);
    p.y = ReadFinite(t);
    p.z = ReadFinite(t);
    return p;
}

// Clamping before the cast keeps a large number from wrapping onto a real record: 70000 becomes
// 65535, which is kNone, where a bare cast would give 4464.
std::uint16_t ReadIndex(datAsciiTokenizer& t)
{
    return static_cast<std::uint16_t>(std::clamp(t.GetInt(), 0, int{aiRailNetwork::kNone}));
}

} // namespace

std::uint16_t aiRailNetwork::RoadIndex(const aiRoad* road) const
{
    // std::less orders pointers into different arrays too, which the built-in < does not promise.
    // The subtraction below runs only once the pointer is known to lie inside the table.
    const std::less<const aiRoad*> before;
    if (road == nullptr || m_roads.empty() || before(road, m_roads.data()) || !before(road, m_roads.data() + m_roads.size()))
        return kNone;
    return static_cast<std::uint16_t>(road - m_roads.data());
}

// A road without rails counts as not open.
bool aiRailNetwork::IsRoadOpen(const aiRoad& road) const
{
    for (const std::uint16_t rail : road.rails)
        if (rail < m_rails.size() && (m_rails[rail].flags & aiRail::kClosed) == 0)
            return true;
    return false;
}

void aiRailNetwork::Read(datAsciiTokenizer& t)
{
    // Emptying the tables makes resize build default records, so searchFlags, which the text does
    // not hold, restart at 0.
    m_roads.clear();
    m_rails.clear();
    t.MatchToken("roads");
    m_roads.resize(static_cast<std::size_t>(vlReadRaceCount(t, kMaxRecords)));
    for (aiRoad& road : m_roads) {
        char name[64];
        t.MatchToken("road");
        t.GetToken(name, sizeof name);
        road.name = name;
        road.kind = static_cast<std::uint8_t>(t.GetInt());
        road.hood = static_cast<std::uint8_t>(t.GetInt());
        road.centreX = ReadFinite(t);
        road.centreZ = ReadFinite(t);
        road.radius = ReadFinite(t);
        t.MatchToken("neighbours");
        road.neighbours.resize(static_cast<std::size_t>(vlReadRaceCount(t, kMaxNeighbours)));
        for (std::uint16_t& neighbour : road.neighbours)
            neighbour = ReadIndex(t);
        t.MatchToken("rails");
        road.rails.resize(static_cast<std::size_t>(vlReadRaceCount(t, kMaxNeighbours)));
        // The rail table has not been read yet, so these indices can only be checked at the end,
        // in DropBadIndices.
        for (std::uint16_t& rail : road.rails)
            rail = ReadIndex(t);
        t.MatchToken("edges");
        for (std::vector<Vector3>& edge : road.edges) {
            edge.resize(static_cast<std::size_t>(vlReadRaceCount(t, kMaxEdgePoints)));
            for (Vector3& point : edge)
                point = ReadPoint(t);
        }
    }
    t.MatchToken("nodes");
    m_nodes.resize(static_cast<std::size_t>(vlReadRaceCount(t, kMaxRecords)));
    for (aiRailNode& node : m_nodes) {
        t.MatchToken("node");
        node.position = ReadPoint(t);
        node.direction = ReadPoint(t);
        // The tag bit is run-time state and is masked off: a 9 in the text is stored as 1.
        node.flags = static_cast<std::uint8_t>(t.GetInt() & ~aiRailNode::kTag);
    }
    t.MatchToken("rails");
    m_rails.resize(static_cast<std::size_t>(vlReadRaceCount(t, kMaxRecords)));
    for (aiRail& rail : m_rails) {
        t.MatchToken("rail");
        rail.road = ReadIndex(t);
        rail.flags = static_cast<std::uint8_t>(t.GetInt());
        rail.startNode = ReadIndex(t);
        rail.endNode = ReadIndex(t);
        rail.speed = static_cast<std::int16_t>(std::clamp(t.GetInt(), 0, 0x7FFF));
        rail.side[0] = ReadIndex(t);
        rail.side[1] = ReadIndex(t);
    }
    DropBadIndices();
    LinkRails();
}

// Relies on rails being grouped by start node. If rails 4, 5 and 6 leave node 2, it gets firstRail
// 4 and railCount 3; a later rail 9 from node 2 fails 4 + 3 == 9 and is only reported.
void aiRailNetwork::LinkRails()
{
    for (aiRailNode& node : m_nodes) {
        node.firstRail = kNone;
        node.railCount = 0;
    }
    for (std::size_t i = 0; i < m_rails.size(); ++i) {
        aiRail& rail = m_rails[i];
        aiRailNode* start = GetNode(rail.startNode);
        const aiRailNode* end = GetNode(rail.endNode);
        // Metres times 10, capped at 65535 (6553.5 m) so the cast cannot overflow; a rail lacking
        // either node gets 0.
        rail.length = start && end ? static_cast<std::uint16_t>(std::min(aiGround::Distance(start->position, end->position) * 10.0f, 65535.0f)) : 0;
        if (!start)
            continue;
        if (start->firstRail == kNone) {
            start->firstRail = static_cast<std::uint16_t>(i);
            start->railCount = 1;
        } else if (start->firstRail + start->railCount == static_cast<int>(i) && start->railCount < kMaxLeavingRails) {
            ++start->railCount;
        } else {
            coreErrorf("aiRailNetwork:Read - rail %d leaves node %d away from its other rails, not listed", static_cast<int>(i),
                       rail.startNode);
        }
    }
}

// t is not clamped, so values outside 0..1 extend the line past its nodes. The tangent keeps the
// slope in y. On false, both outputs are left untouched.
bool aiRailNetwork::RailPoint(int index, float t, Vector3& point, Vector3& tangent) const
{
    const aiRail* rail = GetRail(index);
    const aiRailNode* start = rail ? GetNode(rail->startNode) : nullptr;
    const aiRailNode* end = rail ? GetNode(rail->endNode) : nullptr;
    if (!start || !end)
        return false;
    point = start->position + (end->position - start->position) * t;
    tangent = end->position - start->position;
    tangent.Normalize();
    return true;
}

// Divides by the squared length, which needs no square root: for a rail from x = 0 to x = 20 and p
// at x = 5, 100 / 400 gives 0.25. A rail with coinciding or missing nodes gives 0.
float aiRailNetwork::ProjectOnRail(int index, const Vector3& p) const
{
    const aiRail* rail = GetRail(index);
    const aiRailNode* start = rail ? GetNode(rail->startNode) : nullptr;
    const aiRailNode* end = rail ? GetNode(rail->endNode) : nullptr;
    if (!start || !end)
        return 0.0f;
    const Vector3 along = end->position - start->position;
    const float   length2 = aiGround::Dot(along, along);
    return length2 > 0.0f ? std::clamp(aiGround::Dot(p - start->position, along) / length2, 0.0f, 1.0f) : 0.0f;
}

void aiRailNetwork::DropBadIndices()
{
    const auto dropOutside = [&](const aiRoad& road, std::vector<std::uint16_t>& list, std::size_t count, const char* what) {
        const std::size_t before = list.size();
        // kNone is at least as large as any table size, so it is removed from the lists as well.
        // Order is kept.
        list.erase(std::remove_if(list.begin(), list.end(), [count](std::uint16_t i) { return i >= count; }), list.end());
        if (list.size() != before)
            coreErrorf("aiRailNetwork:Read - road '%s': %d %s outside the network dropped", road.name.c_str(),
                       static_cast<int>(before - list.size()), what);
    };
    for (aiRoad& road : m_roads) {
        dropOutside(road, road.neighbours, m_roads.size(), "neighbours");
        dropOutside(road, road.rails, m_rails.size(), "rails");
    }
    const auto dropIndex = [](std::uint16_t& index, std::size_t count, const char* what, int rail) {
        // Single fields cannot shrink like the lists, so a bad one becomes kNone; a field already
        // kNone is a valid "no record" and is not reported.
        if (index != kNone && index >= count) {
            coreErrorf("aiRailNetwork:Read - rail %d: %s %d outside the network", rail, what, index);
            index = kNone;
        }
    };
    for (std::size_t i = 0; i < m_rails.size(); ++i) {
        aiRail& rail = m_rails[i];
        const int at = static_cast<int>(i);
        dropIndex(rail.road, m_roads.size(), "road", at);
        dropIndex(rail.startNode, m_nodes.size(), "start node", at);
        dropIndex(rail.endNode, m_nodes.size(), "end node", at);
        dropIndex(rail.side[0], m_rails.size(), "side rail", at);
        dropIndex(rail.side[1], m_rails.size(), "side rail", at);
    }
}

// Segments are tried in stored order and the first match wins, even if a later one is closer. The
// outputs are written only on a match.
int aiRailNetwork::EdgeTest(int index, const Vector3& p, Vector3* start, Vector3* end, float* distance) const
{
    const aiRoad* road = GetRoad(index);
    if (road == nullptr)
        return 0;
    for (const std::vector<Vector3>& edge : road->edges)
        for (std::size_t i = 1; i < edge.size(); ++i) {
            const Vector3& a = edge[i - 1];
            const Vector3& b = edge[i];
            const Vector3  along = b - a;
            const float    length = aiGround::Length(along);
            if (length <= 0.0f)
                continue;
            const float at = aiGround::Dot(p - a, along) / length;   // metres from a
            // A segment shorter than 8 m can never pass the end margins. The height compared with
            // p.y is interpolated along the segment at the projected point.
            if (at < 4.0f || at > length - 4.0f || std::fabs(p.y - (a.y + (b.y - a.y) * at / length)) > 3.0f)
                continue;
            const float signedDistance = aiGround::SideOfLine(p, a, b);
            if (signedDistance >= 0.0f || signedDistance <= -30.0f)
                continue;
            if (start)
                *start = a;
            if (end)
                *end = b;
            if (distance)
                *distance = signedDistance;
            // For example, -1.5 answers 1 and -12 answers 2; -30 was already skipped above.
            return signedDistance >= -2.0f ? 1 : 2;
        }
    return 0;
}

std::uint16_t aiRailNetwork::NextRailFromNode(int index, int which) const
{
    const aiRailNode* node = GetNode(index);
    // A node without leaving rails has railCount 0, so this test also keeps a firstRail of kNone
    // from being used.
    if (node == nullptr || which < 0 || which >= node->railCount)
        return kNone;
    return static_cast<std::uint16_t>(node->firstRail + which);
}

// Results come in index order, not by distance, so a small limit keeps the lowest-numbered roads.
// A point exactly on the circle counts.
int aiRailNetwork::RoadsAtPoint(const Vector3& p, std::uint16_t* out, int limit) const
{
    int count = 0;
    for (int i = 0; i < RoadCount() && count < limit; ++i) {
        const aiRoad& road = m_roads[static_cast<std::size_t>(i)];
        if (aiGround::Distance(p, {road.centreX, 0.0f, road.centreZ}) <= road.radius)
            out[count++] = static_cast<std::uint16_t>(i);
    }
    return count;
}

float aiRailNetwork::LowestHeight() const
{
    if (m_nodes.size() < 2)
        return 0.0f;
    float lowest = m_nodes[1].position.y;   // node 0 is no lane end
    for (std::size_t i = 2; i < m_nodes.size(); ++i)
        lowest = std::min(lowest, m_nodes[i].position.y);
    return lowest;
}
