#pragma once
// aiRailNetwork: the city's road network that the AI routes over: road records (kind, search
// flags, hood, neighbours, rails, centre), rails (one lane of a road from a start node to an end
// node, with its speed, side lanes and flags) and nodes (position, direction, the rails leaving
// it, flags). The network owns its records; callers hold 16-bit indices (0xFFFF = none) and look
// the record up each time, so an index outside a table answers none instead of reading past it.
// The network is read from text (README.md): every count is checked against its bound before
// anything is allocated, a coordinate that is not finite ends the program through the fatal
// report, and an index that names no record is reported and dropped, so the records only ever
// name records of the same network. Main thread only.

#include "racing/zel/src/math/Vector.h"

#include <cstdint>
#include <string>
#include <vector>

struct aiRoad {
    enum Kind : std::uint8_t { kStreet = 0, kIntersection = 1, kFreeway = 3, kOther = 4 };
    enum SearchFlag : std::uint8_t { kVisited = 1 };

    std::string                name;
    std::uint8_t               kind = kStreet;
    std::uint8_t               searchFlags = 0;
    std::uint8_t               hood = 0;
    std::vector<std::uint16_t> neighbours;
    std::vector<std::uint16_t> rails;
    std::vector<Vector3>       edges[2];   // the kerb lines, each with the road on its left
    float                      centreX = 0.0f;
    float                      centreZ = 0.0f;
    float                      radius = 0.0f;
};

struct aiRail {
    enum Flag : std::uint8_t { kRestricted = 4, kClosed = 8 };
    std::uint16_t startNode = 0xFFFF;
    std::uint16_t endNode = 0xFFFF;
    std::uint16_t length = 0;   // tenths of a metre
    std::uint16_t road = 0xFFFF;
    std::uint16_t side[2] = {0xFFFF, 0xFFFF};   // the neighbouring lanes, 0xFFFF = none
    std::int16_t  speed = 0;                    // tenths of a metre per second
    std::uint8_t  flags = 0;

    bool IsClosed() const { return (flags & kClosed) != 0; }
};

struct aiRailNode {
    enum Flag : std::uint8_t { kStop = 1, kTag = 8 };
    Vector3       position{0.0f, 0.0f, 0.0f};
    Vector3       direction{0.0f, 0.0f, 1.0f};
    std::uint16_t firstRail = 0xFFFF;   // the rails leaving the node are consecutive
    std::uint8_t  railCount = 0;
    std::uint8_t  flags = 0;
};

class datAsciiTokenizer;

class aiRailNetwork {
public:
    static constexpr std::uint16_t kNone = 0xFFFF;
    static constexpr int           kMaxRecords = 0xFFFF;   // 16-bit indices, 0xFFFF = none
    static constexpr int           kMaxNeighbours = 255;   // a byte count per road
    static constexpr int           kMaxLeavingRails = 255; // a byte count per node
    static constexpr int           kMaxEdgePoints = 255;   // per edge line

    // Replaces the network with the one the text gives; malformed text ends the program
    // through the tokenizer's fatal report naming file and line.
    void Read(datAsciiTokenizer& t);

    int           RoadCount() const { return static_cast<int>(m_roads.size()); }
    aiRoad*       GetRoad(int index) { return index >= 0 && index < RoadCount() ? &m_roads[static_cast<std::size_t>(index)] : nullptr; }
    const aiRoad* GetRoad(int index) const { return const_cast<aiRailNetwork*>(this)->GetRoad(index); }

    int               RailCount() const { return static_cast<int>(m_rails.size()); }
    const aiRail*     GetRail(int index) const { return index >= 0 && index < RailCount() ? &m_rails[static_cast<std::size_t>(index)] : nullptr; }
    int               NodeCount() const { return static_cast<int>(m_nodes.size()); }
    aiRailNode*       GetNode(int index) { return index >= 0 && index < NodeCount() ? &m_nodes[static_cast<std::size_t>(index)] : nullptr; }
    const aiRailNode* GetNode(int index) const { return const_cast<aiRailNetwork*>(this)->GetNode(index); }

    // The index of a record of this network's road table; kNone for anything else.
    std::uint16_t RoadIndex(const aiRoad* road) const;

    // The point and unit tangent of a rail at parameter t (0 start node, 1 end node); false for
    // a rail without both nodes.
    bool RailPoint(int rail, float t, Vector3& point, Vector3& tangent) const;
    // The parameter (clamped to 0..1) of the point of the rail nearest p on the ground plane.
    float ProjectOnRail(int rail, const Vector3& p) const;

    // True when at least one of the road's rails is not closed.
    bool IsRoadOpen(const aiRoad& road) const;

    // Whether point lies beyond one of the road's edges: over its two edge lines, a segment
    // counts when the point projects onto it at least 4 m from both ends (ground plane) and within
    // 3 m of its height; the first counting one with the point beyond it by less than 30 m
    // answers 1 when that is at most 2 m and 2 otherwise, with the segment's ends and the signed
    // distance (negative beyond the edge); 0 when none.
    int EdgeTest(int road, const Vector3& point, Vector3* start = nullptr, Vector3* end = nullptr,
                 float* distance = nullptr) const;

    // The rail leaving node index (0 the first), kNone when there is no such rail.
    std::uint16_t NextRailFromNode(int node, int index) const;
    // The roads whose circle holds the point, at most limit of them; the count written.
    int RoadsAtPoint(const Vector3& point, std::uint16_t* out, int limit) const;
    // The lowest node height of the network (0 without nodes).
    float LowestHeight() const;

    void SetVisited(aiRoad& road, std::uint8_t bit) { road.searchFlags = static_cast<std::uint8_t>(road.searchFlags | bit); }
    void ClearVisited(aiRoad& road, std::uint8_t bit) { road.searchFlags = static_cast<std::uint8_t>(road.searchFlags & ~bit); }

    std::vector<aiRoad>&     Roads() { return m_roads; }
    std::vector<aiRail>&     Rails() { return m_rails; }
    std::vector<aiRailNode>& Nodes() { return m_nodes; }

    // Recomputes what the rails imply: their lengths and each node's leaving rails. Rails that
    // leave a node away from its other leaving rails are reported and not listed.
    void LinkRails();

private:
    void DropBadIndices();

    std::vector<aiRoad>     m_roads;
    std::vector<aiRail>     m_rails;
    std::vector<aiRailNode> m_nodes;
};
