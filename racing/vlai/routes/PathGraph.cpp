/*
 * Builds a car's route graph from a race route and steps through it. Load fills the point records,
 * hangs the edges on them, scales the branch choices and, for two or more laps, joins the cuts
 * driven across the lap line into one new shortcut. It leaves no current point, so Rewind has to
 * follow before AdvanceCurrentIsect can step. A step first records the point being left together
 * with its laps remaining, and RewindToPoint later picks from that history. Point indices become
 * intersections through IntersectionOf, where kNone stands for none.
 */
#include "racing/vlai/routes/PathGraph.h"

#include "racing/vlgame/world/roads/RailNetwork.h"
#include "racing/vlrace/race/RaceBase.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/Random.h"
#include "racing/zel/src/dat/Args.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr float kNoSpeedLimit = 111.76f;   // 250 mph

// The length of a shortcut's node polyline on the ground plane.
float PolylineLength(const std::vector<vlRaceShortcutNode>& nodes)
{
    float length = 0.0f;
    for (std::size_t i = 1; i < nodes.size(); ++i)
        length += std::hypot(nodes[i].x - nodes[i - 1].x, nodes[i].z - nodes[i - 1].z);
    return length;
}

} // namespace

// Shared by all graphs and set again by each constructor; a negative value leaves the branches to
// the random draw.
float aiPathGraph::s_forcedProbability = -1.0f;

aiPathGraph::aiPathGraph(int capacityRequest)
{
    float forced = -1.0f;
    s_forcedProbability = argGetFloat("pathProb", 0, &forced) && std::isfinite(forced) ? forced : -1.0f;
    Alloc(capacityRequest);
    // Alloc counts the requested waypoints as present; back at 0, Rewind finds no route until Load
    // or SetPoint supplies one.
    m_waypointCount = 0;
    m_current = -1;
    ClearPassed();
}

void aiPathGraph::Alloc(int n)
{
    m_points.clear();
    m_waypointCount = 0;
    if (n >= 1) {
        // Two records more than the waypoints, for start and end: a request of 10 makes 12, and
        // one of 5000 is held to 4096 and makes 4098.
        m_points.assign(static_cast<std::size_t>(std::min(n, kMaxWaypoints) + 2), aiPathPoint{});
        m_waypointCount = std::min(n, kMaxWaypoints);
    }
    m_laps = 1;
    m_lapsRemaining = 0;
    m_redoStartCut = false;
}

void aiPathGraph::Clear()
{
    for (aiPathPoint& point : m_points) {
        point = aiPathPoint{};
        point.edgeCount = 0;
    }
    m_current = -1;
    m_lapShortcut = -1;
    ClearPassed();
}

void aiPathGraph::ClearPassed()
{
    std::fill(std::begin(m_passed), std::end(m_passed), std::int16_t{-1});
    std::fill(std::begin(m_passedLapsRemaining), std::end(m_passedLapsRemaining), std::int16_t{0});
}

void aiPathGraph::PushPassed(int index)
{
    // Slot 0 is the newest. The ranges overlap and move up by one, so the copy has to run from the
    // back; the tenth entry falls out. Both arrays shift in step because they are read by the same
    // index.
    std::copy_backward(m_passed, m_passed + kPassed - 1, m_passed + kPassed);
    std::copy_backward(m_passedLapsRemaining, m_passedLapsRemaining + kPassed - 1, m_passedLapsRemaining + kPassed);
    m_passed[0] = static_cast<std::int16_t>(index);
    m_passedLapsRemaining[0] = m_lapsRemaining;
}

bool aiPathGraph::Load(const vlRaceRoute& route, const aiRailNetwork& network, std::vector<vlRaceShortcut>& shortcuts)
{
    const int count = static_cast<int>(route.waypoints.size());
    // Only a graph without storage is sized by the route. A count above kMaxWaypoints is cut in
    // Alloc and then refused by the test below.
    if (m_points.empty())
        Alloc(count);
    if (count < 1 || count > Capacity() - 2) {
        coreErrorf("aiPathGraph:Load - route of %d waypoints does not fit the graph's %d", count, std::max(Capacity() - 2, 0));
        Clear();
        m_waypointCount = 0;
        return false;
    }
    Clear();
    m_waypointCount = count;
    m_redoStartCut = route.redoStartCutOnLap;
    if (route.laps < 1 || route.laps > INT16_MAX)
        coreErrorf("aiPathGraph:Load - %d laps, driving %d", route.laps, std::clamp(route.laps, 1, int{INT16_MAX}));
    m_laps = static_cast<std::int16_t>(std::clamp(route.laps, 1, int{INT16_MAX}));
    m_lapsRemaining = 0;

    for (int i = 0; i < count; ++i) {
        const vlRaceRoute::Waypoint& waypoint = route.waypoints[static_cast<std::size_t>(i)];
        aiPathPoint& point = m_points[static_cast<std::size_t>(i)];
        // A point with an unknown intersection keeps its record, with kNone in it, because edges
        // name points by index and leaving it out would shift the ones after it.
        if (network.GetRoad(waypoint.intersection) != nullptr)
            point.intersection = static_cast<std::uint16_t>(waypoint.intersection);
        else
            coreErrorf("aiPathGraph:Load - waypoint %d: intersection %d is not a road of the city", i, waypoint.intersection);
        point.flag = waypoint.flag != 0;
        point.speed = std::isfinite(waypoint.speed) ? waypoint.speed : -1.0f;
        point.value = std::isfinite(waypoint.value) ? waypoint.value : -1.0f;
        if (!std::isfinite(waypoint.speed) || !std::isfinite(waypoint.value))
            coreErrorf("aiPathGraph:Load - waypoint %d: speed or value is not a number", i);
    }

    for (const vlRaceRoute::Edge& edge : route.edges) {
        // With 5 waypoints the valid ends are 0 to 6: 5 is the start record and 6 the end record.
        if (edge.from < 0 || edge.from > EndIndex() || edge.to < 0 || edge.to > EndIndex()) {
            coreErrorf("aiPathGraph:Load - edge %d-%d outside the route's %d points", edge.from, edge.to, EndIndex() + 1);
            continue;
        }
        aiPathEdge added;
        added.target = static_cast<std::uint16_t>(edge.to);
        added.probability = std::isfinite(edge.weight) ? std::max(edge.weight, 0.0f) : 0.0f;
        if (edge.shortcut >= 0 && static_cast<std::size_t>(edge.shortcut) < shortcuts.size())
            added.shortcut = static_cast<std::uint16_t>(edge.shortcut);
        else if (edge.shortcut >= 0)
            coreErrorf("aiPathGraph:Load - edge %d-%d: shortcut %d is not one of the race's %d", edge.from, edge.to,
                       edge.shortcut, static_cast<int>(shortcuts.size()));
        AddEdge(edge.from, added);
    }
    // Runs after the last edge is in, since an edge dropped by AddEdge must not count towards its
    // point's sum.
    for (int i = 0; i <= EndIndex(); ++i)
        ScaleProbabilities(m_points[static_cast<std::size_t>(i)], i);

    if (m_laps >= 2)
        JoinLapShortcut(shortcuts);
    return true;
}

void aiPathGraph::AddEdge(int from, const aiPathEdge& edge)
{
    aiPathPoint& point = m_points[static_cast<std::size_t>(from)];
    // Slots fill from the front, so the first EdgeCount() entries are the used ones; the draw and
    // the scaling rely on that.
    for (aiPathEdge& slot : point.edges) {
        if (slot.target == kNone) {
            slot = edge;
            point.edgeCount = static_cast<std::uint16_t>(point.EdgeCount() + 1);
            return;
        }
    }
    coreWarningf("aiPathGraph:Load - point %d already has %d edges, edge to %d dropped", from, aiPathPoint::kEdges, edge.target);
}

// A draw falls through a point whose choices add to less than 1; scaling keeps the file's
// proportions and lets every draw choose.
void aiPathGraph::ScaleProbabilities(aiPathPoint& point, int index)
{
    const int edges = point.EdgeCount();
    float sum = 0.0f;
    for (int e = 0; e < edges; ++e)
        sum += point.edges[e].probability;
    if (edges == 0 || sum >= 1.0f)
        return;
    coreErrorf("aiPathGraph:Load - path choices of point %d add to %f, scaled to 1", index, static_cast<double>(sum));
    // Weights 0.3 and 0.2 become 0.6 and 0.4; four weights of 0 become 0.25 each. A sum above 1
    // never gets here, and its later edges lose out in the draw: 0.8 and 0.8 act as 0.8 and 0.2.
    for (int e = 0; e < edges; ++e)
        point.edges[e].probability = sum > 0.0f ? point.edges[e].probability / sum : 1.0f / static_cast<float>(edges);
}

// A lap wrap jumps from the last waypoint to the first one of the next lap, past the end and start
// records, so the cuts on the skipped edges have to be carried by one shortcut of their own.
void aiPathGraph::JoinLapShortcut(std::vector<vlRaceShortcut>& shortcuts)
{
    int last = -1;
    // The highest-numbered waypoint that can finish a lap is kept, whether it has no edges or a
    // single edge to the end record.
    for (int i = 0; i < m_waypointCount; ++i) {
        const aiPathPoint& point = m_points[static_cast<std::size_t>(i)];
        if (point.EdgeCount() == 0 || (point.EdgeCount() == 1 && point.edges[0].target == EndIndex()))
            last = i;
    }
    if (last < 0)
        return;
    const aiPathPoint& lastPoint = m_points[static_cast<std::size_t>(last)];
    const aiPathPoint& start = m_points[static_cast<std::size_t>(StartIndex())];
    const bool lapEnd = lastPoint.EdgeCount() == 1 && lastPoint.edges[0].target == EndIndex();
    const int  first = start.HasEdges() ? start.edges[0].target : 0;

    std::uint16_t a = kNone;
    std::uint16_t b = kNone;
    if (start.HasEdges() && m_redoStartCut) {
        if (lapEnd) {
            a = lastPoint.edges[0].shortcut;
            b = start.edges[0].shortcut;
        } else {
            a = start.edges[0].shortcut;
        }
    } else if (lapEnd) {
        a = lastPoint.edges[0].shortcut;
    }
    // m_lapShortcut is a signed 16-bit index, so a list that has reached INT16_MAX entries gets no
    // more.
    if ((a == kNone && b == kNone) || shortcuts.size() >= static_cast<std::size_t>(INT16_MAX))
        return;

    vlRaceShortcut joined;
    joined.source = lastPoint.intersection;
    joined.destination = IntersectionOf(first);
    // The end cut goes first and the start cut second, in driving order. The length is taken from
    // the joined nodes and so covers the gap between the two as well.
    for (const std::uint16_t part : {a, b})
        if (part != kNone)
            joined.nodes.insert(joined.nodes.end(), shortcuts[part].nodes.begin(), shortcuts[part].nodes.end());
    joined.length = PolylineLength(joined.nodes);
    shortcuts.push_back(std::move(joined));
    m_lapShortcut = static_cast<std::int16_t>(shortcuts.size() - 1);
}

bool aiPathGraph::SetPoint(int index, const aiPathPoint& point)
{
    if (index < 0 || index >= Capacity() - 2)
        return false;
    m_points[static_cast<std::size_t>(index)] = point;
    // The count follows the last index set, not the highest: index 2 after index 5 brings it to 3.
    m_waypointCount = index + 1;
    return true;
}

// A start record with edges is itself the first position, so the first advance picks among them;
// otherwise the car begins at waypoint 0.
void aiPathGraph::Rewind()
{
    if (m_points.empty() || m_waypointCount == 0)
        m_current = -1;
    else
        m_current = m_points[static_cast<std::size_t>(StartIndex())].HasEdges() ? StartIndex() : 0;
    // Counts the wraps still to come: 3 laps give 2.
    m_lapsRemaining = static_cast<std::int16_t>(m_laps - 1);
    ClearPassed();
}

bool aiPathGraph::IsAtEnd() const
{
    // A point without edges is the end only on the last lap; with laps left, the next advance
    // wraps from it.
    return m_current < 0 || (!m_points[static_cast<std::size_t>(m_current)].HasEdges() && m_lapsRemaining < 1);
}

std::uint16_t aiPathGraph::IntersectionOf(int index) const
{
    return index >= 0 && index < Capacity() ? m_points[static_cast<std::size_t>(index)].intersection : kNone;
}

const aiPathPoint* aiPathGraph::CurrentPoint() const
{
    // Load gives the start record no intersection, so after a Rewind to it there is a position but
    // no current point, and flag, speed and first target give their defaults.
    return IntersectionOf(m_current) == kNone ? nullptr : &m_points[static_cast<std::size_t>(m_current)];
}

std::uint8_t aiPathGraph::CurrentFlag() const
{
    const aiPathPoint* point = CurrentPoint();
    return point != nullptr ? point->flag : 0;
}

float aiPathGraph::CurrentSpeed() const
{
    const aiPathPoint* point = CurrentPoint();
    return point != nullptr ? point->speed : kNoSpeedLimit;
}

std::uint16_t aiPathGraph::CurrentIntersection() const { return IntersectionOf(m_current); }

std::uint16_t aiPathGraph::FirstTargetIntersection() const
{
    const aiPathPoint* point = CurrentPoint();
    return point != nullptr && point->HasEdges() ? IntersectionOf(point->edges[0].target) : kNone;
}

std::uint16_t aiPathGraph::AdvanceCurrentIsect(std::uint16_t* shortcut)
{
    std::uint16_t chosenShortcut = kNone;
    if (shortcut != nullptr)
        *shortcut = kNone;
    if (m_current < 0) {
        coreErrorf("aiPathGraph - AdvanceCurrentIsect called, but there is no current path point");
        return kNone;
    }
    // Drawn before the edges are looked at, so each step without a forced probability uses up one
    // number of the shared generator, even where there is no choice.
    float r = s_forcedProbability >= 0.0f ? s_forcedProbability : static_cast<float>(coreRand()) / 32768.0f;
    if (m_current == m_waypointCount - 1)
        coreDisplayf("lastIsect");
    // Recorded before anything changes, so the entry holds the laps from before a wrap, and the
    // last point is remembered even when the route ends here.
    PushPassed(m_current);

    const aiPathPoint& point = m_points[static_cast<std::size_t>(m_current)];
    // A single edge to the end record closes a lap while laps remain. On the last lap it is taken
    // like any other and leads onto the end record.
    const bool wrap = point.EdgeCount() == 1 && point.edges[0].target == EndIndex();
    if (!point.HasEdges() && m_lapsRemaining < 1) {
        m_current = -1;
        return kNone;
    }
    if (point.HasEdges() && !(wrap && m_lapsRemaining >= 1)) {
        const int edges = point.EdgeCount();
        int taken = edges - 1;
        for (int e = 0; e < edges; ++e) {
            // Choices of 0.5, 0.3 and 0.2 with a draw of 0.6 leave 0.1, then -0.2, so the second
            // edge is taken.
            r -= point.edges[e].probability;
            if (r <= 0.0f) {
                taken = e;
                break;
            }
        }
        if (r > 0.0f)   // a forced probability at or above the choices' sum
            coreErrorf("aiPathGraph::AdvanceCurrentIsect - path choices don't add to 1, taking the last");
        m_current = point.edges[taken].target;
        chosenShortcut = point.edges[taken].shortcut;
    } else {
        coreDisplayf("aiPathGraph:AdvanceCurrentIsect - completed lap, remaining %d", m_lapsRemaining);
        const aiPathPoint& start = m_points[static_cast<std::size_t>(StartIndex())];
        m_current = start.EdgeCount() == 1 ? start.edges[0].target : 0;
        if (m_lapShortcut >= 0)
            chosenShortcut = static_cast<std::uint16_t>(m_lapShortcut);
        --m_lapsRemaining;
    }
    if (shortcut != nullptr)
        *shortcut = chosenShortcut;
    return IntersectionOf(m_current);
}

bool aiPathGraph::RewindToPoint(const Vector3& position, const aiRailNetwork& network)
{
    float best = FLT_MAX;
    int   nearest = -1;
    for (int i = 0; i < kPassed; ++i) {
        const int     passed = m_passed[i];
        const aiRoad* road = passed >= 0 ? network.GetRoad(IntersectionOf(passed)) : nullptr;
        if (road == nullptr)
            continue;
        const float dx = position.x - road->centreX;
        const float dz = position.z - road->centreZ;
        // Slots run from newest to oldest and only a strictly smaller distance replaces the best,
        // so for a waypoint passed on two laps the later passage wins.
        if (dx * dx + dz * dz < best) {
            best = dx * dx + dz * dz;
            nearest = i;
        }
    }
    if (nearest < 0) {
        coreErrorf("aiPathGraph:RewindToPoint - no passed points found");
        return false;
    }
    // The history is left as it is, so another rewind can choose from the same points.
    m_current = m_passed[nearest];
    m_lapsRemaining = m_passedLapsRemaining[nearest];
    return true;
}
