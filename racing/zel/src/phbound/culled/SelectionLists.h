#pragma once
// The polygons, edges and vertices a culled bound selects for one query, each listed once.
// Marks are cleared through the lists at the next query, so a query costs what it selects.
// Owned by one bound; one query at a time.

#include <cstdint>
#include <vector>

#include "racing/zel/src/phbound/BoundPolyhedron.h"

class phSelectionLists {
public:
    // Empties the lists for a bound of these counts.
    void Start(int polys, int edges, int verts);
    // False when the polygon was selected already (or is not the bound's).
    bool AddPolygon(int polygon) { return Add(0, polygon); }
    // Adds the edges and vertices of the polygons selected so far, last corner first.
    void AddFeatures(const phPolygon* polygons);
    int  PolyCount() const { return static_cast<int>(m_lists[0].size()); }
    const std::vector<std::uint16_t>& Polys() const { return m_lists[0]; }
    // The selection record naming these lists (edges and vertices only when asked).
    void Fill(phBoundPolyhedron::Selection& selection, bool features) const;

private:
    bool Add(int kind, int index);

    std::vector<std::uint16_t> m_lists[3];
    std::vector<std::uint8_t>  m_marks[3];
};
