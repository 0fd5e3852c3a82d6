#pragma once
// phBoundTerrainOctree (kinds 7 and 8, alike but for the number): a geometry bound for terrain
// whose polygons are indexed by an octree of explicit cell boxes (TerrainCell.h). Probes walk
// the leaves along the segment and stop at the first leaf holding the hit; spheres and capsules
// test the polygons of the leaves their box reaches; pairs with other bounds are the geometry
// bound's over all polygons. Each polygon is tested at most once per query.
//
// The tree comes only from a "BND0" image, little-endian, its records at offsets from the image
// start: "BND0", u32 root cell offset; a cell is f32 boxMin[3], f32 boxMax[3], u32 offset of its
// 8 consecutive children (0: none), u32 offset of its leaf (0: none); a leaf is f32 boxMin[3],
// f32 boxMax[3], u16 count, count u16 polygon indexes. Offsets become pool indexes while the
// image is read: an offset outside the image, a polygon index not below the polygon count, a
// tree deeper than 32 or with more cells than the image can hold refuses the image. A bound
// without a tree (the factory's) answers no hit. Main thread only; one query at a time.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "racing/zel/src/phbound/BoundGeometry.h"
#include "racing/zel/src/phbound/culled/SelectionLists.h"
#include "racing/zel/src/phbound/culled/TerrainCell.h"

class phBoundTerrainOctree : public phBoundGeometry {
public:
    explicit phBoundTerrainOctree(int kind = kTerrainA);

    // Reads the tree from the image (the geometry is loaded first); false when refused.
    bool ReadImage(const std::uint8_t* image, std::size_t size);
    bool HasTree() const { return !m_cells.empty(); }

    bool TestPoint(const Vector3&, phProbeHit*) const override { return false; }
    bool TestProbe(const phProbe& probe, phProbeHit* hit, float largestFraction) const override;
    bool TestSphere(const Vector3& centre, float radius, Vector3& position, Vector3& normal,
                    float& depth) const override;
    bool TestHotdog(const Vector3& start, const Vector3& axis, float radius, float length, Vector3& position,
                    Vector3& normal, float& depth, bool directed) const override;
    bool FindImpactsToSphere(phImpactList& list) const override;
    bool FindImpactsToHotdog(phImpactList& list) const override;
    bool FindImpactsToGeometry(phImpactList& list) const override;
    phBound* Clone() const override { return phBound::Clone(); }

private:
    // Reads the cell at the offset into pool slot `slot`; false on a refused record.
    bool ReadCell(const std::uint8_t* image, std::size_t size, std::uint32_t offset, std::size_t slot, int depth);
    // The polygons of the leaves that the box [lo, hi] reaches become the selection.
    void SelectInBox(const Vector3& lo, const Vector3& hi, bool features) const;
    void SelectCell(int cell, const Vector3& lo, const Vector3& hi) const;

    std::vector<phTerrainCell>    m_cells;   // the root first
    std::vector<phTerrainLeaf>    m_leaves;
    std::vector<std::uint16_t>    m_indices;
    // The polygons a query has tested or selected.
    mutable phSelectionLists      m_selected;
};
