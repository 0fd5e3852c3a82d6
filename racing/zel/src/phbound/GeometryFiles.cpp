// The four file forms of geometry bounds: text 1.10 (bound files and the text tokenizer), the
// same values through the binary tokenizer, text 1.01 and the old binary file.

#include <cstring>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/parse/BinTokenizer.h"
#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phbound/BoundGeometry.h"
#include "racing/zel/src/phbound/BoundSphere.h"
#include "racing/zel/src/phcore/materials/Material.h"
#include "racing/zel/src/phcore/materials/MaterialMgr.h"
#include "racing/zel/src/phcore/Polygon.h"

namespace {
constexpr std::uint32_t kWarnZeroVerts = 0x01;
constexpr std::uint32_t kWarnNonUnit = 0x02;
constexpr std::uint32_t kFilterNonUnit = 0x0C;
constexpr int           kMaxIndexed = 65536;   // vertex and edge numbers are 16 bits
constexpr int           kMaxMaterials = 255;
// Compared with a squared length, so the shortest normal accepted is about 0.949 long.
constexpr float         kUnitNormal2 = 0.9f;

// All the bits asked for must be set. The two-bit kFilterNonUnit therefore needs both 0x04 and
// 0x08 in the mask; one of them alone does not switch the filter on.
bool Flag(std::uint32_t bits) { return (phBoundFile::WarningMask() & bits) == bits; }

// A polygon whose normal is too short to be a unit one (a degenerate polygon).
bool HasShortNormal(const phPolygon& polygon) { return polygon.normal.Mag2() < kUnitNormal2; }

// Every record takes at least one byte, so counts beyond the bytes left cannot be honest.
bool CountsUsable(datAsciiTokenizer& tokenizer, int verts, int materials, int edges, int polys)
{
    // Summed in 64 bits because polys has no upper limit of its own and the four counts could
    // overflow an int before the comparison with the bytes left.
    const long long records = static_cast<long long>(verts) + materials + edges + polys;
    if (verts < 0 || verts > kMaxIndexed || edges < 0 || edges > kMaxIndexed || polys < 0 || materials < 0 ||
        materials > kMaxMaterials || records > phBoundFile::BytesLeft(tokenizer)) {
        coreWarningf("phBoundGeometry:Load - bad counts (%d,%d,%d,%d) in '%s'", verts, materials, edges, polys,
                     tokenizer.GetName());
        return false;
    }
    return true;
}

bool IndexIn(int index, int count) { return index >= 0 && index < count; }

// A polygon's opening word, "tri" or "quad" (followed by the NUL of a binary file); false,
// reported, for any other.
bool ReadPolygonWord(datAsciiTokenizer& tokenizer, bool binary, bool& quad)
{
    // The answer for quad is settled by comparing the whole word, case included, so "Quad" is
    // reported as an unknown word.
    char word[256];
    tokenizer.GetToken(word, sizeof word);
    if (binary)
        tokenizer.GetByte();
    quad = std::strcmp(word, "quad") == 0;
    if (!quad && std::strcmp(word, "tri") != 0) {
        coreErrorf("phBoundGeom:Load() - Expecting 'tri' or 'quad'; found '%s'", word);
        return false;
    }
    return true;
}

// The same over the binary tokenizer: the two expected words are matched in the stream's buffer,
// and anything else takes the general path above.
bool ReadPolygonWord(datBinTokenizer& tokenizer, bool binary, bool& quad)
{
    if (binary && tokenizer.TakeWord("tri")) {
        quad = false;
        return true;
    }
    if (binary && tokenizer.TakeWord("quad")) {
        quad = true;
        return true;
    }
    // The cast picks the text overload; without it the call would resolve to this same function
    // and recurse without end.
    return ReadPolygonWord(static_cast<datAsciiTokenizer&>(tokenizer), binary, quad);
}
}   // namespace

void phBoundGeometry::ScaleVertices(const Vector3* scale)
{
    // A null scale leaves the vertices as read. The callers scale before any polygon is set,
    // because polygon normals are worked out from the vertex positions.
    if (!scale)
        return;
    for (int i = 0; i < m_numVerts; ++i)
        m_vertices[i] = Vector3{m_vertices[i].x * scale->x, m_vertices[i].y * scale->y, m_vertices[i].z * scale->z};
}

void phBoundGeometry::ReportNonUnit(const char* prefix, int index, const phPolygon& polygon) const
{
    // The corners are used as indices without a test, so a polygon may come here only after its
    // vertex numbers have been checked against m_numVerts.
    const std::uint16_t* v = polygon.vertex;
    const Vector3* q = m_vertices;
    if (polygon.IsQuad())
        coreWarningf("%s - Polygon %i has a non-unit normal verts (%d,%d,%d,%d) 0(%.1f,%.1f,%.1f) "
                     "1(%.1f,%.1f,%.1f) 2(%.1f,%.1f,%.1f) 3(%.1f,%.1f,%.1f)",
                     prefix, index, v[0], v[1], v[2], v[3], q[v[0]].x, q[v[0]].y, q[v[0]].z, q[v[1]].x, q[v[1]].y,
                     q[v[1]].z, q[v[2]].x, q[v[2]].y, q[v[2]].z, q[v[3]].x, q[v[3]].y, q[v[3]].z);
    else
        coreWarningf("%s - Polygon %i has a non-unit normal verts (%d,%d,%d) 0(%.1f,%.1f,%.1f) 1(%.1f,%.1f,%.1f) "
                     "2(%.1f,%.1f,%.1f)",
                     prefix, index, v[0], v[1], v[2], q[v[0]].x, q[v[0]].y, q[v[0]].z, q[v[1]].x, q[v[1]].y,
                     q[v[1]].z, q[v[2]].x, q[v[2]].y, q[v[2]].z);
}

// Inline in each reader, so that the binary body's thousands of polygons and edges are read
// without a call each and with the form's flags known.
template <class Tokenizer>
[[gnu::always_inline]] inline bool phBoundGeometry::ReadPolygon(Tokenizer& tokenizer, int slot, bool withEdges,
                                                                 bool binary)
{
    bool quad = false;
    if (!ReadPolygonWord(tokenizer, binary, quad))
        return false;
    const int corners = quad ? 4 : 3;
    // The corners, the material and the edges in the order of the file; the edges a file does
    // not give (all of them, or a triangle's fourth) stay 0.
    int numbers[9] = {};
    // A quad with edges takes 4 + 1 + 4 = 9 numbers and a triangle 3 + 1 + 3 = 7; without edges
    // they take 5 and 4. The array is sized for the longest case.
    tokenizer.GetInts(numbers, withEdges ? 2 * corners + 1 : corners + 1);
    const int* v = numbers;
    const int  material = numbers[corners];
    int*       edges = numbers + corners + 1;
    // Everything is checked before the polygon is touched, since SetTriangle and SetQuad are
    // handed the vertex array to index. When the bound lists no edges, the edge numbers in the
    // file are accepted unchecked; the later users compare them with m_numEdges or number the
    // sides afresh.
    bool usable = IndexIn(material, m_materialCount);
    for (int k = 0; k < corners; ++k)
        usable = usable && IndexIn(v[k], m_numVerts) &&
                 (!withEdges || m_numEdges == 0 || IndexIn(edges[k], m_numEdges));
    if (!usable) {
        coreWarningf("phBoundGeometry:Load - polygon %d of '%s' names a vertex, edge or material it lacks", slot,
                     tokenizer.GetName());
        return false;
    }
    phPolygon& polygon = m_polygons[slot];
    if (!quad) {
        polygon.SetTriangle(v[0], v[1], v[2], m_vertices);
    } else if (v[3] != 0) {
        polygon.SetQuad(v[0], v[1], v[2], v[3], m_vertices);
    } else {
        // A 0 fourth corner would read as a triangle: vertex 0 goes to the third corner.
        polygon.SetQuad(v[1], v[2], 0, v[0], m_vertices);
        const int first = edges[0];
        edges[0] = edges[1];
        edges[1] = edges[2];
        edges[2] = edges[3];
        edges[3] = first;
    }
    polygon.SetMaterialIndex(material);
    // All four slots are written, so a triangle's spare slot gets a definite 0 instead of what an
    // earlier polygon left there. A slot is reused when a rejected polygon is read over.
    for (int k = 0; k < 4; ++k)
        polygon.edge[k] = static_cast<std::uint16_t>(edges[k]);
    return true;
}

template <class Tokenizer>
[[gnu::always_inline]] inline bool phBoundGeometry::ReadEdge(Tokenizer& tokenizer, int index, bool readNormal)
{
    // Both ends are tested against m_numVerts before they are narrowed to 16 bits, where a bad
    // number could wrap round to a valid one.
    int ends[2];
    tokenizer.GetInts(ends, 2);
    const int a = ends[0], b = ends[1];
    if (!IndexIn(a, m_numVerts) || !IndexIn(b, m_numVerts)) {
        coreWarningf("phBoundGeometry:Load - edge %d of '%s' names a vertex it lacks", index, tokenizer.GetName());
        return false;
    }
    m_edgeStore[index] = phEdge{{static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b)}};
    if (readNormal) {
        Vector3 normal;
        tokenizer.GetVector3(normal);
        // The file gives a normal but no cosine. The -1 packs to 0, which CosineBelowHalf
        // recognizes as not set yet, and FixEdgeCosines fills it in once a polygon using the edge
        // has been read.
        m_edgeNormals[index].Set(normal, -1.0f);
    }
    return true;
}

inline void phBoundGeometry::FixEdgeCosines(const phPolygon& polygon)
{
    // Without stored normals there is nothing to complete; ComputeEdgeNormals will set the cosines
    // along with the normals.
    if (!m_edgeNormals)
        return;
    for (int k = 0; k < (polygon.IsQuad() ? 4 : 3); ++k) {
        if (polygon.edge[k] >= m_numEdges)
            continue;
        phPackedEdgeNormal& packed = m_edgeNormals[polygon.edge[k]];
        // The first polygon to name an edge normally sets its cosine, and later ones then leave it
        // alone. A bisector of (0.707, 0.707, 0) against a face normal of (0, 1, 0) gives 0.707,
        // well above the -0.5 limit. A result under that limit is worked out again by the next
        // polygon on the edge.
        if (packed.CosineBelowHalf())
            packed.SetCosine(packed.Normal().Dot(polygon.normal));
    }
}

void phBoundGeometry::DropNonUnitPolygons()
{
    // Unless the filter is switched on, polygons with short normals stay in the bound and no
    // report is made here.
    if (!Flag(kFilterNonUnit))
        return;
    int kept = 0;
    for (int i = 0; i < m_numPolys; ++i) {
        if (HasShortNormal(m_polygons[i])) {
            if (Flag(kWarnNonUnit))
                ReportNonUnit("phBoundGeom:Load_v110(ASCII token)", i, m_polygons[i]);
            continue;
        }
        // Closes the gaps in place. kept does not run ahead of i, so no polygon is overwritten
        // before it has been looked at, and the order is preserved.
        m_polygons[kept++] = m_polygons[i];
    }
    m_numPolys = kept;
}

bool phBoundGeometry::LoadText(datAsciiTokenizer& tokenizer) { return ReadBody110(tokenizer, false); }

// One reader for two uses. With filePath the body comes from a bound file: no vertices is a
// failure, a short normal drops its polygon straight away, and the centroid offset takes
// precedence over the body's cg. Without it, an empty bound is valid, filtering follows the
// warning mask, and a given cg stands.
bool phBoundGeometry::ReadBody110(datAsciiTokenizer& tokenizer, bool filePath)
{
    const int verts = tokenizer.MatchIInt("verts:");
    if (verts == 0) {
        if (Flag(kWarnZeroVerts))
            coreWarningf("phBoundGeom:Load(token,version) found zero vertices in bound");
        CalculateExtents();
        return !filePath;
    }
    Vector3 ignored;
    if (tokenizer.CheckIToken("centroid:", true)) {
        // The three values are read into a throwaway vector so that the tokenizer stands at the
        // next keyword.
        tokenizer.GetVector3(ignored);
        coreWarningf("phBoundGeometry::Load_v110(%s) -- 'centroid:' not supported", tokenizer.GetName());
    }
    bool cgGiven = false;
    if (tokenizer.CheckIToken("cg:", true)) {
        Vector3 cg;
        tokenizer.GetVector3(cg);
        SetCGOffset(cg);
        cgGiven = true;
    } else if (filePath && m_centroidOffsetSet) {
        SetCGOffset(m_centroidOffset);
    }
    const int materials = tokenizer.MatchIInt("materials:");
    const int edges = tokenizer.MatchIInt("edges:");
    const int polys = tokenizer.MatchIInt("polys:");
    // Zero is refused here, while a negative count passes this test and is caught by CountsUsable.
    if (polys == 0) {
        coreWarningf("phBoundGeom:Load() - found zero polygons in bound file");
        return false;
    }
    // The number is read only if the keyword is there. A missing keyword and a value other than 1
    // both mean that the edge lines carry no normals.
    const bool readNormals = tokenizer.CheckIToken("readedgenormals:", true) && tokenizer.GetInt() == 1;
    if (!CountsUsable(tokenizer, verts, materials, edges, polys))
        return false;
    // The arrays are sized from the counts, so the counts have to be checked first. A bound
    // without materials gets room for one, which the default material fills below.
    Init(verts, materials == 0 ? 1 : materials, edges, polys);
    for (int i = 0; i < verts; ++i) {
        tokenizer.MatchIToken("v");
        tokenizer.GetVector3(m_vertices[i]);
    }
    if (materials == 0)
        m_materials[0] = phDefaultBoundMaterial();
    for (int i = 0; i < materials; ++i)
        m_materials[i] = phMaterialMgr::GetCurrent()->Load(tokenizer);
    if (!filePath && tokenizer.CheckIToken("vertedgematerial:", true)) {
        m_vertEdgeMaterial = tokenizer.GetInt();
        // Here -1 is a legal value, outside the range of material indices; any other number must
        // name a material of this bound.
        if (m_vertEdgeMaterial != -1 && !IndexIn(m_vertEdgeMaterial, m_materialCount)) {
            coreWarningf("phBoundGeometry:Load - bad vertedgematerial in '%s'", tokenizer.GetName());
            return false;
        }
    }
    if (edges == 0)
        coreWarningf("phBoundGeometry:Load - version 1.1, but no edges listed");
    // The normals need their storage before the edge loop, because ReadEdge writes straight into
    // it. The edges in turn come before the polygons, which are checked against them and complete
    // their cosines.
    if (readNormals)
        AllocateEdgeNormals();
    for (int i = 0; i < edges; ++i) {
        tokenizer.MatchIToken("edge");
        if (!ReadEdge(tokenizer, i, readNormals))
            return false;
    }
    // i counts the polygons in the file and slot the ones kept. A dropped polygon leaves slot
    // where it is, so the next one is read over it and the kept ones stay contiguous.
    for (int i = 0, slot = 0; i < polys; ++i) {
        if (!ReadPolygon(tokenizer, slot, true, false))
            return false;
        if (filePath && HasShortNormal(m_polygons[slot])) {
            ReportNonUnit("phBoundGeom:Load(ASCII token)", slot, m_polygons[slot]);
            --m_numPolys;
            continue;
        }
        // Comes after the test for a short normal, so in the bound file form a dropped polygon
        // does not contribute a cosine.
        FixEdgeCosines(m_polygons[slot++]);
    }
    if (!filePath)
        DropNonUnitPolygons();
    // The edge numbers came with the polygons, so the normals can be gathered directly, without
    // the renumbering that PostLoad does.
    if (!readNormals)
        ComputeEdgeNormals();
    CalculateExtents();
    // The last word on the centre of gravity: an offset set on the bound replaces the cg of a
    // bound file, but in the token form it applies only where the body gave none.
    if ((filePath || !cgGiven) && m_centroidOffsetSet)
        SetCGOffset(m_centroidOffset);
    return true;
}

bool phBoundGeometry::LoadBinary(datAsciiTokenizer& tokenizer)
{
    // Only the binary tokenizer says it is binary.
    if (tokenizer.IsBinary())
        return ReadBinaryBody(static_cast<datBinTokenizer&>(tokenizer));
    return ReadBinaryBody(tokenizer);
}

template <class Tokenizer>
bool phBoundGeometry::ReadBinaryBody(Tokenizer& tokenizer)
{
    // The values come in the same order as in the text form but without keywords, so each one must
    // be read in its place; skipping one would shift all that follow. The body has no cg and no
    // vertedgematerial.
    const int verts = tokenizer.GetInt();
    if (verts == 0) {
        if (Flag(kWarnZeroVerts))
            coreWarningf("phBoundGeom:Load_v110(token) found zero vertices in bound");
        CalculateExtents();
        // An empty bound is the single number 0, and nothing more may be read for it.
        return true;
    }
    const int materials = tokenizer.GetInt();
    const int edges = tokenizer.GetInt();
    const int polys = tokenizer.GetInt();
    if (polys == 0) {
        coreWarningf("phBoundGeom:Load() - found zero polygons in bound file");
        return false;
    }
    const bool readNormals = tokenizer.GetInt() == 1;
    if (!CountsUsable(tokenizer, verts, materials, edges, polys))
        return false;
    Init(verts, materials == 0 ? 1 : materials, edges, polys);
    for (int i = 0; i < verts; ++i)
        tokenizer.GetVector3(m_vertices[i]);
    if (materials == 0)
        m_materials[0] = phDefaultBoundMaterial();
    // Materials read from the underlying stream and not through the tokenizer, so both have to
    // agree on the position at this point.
    for (int i = 0; i < materials; ++i)
        m_materials[i] = phMaterialMgr::GetCurrent()->LoadBinary(*tokenizer.GetStream());
    if (edges == 0)
        coreWarningf("phBoundGeometry:Load - version 1.1, but no edges listed");
    if (readNormals)
        AllocateEdgeNormals();
    for (int i = 0; i < edges; ++i) {
        if (!ReadEdge(tokenizer, i, readNormals))
            return false;
    }
    for (int i = 0; i < polys; ++i) {
        if (!ReadPolygon(tokenizer, i, true, true))
            return false;
    }
    // In a pass of their own: inside the loop above each edge's test, and the unit test, would
    // wait on the square root and division of the polygon's normal.
    bool anyShort = false;
    for (int i = 0; i < polys; ++i) {
        // Unlike the bound file form, polygons with short normals take part here, because they are
        // dropped only after the cosines have been completed.
        FixEdgeCosines(m_polygons[i]);
        anyShort = anyShort || HasShortNormal(m_polygons[i]);
    }
    // Saves the second pass over the polygons when none has a short normal. The mask still decides
    // whether any are removed.
    if (anyShort)
        DropNonUnitPolygons();
    // The tests read edge normals and extents, so a body without normals gets them computed.
    if (!readNormals)
        ComputeEdgeNormals();
    CalculateExtents();
    return true;
}

// The older text form lists edges but neither their normals nor the polygons' edge numbers, so
// PostLoad has to derive both. It takes a scale, and an empty bound is a failure.
bool phBoundGeometry::ReadBody101(datAsciiTokenizer& tokenizer, const Vector3* scale)
{
    const int verts = tokenizer.MatchInt("verts:");
    if (verts == 0) {
        if (Flag(kWarnZeroVerts))
            coreWarningf("phBoundGeometry:LoadAscii - found zero vertices in %s.bnd.", tokenizer.GetName());
        return false;
    }
    const int materials = tokenizer.MatchInt("materials:");
    const int edges = tokenizer.MatchInt("edges:");
    const int polys = tokenizer.MatchInt("polys:");
    if (polys == 0) {
        coreWarningf("phBoundGeometry:LoadAscii - found zero polygons in %s.bnd.", tokenizer.GetName());
        return false;
    }
    if (!CountsUsable(tokenizer, verts, materials, edges, polys))
        return false;
    // No default material is put in for a count of 0 here, unlike in the 1.10 forms.
    Init(verts, materials, edges, polys);
    for (int i = 0; i < verts; ++i) {
        tokenizer.MatchToken("v");
        tokenizer.GetVector3(m_vertices[i]);
    }
    // Must stand between the vertices and the polygons: normals taken from unscaled vertices would
    // be wrong under a scale that differs by axis.
    ScaleVertices(scale);
    for (int i = 0; i < materials; ++i)
        m_materials[i] = phMaterialMgr::GetCurrent()->Load(tokenizer);
    for (int i = 0; i < edges; ++i) {
        tokenizer.MatchToken("edge");
        if (!ReadEdge(tokenizer, i, false))
            return false;
    }
    for (int i = 0, slot = 0; i < polys; ++i) {
        // Without edges the polygon's four edge slots are set to 0 as placeholders, which
        // ComputeEdgeNums overwrites in PostLoad.
        if (!ReadPolygon(tokenizer, slot, false, false))
            return false;
        if (HasShortNormal(m_polygons[slot])) {
            ReportNonUnit("phBoundGeom:LoadAscii", slot, m_polygons[slot]);
            --m_numPolys;
            continue;
        }
        ++slot;
    }
    // Runs after the filtering, so that edges are added, numbered and given normals for the kept
    // polygons alone.
    PostLoad();
    if (m_centroidOffsetSet)
        SetCGOffset(m_centroidOffset);
    return true;
}

bool phBoundGeometry::ReadAscii(datAsciiTokenizer& tokenizer, const Vector3* scale)
{
    tokenizer.MatchToken("version:");
    // The buffer serves for the version and then for the type, so the version must be judged
    // before the second read.
    char word[30];
    tokenizer.GetToken(word, sizeof word);
    if (std::strcmp(word, "1.10") == 0 || std::strcmp(word, "1.1") == 0) {
        tokenizer.MatchToken("type:");
        tokenizer.GetToken(word, sizeof word);
        // The type is compared without regard to case, whereas the version has to match exactly.
        // The scale is not passed on to the 1.10 body.
        return strcasecmp(word, "GEOMETRY") == 0 && ReadBody110(tokenizer, true);
    }
    if (std::strcmp(word, "1.01") == 0)
        return ReadBody101(tokenizer, scale);
    coreErrorf("phBoundGeometry:LoadAscii - Bad file version number: %s", word);
    return false;
}

bool phBoundGeometry::LoadAscii(const char* name, const Vector3* scale)
{
    datAssetManager* assets = datAssetManager::GetCurrent();
    // With no asset manager the stream stays null, and the load fails quietly in the same way as
    // for a file that cannot be opened.
    Stream* stream = assets ? assets->Open("bound", name, "bnd") : nullptr;
    if (!stream)
        return false;
    datAsciiTokenizer tokenizer(name, stream);
    const bool read = ReadAscii(tokenizer, scale);
    // The result is held in a variable so that the stream is closed on success and failure alike.
    stream->Close();
    return read;
}

namespace {
// Little-endian reads of the old binary file; false once the data runs out.
struct OldBinaryReader {
    Stream& stream;
    bool    ok = true;

    template <class T>
    T Get()
    {
        T value{};
        // Once a read comes up short, ok stays false and later calls skip the stream and return
        // zeros. Callers can thus read several values in a row and test ok once.
        ok = ok && stream.Read(&value, sizeof value) == static_cast<int>(sizeof value);
        return value;
    }
};
}   // namespace

// Answers 1 on success. -3 stands for unusable or truncated data, -1 for a material number above
// 255 and -2 for one the bound does not have.
int phBoundGeometry::ReadOldBinary(Stream& stream, const char* name, const Vector3* scale)
{
    OldBinaryReader in{stream};
    in.Get<std::uint8_t>();
    const int verts = in.Get<std::int32_t>();
    const int materials = in.Get<std::int32_t>();
    const int polys = in.Get<std::int32_t>();
    // A vertex takes three 4-byte floats and a polygon five 16-bit numbers, so 8 vertices and 6
    // polygons need 96 + 60 = 156 bytes. The materials are not included, which makes this a lower
    // bound on the size. The 64-bit sums keep large counts from overflowing.
    const long long needed = static_cast<long long>(verts) * 12 + static_cast<long long>(polys) * 10;
    if (!in.ok || verts < 0 || verts > kMaxIndexed || polys < 0 || materials < 0 || materials > kMaxMaterials ||
        needed > stream.Size() - stream.Tell()) {
        coreWarningf("phBoundGeometry::LoadBinary - bad counts (%d,%d,%d) in '%s'", verts, materials, polys, name);
        return -3;
    }
    Init(verts, materials, m_numEdges, polys);
    for (int i = 0; i < verts; ++i) {
        const float x = in.Get<float>();
        const float y = in.Get<float>();
        const float z = in.Get<float>();
        m_vertices[i] = Vector3{x, y, z};
        // A NaN or an infinity is refused before it can spread into the polygon normals.
        if (!m_vertices[i].IsFinite()) {
            coreWarningf("phBoundGeometry::LoadBinary - vertex %d is not a finite point in '%s'", i, name);
            return -3;
        }
    }
    ScaleVertices(scale);
    for (int i = 0; i < materials && in.ok; ++i)
        m_materials[i] = phMaterialMgr::GetCurrent()->LoadBinary(stream);
    for (int i = 0, slot = 0; i < polys; ++i) {
        std::uint16_t v[4];
        for (std::uint16_t& index : v)
            index = in.Get<std::uint16_t>();
        const int material = in.Get<std::uint16_t>();
        // Tested after all five numbers, before any is used; a truncated file would otherwise
        // yield zeros that look like valid indices.
        if (!in.ok)
            return -3;
        for (int k = 0; k < 4; ++k) {
            // All four numbers are tested, for a triangle too, whose fourth is 0.
            if (v[k] >= verts) {
                coreErrorf("phBoundGeometry::LoadBinary - vertex %d out of range on poly %d", v[k], i);
                return -3;
            }
        }
        phPolygon& polygon = m_polygons[slot];
        // This form has no word for the kind of polygon: a fourth corner other than 0 makes it a
        // quad, and 0 makes it a triangle.
        if (v[3] != 0)
            polygon.SetQuad(v[0], v[1], v[2], v[3], m_vertices);
        else
            polygon.SetTriangle(v[0], v[1], v[2], m_vertices);
        if (material > 255) {
            coreErrorf("phBoundGeometry::LoadBinary - material>255 for poly %d", i);
            return -1;
        }
        if (material >= m_materialCount) {
            coreErrorf("phBoundGeometry::LoadBinary - material>=NumMaterials (%d,%d) on poly %d", v[0],
                       m_materialCount, i);
            return -2;
        }
        polygon.SetMaterialIndex(material);
        // The material and corners have been checked by now, so the report can index the vertices.
        // The slot is then used again for the next polygon.
        if (HasShortNormal(polygon)) {
            ReportNonUnit("phBoundGeometry::LoadBinary", slot, polygon);
            --m_numPolys;
            continue;
        }
        ++slot;
    }
    // The file holds no edges, so the edge list, the numbers and the normals are derived from the
    // polygons that were kept.
    PostLoad();
    if (m_centroidOffsetSet)
        SetCGOffset(m_centroidOffset);
    return 1;
}

bool phBoundGeometry::LoadOldBinary(const char* name, const Vector3* scale)
{
    datAssetManager* assets = datAssetManager::GetCurrent();
    Stream* stream = assets ? assets->Open("bound", name, "bbnd") : nullptr;
    if (!stream)
        return false;
    const int result = ReadOldBinary(*stream, name, scale);
    // The error codes are negative, so anything not above 0 is logged with its code, and the
    // caller gets a plain false.
    if (result <= 0) {
        coreErrorf("phBoundGeometry:LoadBinary - error %d loading binary file", result);
        coreErrorf("                              while loading file '%s'", name);
    }
    stream->Close();
    return result > 0;
}

bool phBoundGeometry::Load(const char* name, const Vector3* scale)
{
    datAssetManager* assets = datAssetManager::GetCurrent();
    // The binary file takes precedence over the text one whenever it exists. If it then fails to
    // load, the text file is not tried.
    if (assets && assets->Exists("bound", name, "bbnd"))
        return LoadOldBinary(name, scale);
    return LoadAscii(name, scale);
}

// Writes the body in the order in which ReadBody110 reads it, keywords included, without the
// version and type lines that ReadAscii expects first. An empty bound is just its count, as the
// reader stops there too.
bool phBoundGeometry::SaveText(datAsciiTokenizer& tokenizer) const
{
    tokenizer.PutFormatted("verts: %d \n", m_numVerts);
    if (m_numVerts == 0)
        return true;
    // Left out when no offset was set, so that on reading back the bound's own centroid offset can
    // apply.
    if (m_cgOffsetSet)
        tokenizer.PutFormatted("cg: %f\t%f\t%f \n", m_cgOffset.x, m_cgOffset.y, m_cgOffset.z);
    // The flag is fixed at 1 because each edge line below carries its normal.
    tokenizer.PutFormatted("\nmaterials: %d \nedges: %d \npolys: %d \nreadedgenormals: %d \n\n", m_materialCount,
                           m_numEdges, m_numPolys, 1);
    for (int i = 0; i < m_numVerts; ++i)
        tokenizer.PutFormatted("v %f\t%f\t%f \n", m_vertices[i].x, m_vertices[i].y, m_vertices[i].z);
    tokenizer.PutFormatted("\n");
    for (int i = 0; i < m_materialCount; ++i) {
        m_materials[i]->Save(tokenizer);
        tokenizer.PutFormatted("\n");
    }
    // Written after the materials because the reader checks the number against the materials it
    // has loaded.
    if (m_vertEdgeMaterial != -1)
        tokenizer.PutFormatted("vertedgematerial: %d \n\n", m_vertEdgeMaterial);
    for (int i = 0; i < m_numEdges; ++i) {
        Vector3 n;
        // Cosines are not written; the reader marks them as not set and restores them from the
        // polygon normals.
        GetEdgeNormal(i, n);
        tokenizer.PutFormatted("edge %d %d %f\t%f\t%f \n", m_edges[i].vertex[0], m_edges[i].vertex[1], n.x, n.y, n.z);
    }
    tokenizer.PutFormatted("\n");
    for (int i = 0; i < m_numPolys; ++i) {
        const phPolygon& p = m_polygons[i];
        // The material stands between the corners and the edges, the layout ReadPolygon takes
        // apart by position. A triangle's unused fourth edge is left out.
        if (p.IsQuad())
            tokenizer.PutFormatted("quad %d %d %d %d %d %d %d %d %d \n", p.vertex[0], p.vertex[1], p.vertex[2],
                                   p.vertex[3], p.MaterialIndex(), p.edge[0], p.edge[1], p.edge[2], p.edge[3]);
        else
            tokenizer.PutFormatted("tri %d %d %d %d %d %d %d \n", p.vertex[0], p.vertex[1], p.vertex[2],
                                   p.MaterialIndex(), p.edge[0], p.edge[1], p.edge[2]);
    }
    tokenizer.PutFormatted("\n");
    return true;
}

// The counterpart of ReadBinaryBody, value for value: counts, the edge normal flag, vertices,
// materials, edges and polygons. A change to the order here has to be made there as well.
bool phBoundGeometry::SaveBinary(datAsciiTokenizer& tokenizer) const
{
    tokenizer.PutInt(m_numVerts);
    if (m_numVerts == 0)
        return true;
    tokenizer.PutInt(m_materialCount);
    tokenizer.PutInt(m_numEdges);
    tokenizer.PutInt(m_numPolys);
    // Tells the reader that three normal values follow the two vertex numbers of each edge.
    tokenizer.PutInt(1);
    for (int i = 0; i < m_numVerts; ++i)
        tokenizer.PutVector3(m_vertices[i]);
    // These go straight to the stream, as the reader takes them from it, so the tokenizer must not
    // be holding back earlier output at this point.
    for (int i = 0; i < m_materialCount; ++i)
        m_materials[i]->SaveBinary(*tokenizer.GetStream());
    for (int i = 0; i < m_numEdges; ++i) {
        Vector3 n;
        GetEdgeNormal(i, n);
        tokenizer.PutInt(m_edges[i].vertex[0]);
        tokenizer.PutInt(m_edges[i].vertex[1]);
        tokenizer.PutVector3(n);
    }
    for (int i = 0; i < m_numPolys; ++i) {
        const phPolygon& p = m_polygons[i];
        const int corners = p.IsQuad() ? 4 : 3;
        tokenizer.PutString(p.IsQuad() ? "quad " : "tri ", 0);
        // The opening word tells the reader how many numbers follow, so the corner count must
        // agree with it in both loops.
        for (int k = 0; k < corners; ++k)
            tokenizer.PutInt(p.vertex[k]);
        tokenizer.PutInt(p.MaterialIndex());
        for (int k = 0; k < corners; ++k)
            tokenizer.PutInt(p.edge[k]);
    }
    return true;
}
