// Edge lists of geometry bounds: completing them from the polygons, numbering each polygon's
// edges and the edge normals (the bisector of an edge's two faces).

#include <algorithm>
#include <vector>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phbound/BoundGeometry.h"
#include "racing/zel/src/phcore/Polygon.h"

namespace {
constexpr std::uint32_t kDegenerateEdgesAsErrors = 0x40;
// Up to this many edges, CalculateEdgeNormals keeps its one state byte per edge on the stack; a
// longer list goes to the heap with a warning.
constexpr int           kStackEdgeStates = 256;

int CornerCount(const phPolygon& polygon) { return polygon.IsQuad() ? 4 : 3; }
}   // namespace

// Linear search that ignores the direction of the edge and answers the first match, or -1. The
// callers run it for each polygon side, so their cost grows with sides times edges.
int phBoundGeometry::FindEdge(int a, int b, int count, const phEdge* edges)
{
    for (int i = 0; i < count; ++i) {
        const int v0 = edges[i].vertex[0];
        const int v1 = edges[i].vertex[1];
        if ((v0 == a && v1 == b) || (v0 == b && v1 == a))
            return i;
    }
    return -1;
}

void phBoundGeometry::AddMissingEdges()
{
    std::vector<phEdge> added;
    for (int p = 0; p < m_numPolys; ++p) {
        const phPolygon& polygon = m_polygons[p];
        const int count = CornerCount(polygon);
        // Sides from the last corner to corner 0, then 0 to 1, and so on.
        for (int k = 0; k < count; ++k) {
            const int previous = polygon.vertex[(k + count - 1) % count];
            const int current = polygon.vertex[k];
            // Both lists are searched, so a side shared by two polygons is added once. From an
            // empty list, triangles (0,1,2) and (0,2,3) add 2-0, 0-1, 1-2, 3-0 and 2-3; the second
            // triangle's 0-2 matches 2-0.
            if (FindEdge(previous, current, static_cast<int>(added.size()), added.data()) < 0 &&
                FindEdge(previous, current, m_numEdges, m_edges) < 0)
                added.push_back(phEdge{{static_cast<std::uint16_t>(previous), static_cast<std::uint16_t>(current)}});
        }
    }
    if (added.empty())
        return;
    const int total = m_numEdges + static_cast<int>(added.size());
    auto edges = std::make_unique<phEdge[]>(static_cast<std::size_t>(total));
    // The old edges are copied out before m_edgeStore is replaced, because m_edges can point into
    // that store. They keep their numbers, and the new ones follow them.
    std::copy_n(m_edges, m_numEdges, edges.get());
    std::copy(added.begin(), added.end(), edges.get() + m_numEdges);
    m_edgeStore = std::move(edges);
    m_edges = m_edgeStore.get();
    m_numEdges = total;
    // Normals read for the old edges no longer match the list.
    if (m_edgeNormals) {
        auto normals = std::make_unique<phPackedEdgeNormal[]>(static_cast<std::size_t>(total));
        // m_numEdges already holds the new total here, so the old count has to be derived by
        // subtraction.
        std::copy_n(m_edgeNormals.get(), total - static_cast<int>(added.size()), normals.get());
        m_edgeNormals = std::move(normals);
    }
}

void phBoundGeometry::ComputeEdgeNums()
{
    for (int p = 0; p < m_numPolys; ++p) {
        phPolygon& polygon = m_polygons[p];
        const int count = CornerCount(polygon);
        for (int k = 0; k < count; ++k) {
            // Edge slot i holds the side from corner i to corner i + 1. For a quad, k = 0 gives
            // slot 3, the side from corner 3 back to corner 0.
            const int slot = (k + count - 1) % count;
            int edge = FindEdge(polygon.vertex[slot], polygon.vertex[k], m_numEdges, m_edges);
            if (edge < 0) {
                coreWarningf("BoundGeom : ComputeEdgeNums: ERROR: edge missing!\n");
                // Storing -1 would turn into 65535 in the 16-bit slot.
                edge = 0;
            }
            polygon.edge[slot] = static_cast<std::uint16_t>(edge);
        }
    }
}

// Needs the polygons' edge numbers to be in place, since the faces of an edge are found through
// them. An existing set of normals is left as it is.
void phBoundGeometry::ComputeEdgeNormals()
{
    if (m_numEdges == 0)
        return;
    if (m_edgeNormals) {
        coreWarningf("phBoundGeom:ComputeEdgeNormals called twice!\n");
        return;
    }
    AllocateEdgeNormals();
    CalculateEdgeNormals();
}

void phBoundGeometry::CalculateEdgeNormals()
{
    std::uint8_t                    local[kStackEdgeStates];
    std::unique_ptr<std::uint8_t[]> heap;
    std::uint8_t*                   state = local;
    if (m_numEdges > kStackEdgeStates) {
        coreWarningf("phBoundGeometry:CalculateEdgeNormals() - temporary dynamic memory allocation");
        heap = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(m_numEdges));
        state = heap.get();
    }
    // The state counts the faces met by each edge: 0 for none, 1 for one, 2 for two or more.
    std::fill_n(state, m_numEdges, 0);
    for (int p = 0; p < m_numPolys; ++p) {
        const phPolygon& polygon = m_polygons[p];
        const Vector3&   n = polygon.normal;
        for (int k = 0; k < CornerCount(polygon); ++k) {
            const int e = polygon.edge[k];
            if (e >= m_numEdges)
                continue;
            phPackedEdgeNormal& packed = m_edgeNormals[e];
            if (state[e] == 0) {
                // An edge with a single face keeps that face's normal and a cosine of 1. The entry
                // also serves as the storage for the first normal until a second face arrives.
                packed.Set(n, 1.0f);
                state[e] = 1;
            } else if (state[e] == 1) {
                state[e] = 2;
                Vector3 sum = packed.Normal() + n;
                packed.SetNormal(sum);
                if (sum.Mag2() <= 0.0f) {
                    coreWarningf("Edge %i (poly:%i) (verts:%i,%i) has a zero normal vector", e, p,
                                 m_edges[e].vertex[0], m_edges[e].vertex[1]);
                    packed.SetCosine(0.0f);
                } else {
                    sum.Normalize();
                    // The bisector makes the same angle with both faces, so one dot product serves
                    // for both. Faces (0,1,0) and (1,0,0) give about (0.707, 0.707, 0) and a
                    // cosine of 0.707.
                    packed.Set(sum, sum.Dot(n));
                }
            } else {
                coreWarningf("Edge %i (poly:%i) (verts:%i,%i) has >2 connecting polygons", e, p,
                             m_edges[e].vertex[0], m_edges[e].vertex[1]);
            }
        }
    }
    // Runs after the face loop so that the cosine of 0 replaces whatever the faces stored for an
    // edge whose two ends are the same vertex.
    for (int e = 0; e < m_numEdges; ++e) {
        if (m_edges[e].vertex[0] != m_edges[e].vertex[1])
            continue;
        if (phBoundFile::WarningMask() & kDegenerateEdgesAsErrors)
            coreErrorf("phBoundGeometry::CalculateEdgeNormals() - degenerate edge");
        else
            coreWarningf("phBoundGeometry::CalculateEdgeNormals() - degenerate edge");
        m_edgeNormals[e].SetCosine(0.0f);
    }
}

// The order matters: every polygon side must be in the list before sides are numbered, and
// numbered before normals are gathered through those numbers. Normals that were already there are
// kept.
void phBoundGeometry::PostLoad()
{
    AddMissingEdges();
    ComputeEdgeNums();
    if (!m_edgeNormals)
        ComputeEdgeNormals();
    CalculateExtents();
}
