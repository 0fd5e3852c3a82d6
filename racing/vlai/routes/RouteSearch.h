#pragma once
// aiRouteSearch: which roads an AI car drives through from the road it is on to a target road
// of the road network. CalcRoadList searches both ways (from the start and back from the
// target) for the route with the fewest segments and writes it into the caller's route list.
//
// Routes follow the roads' neighbour lists, never pass through intersections (kind 1) or
// freeways (kind 3) except as the destination, nor through closed roads unless allowed, never
// turn straight back to the road they came from, and are bounded: routes end at segment index 17
// and within the list's capacity, so a longer route is not found. Among routes of the fewest
// segments each search takes the first in neighbour order (the first neighbour of the first
// road, then of the second, ...); a tie between the two searches goes to the reverse search's
// route. Each search is breadth-first, so it reaches every road at most once and its cost grows
// with the roads within the bound, not with the paths between them. A neighbour index outside
// the network is skipped; the roads' visited flags are not touched.
//
// The route, best and reverse arrays belong to the caller (the steer sources share one best and
// one reverse array, so searches must not overlap). Main thread only.

#include "racing/vlai/routes/SteerSegment.h"

#include <cstdint>
#include <vector>

class aiRailNetwork;

class aiRouteSearch {
public:
    static constexpr int kMaxDepth = 16;   // the last segment written is at index kMaxDepth + 1

    aiRouteSearch() = default;
    void Attach(aiRailNetwork* network, aiSteerSegment* route, aiSteerSegment* best, aiSteerSegment* reverse, int capacity);

    // route[start] must refer to from. Writes the route's segments after it and returns the
    // index of the destination's segment, which carries speed and flag. Without a route the
    // error is reported (fatal when reportFailure is set) and the destination follows directly.
    int CalcRoadList(std::uint16_t from, std::uint16_t to, float speed, std::uint8_t flag, int start, bool allowClosed,
                     bool reportFailure);

private:
    // Whether a route may pass through road `road` at index depth + 1.
    bool PassesThrough(std::uint16_t road, int depth, bool allowClosed) const;
    // The index of destination's segment in the first shortest route from root (at index start),
    // found only below index `below`; -1 when there is none. m_path then holds the route's roads
    // from the destination back to the root. `cameFrom` is the road before root (-1: none).
    int Search(std::uint16_t root, std::uint16_t destination, int start, bool allowClosed, int below, int cameFrom = -1);
    // Search for a route from road back to itself: one search per first step, as a breadth-first
    // search from the road would reach the roads of one way round before the other.
    int SearchCircuit(std::uint16_t road, int start, bool allowClosed, int below);

    aiRailNetwork*             m_network = nullptr;
    aiSteerSegment*            m_route = nullptr;
    aiSteerSegment*            m_best = nullptr;
    aiSteerSegment*            m_reverse = nullptr;
    int                        m_capacity = 0;
    // Per road: the search that last reached it and the road it was first reached from then.
    // Numbering the searches spares clearing the arrays, so a search costs the same in any city.
    std::vector<std::uint32_t> m_reachedIn;
    std::vector<std::uint16_t> m_reachedFrom;
    std::uint32_t              m_searchNumber = 0;
    std::vector<std::uint16_t> m_queue;   // roads to expand, in the order reached
    std::vector<std::uint16_t> m_circuit;
    std::vector<std::uint16_t> m_path;
};
