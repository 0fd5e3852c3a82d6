/*
 * Finds the route with the fewest segments between two roads by depth-first search over their
 * neighbours. CalcRoadList searches once from each end, keeps the shorter result and writes it
 * into the caller's route from index start. CRLRecurse builds the current path in m_route and
 * copies each improvement to m_best, while Expandable prunes. Lengths here are the index of the
 * last segment, not a count, and -1 means nothing found.
 */
#include "racing/vlai/RouteSearch.h"

#include "racing/vlgame/world/RailNetwork.h"
#include "racing/zel/src/core/Output.h"

#include <algorithm>

// The three buffers are borrowed and written at the same indices, so each must hold capacity
// segments.
void aiRouteSearch::Attach(aiRailNetwork* network, aiSteerSegment* route, aiSteerSegment* best, aiSteerSegment* reverse,
                           int capacity)
{
    m_network = network;
    m_route = route;
    m_best = best;
    m_reverse = reverse;
    m_capacity = capacity;
    m_bestLength = 0;
}

// Answering true also records the depth, so asking again at the same depth gives false. The next
// level writes m_route[depth + 2], hence the capacity test.
bool aiRouteSearch::Expandable(std::uint16_t index, int depth, bool allowClosed)
{
    aiRoad& road = *m_network->GetRoad(index);
    if ((road.searchFlags & aiRoad::kVisited) != 0 || (!allowClosed && !m_network->IsRoadOpen(road)) ||
        road.kind == aiRoad::kIntersection || road.kind == aiRoad::kFreeway || depth + 2 >= m_capacity || depth >= kMaxDepth)
        return false;
    // Expanding deeper than a route already held, or again where the road was expanded no
    // deeper before, cannot give a shorter route.
    if (m_bestLength >= 0 && depth + 3 > m_bestLength)
        return false;
    // Stored as depth + 2 so that 0 can mean not yet expanded.
    std::uint8_t& expanded = m_expandedAt[index];
    if (expanded != 0 && expanded <= depth + 2)
        return false;
    expanded = static_cast<std::uint8_t>(depth + 2);
    return true;
}

void aiRouteSearch::CRLRecurse(std::uint16_t destination, int start, int depth, bool allowClosed)
{
    aiRoad* current = m_network->GetRoad(m_route[depth].Road());
    if (current == nullptr)
        return;
    m_network->SetVisited(*current, aiRoad::kVisited);
    for (const std::uint16_t next : current->neighbours) {
        if (m_network->GetRoad(next) == nullptr)
            continue;
        m_route[depth + 1] = aiSteerSegment::ForRoad(*m_network, next);
        // Skips the road just come from. The depth test keeps the segment before start, which is
        // not part of this search, from being read.
        if (depth > start && next == m_route[depth - 1].Road())
            continue;
        // Tested before Expandable, so a closed road, an intersection or a freeway can end a route
        // even where it could not be passed through.
        if (next == destination) {
            // The flag lives on the shared road, so each way out must clear it or later searches
            // would find the road blocked.
            m_network->ClearVisited(*current, aiRoad::kVisited);
            if (m_bestLength >= 0 && depth + 1 >= m_bestLength)
                return;
            std::copy(m_route + start, m_route + depth + 2, m_best + start);
            m_bestLength = depth + 1;
            return;
        }
        if (Expandable(next, depth, allowClosed))
            CRLRecurse(destination, start, depth + 1, allowClosed);
    }
    m_network->ClearVisited(*current, aiRoad::kVisited);
}

int aiRouteSearch::CalcRoadList(std::uint16_t from, std::uint16_t to, float speed, std::uint8_t flag, int start,
                                bool allowClosed, bool reportFailure)
{
    const aiSteerSegment target = aiSteerSegment::ForRoad(*m_network, to, speed, flag);
    if (start < 0 || start + 1 >= m_capacity) {
        coreErrorf("aiPathFind:CalcRoadList - start %d outside the route's %d segments", start, m_capacity);
        return std::max(start, 0);
    }
    m_best[start] = aiSteerSegment{};
    m_reverse[start] = aiSteerSegment{};
    m_bestLength = -1;
    m_expandedAt.assign(static_cast<std::size_t>(m_network->RoadCount()), 0);

    // CRLRecurse takes its first road from m_route[start], so the target stands there for the
    // backward run and the caller's segment is put back afterwards.
    const aiSteerSegment saved = m_route[start];
    m_route[start] = target;
    CRLRecurse(from, start, start, allowClosed);
    const int reverseLength = m_bestLength;
    m_route[start] = saved;
    if (reverseLength >= 0) {
        for (int k = 0; k <= reverseLength - start; ++k)
            m_reverse[start + k] = m_best[reverseLength - k];
        m_reverse[start] = saved;
    }

    m_bestLength = -1;
    // Depths left from the first run would prune the second.
    std::fill(m_expandedAt.begin(), m_expandedAt.end(), std::uint8_t{0});
    CRLRecurse(to, start, start, allowClosed);
    const int forwardLength = m_bestLength;

    int result = -1;
    // On a tie the reversed route is used.
    if (forwardLength >= 0 && (reverseLength < 0 || forwardLength < reverseLength)) {
        std::copy(m_best + start, m_best + forwardLength + 1, m_route + start);
        result = forwardLength;
    } else if (reverseLength >= 0) {
        std::copy(m_reverse + start, m_reverse + reverseLength + 1, m_route + start);
        result = reverseLength;
    }
    if (result >= 0) {
        // Segments made during the search lack the requested speed and flag, so the last one is
        // replaced by target.
        m_route[result] = target;
        return result;
    }
    coreErrorf("aiStateDrive:UpdateSegmentBufsfer - didn't find road route between isects");
    if (reportFailure) {
        const aiRoad* road = m_network->GetRoad(to);
        coreFatalf("aiPathFind:CalcRoadList - calc road list failed, isect 'ukn' to '%s' %d", road ? road->name.c_str() : "",
                   road ? to : 65535);
    }
    // With no route found, the target directly follows the start segment.
    m_route[start + 1] = target;
    return start + 1;
}
