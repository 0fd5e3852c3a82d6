#pragma once
// phBoundOTGrid (kind 11, file type "OTGRID"): the bound of large static scenery. A regular grid
// of square cells over the x/z plane of the bound's frame, each cell an octree bound holding the
// polygons of its square (cells keep the grid's coordinates, so nothing is converted). The grid
// holds no polygons itself: every test visits the cells the tested shape can reach and hands the
// test to them, and records the cell's storage index in the results (a probe's part index, an
// impact's element A).
//
// Cell (x, z) covers x * CellDim <= X < (x + 1) * CellDim and likewise in z; y is unlimited.
// Storage index = (z - MinZ) * columns + (x - MinX). The grid owns its cells (one allocation).
//
// Text body: "CellDim: f MinX: i MaxX: i MinZ: i MaxZ: i", then each cell's octree text body,
// rows of z outer, x inner. The binary body holds the same values without keywords (f32, four
// s32) and the cells' binary bodies. The header is checked before anything is allocated:
// CellDim finite and above 0, Max >= Min on both axes, at most 65535 cells (the cell index is
// 16 bits) and no more cells than bytes left to read them from; a refused header or a failed
// allocation fails the load. A grid without cells answers no hit and no material.
//
// Queries use the octree kind's process-wide found lists: main thread only, one at a time.

#include <cstdint>
#include <memory>

#include "racing/zel/src/phbound/Bound.h"

class phBoundOctree;

class phBoundOTGrid : public phBound {
public:
    static constexpr int kMaxCells = 65535;

    phBoundOTGrid();
    ~phBoundOTGrid() override;

    // Stores the grid and allocates its cells, empty; false (and no cells) when the values are
    // refused or the allocation fails.
    bool Init(float cellDim, int minX, int maxX, int minZ, int maxZ);
    void DeleteCells();

    int   GetNumCells() const { return m_cells ? m_columns * m_rows : 0; }
    float GetCellDim() const { return m_cellDim; }
    int   GetMinX() const { return m_minX; }
    int   GetMaxX() const { return m_maxX; }
    int   GetMinZ() const { return m_minZ; }
    int   GetMaxZ() const { return m_maxZ; }
    // The cell of that storage index or grid coordinates; none outside the grid or without cells.
    phBoundOctree*       GetCell(int index);
    const phBoundOctree* GetCell(int index) const;
    phBoundOctree*       GetCellAt(int x, int z);
    // Storage index of the cell holding the point (bound frame), -1 outside the grid.
    int FindCell(const Vector3& position) const;
    // The next cell along start + t * direction (t up to 1) after `index`, -1 when the segment
    // ends in it or leaves the grid.
    int NextCell(int index, const Vector3& start, const Vector3& direction) const;

    // The polygons of the octree near the sphere: the count, the list in `found` (valid until
    // the next query on an octree).
    static int GatherOctreeSphere(const phBoundOctree& octree, const Vector3& centre, float radius,
                                  const std::uint16_t*& found);

    phMaterialBase* GetMaterial(int index) const override;
    phMaterialBase* GetPartMaterial(int element, int part) const override;
    int             GetPartMaterialIndex(int element, int part) const override;
    phMaterialBase* GetVertEdgeMaterial(int index) const override;
    bool HasVertices(int part) const override { return part >= 0; }

    bool TestPoint(const Vector3&, phProbeHit*) const override { return false; }
    bool TestProbe(const phProbe& probe, phProbeHit* hit, float largestFraction) const override;
    int  TestCrossing(const phProbe&, phProbeHit*, phProbeHit*) const override { return 0; }
    bool TestSphere(const Vector3& centre, float radius, Vector3& position, Vector3& normal,
                    float& depth) const override;
    bool TestHotdog(const Vector3& start, const Vector3& axis, float radius, float length, Vector3& position,
                    Vector3& normal, float& depth, bool directed) const override;
    bool TestProbes(phProbeBatch& batch) const override;
    bool FindImpactsToSphere(phImpactList& list) const override;
    bool FindImpactsToHotdog(phImpactList& list) const override;
    // A box partner is met as a polygon partner.
    bool FindImpactsToBox(phImpactList& list) const override { return FindImpactsToGeometry(list); }
    bool FindImpactsToGeometry(phImpactList& list) const override;

    bool LoadText(datAsciiTokenizer& tokenizer) override;
    bool LoadBinary(datAsciiTokenizer& tokenizer) override;
    bool SaveText(datAsciiTokenizer& tokenizer) const override;
    bool SaveBinary(datAsciiTokenizer& tokenizer) const override;
    void CalculateExtents() override;

private:
    // First and last column and row a shape from lo to hi (x and z) reaches, clamped to the grid.
    struct Range {
        int x0, x1, z0, z1;
        bool Empty() const { return x0 > x1 || z0 > z1; }
    };
    Range RangeOf(float xlo, float xhi, float zlo, float zhi) const;
    int   IndexOf(int x, int z) const { return (z - m_minZ) * m_columns + (x - m_minX); }
    bool  LoadCells(datAsciiTokenizer& tokenizer, bool binary);
    // Runs the cells' pair test of the partner through the list, see FindImpactsToSphere.
    template <typename Test> bool FindImpactsInCells(phImpactList& list, Test test) const;

    float                            m_cellDim = 0.0f;
    float                            m_inverseCellDim = 0.0f;
    int                              m_minX = 0, m_maxX = 0, m_columns = 0;
    int                              m_minZ = 0, m_maxZ = 0, m_rows = 0;
    std::unique_ptr<phBoundOctree[]> m_cells;
};
