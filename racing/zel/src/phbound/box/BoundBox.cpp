/*
 * Keeps a box, axis-aligned in its own space, as a polyhedron of eight corners, six quads and
 * twelve edges, and answers point and probe queries directly from its extents. The size and the
 * centroid offset are the source; corners, faces and extents are derived, so a change to either
 * has to be carried through to them. Probes are cut against the stored minimum and maximum, while
 * a point is made relative and compared with the half size. Loading checks the size before
 * applying it.
 */
#include "racing/zel/src/phbound/box/BoundBox.h"

#include <cmath>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/math/BoxIntersection.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phbound/BoundSphere.h"
#include "racing/zel/src/phbound/box/BoxTopology.h"
#include "racing/zel/src/phcore/materials/Material.h"
#include "racing/zel/src/phcore/materials/MaterialMgr.h"
#include "racing/zel/src/phcore/ProbeHit.h"

namespace {
constexpr int kBinaryBodyBytes = 40;

// Built on the first call and shared by the boxes, since the edges refer to corner numbers and not
// to positions.
const phEdge* BoxEdges()
{
    static const auto edges = [] {
        struct Table {
            phEdge edge[12];
        } table{};
        for (int e = 0; e < 12; ++e)
            table.edge[e] = phEdge{{kBoxEdgeVertices[e][0], kBoxEdgeVertices[e][1]}};
        return table;
    }();
    return edges.edge;
}

Vector3 Times(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
}   // namespace

phBoundBox::phBoundBox() : m_material(phDefaultBoundMaterial())
{
    m_kind = kBox;
    m_materialCount = 1;
    m_numVerts = 8;
    m_numPolys = 6;
    m_numEdges = 12;
    // These pointers lead into arrays inside the box itself, so they hold only for as long as this
    // object does.
    m_vertices = m_boxVertices;
    m_polygons = m_boxPolygons;
    m_edges = BoxEdges();
    for (int f = 0; f < 6; ++f)
        for (int k = 0; k < 4; ++k)
            m_boxPolygons[f].edge[k] = kBoxFaceEdges[f][k];
    PlaceVertices();
    CalculateExtents();
}

void phBoundBox::PlaceVertices()
{
    // Sign 1, size 4 and offset 1 put a corner at 3 on that axis. The corners come first because
    // SetQuad is given them for the faces.
    for (int i = 0; i < 8; ++i)
        m_boxVertices[i] = Times(kBoxVertexSigns[i], m_size) * 0.5f + m_centroidOffset;
    for (int f = 0; f < 6; ++f) {
        const std::uint8_t* v = kBoxFaceVertices[f];
        m_boxPolygons[f].SetQuad(v[0], v[1], v[2], v[3], m_boxVertices);
    }
}

void phBoundBox::SetSize(const Vector3& size)
{
    m_size = size;
    PlaceVertices();
    CalculateExtents();
}

void phBoundBox::SetCentroidOffset(const Vector3& offset)
{
    phBound::SetCentroidOffset(offset);
    PlaceVertices();
    CalculateExtents();
}

void phBoundBox::ShiftOffset(const Vector3& delta)
{
    // A shift leaves the shape alone, so the corners are moved and the faces are not set again.
    // The base's setter is called by name, as the box's own would place the corners afresh.
    for (Vector3& v : m_boxVertices)
        v.Add(delta);
    phBound::SetCentroidOffset(m_centroidOffset + delta);
    CalculateExtents();
}

void phBoundBox::CalculateExtents()
{
    const Vector3 h = m_size * 0.5f;
    m_centroidRadius = h.Mag();
    m_boxMax = h + m_centroidOffset;
    m_boxMin = m_centroidOffset - h;
    m_radius = std::fmax(m_boxMin.Mag(), m_boxMax.Mag());
    CalculateMargins();
}

float phBoundBox::GetVolume() const
{
    const Vector3 side = m_boxMax - m_boxMin;
    return side.x * side.y * side.z;
}

void phBoundBox::ComputeAngularInertia(Vector3& out, float mass) const
{
    const Vector3 side = m_boxMax - m_boxMin;
    // Solid box about its centre: mass 12 and sides 1, 2 and 3 give 13, 10 and 5.
    const float   k = mass / 12.0f;
    out = Vector3{k * (side.y * side.y + side.z * side.z), k * (side.x * side.x + side.z * side.z),
                  k * (side.x * side.x + side.y * side.y)};
}

float phBoundBox::GetExtentAlong(const Vector3& direction) const
{
    // Normalised in a copy, so the result does not scale with the direction's length. Half sizes
    // 1, 2, 3, offset (0,1,0) and direction (0,5,0) give 2 + 1 = 3.
    Vector3 d = direction;
    d.Normalize();
    const Vector3 h = HalfSize();
    return std::fabs(h.x * d.x) + std::fabs(h.y * d.y) + std::fabs(h.z * d.z) + d.Dot(m_centroidOffset);
}

void phBoundBox::GetEdgeNormal(int edge, Vector3& out) const { out = kBoxEdgeNormals[edge]; }

void phBoundBox::Copy(const phBound& other)
{
    phBoundPolyhedron::Copy(other);
    // The cast is unchecked: other has to be a box.
    const auto& source = static_cast<const phBoundBox&>(other);
    m_size = source.m_size;
    m_material = source.m_material;
}

bool phBoundBox::TestPoint(const Vector3& point, phProbeHit* hit) const
{
    const Vector3 q = Relative(point);
    const Vector3 h = HalfSize();
    // Negative means outside, while zero, on the surface, still counts as inside. The smallest
    // depth wins, the lower axis on a tie: half sizes of 1 and q = (0.2,-0.9,0.5) give 0.8, 0.1
    // and 0.5, so axis y, its negative side, face 3.
    const float   depth[3] = {h.x - std::fabs(q.x), h.y - std::fabs(q.y), h.z - std::fabs(q.z)};
    if (depth[0] < 0.0f || depth[1] < 0.0f || depth[2] < 0.0f)
        return false;
    int k = 0;
    for (int i = 1; i < 3; ++i)
        if (depth[i] < depth[k])
            k = i;
    const float along = k == 0 ? q.x : k == 1 ? q.y : q.z;
    const int   face = along >= 0.0f ? 2 * k : 2 * k + 1;
    if (hit)
        hit->Set(point, kBoxFaceNormals[face], 0.0f, depth[k], face, false, 0);
    return true;
}

namespace {
// Fills a record from one crossing of the box surface; the depth is how far `far` lies behind
// the face.
void FillCrossing(phProbeHit& hit, const phProbe& probe, float t, const Vector3& normal, int face,
                  const Vector3* vertices, const Vector3& far, bool entering)
{
    const Vector3 position = probe.start + (probe.end - probe.start) * t;
    // Can exceed the box's thickness: with the top face at y = 1 and far at y = -0.5 it is 1.5.
    const float   depth = normal.Dot(vertices[kBoxFaceVertices[face][0]] - far);
    hit.Set(position, normal, t, depth, face, entering, 0);
}
}   // namespace

bool phBoundBox::TestProbe(const phProbe& probe, phProbeHit* hit, float largestFraction) const
{
    float   tIn, tOut;
    Vector3 nIn, nOut;
    int     fIn, fOut;
    if (SegmentBoxFacesMinMax(probe.start, probe.end - probe.start, m_boxMin, m_boxMax, tIn, tOut, nIn, nOut, fIn,
                              fOut) == 0 ||
        tIn > largestFraction)
        return false;
    // Without a record, or for kind 2, the return value is the whole answer.
    if (hit && probe.kind != 2)
        FillCrossing(*hit, probe, tIn, nIn, fIn, m_boxVertices, probe.end, true);
    return true;
}

int phBoundBox::TestCrossing(const phProbe& probe, phProbeHit* first, phProbeHit* second) const
{
    float   tIn, tOut;
    Vector3 nIn, nOut;
    int     fIn, fOut;
    const int count =
        SegmentBoxFacesMinMax(probe.start, probe.end - probe.start, m_boxMin, m_boxMax, tIn, tOut, nIn, nOut, fIn, fOut);
    // 1 here only means yes, even if the probe also leaves the box, and second is not filled.
    if (count > 0 && (!first || probe.kind == 3))
        return 1;
    if (count > 0)
        FillCrossing(*first, probe, tIn, nIn, fIn, m_boxVertices, probe.end, true);
    // On the way out the start is the far point, so the depth is measured from the exit face back
    // to it.
    if (count == 2 && second)
        FillCrossing(*second, probe, tOut, nOut, fOut, m_boxVertices, probe.start, false);
    return count;
}

bool phBoundBox::LoadText(datAsciiTokenizer& tokenizer)
{
    Vector3 size;
    tokenizer.MatchVector3("size:", size);
    if (!phUsableSize(size.x) || !phUsableSize(size.y) || !phUsableSize(size.z)) {
        coreWarningf("phBoundBox:Load - bad size in '%s'", tokenizer.GetName());
        return false;
    }
    SetSize(size);
    phLoadBoundOffsetsText(tokenizer, *this);
    // A missing token or a count other than 1 leaves the material the box already has.
    if (tokenizer.CheckToken("materials:", true) && tokenizer.GetInt() == 1)
        m_material = phMaterialMgr::GetCurrent()->Load(tokenizer);
    CalculateExtents();
    return true;
}

bool phBoundBox::LoadBinary(datAsciiTokenizer& tokenizer)
{
    if (phBoundFile::BytesLeft(tokenizer) < kBinaryBodyBytes) {
        coreWarningf("phBoundBox:Load - '%s' ends inside the box", tokenizer.GetName());
        return false;
    }
    Vector3 size;
    tokenizer.GetVector3(size);
    const phBoundOffsetsBinary offsets = phReadBoundOffsetsBinary(tokenizer);
    // Size and offsets are both read before either is applied, so a bad record leaves the box as
    // it was.
    if (!phUsableSize(size.x) || !phUsableSize(size.y) || !phUsableSize(size.z) || !offsets.Finite()) {
        coreWarningf("phBoundBox:Load - bad size in '%s'", tokenizer.GetName());
        return false;
    }
    SetSize(size);
    phApplyBoundOffsetsBinary(tokenizer, offsets, *this, &m_material);
    CalculateExtents();
    return true;
}

bool phBoundBox::SaveText(datAsciiTokenizer& tokenizer) const
{
    // %f keeps six decimals, so a size read back can differ slightly.
    tokenizer.PutFormatted("\nsize: %f\t%f\t%f \n", m_size.x, m_size.y, m_size.z);
    phSaveBoundOffsetsText(tokenizer, *this);
    phSaveBoundMaterialText(tokenizer, m_material);
    return true;
}

bool phBoundBox::SaveBinary(datAsciiTokenizer& tokenizer) const
{
    tokenizer.PutVector3(m_size);
    phSaveBoundOffsetsBinary(tokenizer, *this, m_material);
    return true;
}
