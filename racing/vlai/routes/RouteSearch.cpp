/*
 * Finds a route of road indices by breadth-first search and turns it into steer segments.
 * CalcRoadList searches from the target back to the start, then forward with the first result as
 * an upper bound, builds each route in its own scratch array and copies the chosen one into the
 * caller's list. Both searches leave their answer in m_path, so it must be read before the next
 * search runs. Attach has to come first, as its pointers are used unchecked.
 */
#include "racing/vlai/routes/RouteSearch.h"

#include "racing/vlgame/world/roads/RailNetwork.h"
#include "racing/zel/src/core/Output.h"

#include <algorithm>
#include <climits>

void aiRouteSearch::Attach(aiRailNetwork* network, aiSteerSegment* route, aiSteerSegment* best, aiSteerSegment* reverse,
                           int capacity)
{
    m_network = network;
    m_route = route;
    m_best = best;
    m_reverse = reverse;
    m_capacity = capacity;
}

// A road passed through sits at index depth + 1 and needs one more segment after it, hence depth +
// 2 must stay below the capacity. With depth at most 15, such a road lands at index 16 at the
// latest and the destination at 17.
bool aiRouteSearch::PassesThrough(std::uint16_t index, int depth, bool allowClosed) const
{
    const aiRoad& road = *m_network->GetRoad(index);
    return (allowClosed || m_network->IsRoadOpen(road)) && road.kind != aiRoad::kIntersection &&
           road.kind != aiRoad::kFreeway && depth + 2 < m_capacity && depth < kMaxDepth;
}

int aiRouteSearch::Search(std::uint16_t root, std::uint16_t destination, int start, bool allowClosed, int below,
                          int cameFrom)
{
    if (m_network->GetRoad(root) == nullptr)
        return -1;
    if (root == destination && cameFrom < 0)
        return SearchCircuit(root, start, allowClosed, below);
    const std::size_t roads = static_cast<std::size_t>(m_network->RoadCount());
    if (m_reachedIn.size() < roads) {
        m_reachedIn.resize(roads, 0);
        m_reachedFrom.resize(roads, 0);
    }
    // When the counter wraps to 0 it would match the initial marks, so they are wiped and
    // numbering restarts at 1; 0 stays reserved for "not reached".
    if (++m_searchNumber == 0) {
        std::fill(m_reachedIn.begin(), m_reachedIn.end(), 0u);
        m_searchNumber = 1;
    }
    m_reachedIn[root] = m_searchNumber;
    m_reachedFrom[root] = root;
    m_queue.assign(1, root);
    // Roads are expanded level by level, each level in the order its roads were reached, and each
    // road's neighbours in list order: the first route to reach the destination is the first
    // shortest one in neighbour order.
    std::size_t head = 0;
    // A destination found on this level gets index depth + 1, so the loop stops once that could no
    // longer beat below.
    for (int depth = start; head < m_queue.size() && depth + 1 < below; ++depth) {
        for (const std::size_t levelEnd = m_queue.size(); head < levelEnd; ++head) {
            const std::uint16_t current = m_queue[head];
            const int           before = current == root ? cameFrom : m_reachedFrom[current];
            for (const std::uint16_t next : m_network->GetRoad(current)->neighbours) {
                if (m_network->GetRoad(next) == nullptr || next == before)
                    continue;
                // The destination is tested before PassesThrough, so it may be closed or an
                // intersection. The parent links are then walked back to the root: for roads A, B,
                // C with start 2 this stores C, B, A and returns 4.
                if (next == destination) {
                    m_path.assign(1, destination);
                    for (std::uint16_t road = current;; road = m_reachedFrom[road]) {
                        m_path.push_back(road);
                        if (road == root)
                            break;
                    }
                    return depth + 1;
                }
                if (m_reachedIn[next] == m_searchNumber || !PassesThrough(next, depth, allowClosed))
                    continue;
                m_reachedIn[next] = m_searchNumber;
                m_reachedFrom[next] = current;
                m_queue.push_back(next);
            }
        }
    }
    return -1;
}

int aiRouteSearch::SearchCircuit(std::uint16_t road, int start, bool allowClosed, int below)
{
    // Copied: the searches below replace the list as they go.
    const std::vector<std::uint16_t> firstSteps = m_network->GetRoad(road)->neighbours;
    int best = -1;
    for (const std::uint16_t first : firstSteps) {
        if (first == road) {   // a road that neighbours itself: nothing is shorter
            if (start + 1 >= below)
                return -1;
            m_path.assign(2, road);
            return start + 1;
        }
        if (m_network->GetRoad(first) == nullptr || !PassesThrough(first, start, allowClosed))
            continue;
        // Passing road as cameFrom stops the first step from turning straight back and keeps this
        // call out of the circuit branch. The best index so far is the bound, so a later first
        // step wins only when strictly shorter.
        const int length = Search(first, road, start + 1, allowClosed, best >= 0 ? best : below, road);
        if (length >= 0) {
            best = length;
            m_circuit = m_path;
            m_circuit.push_back(road);
        }
    }
    if (best >= 0)
        m_path = m_circuit;
    return best;
}

int aiRouteSearch::CalcRoadList(std::uint16_t from, std::uint16_t to, float speed, std::uint8_t flag, int start,
                                bool allowClosed, bool reportFailure)
{
    const aiSteerSegment target = aiSteerSegment::ForRoad(*m_network, to, speed, flag);
    // The destination needs index start + 1 even in the fallback below, so a start without that
    // room returns before anything is written.
    if (start < 0 || start + 1 >= m_capacity) {
        coreErrorf("aiPathFind:CalcRoadList - start %d outside the route's %d segments", start, m_capacity);
        return std::max(start, 0);
    }
    const aiSteerSegment first = m_route[start];

    // Back from the target: its path runs from `from` to the target, the route's own order.
    const int reverseLength = Search(to, from, start, allowClosed, INT_MAX);
    if (reverseLength >= 0) {
        m_reverse[start] = first;
        for (int i = start + 1; i <= reverseLength; ++i)
            m_reverse[i] = aiSteerSegment::ForRoad(*m_network, m_path[static_cast<std::size_t>(i - start)]);
    }
    // The forward route replaces it only when shorter.
    const int forwardLength = Search(first.Road(), to, start, allowClosed, reverseLength >= 0 ? reverseLength : INT_MAX);
    // m_path begins at the destination here, so it is read from its end: with start 2 and
    // forwardLength 4, index 3 takes m_path[1] and index 4 takes m_path[0].
    if (forwardLength >= 0) {
        m_best[start] = first;
        for (int i = start + 1; i <= forwardLength; ++i)
            m_best[i] = aiSteerSegment::ForRoad(*m_network, m_path[static_cast<std::size_t>(forwardLength - i)]);
    }

    const int result = forwardLength >= 0 ? forwardLength : reverseLength;
    if (result >= 0) {
        const aiSteerSegment* chosen = forwardLength >= 0 ? m_best : m_reverse;
        // The copy stops before result, since the scratch segment there has no speed limit or
        // flag; target fills that place.
        std::copy(chosen + start, chosen + result, m_route + start);
        m_route[result] = target;
        return result;
    }
    coreErrorf("aiStateDrive:UpdateSegmentBufsfer - didn't find road route between isects");
    if (reportFailure) {
        const aiRoad* road = m_network->GetRoad(to);
        coreFatalf("aiPathFind:CalcRoadList - calc road list failed, isect 'ukn' to '%s' %d", road ? road->name.c_str() : "",
                   road ? to : 65535);
    }
    m_route[start + 1] = target;
    return start + 1;
}
