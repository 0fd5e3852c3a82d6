#pragma once
// CWayPointTreeNode and CWayPointTree: the point quadtree over a way-point graph's positions,
// which keeps the graph's spacing and neighbour queries local. Node i stands for way point i;
// children are by quadrant relative to the node's own point (0: x >= and y >=, 1: x < and
// y >=, 2: x < and y <, 3: x >= and y <).
//
// Nodes live in one array indexed like the way points, so the temporary way points of a path
// search take nodes from reserved room instead of allocating. Only the way point added last
// can be removed (its node is a leaf then). Queries collect into a caller's list, emptied first.

#include <cstdint>
#include <vector>

struct CWayPointTreeNode {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t index = 0;
    std::int32_t parent = -1;
    std::int32_t child[4] = {-1, -1, -1, -1};
};

class CWayPointTree {
public:
    static constexpr std::uint32_t kNotFound = 0x7FFFFFFF;

    void Clear()
    {
        m_Nodes.clear();
        m_nRoot = -1;
        m_nNodesVisited = 0;
    }
    void Reserve(std::size_t count) { m_Nodes.reserve(count); }
    bool IsEmpty() const { return m_nRoot < 0; }
    std::size_t GetCount() const { return m_Nodes.size(); }

    // Adds the node of the next way point (index = node count).
    void Insert(std::int32_t x, std::int32_t y);
    // Unlinks and drops the node of the last way point; false when the tree is empty.
    bool RemoveLast();
    // Way points with left <= x < right and top <= y < bottom.
    void QueryRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                   std::vector<std::int32_t>& out) const;
    // The way point standing exactly at the point, or kNotFound.
    std::uint32_t FindAt(std::int32_t x, std::int32_t y) const;
    // Nodes the rectangle queries have visited since the tree was last cleared: the measure of
    // their work, which points inserted along a line (each in the same quadrant of the one
    // before) make grow with the square of their number.
    std::uint64_t GetNodesVisited() const { return m_nNodesVisited; }

private:
    struct SVisit {
        std::int32_t node, left, top, right, bottom;
    };
    static int Quadrant(const CWayPointTreeNode& node, std::int32_t x, std::int32_t y);

    std::vector<CWayPointTreeNode> m_Nodes;
    std::int32_t                   m_nRoot = -1;
    mutable std::vector<SVisit>    m_Pending;  // storage of the query's stack, kept between queries
    mutable std::uint64_t          m_nNodesVisited = 0;
};
