#pragma once
// aiRouteSearch: which roads an AI car drives through from the road it is on to a target road
// of the road network. CalcRoadList searches both ways (from the start and back from the
// target) for the route with the fewest segments and writes it into the caller's route list.
//
// The search is a depth-first walk over the roads' neighbour lists, never through intersections
// (kind 1) or freeways (kind 3) except as the destination, never straight back to the road it
// came from, and bounded: routes end at segment index 17 and within the list's capacity, so a
// longer route is not found. A search that already holds a route expands no path that cannot
// beat it, and a road already expanded at the same or a smaller depth is not expanded again:
// neither can give a shorter route, and on a mesh of roads they keep an unreachable target from
// costing every loop-free path. Visited flags are set and cleared within one search; a neighbour
// index outside the network is skipped.
//
// The route, best and reverse arrays belong to the caller (the steer sources share one best and
// one reverse array, so searches must not overlap). Main thread only.

#include "racing/vlai/SteerSegment.h"

#include <cstdint>
#include <vector>

class aiRailNetwork;

class aiRouteSearch {
public:
    static constexpr int kMaxDepth = 16;   // the last segment written is at index kMaxDepth + 1

    aiRouteSearch() = default;
    void Attach(aiRailNetwork* network, aiSteerSegment* route, aiSteerSegment* best, aiSteerSegment* reverse, int capacity);

    // Extends route from route[depth] towards destination; updates the best length and route.
    void CRLRecurse(std::uint16_t destination, int start, int depth, bool allowClosed);

    // route[start] must refer to from. Writes the route's segments after it and returns the
    // index of the destination's segment, which carries speed and flag. Without a route the
    // error is reported (fatal when reportFailure is set) and the destination follows directly.
    int CalcRoadList(std::uint16_t from, std::uint16_t to, float speed, std::uint8_t flag, int start, bool allowClosed,
                     bool reportFailure);

    int BestLength() const { return m_bestLength; }

private:
    bool Expandable(std::uint16_t road, int depth, bool allowClosed);

    aiRailNetwork*             m_network = nullptr;
    aiSteerSegment*            m_route = nullptr;
    aiSteerSegment*            m_best = nullptr;
    aiSteerSegment*            m_reverse = nullptr;
    int                        m_capacity = 0;
    int                        m_bestLength = -1;
    std::vector<std::uint8_t>  m_expandedAt;   // per road: smallest depth expanded + 1, 0 = not yet
};
