// aiSteerSource's spheres: one per intersection and shortcut node, and along streets and
// freeways spheres centred between the lanes that join the road's two ends.

#include "racing/vlai/routes/SteerSource.h"

#include "racing/vlgame/world/roads/GroundPlane.h"
#include "racing/vlgame/world/roads/RailNetwork.h"
#include "racing/vlrace/race/RaceBase.h"
#include "racing/zel/src/core/Output.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace aiGround;

namespace {

// At most one path is kept per source and one per destination, 12 + 12 = 24.
constexpr int kMaxPaths = 2 * aiSteerSource::kMaxNodes;
// A lane search expands at most this many rails: a network whose nodes fan out widely would
// otherwise cost every path of 16 steps.
constexpr int kMaxExpansions = 4096;

bool Contains(const std::vector<std::uint16_t>& list, std::uint16_t node)
{
    return std::find(list.begin(), list.end(), node) != list.end();
}

} // namespace

bool aiSteerSource::AddSphere(int index, const aiSteeringSphere& sphere)
{
    aiSteerSegment& segment = m_segments[index];
    // sphereCount is a signed byte, so a segment holds a limited run even when the ring has room.
    if (m_available >= kRing || segment.sphereCount >= std::numeric_limits<std::int8_t>::max()) {
        coreErrorf("aiSteerSource:AddSphere - no room for another sphere (%d held)", m_available);
        return false;
    }
    // The gap is measured to the last sphere still held, whichever segment it belongs to. A sphere
    // that is too close is not stored, yet the call succeeds, so a segment can end up with no
    // spheres; AdvanceSS passes over such segments.
    if (m_available > 0) {
        const aiSteeringSphere& last = Sphere(m_consumed + m_available - 1);
        const float             d2 = Distance(last.Centre(), sphere.Centre()) * Distance(last.Centre(), sphere.Centre());
        if (d2 < 64.0f)   // closer than 8 m: the last sphere serves
            return true;
        // For a gap of 1200 m the extra sphere lies 600 m along, with the smaller radius and the
        // last sphere's speed. Only one is added, and it counts towards the new sphere's segment,
        // whose run has already begun.
        if (d2 > 1e6f) {   // farther than 1000 m: a sphere half-way first
            aiSteeringSphere middle((last.x + sphere.x) * 0.5f, (last.z + sphere.z) * 0.5f,
                                    std::min(last.radiusAlong, sphere.radiusAlong), last.speed, false, sphere.kind);
            middle.passAtOnce = last.passAtOnce;
            m_ring[static_cast<std::size_t>((m_consumed + m_available) % kRing)] = middle;
            ++m_available;
            ++segment.sphereCount;
            // The half-way sphere may have taken the last free slot; it stays, and the caller
            // learns that the sphere itself did not fit.
            if (m_available >= kRing)
                return false;
        }
    }
    m_ring[static_cast<std::size_t>((m_consumed + m_available) % kRing)] = sphere;
    ++m_available;
    ++segment.sphereCount;
    return true;
}

void aiSteerSource::AddSpheresForSegment(int index, bool previousIsIntersection)
{
    aiSteerSegment& segment = m_segments[index];
    // The run is opened before anything is laid. If a check below returns early, the segment keeps
    // a count of 0 and CurrentSlot finds no sphere in it. Calling this twice for one segment would
    // lay its spheres twice, as the earlier ones stay in the ring.
    segment.firstSphere = static_cast<std::uint16_t>((m_consumed + m_available) % kRing);
    segment.cursor = -1;
    segment.sphereCount = 0;
    if (segment.kind == aiSteerSegment::kShortcut) {
        if (m_shortcuts == nullptr || segment.reference >= m_shortcuts->size())
            return;
        const std::vector<vlRaceShortcutNode>& nodes = (*m_shortcuts)[segment.reference].nodes;
        // The first node gets no sphere, so a shortcut with a single node adds nothing.
        for (std::size_t i = 1; i < nodes.size(); ++i)
            if (!AddSphere(index, aiSteeringSphere(nodes[i].x, nodes[i].z, nodes[i].value, nodes[i].speed, nodes[i].flag != 0,
                                                   aiSteeringSphere::kShortcut)))
                break;
        return;
    }
    const aiRoad* road = SegmentRoad(index);
    if (segment.kind != aiSteerSegment::kRoad || road == nullptr)
        return;
    switch (road->kind) {
    case aiRoad::kIntersection:
        AddSphere(index, aiSteeringSphere(segment.shape, segment.speed, segment.flag != 0, aiSteeringSphere::kRoad));
        break;
    case aiRoad::kStreet:
        AddStreetSpheres(index, *road, previousIsIntersection);
        break;
    case aiRoad::kFreeway:
        AddFreewaySpheres(index, *road);
        break;
    default:
        coreFatalf("aiStateDrive::AddSpheresForSegment - unknown road type");
        break;
    }
}

// Sources should lie at the end the car enters and destinations at the end it leaves. After an
// intersection both come from the nodes shared with the neighbouring segments; if the next segment
// is not an intersection, the destinations stay empty and no spheres are laid.
void aiSteerSource::AddStreetSpheres(int index, const aiRoad& street, bool previousIsIntersection)
{
    const aiRoad* previous = SegmentRoad(index - 1);
    const aiRoad* next = SegmentRoad(index + 1);
    m_sources.clear();
    m_destinations.clear();
    if (previousIsIntersection && previous != nullptr) {
        CommonNodes(*previous, street, m_sources);
        if (next != nullptr && next->kind == aiRoad::kIntersection)
            CommonNodes(street, *next, m_destinations);
    } else {
        // The street the car starts on: from the car's end towards the next road.
        if (next != nullptr)
            CommonNodes(street, *next, m_sources);
        // The sources found so far touch the next road, which is the wrong way round for driving
        // there. FindNodesOnOtherEnd supplies the opposite ends, and ChooseLanes then makes the
        // car's end the source side.
        FindNodesOnOtherEnd(street, m_sources, m_destinations);
        ChooseLanes(m_haveLaneReference ? &m_laneReference : nullptr, m_sources, m_destinations);
    }
    AddSpheresFromSrcNodesToDestNodes(index, street, m_sources, m_destinations, m_segments[index].speed, false);
}

void aiSteerSource::AddFreewaySpheres(int index, const aiRoad& freeway)
{
    const aiRoad* ends[2] = {nullptr, nullptr};
    int           count = 0;
    // A freeway's ends are taken from its own neighbour list, not from the segments around it, and
    // neighbours of other kinds are ignored. Counting goes on past two so that the report can tell
    // too many from too few.
    for (const std::uint16_t neighbour : freeway.neighbours) {
        const aiRoad* road = m_network.GetRoad(neighbour);
        if (road != nullptr && road->kind == aiRoad::kFreeway) {
            if (count < 2)
                ends[count] = road;
            ++count;
        }
    }
    if (count != 2) {
        coreErrorf(count > 2 ? "unhandled freeway, too many neighbors" : "unhandled freeway, too few neighbors");
        return;
    }
    m_sources.clear();
    m_destinations.clear();
    CommonNodes(freeway, *ends[0], m_sources);
    CommonNodes(freeway, *ends[1], m_destinations);
    // The lanes are chosen relative to the last sphere stored.
    if (m_available > 0) {
        const Vector3 reference = Sphere(m_consumed + m_available - 1).Centre();
        ChooseLanes(&reference, m_sources, m_destinations);
    }
    AddSpheresFromSrcNodesToDestNodes(index, freeway, m_sources, m_destinations, -1.0f, false);
}

// Collects the nodes that open rails of both roads touch, in the order of a's rails. It appends
// without clearing, so callers empty the list first, and it stops at kMaxNodes, which keeps the
// list within its reserved room.
void aiSteerSource::CommonNodes(const aiRoad& a, const aiRoad& b, NodeList& out) const
{
    const auto touches = [&](const aiRoad& road, std::uint16_t node) {
        for (const std::uint16_t index : road.rails) {
            const aiRail* rail = m_network.GetRail(index);
            if (rail != nullptr && !rail->IsClosed() && (rail->startNode == node || rail->endNode == node))
                return true;
        }
        return false;
    };
    for (const std::uint16_t index : a.rails) {
        const aiRail* rail = m_network.GetRail(index);
        if (rail == nullptr || rail->IsClosed())
            continue;
        for (const std::uint16_t node : {rail->startNode, rail->endNode}) {
            if (static_cast<int>(out.size()) >= kMaxNodes)
                return;
            // Node 0 counts as no node, like kNone. The scan of b's rails comes last, as it is the
            // costliest test.
            if (node != 0 && node != aiRailNetwork::kNone && !Contains(out, node) && touches(b, node))
                out.push_back(node);
        }
    }
}

// The tag is a flag bit in the network's shared node records and limits FindNodePath to one road.
// Untagging clears the bit on the road's nodes whoever set it, so tagged stretches must not
// overlap and each must end with an untag.
void aiSteerSource::TagRoadNodes(const aiRoad& road, bool tag)
{
    for (const std::uint16_t index : road.rails) {
        const aiRail* rail = m_network.GetRail(index);
        if (rail == nullptr)
            continue;
        for (const std::uint16_t node : {rail->startNode, rail->endNode})
            if (aiRailNode* record = m_network.GetNode(node))
                record->flags = static_cast<std::uint8_t>(tag ? record->flags | aiRailNode::kTag : record->flags & ~aiRailNode::kTag);
    }
}

// Follows the street's open rails from each source, in either direction, for as long as there is
// exactly one way on. With rails 5-6 and 6-7, source 5 leads to 6 and then to end 7. Afterwards
// sources[i] and ends[i] are the two ends of one lane, provided ends was empty on entry.
void aiSteerSource::FindNodesOnOtherEnd(const aiRoad& street, NodeList& sources, NodeList& ends)
{
    TagRoadNodes(street, true);
    std::size_t kept = 0;
    for (const std::uint16_t source : sources) {
        std::uint16_t node = source, previous = aiRailNetwork::kNone;
        int           steps = 0;
        // The step limit stops a lane that closes into a loop, which would otherwise be followed
        // forever.
        for (; steps <= kMaxPathSteps * 4; ++steps) {
            std::uint16_t onward = aiRailNetwork::kNone;
            int           choices = 0;
            for (const std::uint16_t index : street.rails) {
                const aiRail* rail = m_network.GetRail(index);
                if (rail == nullptr || rail->IsClosed())
                    continue;
                const std::uint16_t other = rail->startNode == node ? rail->endNode : rail->endNode == node ? rail->startNode : aiRailNetwork::kNone;
                if (other != aiRailNetwork::kNone && other != previous && other != node) {
                    onward = other;
                    ++choices;
                }
            }
            // No way on means the lane's end; two or more mean a fork, and the walk stops there as
            // well.
            if (choices != 1)
                break;
            previous = node;
            node = onward;
        }
        const std::uint16_t streetIndex = m_network.RoadIndex(&street);
        // A source is dropped if its walk never ended, if its end was already claimed by another
        // source, or if it could not leave its own node. The last case has no error of its own and
        // shows only in the warning below.
        if (steps > kMaxPathSteps * 4) {
            coreErrorf("FindNodesOnOtherEnd - error 1, road '%s' (%d)", street.name.c_str(), streetIndex);
        } else if (node != source && Contains(ends, node)) {
            coreErrorf("FindNodesOnOtherEnd - error 2, road '%s' (%d)", street.name.c_str(), streetIndex);
        } else if (node != source) {
            // kept never passes the position being read, so packing the list in place overwrites
            // only entries already handled.
            sources[kept++] = source;
            ends.push_back(node);
        }
    }
    if (kept != sources.size())
        coreWarningf("FindNodesOnOtherEnd - warning 3, road '%s' (%d)", street.name.c_str(), m_network.RoadIndex(&street));
    sources.resize(kept);
    TagRoadNodes(street, false);
}

void aiSteerSource::ChooseLanes(const Vector3* from, NodeList& sources, NodeList& destinations) const
{
    if (from == nullptr) {
        sources.swap(destinations);
        return;
    }
    const aiRailNode* nearest = nullptr;
    bool              inDestinations = false;
    float             best = std::numeric_limits<float>::max();
    for (const NodeList* list : {&sources, &destinations})
        for (const std::uint16_t index : *list) {
            const aiRailNode* node = m_network.GetNode(index);
            // A missing node gets the current best as its distance, so it can never pass the
            // strict comparison.
            const float       distance = node != nullptr ? Distance(*from, node->position) : best;
            if (distance < best) {
                best = distance;
                nearest = node;
                inDestinations = list == &destinations;
            }
        }
    // With no usable node in either list, both are left as they are.
    if (nearest == nullptr)
        return;
    NodeList& side = inDestinations ? destinations : sources;
    // Only the nearest node's side is filtered, dropping nodes that point another way. For unit
    // directions a product of 0.8 allows about 37 degrees, so lanes of oncoming traffic fall out.
    // The other list stays whole, since the path search decides which of its nodes are reached.
    side.erase(std::remove_if(side.begin(), side.end(),
                              [&](std::uint16_t index) {
                                  const aiRailNode* node = m_network.GetNode(index);
                                  return node == nullptr || node->direction.Dot(nearest->direction) < 0.8f;
                              }),
               side.end());
    if (inDestinations)
        sources.swap(destinations);
}

// Returns the number of rails in the path, with its nodes in path[0] to path[length], or 0 when
// there is none. The caller must tag the road's nodes first and give room for kMaxPathSteps + 1
// entries. The path found need not be the shortest.
int aiSteerSource::FindNodePath(std::uint16_t from, const NodeList& targets, std::uint16_t* path) const
{
    // Depth-first over the rails leaving each node into nodes of the road; the first path found.
    int rail[kMaxPathSteps + 1];
    int depth = 0;
    int expansions = 0;
    path[0] = from;
    const aiRailNode* start = m_network.GetNode(from);
    if (start == nullptr)
        return 0;
    rail[0] = -1;
    while (depth >= 0) {
        const aiRailNode* node = m_network.GetNode(path[depth]);
        // rail[depth] remembers which leaving rail was tried last at each level, so coming back to
        // a node goes on with its next rail.
        const int         next = ++rail[depth];
        // No visited marks are kept, so a loop of rails can be walked repeatedly; the depth limit
        // and the expansion count are what end such a search. Running out of expansions gives up
        // at once, while the other cases step back one level.
        if (node == nullptr || next >= node->railCount || depth >= kMaxPathSteps || ++expansions > kMaxExpansions) {
            if (expansions > kMaxExpansions)
                return 0;
            --depth;
            continue;
        }
        const aiRail*     leaving = m_network.GetRail(node->firstRail + next);
        const aiRailNode* end = leaving != nullptr ? m_network.GetNode(leaving->endNode) : nullptr;
        if (end == nullptr || leaving->IsClosed() || (end->flags & aiRailNode::kTag) == 0)
            continue;
        path[depth + 1] = leaving->endNode;
        // Targets are tested on arrival, so a start node that is itself a target does not count as
        // a path of length 0.
        if (Contains(targets, leaving->endNode))
            return depth + 1;
        ++depth;
        rail[depth] = -1;
    }
    return 0;
}

void aiSteerSource::AddSpheresFromSrcNodesToDestNodes(int index, const aiRoad& road, const NodeList& sources,
                                                      const NodeList& destinations, float speed, bool skipFirst)
{
    std::uint16_t paths[kMaxPaths][kMaxPathSteps + 1];
    int           lengths[kMaxPaths];
    int           count = 0;
    TagRoadNodes(road, true);
    // A failed search leaves count unchanged, so the next one reuses the same row of paths.
    for (const std::uint16_t source : sources)
        if (count < kMaxPaths && (lengths[count] = FindNodePath(source, destinations, paths[count])) > 0)
            ++count;
    // FindNodePath follows rails only in their own direction, so lanes running the other way are
    // found from the destinations. Their paths are reversed to run from source to destination,
    // which makes the same step in different paths lie at about the same place along the road.
    for (const std::uint16_t destination : destinations) {
        std::uint16_t back[kMaxPathSteps + 1];
        const int     length = count < kMaxPaths ? FindNodePath(destination, sources, back) : 0;
        if (length > 0) {
            std::reverse_copy(back, back + length + 1, paths[count]);
            lengths[count++] = length;
        }
    }
    TagRoadNodes(road, false);
    if (count == 0 || std::find(lengths, lengths + count, 1) != lengths + count)
        return;   // no lanes, or a direct rail: the intersections' spheres serve

    // Only paths of the shortest length are averaged, as a longer one has its nodes elsewhere at
    // the same step. The last node gets no sphere: a length of 3 gives steps 0, 1 and 2.
    const int shortest = *std::min_element(lengths, lengths + count);
    for (int step = skipFirst ? 1 : 0; step < shortest; ++step) {
        Vector3 centre{0.0f, 0.0f, 0.0f};
        int     lanes = 0;
        float   spread = 0.0f;
        bool    shared = false;
        for (int p = 0; p < count; ++p) {
            if (lengths[p] != shortest)
                continue;
            // FindNodePath puts only existing nodes into a path it returns, so the records are
            // used without a null test. A node shared by two paths counts twice and pulls the
            // centre towards it.
            const aiRailNode* node = m_network.GetNode(paths[p][step]);
            centre = centre + node->position;
            ++lanes;
            for (int q = 0; q < p; ++q) {
                if (lengths[q] != shortest)
                    continue;
                shared = shared || paths[q][step] == paths[p][step];
                spread = std::max(spread, Distance(node->position, m_network.GetNode(paths[q][step])->position));
            }
        }
        centre = centre * (1.0f / static_cast<float>(lanes));
        float width = 7.0f;
        if (lanes > 1) {
            // The factor on the spread falls from 2 with two lanes to 1.5 with three. Two lanes 10
            // m apart give 14.14, which the adjustment below turns into 11.91. Two lanes 4 m apart
            // would give 4.10, so the minimum of 3 * 2 + 2 = 8 applies; a single lane ends at
            // 5.34.
            width = (1.0f / static_cast<float>(lanes - 1) + 1.0f) * spread * 0.70710677f;
            // Lanes that meet in one node have no spread by nature; only different nodes at the
            // same place are reported. The sphere is still laid, with the minimum width.
            if (spread < 0.01f && !shared) {
                coreErrorf("aiSteerSource:AddSpheresFromSrcNodesToDestNodes");
                coreErrorf("  - maxDist very small (%f), road %d ('%s')", spread, m_network.RoadIndex(&road), road.name.c_str());
            }
        }
        width = std::max(0.92f * width - 1.1f, 3.0f * static_cast<float>(lanes) + 2.0f);
        const std::uint8_t kind = road.kind == aiRoad::kStreet ? aiSteeringSphere::kLane : aiSteeringSphere::kFreewayLane;
        // A full ring ends the road here; the spheres laid so far stay.
        if (!AddSphere(index, aiSteeringSphere(centre.x, centre.z, width, speed, false, kind)))
            return;
    }
}
