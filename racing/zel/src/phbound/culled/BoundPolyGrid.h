#pragma once
// Grid polygon bounds: phBoundPolyGrid (kind 5), a geometry bound whose polygons are listed in a
// uniform grid of columns (x) and rows (z) over its box, and phBoundMovablePolyGrid (kind 6),
// which meets no sphere. Every query gathers the cells its probe, sphere or capsule can reach
// (a segment walk that steps a row first when a column and a row boundary come at once, or the
// rows of a disc narrowed to its chord, the centre's row first, then those below, then those
// above), then visits the polygons listed there, each once. Probes and single-bound tests run
// the geometry bound's per-polygon tests on them (a crossing test of probe kind 2 only asks
// whether there is one; a sphere keeps a contact less deep than its radius over a deeper one,
// and the deepest within each group); spheres and
// capsules of a pair meet them through the grid's own contact rules (PolyGridPairs.cpp), and
// polygon partners through their vertices and edges (CulledPairs.h). The movable grid stores
// its capsule contacts with the normal the other way round.
//
// Neither bound file knows these kinds: the factory makes them empty and BuildGrid fills the
// grid from the geometry (each polygon listed in every cell its x/z footprint box overlaps).
// A grid without cells answers no hit. Not thread-safe: a query writes the bound's visited bits
// and candidate list.

#include <cstdint>
#include <vector>

#include "racing/zel/src/phbound/BoundGeometry.h"
#include "racing/zel/src/phbound/culled/SelectionLists.h"

class phBoundPolyGrid : public phBoundGeometry {
public:
    static constexpr int kMaxCells = 65535;

    phBoundPolyGrid();

    // Lists the polygons in cells of about `cellSize` (at most kMaxCells cells, the size grown
    // to fit); false for a bound without polygons or a size that is not positive and finite.
    bool BuildGrid(float cellSize);
    int  CellCountX() const { return m_cellCountX; }
    int  CellCountZ() const { return m_cellCountZ; }
    // The cells the last query gathered, in order.
    const std::vector<std::uint16_t>& CandidateCells() const { return m_candidates; }

    void GatherCellsAlongSegment(float x0, float z0, float x1, float z1) const;
    void GatherCellsInDisc(const Vector3& centre, float radius) const;
    void GatherCellsForProbe(const phProbe& probe) const;

    bool TestPoint(const Vector3&, phProbeHit*) const override { return false; }
    bool TestProbe(const phProbe& probe, phProbeHit* hit, float largestFraction) const override;
    int  TestCrossing(const phProbe& probe, phProbeHit* first, phProbeHit* second) const override;
    bool TestSphere(const Vector3& centre, float radius, Vector3& position, Vector3& normal,
                    float& depth) const override;
    bool TestHotdog(const Vector3& start, const Vector3& axis, float radius, float length, Vector3& position,
                    Vector3& normal, float& depth, bool directed) const override;
    bool FindImpactsToSphere(phImpactList& list) const override;
    bool FindImpactsToHotdog(phImpactList& list) const override;
    bool FindImpactsToGeometry(phImpactList& list) const override;
    phBound* Clone() const override { return phBound::Clone(); }

protected:
    // The partner's vertices and edges that passed through this bound's polygons become
    // contacts: swept through the polygons of the cells around the partner, or (throughTests)
    // through this bound's own probe and crossing tests.
    bool PartnerContacts(phImpactList& list, bool throughTests) const;
    // A capsule's end spheres, body and axis against the polygons of the cells it reaches in the
    // step; the movable grid first checks that it comes near at all and stores every normal the
    // other way round.
    bool CapsuleContacts(phImpactList& list, bool movable) const;

private:
    struct Cell {
        int column, row;
    };
    Cell CellOfPoint(float x, float z) const;
    // Appends the cell when it lists polygons; false for an index outside the grid.
    bool Visit(int column, int row) const;
    // The unvisited polygons of the gathered cells (with their edges and vertices) become the
    // selection; answers the polygon count.
    int  SelectGathered(bool edgesAndVerts) const;
    // The sphere's contact with polygon p (the contact code of SpherePolygonContact: 3 for none),
    // its normal pointing from the sphere towards the polygon, with the impact kind and element.
    int  SphereContact(int p, const Vector3& centre, float radius, Vector3& point, Vector3& normal, float& depth,
                       int& kind, int& element) const;
    // Whether a sphere now at centre passed through polygon p's face over the motion; the depth
    // of its deepest point behind the face.
    bool SweptThroughFace(int p, const Vector3& centre, const Vector3& motion, float radius, float& depth) const;

    int                        m_cellCountX = 0;
    int                        m_cellCountZ = 0;
    float                      m_invCellSizeX = 1.0f;
    float                      m_invCellSizeZ = 1.0f;
    std::vector<std::uint32_t> m_cellFirst;
    std::vector<std::uint16_t> m_cellPolyCount;
    std::vector<std::uint16_t> m_cellPolys;

    // Per query: the gathered cells and what their polygons give.
    mutable std::vector<std::uint16_t> m_candidates;
    mutable phSelectionLists           m_selected;
};

class phBoundMovablePolyGrid : public phBoundPolyGrid {
public:
    phBoundMovablePolyGrid() { m_kind = kPolytreeB; }
    bool FindImpactsToSphere(phImpactList&) const override { return false; }
    bool FindImpactsToHotdog(phImpactList& list) const override { return CapsuleContacts(list, true); }
    bool FindImpactsToGeometry(phImpactList& list) const override { return PartnerContacts(list, true); }
};
