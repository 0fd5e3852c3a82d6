/*
 * Checks loading, packet splitting and shadow volume drawing on small models built in memory.
 * EmText collects records and writes them as a text file, Read passes the bytes through Create,
 * and the fixture's Draw records the Direct3D calls and adds up the triangles. Expected counts
 * follow from the geometry: an extruded edge gives two triangles, and a capped face turned from
 * the light gives two more. Sent finds where a render state was set, so a test can compare the
 * order of two states.
 */
#include "racing/zel/src/gfx/edgemodel/EdgeModel.h"
#include "racing/zel/src/gfx/tests/GfxTestSupport.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/math/Matrix34.h"

#include "platform/win32/system/processes/Process.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

namespace {

// An ".em" file in text form: header, counts, then the records.
struct EmText {
    // Separate streams let the records be added in any order and still come out as vertices,
    // triangles and edges, the order in which Load reads them.
    std::ostringstream verts, tris, edges;
    int                nv = 0, nt = 0, ne = 0;

    EmText& V(float x, float y, float z, int matrix = 0)
    {
        verts << "v " << x << ' ' << y << ' ' << z << ' ' << matrix << '\n';
        ++nv;
        return *this;
    }
    // Indices are written unchecked.
    EmText& T(int a, int b, int c)
    {
        tris << "tri " << a << ' ' << b << ' ' << c << '\n';
        ++nt;
        return *this;
    }
    // A t1 of -1 makes an open edge.
    EmText& E(int v0, int v1, int t0, int t1)
    {
        edges << "e " << v0 << ' ' << v1 << ' ' << t0 << ' ' << t1 << '\n';
        ++ne;
        return *this;
    }
    // The header line and the blank line after it make up the 12 bytes that Create reads before
    // the tokenizer starts.
    std::string Text() const
    {
        return "EDGEMODEL1\n\nverts: " + std::to_string(nv) + " tris: " + std::to_string(nt) + " edges: " +
               std::to_string(ne) + " optimized: 1\n" + verts.str() + tris.str() + edges.str();
    }
};

// The tetrahedron with outward faces (0,0,0), (1,0,0), (0,1,0), (0,0,1).
EmText Tetrahedron()
{
    EmText em;
    em.V(0, 0, 0).V(1, 0, 0).V(0, 1, 0).V(0, 0, 1);
    // In order, the face normals are (1,1,1), (0,0,-1), (0,-1,0) and (-1,0,0), the directions that
    // the light is tested against.
    em.T(1, 2, 3).T(0, 2, 1).T(0, 1, 3).T(0, 3, 2);
    em.E(1, 2, 0, 1).E(2, 3, 0, 3).E(3, 1, 0, 2).E(0, 1, 1, 2).E(0, 2, 1, 3).E(0, 3, 2, 3);
    return em;
}

// Returns null when the file is refused. The stream can be closed at once because the model keeps
// its own arrays.
std::unique_ptr<gfxEdgeModel> Read(std::string bytes)
{
    Stream* stream = Stream::OpenMemory(bytes.data(), static_cast<int>(bytes.size()), false);
    std::unique_ptr<gfxEdgeModel> model(gfxEdgeModel::Create(*stream, "test"));
    stream->Close();
    return model;
}

class EdgeModelDraw : public GfxTest {
protected:
    // Triangles drawn, and the order of the stencil operations sent, while the model draws.
    int Draw(const gfxEdgeModel& model, const Vector3& direction, float length, bool caps, bool stencil)
    {
        Matrix34 placement;
        placement.Identity();
        placement.d = {0, 0, -10};
        const D3DCOLOR colours[4] = {1, 2, 3, 4};
        // Recording covers the draw alone, so calls made while loading or starting the device
        // don't count.
        d3dGetRecorder().Start();
        model.DrawShadowVolume({direction, true}, length, &placement, 1, colours, caps, stencil);
        d3dGetRecorder().Stop();
        int triangles = 0;
        for (const d3dCall& call : d3dGetRecorder().Calls())
            if (std::strcmp(call.name, "DrawPrimitive") == 0)
                triangles += static_cast<int>(call.args[2]);
        // The sum covers both passes. Each volume triangle is sent in just one of them, so it
        // counts once.
        return triangles;
    }
    // Index of the first SetRenderState(state, value), -1 without one.
    static int Sent(DWORD state, DWORD value)
    {
        // Looks at the latest recording only; a result of -1 after a second Draw relies on Start
        // dropping the earlier calls.
        const auto& calls = d3dGetRecorder().Calls();
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (std::strcmp(calls[i].name, "SetRenderState") == 0 && calls[i].args[0] == state &&
                calls[i].args[1] == value)
                return static_cast<int>(i);
        return -1;
    }
};

} // namespace

TEST_F(EdgeModelDraw, TetrahedronVolumeCountsUpThenDownInTheStencil)
{
    Start("memory");
    std::unique_ptr<gfxEdgeModel> model = Read(Tetrahedron().Text());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->packetCount, 1);
    EXPECT_STREQ(model->name, "test");
    // Light down and a little sideways: one face turned away, three silhouette edges.
    const Vector3 light{0.3f, -1.0f, 0.2f};
    // The light's dot products with the four normals are -0.5, -0.2, 1 and -0.3. Only the third
    // face is turned from the light, and its three edges give two triangles each.
    EXPECT_EQ(Draw(*model, light, 5.0f, false, true), 3 * 2);
    // The caps add that one face twice, once extruded and once in place.
    EXPECT_EQ(Draw(*model, light, 5.0f, true, true), 3 * 2 + 2);
    const int increment = Sent(D3DRS_STENCILPASS, D3DSTENCILOP_INCR);
    const int decrement = Sent(D3DRS_STENCILPASS, D3DSTENCILOP_DECR);
    ASSERT_GE(increment, 0);
    EXPECT_GT(decrement, increment);
    EXPECT_GE(Sent(D3DRS_COLORWRITEENABLE, 0), 0);
    // Without the stencil the volume subtracts colour, then adds it back.
    EXPECT_EQ(Draw(*model, light, 5.0f, true, false), 8);
    EXPECT_GT(Sent(D3DRS_BLENDOP, D3DBLENDOP_ADD), Sent(D3DRS_BLENDOP, D3DBLENDOP_REVSUBTRACT));
    EXPECT_EQ(Sent(D3DRS_STENCILPASS, D3DSTENCILOP_INCR), -1);
}

TEST_F(EdgeModelDraw, ZeroLengthDrawsNothingAndSendsNothing)
{
    Start("memory");
    std::unique_ptr<gfxEdgeModel> model = Read(Tetrahedron().Text());
    ASSERT_TRUE(model);
    // The early return comes before the render states are reset, so even state calls must be
    // missing.
    EXPECT_EQ(Draw(*model, {0, -1, 0}, 0.0f, true, true), 0);
    EXPECT_TRUE(d3dGetRecorder().Calls().empty()) << d3dGetRecorder().Dump();
}

TEST_F(EdgeModelDraw, OpenEdgesAreExtrudedFromEitherSide)
{
    Start("memory");
    EmText em;
    em.V(0, 0, 0).V(1, 0, 0).V(0, 0, 1).T(0, 2, 1).E(0, 1, 0, -1).E(1, 2, 0, -1).E(2, 0, 0, -1);
    std::unique_ptr<gfxEdgeModel> model = Read(em.Text());
    ASSERT_TRUE(model);
    // The triangle's normal is (0,1,0), so this light gives -1 and the opposite one gives 1. Each
    // direction takes a different branch of the edge test, and both extrude all three open edges
    // into six triangles.
    EXPECT_EQ(Draw(*model, {0, -1, 0}, 2.0f, false, true), 6);
    EXPECT_EQ(Draw(*model, {0, 1, 0}, 2.0f, false, true), 6);
}

TEST_F(EdgeModelDraw, NineHundredNinetySevenEdgesMakeTwoPacketsCappedOnce)
{
    Start("memory");
    EmText em;
    em.V(0, 0, 0).V(1, 0, 0).V(0, 0, 1).T(0, 2, 1);
    // The edges keep reusing three vertices and one triangle, so only the edge limit of 996 can
    // close the packet.
    for (int i = 0; i < 997; ++i)
        em.E(i % 3, (i + 1) % 3, 0, -1);
    std::unique_ptr<gfxEdgeModel> model = Read(em.Text());
    ASSERT_TRUE(model);
    ASSERT_EQ(model->packetCount, 2);
    EXPECT_EQ(model->packets[0].edgeCount, 996);
    EXPECT_EQ(model->packets[1].edgeCount, 1);
    // Both packets store the same triangle, but only the first keeps its cap mark; otherwise it
    // would be capped twice.
    EXPECT_EQ(model->packets[0].triangles[0].cap, 1);
    EXPECT_EQ(model->packets[1].triangles[0].cap, 0);
    EXPECT_TRUE(Printed("Edgemodel packet count > 1"));
}

TEST_F(EdgeModelDraw, PacketsFillUpToTheirVertexLimit)
{
    Start("memory");
    // Separate triangles with one open edge each: 332 of them hold exactly 996 vertices, one
    // more needs a second packet. An edge whose own vertices are no corners of its triangle
    // (damaged) still counts them.
    struct Case {
        int  triangles;
        bool strayEdge;
        int  packets;
    };
    // The stray edge adds two vertices: 331 triangles make 993 + 2 = 995, which fits, while 332
    // make 996 + 2 = 998, which doesn't.
    const Case cases[] = {{332, false, 1}, {333, false, 2}, {331, true, 1}, {332, true, 2}};
    for (const Case& c : cases) {
        EmText em;
        for (int t = 0; t < c.triangles; ++t) {
            const float x = static_cast<float>(t);
            em.V(x, 0, 0).V(x + 1, 0, 0).V(x, 0, 1).T(3 * t, 3 * t + 2, 3 * t + 1);
            em.E(3 * t, 3 * t + 1, t, -1);
        }
        // The stray edge names the last triangle, which is already in the packet, so only its own
        // two vertices count as growth.
        if (c.strayEdge)
            em.V(0, 1, 0).V(1, 1, 0).E(3 * c.triangles, 3 * c.triangles + 1, c.triangles - 1, -1);
        std::unique_ptr<gfxEdgeModel> model = Read(em.Text());
        ASSERT_TRUE(model) << c.triangles;
        ASSERT_EQ(model->packetCount, c.packets) << c.triangles << ' ' << c.strayEdge;
        for (int p = 0; p < model->packetCount; ++p)
            EXPECT_LE(model->packets[p].vertexCount, gfxEdgePacket::kMaxItems) << c.triangles << ' ' << p;
        if (!c.strayEdge) {
            // The first packet holds 996 vertices for both 332 and 333 triangles; the triangle
            // left over goes to the second.
            EXPECT_EQ(model->packets[0].vertexCount, 3 * std::min(c.triangles, 332)) << c.triangles;
        }
    }
}

TEST(EdgeModel, BinaryFormReadsLikeText)
{
    // Building the string from the literal stops at the first zero byte, after 10 characters. The
    // resize puts the two zeros back to complete the header.
    std::string bytes = "EDGEMODEL2\0\0";
    bytes.resize(12);
    const auto put = [&](std::int32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    const auto putf = [&](float v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    // The binary form carries no tags: the counts of vertices, triangles and edges and the
    // optimized flag follow each other as plain 32-bit values.
    put(3), put(1), put(1), put(0);
    for (int i = 0; i < 3; ++i)
        putf(float(i)), putf(0), putf(0), put(0);
    put(0), put(1), put(2);
    put(0), put(1), put(0), put(-1);
    std::unique_ptr<gfxEdgeModel> model = Read(bytes);
    ASSERT_TRUE(model);
    ASSERT_EQ(model->packetCount, 1);
    EXPECT_EQ(model->packets[0].edges[0].triangle[1], 0xFFFF);
    // The triangle names its corners in the order 0, 1, 2, so the local indices equal the global
    // ones and the third vertex keeps x = 2.
    EXPECT_FLOAT_EQ(model->packets[0].vertices[2].x, 2.0f);
}

TEST(EdgeModel, RefusesDamagedFiles)
{
    std::string console;
    SetConsoleCapture(&console);
    const auto bad = [](const char* records, int nv, int nt, int ne) {
        return "EDGEMODEL1\n\nverts: " + std::to_string(nv) + " tris: " + std::to_string(nt) + " edges: " +
               std::to_string(ne) + " optimized: 0\n" + records;
    };
    // In order: an unknown form digit, a count above the index limit, 50 vertices in a file too
    // short for them, a triangle naming vertex 3 of 3, an edge naming triangle 1 of 1, an edge
    // naming vertex 5, a negative matrix index, and a header cut short.
    const std::string cases[] = {
        "EDGEMODEL9\n\nverts: 0 tris: 0 edges: 0 optimized: 0",
        bad("v 0 0 0 0\n", 100000, 0, 0),
        bad("v 0 0 0 0\n", 50, 0, 0),
        bad("v 0 0 0 0 v 1 0 0 0 v 0 1 0 0 tri 0 1 3", 3, 1, 0),
        bad("v 0 0 0 0 v 1 0 0 0 v 0 1 0 0 tri 0 1 2 e 0 1 1 -1", 3, 1, 1),
        bad("v 0 0 0 0 v 1 0 0 0 v 0 1 0 0 tri 0 1 2 e 0 5 0 -1", 3, 1, 1),
        bad("v 0 0 0 -1", 1, 0, 0),
        "EDGEMODEL",
    };
    for (const std::string& text : cases)
        EXPECT_FALSE(Read(text)) << text;
    // A wrong tag isn't refused with null like the cases above: the tokenizer ends the process
    // with code 1, which has to be caught.
    EXPECT_EQ(CatchProcessExit([] { Read("EDGEMODEL1\n\nverts: 1 tris: 0 edges: 0 optimized: 0 q 0 0 0 0"); }), 1u);
    // The capture points at a local string, so it must be removed before the test returns.
    SetConsoleCapture(nullptr);
}
