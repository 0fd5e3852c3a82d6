/*
 * Stores way points as a quadtree in one array, with nodes linked by array index. Insertion walks
 * down from the root to the first free child slot, and both searches follow the same tie rule, so
 * the three must agree on it. Nothing is rebalanced, so the order of insertion sets the depth.
 * Rectangle queries share a mutable stack and counter, so two must not run on one tree at once.
 */
#include "rpg/ai/paths/WayPointTree.h"

#include <algorithm>

// Ties go to the >= side, so a point on the node itself falls into quadrant 0. FindAt repeats
// these comparisons inline.
int CWayPointTree::Quadrant(const CWayPointTreeNode& node, std::int32_t x, std::int32_t y)
{
    if (x >= node.x) return y >= node.y ? 0 : 3;
    return y >= node.y ? 1 : 2;
}

// A duplicate is stored again below the first through quadrant 0, and FindAt keeps returning the
// first.
void CWayPointTree::Insert(std::int32_t x, std::int32_t y)
{
    CWayPointTreeNode added;
    added.x = x;
    added.y = y;
    added.index = static_cast<std::int32_t>(m_Nodes.size());
    if (m_nRoot < 0) {
        m_nRoot = added.index;
        m_Nodes.push_back(added);
        return;
    }
    std::int32_t at = m_nRoot;
    for (;;) {
        const int q = Quadrant(m_Nodes[static_cast<std::size_t>(at)], x, y);
        const std::int32_t next = m_Nodes[static_cast<std::size_t>(at)].child[q];
        if (next < 0) {
            m_Nodes[static_cast<std::size_t>(at)].child[q] = added.index;
            added.parent = at;
            break;
        }
        at = next;
    }
    m_Nodes.push_back(added);
}

bool CWayPointTree::RemoveLast()
{
    if (m_Nodes.empty()) return false;
    // Refers into m_Nodes, so the pop must follow the unlinking. A child has a higher index than
    // its parent, so the last node has none.
    const CWayPointTreeNode& last = m_Nodes.back();
    if (last.parent < 0) {
        m_nRoot = -1;
    } else {
        for (std::int32_t& child : m_Nodes[static_cast<std::size_t>(last.parent)].child)
            if (child == last.index) child = -1;
    }
    m_Nodes.pop_back();
    return true;
}

void CWayPointTree::QueryRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                              std::vector<std::int32_t>& out) const
{
    out.clear();
    if (m_nRoot < 0) return;
    // An explicit stack: trees read from files can be as deep as they have nodes, and a grid
    // inserted row by row makes long chains that a query walks node by node. The stack is a
    // plain array over kept storage, grown only when a node's four children might not fit, so
    // that each visit costs a few compares however the build is compiled.
    if (m_Pending.size() < 64) m_Pending.resize(64);
    SVisit*     stack = m_Pending.data();
    std::size_t capacity = m_Pending.size();
    std::size_t count = 0;
    stack[count++] = {m_nRoot, left, top, right, bottom};
    const CWayPointTreeNode* nodes = m_Nodes.data();
    while (count > 0) {
        // Copied, because the pushes below reuse this slot and a resize moves the array.
        const SVisit             v = stack[--count];
        ++m_nNodesVisited;
        const CWayPointTreeNode& node = nodes[static_cast<std::size_t>(v.node)];
        const std::int32_t       x = node.x;
        const std::int32_t       y = node.y;
        if (v.left <= x && x < v.right && v.top <= y && y < v.bottom) out.push_back(node.index);
        if (count + 4 > capacity) {
            capacity *= 2;
            m_Pending.resize(capacity);
            stack = m_Pending.data();
        }
        // Each child gets the rectangle cut to its quadrant: for a node at (10, 10) and a query
        // from 0 to 20 both ways, child 3 gets x 10 to 20 and y 0 to 10. The cuts do not overlap,
        // so no node is reported twice. Child 0 is pushed last and visited first; the result is
        // not sorted by index.
        if (node.child[3] >= 0 && x <= v.right && y >= v.top)
            stack[count++] = {node.child[3], std::max(v.left, x), v.top, v.right, std::min(v.bottom, y)};
        if (node.child[2] >= 0 && x >= v.left && y >= v.top)
            stack[count++] = {node.child[2], v.left, v.top, std::min(v.right, x), std::min(v.bottom, y)};
        if (node.child[1] >= 0 && x >= v.left && y <= v.bottom)
            stack[count++] = {node.child[1], v.left, std::max(v.top, y), std::min(v.right, x), v.bottom};
        if (node.child[0] >= 0 && x <= v.right && y <= v.bottom)
            stack[count++] = {node.child[0], std::max(v.left, x), std::max(v.top, y), v.right, v.bottom};
    }
}

std::uint32_t CWayPointTree::FindAt(std::int32_t x, std::int32_t y) const
{
    std::int32_t at = m_nRoot;
    while (at >= 0) {
        const CWayPointTreeNode& node = m_Nodes[static_cast<std::size_t>(at)];
        if (node.x == x && node.y == y) return static_cast<std::uint32_t>(node.index);
        if (node.x > x) at = y < node.y ? node.child[2] : node.child[1];
        else at = y < node.y ? node.child[3] : node.child[0];
    }
    return kNotFound;
}
