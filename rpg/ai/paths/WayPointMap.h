#pragma once
// CWayPointMap: the way-point graph of a map, over which walking creatures find their paths.
// Way points stand at integer map positions; segments join way points at most
// "MaxDistToConnect" apart. Build places way points along the map's way-point polygons (primary
// ones first) and on a jittered grid wherever no static obstacle stands, never two closer than
// "MinDistBetweenWayPoints"; it tests no segment: the path search tests each segment the first
// time it crosses it and stores the answer in the segment (PathSearch.cpp). A point quadtree
// keeps the spacing and neighbour queries local.
//
// Ownership: the map's save data owns the graph ("Path Data"); the graph owns its way points,
// segments and tree nodes. Way points and segments taken off the graph (the temporary ones of a
// search) are kept for reuse, so a search allocates nothing once the graph has settled.
//
// Bad input: reading (the ".way" cache, binary saves) bounds every count by the bytes left and
// checks every segment index, end and state, and every length and angle; a graph that fails any
// check is emptied and the read answers false, so the caller builds it anew. The two distances
// are read only up to kMaxDistance (a larger one fails the read, and the graph takes its
// defaults again); the getters saturate at it and every offset of a position by them saturates
// at the int range, whatever a text form or a build was given.
//
// Main thread only; FindPath must not be re-entered (one program-wide search).

#include "rpg/ai/paths/PathLineSegment.h"
#include "rpg/ai/paths/PathWayPoint.h"
#include "rpg/ai/paths/WayPointTree.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>
#include <vector>

class CLayer;
class CLayerPart;
class CLineCollisionQuery;
class CPathPointListListCache;
class CWayPointPath;

class CWayPointMap : public CObject {
    DECLARE_CLASS_INFO(CWayPointMap)

public:
    static constexpr std::uint32_t kNoIndex = CWayPointTree::kNotFound;

    ~CWayPointMap() override;

    static constexpr std::uint64_t kAnyGridSize = UINT64_MAX;

    // Discards the graph and builds it for the map (WayPointBuild.cpp). The grid over the map's
    // size is laid only when it has at most `maxGridPlaces` places; without it the graph holds
    // the outline way points alone.
    void Build(CLayer& map, float minSpacing, float connectDistance, CLineCollisionQuery& query,
               std::uint64_t maxGridPlaces = kAnyGridSize);

    // Appends a way point at the point, files it in the tree and joins it to every way point
    // within "MaxDistToConnect"; answers its index.
    std::uint32_t AddWayPoint(const SIntPair& point);
    void          ConnectWayPoint(std::int32_t index);
    std::uint32_t AddSegment(CPathLineSegment* segment);  // takes ownership
    // An untested segment with no ends, reused when one was taken off the graph.
    CPathLineSegment* NewSegment();
    // The way point nearest to the point with a squared distance at most maxDistance squared
    // (the first found on ties); with a mover, only those it can move to in a straight line
    // (from them to the point when `fromWayPoint`).
    bool FindNearestWayPoint(const SIntPair& point, std::int32_t maxDistance, CLineCollisionQuery& query,
                             std::uint32_t* index, CLayerPart* mover, bool fromWayPoint);
    std::uint32_t FindWayPointIndexAt(const SIntPair& point) const { return m_Tree.FindAt(point.first, point.second); }
    // Takes the way point within 1 of the point off the graph, with its place in its neighbours'
    // segment lists; only the way point added last can be taken off (false otherwise).
    bool RemoveWayPoint(const SIntPair& point, CLineCollisionQuery& query);
    // Takes every segment from the index on off the graph (the temporary ones of a search).
    void RemoveSegmentsFrom(std::uint32_t count);

    // Finds a path for the mover from the path's start to its end point (PathSearch.cpp).
    bool FindPath(CWayPointPath& path, CLayerPart* mover, CPathPointListListCache& cache, CLineCollisionQuery& query);

    std::uint32_t GetWayPointCount() const { return static_cast<std::uint32_t>(m_WayPoints.size()); }
    // The position tree's query work since the graph was last cleared (see CWayPointTree).
    std::uint64_t GetTreeNodesVisited() const { return m_Tree.GetNodesVisited(); }
    std::uint32_t GetSegmentCount() const { return static_cast<std::uint32_t>(m_Segments.size()); }
    // Null for an index out of range.
    CPathWayPoint* GetWayPoint(std::uint32_t index) const
    {
        return index < m_WayPoints.size() ? m_WayPoints[index] : nullptr;
    }
    // Indices the graph holds are valid (reading checks them).
    CPathLineSegment* GetSegment(std::uint32_t index) const { return m_Segments[index]; }
    static constexpr std::uint32_t kMaxDistance = 1u << 20;  // in map units
    std::int32_t      GetMinDistBetweenWayPoints() const { return Bounded(m_nMinDist); }
    std::int32_t      GetMaxDistToConnect() const { return Bounded(m_nMaxDistToConnect); }

    void WriteCustomBinary(CFileStream& stream) const override;
    bool ReadCustomBinary(CFileStream& stream) override;
    void ResetToDefaults() override;

private:
    static std::int32_t Bounded(std::uint32_t distance)
    {
        return static_cast<std::int32_t>(distance < kMaxDistance ? distance : kMaxDistance);
    }
    // The tree's way points in the square of `reach` round the point.
    void QueryAround(const SIntPair& point, std::int32_t reach, std::vector<std::int32_t>& found);
    void Clear();
    bool IsConsistent() const;

    std::vector<CPathWayPoint*>    m_WayPoints;        // owned
    std::vector<CPathLineSegment*> m_Segments;         // owned
    std::vector<CPathWayPoint*>    m_SpareWayPoints;   // owned, off the graph
    std::vector<CPathLineSegment*> m_SpareSegments;    // owned, off the graph
    std::uint32_t                  m_nMinDist = 30;           // "MinDistBetweenWayPoints"
    std::uint32_t                  m_nMaxDistToConnect = 59;  // "MaxDistToConnect"
    CWayPointTree                  m_Tree;
    std::vector<std::int32_t>      m_ConnectFound;  // each querying operation keeps its own list
    std::vector<std::int32_t>      m_NearestFound;
    std::vector<std::int32_t>      m_RemoveFound;
};
