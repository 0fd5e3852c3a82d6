#pragma once
// aiSteerSource: turns a route given as intersections of the road network into the steering
// spheres an AI car drives through. A drive state feeds intersections (and the race's
// shortcuts) one by one; the source asks the route search for the roads in between, keeps roads,
// intersections and shortcuts as a short list of segments and lays spheres for each into a ring:
// one per intersection, one per shortcut node, and along streets and freeways spheres centred
// between the lanes that join the two ends. The drive state hands the spheres out in order.
//
// Bounds: 33 segments, three intersections held and 200 spheres in the ring; an intersection,
// road or sphere that does not fit is reported and left out (the drive states consume spheres and
// remove old intersections before adding more). A road kind other than street, intersection or
// freeway is broken data and ends the program through the fatal report; every other problem is
// reported and the segment gets fewer or no spheres. The network and the race's shortcut list are
// borrowed and must outlive the source; segments hold road and shortcut indices, looked up each
// time. Nothing allocates after construction. Main thread only.

#include "racing/vlai/routes/RouteSearch.h"
#include "racing/vlai/routes/SteerSegment.h"
#include "racing/vlai/routes/SteeringSphere.h"

#include "racing/zel/src/math/Vector.h"

#include <cstdint>
#include <memory>
#include <vector>

class aiRailNetwork;
struct aiRoad;
struct vlRaceShortcut;

class aiSteerSource {
public:
    static constexpr int kSegments = 33;
    static constexpr int kIntersections = 3;
    static constexpr int kRing = 200;
    static constexpr int kMaxNodes = 12;       // per node list of a lane search
    static constexpr int kMaxPathSteps = 16;

    // shortcuts: the race's list (may be none).
    aiSteerSource(aiRailNetwork& network, const std::vector<vlRaceShortcut>* shortcuts);
    virtual ~aiSteerSource();

    virtual void Reset();
    virtual bool AdvanceSS();

    // road: an intersection's road index (kNone: an empty intersection); shortcut: an index into
    // the race's shortcut list, negative for none. False (with a report) when it does not fit.
    bool AddIntersection(std::uint16_t road, int shortcut, float speed, std::uint8_t flag);
    // Appends a segment of a road list; shortcuts are ignored.
    void AddRoad(const aiSteerSegment& segment);

    const aiSteeringSphere* GetCurSS() const;
    void                    NextSegment();
    void                    RemoveFirstIntersection();
    void                    StartIfIdle();
    void                    SyncToPosition(const Vector3& position);
    bool                    RoadListEmpty() const { return m_intersectionSlots[2] < 0; }

    // True while another segment fits.
    bool AcceptsSegments() const { return m_last + 1 < kSegments; }
    bool IsEmpty() const { return m_last < 0; }

    int                     CurrentSegment() const { return m_current; }
    int                     LastSegment() const { return m_last; }
    const aiSteerSegment&   Segment(int index) const { return m_segments[index]; }
    int                     IntersectionCount() const { return m_intersectionCount; }
    int                     SpheresAvailable() const { return m_available; }
    int                     SpheresConsumed() const { return m_consumed; }
    // The sphere numbered number (consumed .. consumed + available - 1).
    const aiSteeringSphere& Sphere(int number) const { return m_ring[static_cast<std::size_t>(number % kRing)]; }
    aiRailNetwork&          Network() const { return m_network; }

protected:
    // Appends a segment that gets its spheres from the caller (AddSphere); -1 when full.
    int  AppendSegment(const aiSteerSegment& segment);
    void AddSpheresForSegment(int index, bool previousIsIntersection);
    // Stores a sphere for segment index; false when the ring is full.
    bool AddSphere(int index, const aiSteeringSphere& sphere);
    bool IsIntersectionSegment(int index) const;
    // Where the car starts, for the lane choice on the road it starts on; without one the car
    // counts as being at the far end of that road from the next.
    void SetLaneReference(const Vector3& position) { m_laneReference = position; m_haveLaneReference = true; }

private:
    using NodeList = std::vector<std::uint16_t>;

    const aiRoad* SegmentRoad(int index) const;
    bool          AdvanceCursor(int index);
    int           CurrentSlot() const;   // the ring slot of the current sphere, -1 none
    void          AddStreetSpheres(int index, const aiRoad& street, bool previousIsIntersection);
    void          AddFreewaySpheres(int index, const aiRoad& freeway);
    void          CommonNodes(const aiRoad& a, const aiRoad& b, NodeList& out) const;
    void          FindNodesOnOtherEnd(const aiRoad& street, NodeList& sources, NodeList& ends);
    // Keeps the lanes on the side of the node nearest from; the lists swap when that node is a
    // destination. Without a reference the sources swap with the destinations.
    void          ChooseLanes(const Vector3* from, NodeList& sources, NodeList& destinations) const;
    void          AddSpheresFromSrcNodesToDestNodes(int index, const aiRoad& road, const NodeList& sources,
                                                    const NodeList& destinations, float speed, bool skipFirst);
    int           FindNodePath(std::uint16_t from, const NodeList& targets, std::uint16_t* path) const;
    void          TagRoadNodes(const aiRoad& road, bool tag);

    aiRailNetwork&                      m_network;
    const std::vector<vlRaceShortcut>*  m_shortcuts;
    aiSteerSegment                      m_segments[kSegments];   // firstSphere holds a ring slot
    int                                 m_current = -1;
    int                                 m_last = -1;
    int                                 m_intersectionCount = 0;
    int                                 m_intersectionSlots[kIntersections] = {-1, -1, -1};
    aiSteerSegment                      m_best[kSegments];
    aiSteerSegment                      m_reverse[kSegments];
    aiRouteSearch                       m_search;
    int                                 m_available = 0;
    int                                 m_consumed = 0;
    std::unique_ptr<aiSteeringSphere[]> m_ring;
    NodeList                            m_sources, m_destinations, m_ends;   // reserved scratch lists
    Vector3                             m_laneReference{0.0f, 0.0f, 0.0f};
    bool                                m_haveLaneReference = false;
};
