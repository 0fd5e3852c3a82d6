/*
 * Checks loading, edge pairing and silhouettes on a cube of 8 corners and 12 triangles written as
 * model text. The fixture writes the file and sets the global extension that Load looks for. The
 * tests then vary the eye, the world matrix or the text, and compare edge counts that can be
 * worked out by hand.
 */
#include "racing/vleffects/shadows/ShadowMesh.h"
#include "racing/vleffects/tests/ShadowTestSupport.h"
#include "racing/zel/src/gfx/model/Model.h"

#include "platform/win32/system/output/Console.h"
#include "platform/win32/system/processes/Process.h"

#include <gtest/gtest.h>

namespace {

class ShadowMeshTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetConsoleCapture(&console);
        gfxModelExtension = "xmod";
        files.Write("model/box.xmod", Box{{-1, -1, -1}, {1, 1, 1}}.ModelText());
    }
    // The extension and the capture are global, so both are put back; the capture points at a
    // member that dies with the fixture.
    void TearDown() override
    {
        gfxModelExtension = "mod";
        SetConsoleCapture(nullptr);
    }
    std::string console;
    ShadowFiles files;
};

} // namespace

TEST_F(ShadowMeshTest, CubeSilhouetteHasFourOrSixEdges)
{
    vlShadowMesh mesh;
    ASSERT_TRUE(mesh.Load("box", true));
    EXPECT_EQ(mesh.vertexCount, 8);
    EXPECT_EQ(mesh.faceCount, 12);
    // Twelve triangles have 36 sides, and each edge takes two.
    EXPECT_EQ(mesh.edgeCount, 18);
    // Every edge makes its two corners neighbours; a corner meets 3 to 6 others.
    int neighbours = 0;
    for (int v = 0; v < 8; ++v) {
        // Three cube edges meet at a corner, plus up to three face diagonals.
        EXPECT_GE(mesh.adjacency[v].count, 3) << v;
        EXPECT_LE(mesh.adjacency[v].count, 6) << v;
        neighbours += mesh.adjacency[v].count;
    }
    EXPECT_EQ(neighbours, 2 * 18);
    struct Case {
        Vector3 eye;
        int     silhouette;
    };
    // Straight onto one face the outline is its 4 borders; the diagonal lies between two visible
    // triangles and does not count. From a corner three faces show, with 6 edges around them.
    const Case cases[] = {
        {{5, 0, 0}, 4},
        {{5, 5, 5}, 6},
        {{0, -4, 0.5f}, 4},
        // In the plane of the +x face: that face is on neither side, so its edges drop out.
        {{1, 0, 5}, 3},
    };
    for (const Case& c : cases) {
        mesh.FindSilhouette(c.eye);
        EXPECT_EQ(mesh.silhouetteCount, c.silhouette) << c.eye.x << ' ' << c.eye.y << ' ' << c.eye.z;
    }
    // The world matrix moves the mesh: seen from where the cube now is, nothing is outline.
    mesh.world.d = {5, 0, 0};
    // Taken back through the matrix the eye is at the cube's centre, where every face is turned
    // away.
    mesh.FindSilhouette({5, 0, 0});
    EXPECT_EQ(mesh.silhouetteCount, 0);
}

TEST_F(ShadowMeshTest, ScaledMeshesAreSeenThroughTheirScale)
{
    vlShadowMesh mesh;
    ASSERT_TRUE(mesh.Load("box", false));
    struct Case {
        const char* what;
        Vector3     scale, position, eye;
        int         silhouette;
    };
    // An eye at 1.5 returns to 0.75 in the doubled cube, which is inside. For the tall cube y = 2
    // returns to 2/3, below the top; without the scale the top would show as well and give 6
    // edges.
    const Case cases[] = {
        {"inside the doubled cube", {2, 2, 2}, {0, 0, 0}, {1.5f, 0, 0}, 0},
        {"inside the doubled cube, moved", {2, 2, 2}, {5, 0, 0}, {6.5f, 0, 0}, 0},
        {"beyond a corner of the doubled cube", {2, 2, 2}, {0, 0, 0}, {5, 5, 5}, 6},
        {"facing +z only of a cube tall in y", {1, 3, 1}, {0, 0, 0}, {0, 2, 5}, 4},
        {"a flattened cube", {1, 0, 1}, {0, 0, 0}, {0, 2, 5}, 0},
    };
    for (const Case& c : cases) {
        mesh.world = Matrix34{{c.scale.x, 0, 0}, {0, c.scale.y, 0}, {0, 0, c.scale.z}, c.position};
        mesh.FindSilhouette(c.eye);
        EXPECT_EQ(mesh.silhouetteCount, c.silhouette) << c.what;
        // Counts the flags themselves, since the flattened case must also clear those left by the
        // case before it.
        int flagged = 0;
        for (int i = 0; i < mesh.edgeCount; ++i)
            flagged += mesh.edges[i].silhouette;
        EXPECT_EQ(flagged, c.silhouette) << c.what;
    }
}

TEST_F(ShadowMeshTest, OpenSidesAreNeverEdges)
{
    Box box{{-1, -1, -1}, {1, 1, 1}};
    std::string text = box.ModelText();
    // Without its last two triangles the cube is open on one face.
    text.replace(text.find("primitives: 12"), 14, "primitives: 10");
    files.Write("model/openbox.xmod", text);
    vlShadowMesh mesh;
    ASSERT_TRUE(mesh.Load("openbox", false));
    EXPECT_EQ(mesh.faceCount, 10);
    // The missing square takes its diagonal and its four borders with it: 10 triangles have 30
    // sides, 4 stay open and 26 make 13 edges.
    EXPECT_EQ(mesh.edgeCount, 18 - 5);
    EXPECT_EQ(mesh.adjacency, nullptr);
}

TEST_F(ShadowMeshTest, RefusesDamagedFiles)
{
    const std::string good = Box{{-1, -1, -1}, {1, 1, 1}}.ModelText();
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // In order: text that ends before its packet, a ninth adjunct, a vertex number past 7, an
    // adjunct number past 7, and a vertex count larger than the file.
    const std::string cases[] = {
        with("packet 8 12 0 {", "pocket 8 12 0 {").substr(0, good.find("packet")),
        with("packet 8 12 0 {", "packet 9 12 0 {"),
        with("adj 7 0 0 0", "adj 8 0 0 0"),
        with("tri 2 7 3", "tri 2 7 8"),
        with("verts: 8", "verts: 80000"),
    };
    for (const std::string& text : cases) {
        files.Write("model/bad.xmod", text);
        vlShadowMesh mesh;
        EXPECT_FALSE(mesh.Load("bad", true));
        // Some cases fail after the arrays were allocated, so this also shows that Load emptied
        // the mesh again.
        EXPECT_EQ(mesh.vertexCount, 0);
    }
    vlShadowMesh missing;
    EXPECT_FALSE(missing.Load("nothing", false));
    files.Write("model/fatal.xmod", with("v -1 -1 -1", "v -1 x -1"));
    vlShadowMesh fatal;
    // A malformed number does not return false: the tokenizer ends the process with code 1, which
    // is caught here.
    EXPECT_EQ(CatchProcessExit([&] { fatal.Load("fatal", false); }), 1u);
}
