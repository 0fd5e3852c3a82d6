#pragma once
// aiRouter: which road leads on towards another, over a road network. Routes are breadth-first
// over the roads' neighbour lists (every kind of road, closed ones too: a car may still drive
// them), the fewest links winning and ties going to the earlier neighbour. A grid of 100 m cells
// lists up to eight roads per cell for the point queries; the bounds are those of the roads'
// circles, their height the lowest node's.
//
// Build allocates the cells and the search's work lists once; queries allocate nothing. The
// network is borrowed and must outlive the router, and Build must run again when it changes.
// Road and rail indices are 16-bit, 0xFFFF none. Main thread only.

#include "racing/zel/src/math/Vector.h"

#include <cstdint>
#include <vector>

class aiRailNetwork;

class aiRouter {
public:
    static constexpr std::uint16_t kNone = 0xFFFF;
    static constexpr float         kCellSize = 100.0f;
    static constexpr int           kRoadsPerCell = 8;
    static constexpr int           kMaxNodeRoute = 20;

    struct Route {
        std::uint16_t start = kNone, next1 = kNone, next2 = kNone;
        bool          exists = false;
    };

    void Build(const aiRailNetwork& network);

    const Vector3& Minimum() const { return m_min; }
    const Vector3& Maximum() const { return m_max; }
    bool           InBounds(const Vector3& point) const;

    // The rail of the roads in the point's cell nearest the point within limit; kNone outside
    // the bounds (reported) or when none is that near.
    std::uint16_t RunningOnRail(const Vector3& point, float limit) const;
    // The rail of the roads in the point's cell nearest it; -1 when none (or outside).
    int NearestRail(const Vector3& point) const;
    // The rail after current on the way along the rails to the rail nearest point (at most 5
    // rails on, 1000 m); false outside the bounds or without such a way.
    bool NextRailTowards(std::uint16_t current, const Vector3& point, std::uint16_t& next) const;
    // The length of that way plus the distance from its last rail to the point; 3.4e38 outside
    // the bounds or without a way.
    float RailDistanceToPoint(std::uint16_t rail, const Vector3& point) const;
    // The road nearest the point (its rails, or its centre without rails) within maxDistance.
    std::uint16_t NearestRoad(const Vector3& point, float maxDistance) const;
    // The first road after from on a route to destination; kNone without a route.
    std::uint16_t NextRoad(std::uint16_t from, std::uint16_t destination) const;
    void          NextTwoRoads(std::uint16_t from, std::uint16_t destination, std::uint16_t& first, std::uint16_t& second) const;
    // No route when the start is not a road or is the destination.
    Route RouteFromPoint(const Vector3& point, std::uint16_t destination) const;
    // As RouteFromPoint, the heading choosing among the roads within 5 m of the point the one
    // whose lane runs most nearly along it.
    Route RouteFromPointWithHeading(const Vector3& point, const Vector3& heading, std::uint16_t destination) const;
    // The neighbour of road whose centre lies nearest the point.
    std::uint16_t ConnectedRoadNearest(std::uint16_t road, const Vector3& point) const;
    // Nodes from the node nearest from to the node nearest to along the rails, at most 20
    // (fewer rails winning); the count written, 0 when there is no such route.
    int NodeRoute(const Vector3& from, const Vector3& to, std::uint16_t* nodes) const;

private:
    // Breadth-first distances (in links) from destination; false when it is not a road.
    bool  Distances(std::uint16_t destination) const;
    float RoadDistance(std::uint16_t road, const Vector3& point, Vector3* tangent) const;
    int   Cell(const Vector3& point) const;
    std::uint16_t NearestNode(const Vector3& point) const;
    // Breadth-first over the rails leaving each rail's end node from current to goal; the first
    // rail after current and the length on, false beyond 5 rails or 1000 m.
    bool RailSearch(std::uint16_t current, std::uint16_t goal, std::uint16_t& first, float& length) const;

    const aiRailNetwork*                    m_network = nullptr;
    Vector3                                 m_min{0.0f, 0.0f, 0.0f};
    Vector3                                 m_max{0.0f, 0.0f, 0.0f};
    int                                     m_columns = 0, m_rows = 0;
    std::vector<std::uint16_t>              m_cells;       // kRoadsPerCell per cell, kNone = empty
    mutable std::vector<std::uint16_t>      m_distance;    // per road, node or rail, 0xFFFF = not reached
    mutable std::vector<std::uint16_t>      m_queue;
    mutable std::vector<std::uint16_t>      m_parent;
};
