// Geometry bounds: the four file forms, the checks on what they read, edges and edge normals,
// and the polygon tests they answer.

#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phbound/BoundGeometry.h"
#include "racing/zel/src/phbound/box/BoxTopology.h"
#include "racing/zel/src/phbound/tests/PhysicsTestSupport.h"
#include "racing/zel/src/phcore/materials/Material.h"
#include "racing/zel/src/phcore/Polygon.h"
#include "racing/zel/src/phcore/ProbeHit.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A sound material: the binary forms read every material back in that record layout.
const char* const kMaterial = "version: 100 type: SOUND\nmtl rubber { elasticity: 0.5 friction: 0.9 }\n";

// A closed cube of side 1 about (0, 0.5, 0) as quads, in text 1.01.
std::string CubeText101()
{
    // With an edge count of 0 and no edge indexes on the quad lines, the reader has to derive the
    // edges itself.
    std::string text = "version: 1.01\nverts: 8\nmaterials: 1\nedges: 0\npolys: 6\n";
    char line[96];
    for (const Vector3& s : kBoxVertexSigns) {
        // Signs of -1 and 1 become -0.5 and 0.5 in x and z, and 0 and 1 in y, so the top face lies
        // at y = 1 and the volume is 1.
        std::snprintf(line, sizeof line, "v %g %g %g\n", s.x * 0.5, s.y * 0.5 + 0.5, s.z * 0.5);
        text += line;
    }
    text += kMaterial;
    for (const auto& f : kBoxFaceVertices) {
        std::snprintf(line, sizeof line, "quad %d %d %d %d 0\n", f[0], f[1], f[2], f[3]);
        text += line;
    }
    return text;
}

// Helpers that load a bound from each file form in memory, and save one back, so that tests can
// chain one form into the next. The loaders answer null when the reader refuses the input, and
// tests look in console for the reason.
class GeometryTest : public PhysicsFixture {
protected:
    // The same cube in the old binary form, with the material's binary record.
    static std::string CubeOldBinary(const phMaterialBase& material, int materialIndex = 0)
    {
        // The layout is one zero byte, the vertex, material and polygon counts, the vertices, the
        // material record and the polygons. There is no edge count and no edge data, so those must
        // come from the reader.
        std::string bytes(1, '\0');
        PutInt(bytes, 8);
        PutInt(bytes, 1);
        PutInt(bytes, 6);
        for (const Vector3& s : kBoxVertexSigns) {
            PutFloat(bytes, s.x * 0.5f);
            PutFloat(bytes, s.y * 0.5f + 0.5f);
            PutFloat(bytes, s.z * 0.5f);
        }
        // The material writes its own record, so its length is not fixed here.
        bytes += Written<datBinTokenizer>([&](datAsciiTokenizer& out) { material.SaveBinary(*out.GetStream()); });
        for (const auto& f : kBoxFaceVertices) {
            for (int k = 0; k < 4; ++k) {
                const std::uint16_t index = f[k];
                bytes.append(reinterpret_cast<const char*>(&index), 2);
            }
            // Each polygon is five 16-bit values, four corners and a material. That width lets a
            // test store an index such as 300, which no byte could hold.
            const std::uint16_t m = static_cast<std::uint16_t>(materialIndex);
            bytes.append(reinterpret_cast<const char*>(&m), 2);
        }
        return bytes;
    }
    std::unique_ptr<phBoundGeometry> FromText101(const std::string& text)
    {
        // Calls the geometry reader directly instead of going through phBoundFile, so the result
        // keeps its concrete type and tests can reach its edges and polygons without a cast.
        auto bound = std::make_unique<phBoundGeometry>();
        return bound->ReadAscii(TextInput(text), nullptr) ? std::move(bound) : nullptr;
    }
    std::unique_ptr<phBound> FromText110(const std::string& text)
    {
        // Load picks the class from the type line and hands back a raw pointer, which the
        // unique_ptr takes over.
        return std::unique_ptr<phBound>(phBoundFile::Load(TextInput(text)));
    }
    std::unique_ptr<phBound> FromBinary(const std::string& bytes)
    {
        // Serves both binary forms: the saved one and the older one from CubeOldBinary. The length
        // passed is that of the whole string.
        return std::unique_ptr<phBound>(phBoundFile::LoadBinary(BinaryInput(bytes), static_cast<int>(bytes.size())));
    }
    static std::string SavedText(const phBound& bound)
    {
        // The 110 asks for the 1.10 text form, which FromText110 reads back.
        return Written<datAsciiTokenizer>([&](datAsciiTokenizer& out) { phBoundFile::Save(out, bound, 110); });
    }
    static std::string SavedBinary(const phBound& bound)
    {
        return Written<datBinTokenizer>([&](datAsciiTokenizer& out) { phBoundFile::SaveBinary(out, bound); });
    }
    // One 1.10 body of a single polygon line, for the checks on what is read.
    static std::string Body110(const std::string& counts, const std::string& polygon)
    {
        // The four edges follow the sides of the quad 0 1 2 3, so "quad 0 1 2 3 0 0 1 2 3"
        // (corners, material, edges) is the consistent polygon line. The counts text supplies
        // materials, edges and polys.
        return "version: 1.10\ntype: geometry\nverts: 4\n" + counts +
               "\nv 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\n" + kMaterial +
               "edge 0 1\nedge 1 2\nedge 2 3\nedge 3 0\n" + polygon + "\n";
    }
};

TEST_F(GeometryTest, AQuadWithVertexZeroLastIsTurnedRound)
{
    const auto bound = FromText101("version: 1.01\nverts: 4\nmaterials: 1\nedges: 0\npolys: 1\n"
                                   "v 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\n" +
                                   std::string(kMaterial) + "quad 3 2 1 0 0\n");
    ASSERT_TRUE(bound);
    const phPolygon& quad = bound->GetPolygons()[0];
    EXPECT_TRUE(quad.IsQuad());
    EXPECT_EQ(quad.vertex[0], 2);
    EXPECT_EQ(quad.vertex[1], 1);
    EXPECT_EQ(quad.vertex[2], 0);
    EXPECT_EQ(quad.vertex[3], 3);
}

TEST_F(GeometryTest, ASingleQuadGetsItsEdgesInSideOrder)
{
    const auto bound = FromText101("version: 1.01\nverts: 4\nmaterials: 1\nedges: 0\npolys: 1\n"
                                   "v 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\n" +
                                   std::string(kMaterial) + "quad 1 2 3 0 0\n");
    ASSERT_TRUE(bound);
    ASSERT_EQ(bound->GetNumEdges(), 4);
    // Corners a b c d = 1 2 3 0 after the turn: edges (d, a), (a, b), (b, c), (c, d).
    const phPolygon& quad = bound->GetPolygons()[0];
    // The corners come from the stored polygon and not from the file line, so the expected pairs
    // follow whatever turn the reader made.
    const int a = quad.vertex[0], b = quad.vertex[1], c = quad.vertex[2], d = quad.vertex[3];
    // Numbering starts with the closing side (d, a), not with (a, b). The direction of each pair
    // is checked too.
    const int expected[4][2] = {{d, a}, {a, b}, {b, c}, {c, d}};
    for (int e = 0; e < 4; ++e) {
        EXPECT_EQ(bound->GetEdges()[e].vertex[0], expected[e][0]) << e;
        EXPECT_EQ(bound->GetEdges()[e].vertex[1], expected[e][1]) << e;
    }
    // Slot k of the polygon is the side from corner k to the next. Side (a, b) is edge 1, and the
    // closing side (d, a) in slot 3 is edge 0.
    const int slots[4] = {1, 2, 3, 0};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(quad.edge[k], slots[k]) << k;
    // An edge of one face carries its normal and a cosine of (packed) 1.
    Vector3 n;
    bound->GetEdgeNormal(0, n);
    EXPECT_NEAR(n.Dot(quad.normal), 1.0f, 1e-4f);
    // This is 32767 / 32768, the largest value the 16-bit packing can give back.
    EXPECT_FLOAT_EQ(bound->GetEdgeCosine(0), 0.999969482f);
}

TEST_F(GeometryTest, PackedEdgeValues)
{
    // The range -1 to 1 maps onto 0 to 65535 in steps of 1/32768 with 0 at 32768. 1 would need
    // 65536 and so saturates at 65535. Inputs outside the range are clamped: 2 packs like 1, and
    // -3 like -1.
    const struct {
        float         value;
        std::uint16_t packed;
        float         unpacked;
    } cases[] = {{1.0f, 65535, 32767.0f / 32768.0f}, {-1.0f, 0, -1.0f}, {0.0f, 32768, 0.0f}, {2.0f, 65535, 32767.0f / 32768.0f},
                 {-3.0f, 0, -1.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(phPackedEdgeNormal::Pack(c.value), c.packed) << c.value;
        EXPECT_FLOAT_EQ(phPackedEdgeNormal::Unpack(c.packed), c.unpacked) << c.value;
    }
}

TEST_F(GeometryTest, SharedAndOpposedEdgesGetBisectorsAndCosines)
{
    // Two triangles folded 90 degrees along the x axis, then a pair facing apart.
    const auto fold = FromText101("version: 1.01\nverts: 4\nmaterials: 1\nedges: 0\npolys: 2\n"
                                  "v 0 0 0\nv 1 0 0\nv 0 0 -1\nv 0 1 0\n" +
                                  std::string(kMaterial) + "tri 0 1 2 0\ntri 1 0 3 0\n");
    ASSERT_TRUE(fold);
    // Two triangles have six sides, and the one between vertices 0 and 1 is stored once.
    EXPECT_EQ(fold->GetNumEdges(), 5);
    const int shared = phBoundGeometry::FindEdge(0, 1, fold->GetNumEdges(), fold->GetEdges());
    ASSERT_GE(shared, 0);
    Vector3 bisector;
    fold->GetEdgeNormal(shared, bisector);
    // The face normals are +y and -z. Their sum is not of unit length, so the dot product below is
    // divided by its magnitude.
    const Vector3 expected = fold->GetPolygons()[0].normal + fold->GetPolygons()[1].normal;
    EXPECT_NEAR(bisector.Dot(expected) / expected.Mag(), 1.0f, 1e-3f);
    // The cosine is between the bisector and either face normal, which is half the fold: 45
    // degrees here, giving 0.7071.
    EXPECT_NEAR(fold->GetEdgeCosine(shared), 0.70710677f, 1e-3f);

    // The same three vertices wound both ways give opposite normals. Their sum is zero, so there
    // is no bisector; the cosine becomes 0 and a message is printed, but the bound still loads.
    const auto opposed = FromText101("version: 1.01\nverts: 3\nmaterials: 1\nedges: 0\npolys: 2\n"
                                     "v 0 0 0\nv 1 0 0\nv 0 0 1\n" +
                                     std::string(kMaterial) + "tri 0 1 2 0\ntri 1 0 2 0\n");
    ASSERT_TRUE(opposed);
    EXPECT_FLOAT_EQ(opposed->GetEdgeCosine(0), 0.0f);
    EXPECT_NE(console.find("has a zero normal vector"), std::string::npos);
    // Cleared so that the next message can only come from the second call; reading the file has
    // already computed the normals once.
    console.clear();
    opposed->ComputeEdgeNormals();
    EXPECT_NE(console.find("called twice"), std::string::npos);
}

TEST_F(GeometryTest, OldBinaryMaterialIndexesAreChecked)
{
    const phMaterialBase* material = phMaterialMgr::GetCurrent()->Load(TextInput(kMaterial));
    const struct {
        int index;
        int result;
    } cases[] = {{0, 1}, {300, -1}, {1, -2}};
    // The material has one entry, so index 1 is just past the end and gives -2. Index 300 is past
    // the end as well but gives -1, the answer for an index that does not fit a byte.
    for (const auto& c : cases) {
        const std::string bytes = CubeOldBinary(*material, c.index);
        // The stream is opened on the string's own buffer, so the string has to live until the
        // stream is closed.
        Stream* stream = Stream::OpenMemory(const_cast<char*>(bytes.data()), static_cast<int>(bytes.size()), false);
        phBoundGeometry bound;
        // Called directly because FromBinary would reduce the different failure codes to a null
        // pointer.
        EXPECT_EQ(bound.ReadOldBinary(*stream, "cube", nullptr), c.result) << c.index << console;
        stream->Close();
    }
}

TEST_F(GeometryTest, OldBinaryVerticesThatAreNotFiniteAreRefused)
{
    const phMaterialBase* material = phMaterialMgr::GetCurrent()->Load(TextInput(kMaterial));
    for (const float bad : {std::nanf(""), INFINITY}) {
        std::string bytes = CubeOldBinary(*material);
        // The offset skips the leading byte, three 4-byte counts, three vertices of 12 bytes and
        // the x of the fourth: 1 + 12 + 36 + 4 = 53.
        std::memcpy(&bytes[1 + 12 + 3 * 12 + 4], &bad, 4);   // vertex 3, y
        Stream* stream = Stream::OpenMemory(bytes.data(), static_cast<int>(bytes.size()), false);
        phBoundGeometry bound;
        // Emptied for each value, so that a message left by the NaN pass cannot satisfy the
        // infinity pass.
        console.clear();
        EXPECT_EQ(bound.ReadOldBinary(*stream, "cube", nullptr), -3);
        EXPECT_NE(console.find("vertex 3 is not a finite point in 'cube'"), std::string::npos) << console;
        stream->Close();
    }
}

TEST_F(GeometryTest, BadCountsAndIndexesAreRefused)
{
    // Each row changes one number of a body that otherwise loads, so a refusal points to that
    // number. The last row claims far more polygons than the single line present.
    const struct {
        const char* counts;
        const char* polygon;
    } cases[] = {
        {"materials: 1 edges: 4 polys: 1", "quad 0 1 2 9 0 0 1 2 3"},     // vertex beyond the count
        {"materials: 1 edges: 4 polys: 1", "quad 0 1 2 3 0 0 1 2 7"},     // edge beyond the count
        {"materials: 1 edges: 4 polys: 1", "quad 0 1 2 3 4 0 1 2 3"},     // material beyond the count
        {"materials: 256 edges: 4 polys: 1", "quad 0 1 2 3 0 0 1 2 3"},   // more materials than a byte counts
        {"materials: 1 edges: -4 polys: 1", "quad 0 1 2 3 0 0 1 2 3"},
        {"materials: 1 edges: 4 polys: 999999", "quad 0 1 2 3 0 0 1 2 3"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(FromText110(Body110(c.counts, c.polygon))) << c.counts << " / " << c.polygon;
    // The unchanged body must load; without this check the refusals above could have some other
    // cause.
    EXPECT_TRUE(FromText110(Body110("materials: 1 edges: 4 polys: 1", "quad 0 1 2 3 0 0 1 2 3")));
}

TEST_F(GeometryTest, MaterialsAndZeroCounts)
{
    // No materials still leaves one, the manager's default, so material index 0 on the polygon is
    // valid. The edge indexes of 0 are accepted too although the edge count is 0.
    const auto single = FromText110("version: 1.10\ntype: geometry\nverts: 3\nmaterials: 0 edges: 0 polys: 1\n"
                                    "v 0 0 0\nv 1 0 0\nv 0 0 1\ntri 0 1 2 0 0 0 0\n");
    ASSERT_TRUE(single);
    EXPECT_EQ(single->GetNumMaterials(), 1);
    EXPECT_EQ(single->GetMaterial(0), phMaterialMgr::GetDefaultMaterial());

    // In 1.10 a geometry without vertices is a valid empty bound, while the 1.01 reader refuses
    // it.
    const auto empty = FromText110("version: 1.10\ntype: geometry\nverts: 0\n");
    ASSERT_TRUE(empty);
    EXPECT_FALSE(FromText101("version: 1.01\nverts: 0\n"));
}

TEST_F(GeometryTest, ADegeneratePolygonIsDroppedWithoutAGap)
{
    // The second triangle uses the points x = 0, 1 and 2 on one line, so it has no area and no
    // normal.
    const auto bound = FromText101("version: 1.01\nverts: 4\nmaterials: 1\nedges: 0\npolys: 3\n"
                                   "v 0 0 0\nv 1 0 0\nv 0 0 -1\nv 2 0 0\n" +
                                   std::string(kMaterial) + "tri 0 1 2 0\ntri 0 1 3 0\ntri 1 0 2 0\n");
    ASSERT_TRUE(bound);
    EXPECT_EQ(bound->GetNumPolys(), 2);
    // The third triangle starts at vertex 1 and the first at vertex 0, so this shows that the
    // third moved into the freed slot.
    EXPECT_EQ(bound->GetPolygons()[1].vertex[0], 1);
    EXPECT_NE(console.find("non-unit normal"), std::string::npos);
}

TEST_F(GeometryTest, TheFourFormsAnswerAlike)
{
    // The forms are chained: the 1.01 cube is saved as 1.10 text, and what loads from that is
    // saved as binary. An error in an early step therefore shows in the later forms too. The old
    // binary is built apart and borrows only the material.
    const auto text101 = FromText101(CubeText101());
    ASSERT_TRUE(text101);
    const auto text110 = FromText110(SavedText(*text101));
    ASSERT_TRUE(text110);
    const auto binary = FromBinary(SavedBinary(*text110));
    ASSERT_TRUE(binary);
    const auto oldBinary = FromBinary(CubeOldBinary(*text101->GetMaterial(0)));
    ASSERT_TRUE(oldBinary);
    ASSERT_EQ(oldBinary->GetKind(), phBound::kGeometry);
    const phBound* forms[] = {text101.get(), text110.get(), binary.get(), oldBinary.get()};

    // In order: down through the top and bottom, across through both x faces, from the centre out
    // through one face, and a segment that misses the cube.
    const phProbe probes[] = {{0, {0, 3, 0}, {0, -1, 0}}, {0, {2, 0.5f, 0.1f}, {-2, 0.5f, 0.1f}}, {0, {0, 0.5f, 0}, {0, 0.5f, 3}},
                              {0, {3, 3, 3}, {4, 4, 4}}};
    // Two points inside, the second nearest the top face at 0.1, then one above and one below the
    // cube.
    const Vector3 points[] = {{0, 0.5f, 0}, {0.4f, 0.9f, 0.1f}, {0, 2, 0}, {0, -0.5f, 0}};
    // In order: overlapping the top by 0.1, touching a corner from 0.3 away, clear of the cube,
    // and with the centre inside it.
    const struct {
        Vector3 centre;
        float   radius;
    } spheres[] = {{{0, 1.2f, 0}, 0.3f}, {{0.7f, 1.1f, 0.7f}, 0.5f}, {{0, 3, 0}, 0.5f}, {{0, 0.9f, 0}, 0.3f}};
    // In order: lying across the top, moving down into it, and moving at a slant towards a top
    // edge.
    const struct {
        Vector3 start, axis;
        bool    directed;
    } capsules[] = {{{-1, 1.1f, 0}, {2, 0, 0}, false}, {{0, 2, 0}, {0, -1.5f, 0}, true}, {{0.9f, 1.4f, 0}, {-0.5f, -0.5f, 0}, true}};

    // The 1.01 bound is the reference for all queries and is also the first form, so its own pass
    // compares it with itself.
    for (const phBound* form : forms) {
        SCOPED_TRACE(form == text101.get() ? "1.01" : form == text110.get() ? "1.10" : form == binary.get() ? "binary" : "old");
        EXPECT_NEAR(form->GetVolume(), 1.0f, 1e-5f);
        for (const phProbe& probe : probes) {
            phProbeHit hit{}, reference{};
            const bool hits = form->TestProbe(probe, &hit, 1.0f);
            // Agreement on hit or miss is asserted first, because the records are compared only
            // when both have one.
            ASSERT_EQ(hits, text101->TestProbe(probe, &reference, 1.0f));
            if (hits) {
                EXPECT_FLOAT_EQ(hit.fraction, reference.fraction);
                EXPECT_EQ(hit.element, reference.element);
            }
            phProbeHit a{}, b{}, ra{}, rb{};
            // Only the number of crossings is compared here; the records are passed but not read.
            EXPECT_EQ(form->TestCrossing(probe, &a, &b), text101->TestCrossing(probe, &ra, &rb));
        }
        for (const Vector3& p : points) {
            phProbeHit hit{}, reference{};
            const bool inside = form->TestPoint(p, &hit);
            ASSERT_EQ(inside, text101->TestPoint(p, &reference));
            if (inside) {
                EXPECT_FLOAT_EQ(hit.depth, reference.depth);
            }
        }
        for (const auto& s : spheres) {
            Vector3 position, normal, rp, rn;
            float depth = 0, rd = 0;
            const bool touches = form->TestSphere(s.centre, s.radius, position, normal, depth);
            ASSERT_EQ(touches, text101->TestSphere(s.centre, s.radius, rp, rn, rd));
            // Depth alone is compared, not the position or normal.
            if (touches) {
                EXPECT_NEAR(depth, rd, 1e-5f);
            }
        }
        for (const auto& c : capsules) {
            Vector3 position, normal, rp, rn;
            float depth = 0, rd = 0;
            const float length = c.axis.Mag();
            const bool touches = form->TestHotdog(c.start, c.axis, 0.25f, length, position, normal, depth, c.directed);
            ASSERT_EQ(touches, text101->TestHotdog(c.start, c.axis, 0.25f, length, rp, rn, rd, c.directed));
            if (touches) {
                // The tolerance is a hundred times wider than for spheres.
                EXPECT_NEAR(depth, rd, 1e-3f);
            }
        }
    }
}

TEST_F(GeometryTest, TextSavesAndLoadsBackEqual)
{
    const auto first = FromText101(CubeText101());
    ASSERT_TRUE(first);
    const auto loaded = FromText110(SavedText(*first));
    ASSERT_TRUE(loaded);
    const auto& again = static_cast<const phBoundGeometry&>(*loaded);
    // Equal text covers whatever the 1.10 form writes in one comparison; the loops below look at
    // the edges' values in memory.
    EXPECT_EQ(SavedText(again), SavedText(*first));
    ASSERT_EQ(again.GetNumEdges(), first->GetNumEdges());
    for (int e = 0; e < again.GetNumEdges(); ++e) {
        Vector3 a, b;
        again.GetEdgeNormal(e, a);
        first->GetEdgeNormal(e, b);
        // The comparison allows for packing, whose step is 1/32768, about 0.00003 per component.
        EXPECT_NEAR((a - b).Mag(), 0.0f, 1e-4f) << e;
        EXPECT_NEAR(again.GetEdgeCosine(e), first->GetEdgeCosine(e), 1e-3f) << e;
    }
    for (int p = 0; p < again.GetNumPolys(); ++p)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(again.GetPolygons()[p].edge[k], first->GetPolygons()[p].edge[k]);
}

TEST_F(GeometryTest, BaseAndSoundMaterialsBothSurviveTheBinaryForm)
{
    // A base material's record must not be shorter than what the reader takes, or everything
    // behind it (edges, polygons) is read out of step.
    const std::string sound = CubeText101();
    std::string base = sound;
    // Only the material block is swapped, so the two cubes share all geometry and any difference
    // after loading comes from the material record.
    base.replace(base.find(kMaterial), std::string(kMaterial).size(),
                 "mtl plain { elasticity: 0.3 friction: 0.6 }\n");
    for (const std::string& text : {base, sound}) {
        const auto cube = FromText101(text);
        ASSERT_TRUE(cube);
        const auto loaded = FromBinary(SavedBinary(*cube));
        ASSERT_TRUE(loaded) << console;
        const auto& geometry = static_cast<const phBoundGeometry&>(*loaded);
        // Polygons and edges lie behind the material in the file, so their counts and the volume
        // would go wrong if the reader took too many or too few bytes for it.
        EXPECT_EQ(geometry.GetNumPolys(), 6);
        EXPECT_EQ(geometry.GetNumEdges(), cube->GetNumEdges());
        EXPECT_NEAR(geometry.GetVolume(), 1.0f, 1e-5f);
        EXPECT_STREQ(geometry.GetMaterial(0)->Name(), cube->GetMaterial(0)->Name());
        EXPECT_FLOAT_EQ(geometry.GetMaterial(0)->Friction(), cube->GetMaterial(0)->Friction());
        EXPECT_EQ(console.find("cut short"), std::string::npos) << console;
    }
}

TEST_F(GeometryTest, ABinaryBodyWithoutEdgeNormalsGetsThemAndItsExtents)
{
    const auto cube = FromText101(CubeText101());
    ASSERT_TRUE(cube);
    std::string bytes = SavedBinary(*cube);
    // Header (8 bytes), then N M E P and K: clear K and drop the normals behind each edge.
    std::string body = bytes.substr(0, 8 + 16);
    PutInt(body, 0);
    std::size_t at = 8 + 20;
    // Eight vertices of three 4-byte floats, 96 bytes, are copied unchanged.
    body += bytes.substr(at, 8 * 12);
    at += 8 * 12;
    // Written out again only to learn how many bytes the record takes.
    const std::string material = Written<datBinTokenizer>(
        [&](datAsciiTokenizer& out) { cube->GetMaterial(0)->SaveBinary(*out.GetStream()); });
    body += bytes.substr(at, material.size());
    at += material.size();
    // An edge takes 20 bytes, two 4-byte vertex indexes and 12 bytes of normal data. Copying 8 and
    // stepping 20 leaves the normal data out.
    for (int e = 0; e < cube->GetNumEdges(); ++e, at += 20)
        body += bytes.substr(at, 8);
    body += bytes.substr(at);
    const auto loaded = FromBinary(body);
    ASSERT_TRUE(loaded);
    const auto& geometry = static_cast<const phBoundGeometry&>(*loaded);
    // The file no longer holds normals, so a non-null array means that the loader computed them.
    ASSERT_NE(geometry.GetEdgeNormals(), nullptr);
    EXPECT_FLOAT_EQ(geometry.GetRadiusAroundCentroid(), cube->GetRadiusAroundCentroid());
    EXPECT_FLOAT_EQ(geometry.GetBoxMax().y, 1.0f);
}

TEST_F(GeometryTest, ACloneOwnsCopiesOfTheArrays)
{
    const auto cube = FromText101(CubeText101());
    ASSERT_TRUE(cube);
    std::unique_ptr<phBound> clone(cube->Clone());
    ASSERT_TRUE(clone);
    const auto& copy = static_cast<const phBoundGeometry&>(*clone);
    // Different addresses show that the vertices were copied, and the equal text that follows
    // shows the copy is complete as far as the 1.10 form records it.
    EXPECT_NE(copy.GetVertices(), cube->GetVertices());
    EXPECT_EQ(SavedText(copy), SavedText(*cube));
}

TEST_F(GeometryTest, PolygonTestsOnAClosedMesh)
{
    const auto cube = FromText101(CubeText101());
    ASSERT_TRUE(cube);
    // Through the cube: entry and exit; only the first record without a second.
    const phProbe through{0, {0, 2, 0}, {0, -1, 0}};
    phProbeHit first{}, second{};
    // The probe runs from y = 2 to y = -1, so it enters at the top, y = 1, and leaves at the
    // bottom, y = 0.
    EXPECT_EQ(cube->TestCrossing(through, &first, &second), 2);
    EXPECT_NEAR(first.position.y, 1.0f, 1e-6f);
    EXPECT_NEAR(second.position.y, 0.0f, 1e-6f);
    // Without a second record the exit is still counted.
    EXPECT_EQ(cube->TestCrossing(through, &first, nullptr), 2);
    // The yes/no probe leaves the record alone.
    phProbeHit untouched{};
    // A hit on this segment would have a fraction between 0 and 1, so 7 can remain only if nothing
    // was written.
    untouched.fraction = 7.0f;
    EXPECT_TRUE(cube->TestProbe(phProbe{2, through.start, through.end}, &untouched, 1.0f));
    EXPECT_EQ(untouched.fraction, 7.0f);
    // Centre on the top face gives r; behind it by d gives r + d.
    Vector3 position, normal;
    float depth = 0;
    ASSERT_TRUE(cube->TestSphere({0, 1.0f, 0}, 0.3f, position, normal, depth));
    EXPECT_NEAR(depth, 0.3f, 1e-6f);
    // Here the centre is 0.1 below the top and the radius 0.2, so the depth is again 0.3.
    ASSERT_TRUE(cube->TestSphere({0, 0.9f, 0}, 0.2f, position, normal, depth));
    EXPECT_NEAR(depth, 0.3f, 1e-6f);
    // The normal still points out of the face although the centre lies behind it.
    EXPECT_NEAR(normal.y, 1.0f, 1e-6f);
    // Extent along a direction includes the centroid offset's projection.
    EXPECT_NEAR(cube->GetExtentAlong({0, 2, 0}), 1.0f + 0.5f, 1e-6f);
}

}   // namespace
