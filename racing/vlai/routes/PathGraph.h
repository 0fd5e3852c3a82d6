#pragma once
// aiPathGraph: the route of one AI car, a small directed graph over intersections of the road
// network with branch probabilities, optional shortcuts on the edges and a lap count. Drive
// states walk it one intersection at a time; it remembers the last ten points passed so a car
// can rewind to the nearest after a crash.
//
// Point records 0 .. waypoint count - 1 are the waypoints, record waypoint count is the start
// record (edges leaving the start) and the next one the end record (an edge to it ends a lap).
// Storage is allocated at the first Load and never grows: a later route with more waypoints is
// refused. Routes are data: an intersection outside the road network, an edge end outside the
// route, a shortcut outside the race's list or a value that is not finite is reported and
// dropped at Load; branch probabilities that sum below 1 are scaled up to 1 (a draw could
// otherwise fall through). Main thread only; draws advance the shared C-library generator (coreRand).

#include "racing/zel/src/math/Vector.h"

#include <cstdint>
#include <memory>
#include <vector>

class aiRailNetwork;
struct vlRaceRoute;
struct vlRaceShortcut;

struct aiPathEdge {
    float         probability = -1.0f;
    std::uint16_t shortcut = 0xFFFF;   // index into the race's shortcut list
    std::uint16_t target = 0xFFFF;     // point index; 0xFFFF = free slot
};

struct aiPathPoint {
    static constexpr int kEdges = 4;

    std::uint16_t intersection = 0xFFFF;   // road index in the rail network
    std::uint8_t  flag = 0;
    float         speed = -1.0f;   // metres per second, -1 = none
    float         value = -1.0f;
    std::uint16_t edgeCount = 0xFFFF;
    aiPathEdge    edges[kEdges];

    bool HasEdges() const { return edgeCount != 0xFFFF && edgeCount > 0; }
    int  EdgeCount() const { return edgeCount == 0xFFFF ? 0 : edgeCount; }
};

class aiPathGraph {
public:
    static constexpr std::uint16_t kNone = 0xFFFF;
    static constexpr int           kPassed = 10;
    // A route larger than the race file's node bound is not a route.
    static constexpr int           kMaxWaypoints = 4096;

    explicit aiPathGraph(int capacityRequest = 0);

    // n < 1 frees the storage; otherwise n waypoints plus the start and end records.
    void Alloc(int n);

    // Builds the graph from a race file's "Route" record: intersections are checked against
    // the network, shortcuts against the race's list (to which the lap shortcut, when the route
    // needs one, is appended). False, with the graph left empty, when the route does not fit
    // the storage.
    bool Load(const vlRaceRoute& route, const aiRailNetwork& network, std::vector<vlRaceShortcut>& shortcuts);

    // Copies point into record index and makes the waypoint count index + 1 (the race editor
    // builds graphs this way); an index outside the storage is refused.
    bool SetPoint(int index, const aiPathPoint& point);

    void Rewind();
    bool IsAtEnd() const;

    const aiPathPoint* CurrentPoint() const;
    std::uint8_t       CurrentFlag() const;
    float              CurrentSpeed() const;
    std::uint16_t      CurrentIntersection() const;
    std::uint16_t      FirstTargetIntersection() const;

    // Chooses the next point by the edge probabilities (or the forced probability of the
    // "pathProb" option) and wraps laps; the new current intersection, kNone at the end.
    std::uint16_t AdvanceCurrentIsect(std::uint16_t* shortcut);

    // Makes the passed point whose intersection centre lies nearest position current, with the
    // laps that remained when it was passed (a point passed before the lap wrap gives the lap
    // back); false (nothing changes) when no point has been passed.
    bool RewindToPoint(const Vector3& position, const aiRailNetwork& network);

    int          Capacity() const { return static_cast<int>(m_points.size()); }
    int          WaypointCount() const { return m_waypointCount; }
    int          Laps() const { return m_laps; }
    int          LapsRemaining() const { return m_lapsRemaining; }
    std::int16_t LapShortcut() const { return m_lapShortcut; }
    const aiPathPoint& Point(int index) const { return m_points[static_cast<std::size_t>(index)]; }
    int          CurrentIndex() const { return m_current; }

    // The option "pathProb": -1 unless given; 0 or more replaces every branch draw.
    static float ForcedProbability() { return s_forcedProbability; }

private:
    int  StartIndex() const { return m_waypointCount; }
    int  EndIndex() const { return m_waypointCount + 1; }
    void Clear();
    void ClearPassed();
    void PushPassed(int index);
    void AddEdge(int from, const aiPathEdge& edge);
    void ScaleProbabilities(aiPathPoint& point, int index);
    void JoinLapShortcut(std::vector<vlRaceShortcut>& shortcuts);
    std::uint16_t IntersectionOf(int index) const;

    static float s_forcedProbability;

    std::vector<aiPathPoint> m_points;
    int          m_waypointCount = 0;
    std::int16_t m_lapShortcut = -1;
    int          m_current = -1;
    std::int16_t m_laps = 1;
    std::int16_t m_lapsRemaining = 0;
    std::int16_t m_passed[kPassed];
    std::int16_t m_passedLapsRemaining[kPassed];   // m_lapsRemaining when each was passed
    bool         m_redoStartCut = false;
};
