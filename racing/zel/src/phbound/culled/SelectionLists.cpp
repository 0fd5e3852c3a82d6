/*
 * Collects the polygon, edge and vertex numbers of one query in three lists, with a mark byte per
 * number to keep out repeats. Start comes first, then polygons are added, then AddFeatures derives
 * edges and vertices from them, and Fill hands out the result.
 */
#include "racing/zel/src/phbound/culled/SelectionLists.h"

#include "racing/zel/src/phcore/Polygon.h"

void phSelectionLists::Start(int polys, int edges, int verts)
{
    const int counts[3] = {polys, edges, verts};
    for (int kind = 0; kind < 3; ++kind) {
        // The lists tell which marks are set, so this must happen before they are cleared.
        for (const std::uint16_t index : m_lists[kind])
            m_marks[kind][index] = 0;
        m_lists[kind].clear();
        if (m_marks[kind].size() != static_cast<std::size_t>(counts[kind]))
            m_marks[kind].assign(static_cast<std::size_t>(counts[kind]), 0);
    }
}

bool phSelectionLists::Add(int kind, int index)
{
    // A polygon read without edges keeps edge numbers its bound lacks: those are left out.
    if (index < 0 || index >= static_cast<int>(m_marks[kind].size()) || m_marks[kind][static_cast<std::size_t>(index)])
        return false;
    m_marks[kind][static_cast<std::size_t>(index)] = 1;
    m_lists[kind].push_back(static_cast<std::uint16_t>(index));
    return true;
}

// Add drops shared features: two quads with a common edge give 7 edges and 6 vertices, not 8 of
// each.
void phSelectionLists::AddFeatures(const phPolygon* polygons)
{
    for (const std::uint16_t p : m_lists[0]) {
        const phPolygon& polygon = polygons[p];
        for (int corner = polygon.IsQuad() ? 3 : 2; corner >= 0; --corner) {
            Add(1, polygon.edge[corner]);
            Add(2, polygon.vertex[corner]);
        }
    }
}

// The record borrows the lists' storage; a later Start or Add can invalidate it.
void phSelectionLists::Fill(phBoundPolyhedron::Selection& selection, bool features) const
{
    selection.polyCount = static_cast<int>(m_lists[0].size());
    selection.polys = m_lists[0].data();
    selection.edgeCount = features ? static_cast<int>(m_lists[1].size()) : 0;
    selection.edges = m_lists[1].data();
    selection.vertCount = features ? static_cast<int>(m_lists[2].size()) : 0;
    selection.verts = m_lists[2].data();
}
