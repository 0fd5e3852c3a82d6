#pragma once
// CPathSearch: the A* search over a map's way-point graph, one for the whole program (made on
// the first search), with a fixed pool of 300 search nodes, its free and closed lists and its
// open nodes in a binary heap: least f first, of equal f the one opened (or improved) first, as
// a list sorted by f that puts a node after its equals would give them. A search fails when a
// new open node takes the pool's last free node. Segments
// are tested lazily the first time a search crosses them: a probe test, then a normal one, the
// answer stored in the segment (a segment free only to probes is tested again at every search).
//
// No allocation once the per-way-point bookkeeping has grown to the graph's size. Main thread
// only, never re-entered.

#include <cstdint>
#include <vector>

class CLayerPart;
class CLineCollisionQuery;
class CPathWayPoint;
class CPointList;
class CWayPointMap;

struct CPathSearchNode {
    float          g = 1.0e9f;
    float          h = 0.0f;
    float          f = 0.0f;
    CPathWayPoint* wayPoint = nullptr;
    std::uint32_t  index = 0;
    std::uint32_t  opened = 0;      // when the node went into the open heap, in the search's count
    std::int16_t   parent = -1;
    std::int16_t   next = -1;       // the free or closed list
    std::int16_t   openSlot = -1;   // its place in the open heap; -1 when not open
};

class CPathSearch {
public:
    static constexpr std::int16_t kPoolSize = 300;

    static CPathSearch& Get();

    // Searches from the start to the goal way point for the mover, appending the positions of
    // the way points found, from the start on, to the list. The query's arrival radius (second
    // value) stops the search at the first way point within it of the goal, its vertical scale
    // (third value; 0 counts as 1) squashing vertical distances.
    bool Run(CWayPointMap& graph, CLayerPart& mover, std::uint32_t start, std::uint32_t goal, CPointList& list,
             CLineCollisionQuery& query);

    // Expansions of the last search, for benchmarks.
    std::uint32_t GetLastExpansions() const { return m_nExpansions; }

private:
    CPathSearch();

    std::int16_t TakeFree();
    void         GiveBack(std::int16_t node);
    bool         OpensBefore(std::int16_t a, std::int16_t b) const;
    void         PlaceOpen(std::int16_t slot, std::int16_t node);
    void         SiftOpenUp(std::int16_t slot, std::int16_t node);
    void         SiftOpenDown(std::int16_t slot, std::int16_t node);
    void         InsertOpen(std::int16_t node);
    void         UnlinkOpen(std::int16_t node);
    bool         Expand(CWayPointMap& graph, CLayerPart& mover, std::int16_t current, const CPathWayPoint& goal,
                        CLineCollisionQuery& query);
    // Whether the mover may cross the segment now (testing and storing its state when untested).
    bool         IsPassable(CWayPointMap& graph, CLayerPart& mover, std::uint32_t segment, const CPathWayPoint& from,
                            const CPathWayPoint& to);

    CPathSearchNode m_Nodes[kPoolSize];
    std::int16_t    m_Open[kPoolSize] = {};   // the open heap's nodes
    std::int16_t    m_nOpenCount = 0;
    std::uint32_t   m_nOpenings = 0;
    std::int16_t    m_nFree = -1;
    std::int16_t    m_nClosed = -1;
    // Per way point: the node standing for it in the current search, valid when its stamp is.
    std::vector<std::int16_t>  m_NodeOf;
    std::vector<std::uint32_t> m_Stamp;
    std::vector<std::uint8_t>  m_Closed;
    std::uint32_t              m_nSearch = 0;
    std::uint32_t              m_nExpansions = 0;
};
