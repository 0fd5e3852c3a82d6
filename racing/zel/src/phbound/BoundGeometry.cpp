/*
 * Keeps the storage of a polygon mesh bound and the operations that copy, move, measure and look
 * up materials in it. Init allocates the arrays and points the vertex, edge and polygon pointers
 * at them, so it must run before they are filled. Moving the mesh changes the vertices themselves,
 * after which the box, margins and enclosing spheres are calculated again.
 */
#include "racing/zel/src/phbound/BoundGeometry.h"

#include <algorithm>
#include <cfloat>

#include "racing/zel/src/phbound/BoundSphere.h"
#include "racing/zel/src/phcore/Polygon.h"

phBoundGeometry::phBoundGeometry() { m_kind = kGeometry; }

phBoundGeometry::~phBoundGeometry() = default;

void phBoundGeometry::Init(int numVerts, int numMaterials, int numEdges, int numPolys)
{
    m_numVerts = numVerts;
    // The count is stored in 8 bits, so numMaterials must not exceed 255; 256 would be stored as
    // 0.
    m_materialCount = static_cast<std::uint8_t>(numMaterials);
    m_numEdges = numEdges;
    m_numPolys = numPolys;
    // Rounds up to a multiple of 4: 5 vertices get room for 8, while 8 stay 8.
    m_vertexCapacity = (numVerts + 3) & ~3;
    m_vertexStore = std::make_unique<Vector3[]>(static_cast<std::size_t>(m_vertexCapacity));
    m_edgeStore = std::make_unique<phEdge[]>(static_cast<std::size_t>(numEdges));
    m_polygonStore = std::make_unique<phPolygon[]>(static_cast<std::size_t>(numPolys));
    m_materials = std::make_unique<phMaterialBase*[]>(static_cast<std::size_t>(numMaterials));
    m_edgeNormals.reset();
    // These pointers do not own the arrays and must be set again whenever the stores are replaced,
    // or they would point to freed memory.
    m_vertices = m_vertexStore.get();
    m_edges = m_edgeStore.get();
    m_polygons = m_polygonStore.get();
    ZeroSpareVertices();
}

void phBoundGeometry::ZeroSpareVertices()
{
    for (int i = m_numVerts; i < m_vertexCapacity; ++i)
        m_vertices[i] = Vector3{0.0f, 0.0f, 0.0f};
}

void phBoundGeometry::AllocateEdgeNormals()
{
    m_edgeNormals = std::make_unique<phPackedEdgeNormal[]>(static_cast<std::size_t>(m_numEdges));
}

void phBoundGeometry::SetCentroidOffset(const Vector3& offset)
{
    // An unchanged offset skips the pass over the vertices and the new extents. Otherwise only the
    // difference is applied: going from y 0.5 to y 2 moves the mesh by 1.5.
    if (offset.x != m_centroidOffset.x || offset.y != m_centroidOffset.y || offset.z != m_centroidOffset.z)
        ShiftOffset(offset - m_centroidOffset);
}

void phBoundGeometry::ShiftOffset(const Vector3& delta)
{
    for (int i = 0; i < m_numVerts; ++i)
        m_vertices[i].Add(delta);
    // The base version is named explicitly because this class's override would call ShiftOffset
    // again without end.
    phBound::SetCentroidOffset(m_centroidOffset + delta);
    CalculateExtents();
}

phMaterialBase* phBoundGeometry::GetMaterial(int index) const
{
    return index >= 0 && index < m_materialCount ? m_materials[index] : nullptr;
}

// Polygons keep their material indices, but every slot now holds the same material. Index 0 makes
// the vertices and edges use it too.
void phBoundGeometry::SetMaterial(phMaterialBase* material)
{
    std::fill_n(m_materials.get(), m_materialCount, material);
    m_vertEdgeMaterial = 0;
}

phMaterialBase* phBoundGeometry::GetPartMaterial(int polygon, int element) const
{
    return GetMaterial(GetPartMaterialIndex(polygon, element));
}

int phBoundGeometry::GetPartMaterialIndex(int polygon, int) const
{
    return polygon >= 0 && polygon < m_numPolys ? m_polygons[polygon].MaterialIndex() : 0;
}

// -1 means that no material was chosen for vertices and edges: a single material is then used for
// them, while several give the default one.
phMaterialBase* phBoundGeometry::GetVertEdgeMaterial(int) const
{
    if (m_vertEdgeMaterial != -1)
        return GetMaterial(m_vertEdgeMaterial);
    return m_materialCount == 1 ? GetMaterial(0) : phDefaultBoundMaterial();
}

float phBoundGeometry::GetEdgeCosine(int edge) const { return m_edgeNormals ? m_edgeNormals[edge].Cosine() : 0.0f; }

void phBoundGeometry::GetEdgeNormal(int edge, Vector3& out) const
{
    out = m_edgeNormals ? m_edgeNormals[edge].Normal() : Vector3{0.0f, 0.0f, 0.0f};
}

// The other bound must be a phBoundGeometry, since the cast is not checked.
void phBoundGeometry::Copy(const phBound& other)
{
    const auto& source = static_cast<const phBoundGeometry&>(other);
    // The arrays must hold the source's counts; a bound of other counts gets new ones.
    if (m_numVerts != source.m_numVerts || m_numEdges != source.m_numEdges || m_numPolys != source.m_numPolys ||
        m_materialCount != source.m_materialCount || !m_vertexStore)
        Init(source.m_numVerts, source.m_materialCount, source.m_numEdges, source.m_numPolys);
    // Only edges, materials and edge normals are copied below; the arrays must have their final
    // size before this call.
    phBoundPolyhedron::Copy(other);
    std::copy_n(source.m_edges, m_numEdges, m_edgeStore.get());
    std::copy_n(source.m_materials.get(), source.m_materialCount, m_materials.get());
    if (source.m_edgeNormals) {
        AllocateEdgeNormals();
        std::copy_n(source.m_edgeNormals.get(), m_numEdges, m_edgeNormals.get());
    } else {
        m_edgeNormals.reset();
    }
    m_vertEdgeMaterial = source.m_vertEdgeMaterial;
}

phBound* phBoundGeometry::Clone() const
{
    auto* clone = new phBoundGeometry;
    // Sizing the arrays first lets Copy find equal counts and keep them.
    clone->Init(m_numVerts, m_materialCount, m_numEdges, m_numPolys);
    clone->Copy(*this);
    return clone;
}

void phBoundGeometry::CalculateExtents()
{
    if (m_numVerts > 0) {
        // Starting from the opposite extremes lets the first vertex set both corners. Only real
        // vertices are visited, since the zero spares would stretch the box to the origin.
        m_boxMin = Vector3{FLT_MAX, FLT_MAX, FLT_MAX};
        m_boxMax = Vector3{-FLT_MAX, -FLT_MAX, -FLT_MAX};
        for (int i = 0; i < m_numVerts; ++i) {
            const Vector3& v = m_vertices[i];
            m_boxMin = Vector3{std::min(m_boxMin.x, v.x), std::min(m_boxMin.y, v.y), std::min(m_boxMin.z, v.z)};
            m_boxMax = Vector3{std::max(m_boxMax.x, v.x), std::max(m_boxMax.y, v.y), std::max(m_boxMax.z, v.z)};
        }
    } else {
        // Without vertices the extremes would remain as an inverted box, so a zero box is used.
        m_boxMin = m_boxMax = Vector3{0.0f, 0.0f, 0.0f};
    }
    CalculateMargins();
    CalculateSphereFromBox();
}
