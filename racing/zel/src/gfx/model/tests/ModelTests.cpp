/*
 * Checks the model loader from file text to finished buffers. Most tests build a small model with
 * ModelText, write it under a name, fetch it with gfxModel::Get and compare index lists, vertex
 * bytes, materials or reference counts before releasing it. Others call the header reader, the
 * bounding sphere and the colour channel loader directly. Names matter throughout: Get shares
 * models by name and also remembers failed names, so cases that run in a loop use a fresh name
 * each time.
 */
#include "racing/zel/src/gfx/material/Material.h"
#include "racing/zel/src/gfx/model/CpvChannel.h"
#include "racing/zel/src/gfx/model/Geometry.h"
#include "racing/zel/src/gfx/model/ModelFile.h"
#include "racing/zel/src/gfx/model/ShaderRecord.h"
#include "racing/zel/src/gfx/model/tests/ModelTestSupport.h"
#include "racing/zel/src/gfx/pipeline/Shaders.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/math/Vector.h"

#include <cstring>

namespace {

// A model of `vertices` positions and one material holding the packets.
ModelText Rigid(int vertices, int packets = 1)
{
    // Vertex i lies at (i, i % 2, 0), so vertex 3 is at (3, 1, 0). The zigzag keeps neighbouring
    // vertices off a single line, and x tells which vertex was read back. The caller must add as
    // many packets as it announces here.
    ModelText model;
    for (int i = 0; i < vertices; ++i)
        model.Position(float(i), float(i % 2), 0.0f);
    model.Material("plain", packets);
    return model;
}

// Reads a blend weight of a skinned vertex: 12 bytes of position and 4 bone bytes come first, so
// weight 0 is at byte 16 and weight 1 at byte 20. Copying the bytes avoids an unaligned or
// mistyped read.
float Weight(const std::uint8_t* vertex, int which)
{
    float w;
    std::memcpy(&w, vertex + 16 + 4 * which, 4);
    return w;
}

} // namespace

TEST_F(ModelTest, PrimitivesJoinIntoOneIndexListPerPacket)
{
    struct Case {
        const char*                what;
        std::string                primitives;
        int                        count;
        std::vector<std::uint16_t> indices;
        int                        type;
    };
    // Strips are joined by repeating the last index of one and the first of the next (3 and 4),
    // which makes only triangles without area. The second strip then starts at position 6, an even
    // one, and keeps its winding. The "stp" form repeats its first index, so its real triangle
    // sits at an odd position and is flipped. Triangles are simply appended as a list.
    const Case cases[] = {
        {"two strips", "str 4 0 1 2 3\nstr 3 4 5 6\n", 2, {0, 1, 2, 3, 3, 4, 4, 5, 6}, D3DPT_TRIANGLESTRIP},
        {"a strip of the other winding", "stp 3 0 1 2\n", 1, {0, 0, 1, 2}, D3DPT_TRIANGLESTRIP},
        {"two triangles", "tri 0 1 2\ntri 2 1 3\n", 2, {0, 1, 2, 2, 1, 3}, D3DPT_TRIANGLELIST},
    };
    for (const Case& c : cases) {
        ModelText text = Rigid(7);
        text.Packet(RigidPacket(7, c.count, c.primitives));
        // The case's index gives it a file and a table entry of its own; with a shared name, Get
        // could return an earlier result.
        const std::string name = std::string("join") + std::to_string(&c - cases);
        WriteModel(name, text.Text());
        gfxModel* model = gfxModel::Get(name.c_str(), gfxModelNoShaders);
        ASSERT_NE(model, nullptr) << c.what;
        EXPECT_EQ(Indices(*model), c.indices) << c.what;
        EXPECT_EQ(model->packetLists[0]->Packet(0).type, c.type) << c.what;
        gfxModel::Release(model);
    }
}

TEST_F(ModelTest, PacketsShareTheModelBuffersWithRebasedIndices)
{
    ModelText text = Rigid(30, 2);
    std::string first, second;
    text.Packet(RigidPacket(10, 1, "tri 0 1 2\n"));
    std::string body = "packet 20 1 1 {\n";
    // The second packet's 20 adjuncts name positions 10 to 29, while its triangle still counts
    // from 0 within the packet.
    for (int i = 0; i < 20; ++i)
        body += "adj " + std::to_string(10 + i) + " 0 0 0 0 0\n";
    text.Packet(body + "tri 0 1 2\nmtx 0\n}\n");
    WriteModel("two", text.Text());
    gfxModel* model = gfxModel::Get("two", gfxModelNoShaders);
    ASSERT_NE(model, nullptr);
    const gfxPacket& packet = model->packetLists[0]->Packet(1);
    // The first packet takes vertices 0 to 9 and indices 0 to 2, so the second begins at vertex 10
    // and index 3. Its local index 0 is therefore stored as 10.
    EXPECT_EQ(packet.baseVertex, 10);
    EXPECT_EQ(packet.startIndex, 3);
    EXPECT_EQ(Indices(*model)[3], 10);
    EXPECT_TRUE(model->packetLists[0]->Packet(1).flags & gfxPacket::kLast);
    EXPECT_EQ(model->GetVertexCount(), 30);
    const Vector3 position = model->GetVertexPosition(10);
    // Rigid sets x to the vertex number, so x = 10 shows that the second packet's first vertex
    // landed right behind the first packet's ten.
    EXPECT_FLOAT_EQ(position.x, 10.0f);
    gfxModel::Release(model);
}

TEST_F(ModelTest, ReskinsGiveThreeBoneVerticesTheirBonesAndWeights)
{
    ModelText text = Rigid(3);
    text.matrices = 8;
    text.reskins = 2;
    // The last number of an adjunct is its first bone, here 2 for all three vertices. The reskin
    // lines then add bones to vertices 0 and 1; vertex 2 keeps its one bone.
    const std::string adjuncts = "adj 0 0 0 0 0 2\nadj 1 0 0 0 0 2\nadj 2 0 0 0 0 2\n";
    const std::string palette = "mtx 0 1 2 3 4 5 6 7\n}\n";
    text.Packet("packet 3 1 8 3 {\n" + adjuncts + "reskin 0 5 0.25 0 0 0\nreskin 1 5 0.25 0 0 0\n" +
                "reskin 1 7 0.5 0 0 0\ntri 0 1 2\n" + palette);
    WriteModel("skinned", text.Text());
    gfxModel* model = gfxModel::Get("skinned", gfxModelNoShaders);
    ASSERT_NE(model, nullptr) << console;
    // 12 bytes of position, 4 bone bytes and two float weights make 24; the third weight is not
    // stored.
    ASSERT_EQ(model->stride, 24);
    const std::uint8_t* v = model->vertexBuffer->Data();
    // The bytes equal 16 + 3 × bone: 22 for bone 2 in the third byte, 31 for bone 5 in the second.
    // The first byte, the place of a third bone, repeats 31 here because the vertex has only two.
    const std::uint8_t once[4] = {31, 31, 22, 16};
    EXPECT_EQ(std::memcmp(v + 12, once, 4), 0);
    // A reskin takes its share and scales down what was there: adding bone 5 at 0.25 leaves bone 2
    // with 0.75.
    EXPECT_FLOAT_EQ(Weight(v, 0), 0.75f);
    EXPECT_FLOAT_EQ(Weight(v, 1), 0.25f);
    const std::uint8_t twice[4] = {37, 31, 22, 16};
    EXPECT_EQ(std::memcmp(v + 24 + 12, twice, 4), 0);
    // Bone 7 at 0.5 halves the earlier weights, 0.75 to 0.375 and 0.25 to 0.125. The remaining 0.5
    // is bone 7's own, whose byte 37 now stands first.
    EXPECT_FLOAT_EQ(Weight(v + 24, 0), 0.375f);
    EXPECT_FLOAT_EQ(Weight(v + 24, 1), 0.125f);
    EXPECT_EQ(model->declaration, gfxShaders().litSkinned3);
    gfxModel::Release(model);
}

TEST_F(ModelTest, BrokenPacketsAreRefused)
{
    struct Case {
        const char* what;
        std::string packet;
        int         matrices;
    };
    // One strip of 16385 indices, a single one over the limit. Taking i % 3 keeps each index
    // within the packet's three vertices, so the count is the only reason to refuse it.
    std::string manyIndices = "packet 3 1 1 {\nadj 0 0 0 0 0 0\nadj 1 0 0 0 0 0\nadj 2 0 0 0 0 0\nstr 16385";
    for (int i = 0; i < 16385; ++i)
        manyIndices += " " + std::to_string(i % 3);
    manyIndices += "\nmtx 0\n}\n";
    // 65 palette entries, one over the limit. They all name matrix 0, and the case declares 70
    // matrices, so neither the bones nor the header give another reason for refusal.
    std::string bigPalette = "packet 3 1 65 {\nadj 0 0 0 0 0 0\nadj 1 0 0 0 0 0\nadj 2 0 0 0 0 0\ntri 0 1 2\nmtx";
    for (int i = 0; i < 65; ++i)
        bigPalette += " 0";
    bigPalette += "\n}\n";
    const Case cases[] = {
        {"no primitives", RigidPacket(3, 0, ""), 0},
        {"more than 16384 joined indices", manyIndices, 0},
        {"more than 64 palette entries", bigPalette, 70},
        {"a vertex index beyond the packet", RigidPacket(3, 1, "tri 0 1 3\n"), 0},
        {"a position beyond the array", "packet 1 1 1 {\nadj 9 0 0 0 0 0\ntri 0 0 0\nmtx 0\n}\n", 0},
        {"a strip of two indices", RigidPacket(3, 1, "str 2 0 1\n"), 0},
        {"a bone beyond the palette", "packet 3 1 1 {\nadj 0 0 0 0 0 4\nadj 1 0 0 0 0 0\nadj 2 0 0 0 0 0\n"
                                      "tri 0 1 2\nmtx 0\n}\n", 2},
        {"a palette bone beyond the matrices", "packet 3 1 1 {\nadj 0 0 0 0 0 0\nadj 1 0 0 0 0 0\nadj 2 0 0 0 0 0\n"
                                               "tri 0 1 2\nmtx 9\n}\n", 2},
        {"a reskin vertex beyond the packet", "packet 3 1 1 1 {\nadj 0 0 0 0 0 0\nadj 1 0 0 0 0 0\nadj 2 0 0 0 0 0\n"
                                              "reskin 7 0 0.5 0 0 0\ntri 0 1 2\nmtx 0\n}\n", 2},
    };
    for (const Case& c : cases) {
        ModelText text = Rigid(3);
        text.matrices = c.matrices;
        text.reskins = 2;
        text.Packet(c.packet);
        // A refused name is remembered as missing, so reusing one would return null without
        // reading the next case's file.
        const std::string name = "broken" + std::to_string(&c - cases);
        WriteModel(name, text.Text());
        EXPECT_EQ(gfxModel::Get(name.c_str(), gfxModelNoShaders), nullptr) << c.what;
        EXPECT_TRUE(Printed("refused")) << c.what;
        // Without this, the report of one case would satisfy the check of the next.
        console.clear();
    }
    // A good model reads after the refusals: nothing of them is left pending.
    ModelText good = Rigid(3);
    good.Packet(RigidPacket(3, 1, "tri 0 1 2\n"));
    WriteModel("good", good.Text());
    gfxModel* model = gfxModel::Get("good", gfxModelNoShaders);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(Indices(*model).size(), 3u);
    gfxModel::Release(model);
}

// Follows one table entry through its life: shared by two callers, freed with the last release,
// and, for a missing file, kept as a null entry until the table is pruned.
TEST_F(ModelTest, NamesShareOneModelAndRememberFailures)
{
    ModelText text = Rigid(3);
    text.Packet(RigidPacket(3, 1, "tri 0 1 2\n"));
    WriteModel("cube", text.Text());
    gfxModel* first = gfxModel::Get("cube", gfxModelNoShaders);
    gfxModel* second = gfxModel::Get("cube", gfxModelNoShaders);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->refCount, 2);
    gfxModel::Release(first);
    // One reference is still held, so the vertex buffer must survive the first release and go with
    // the second.
    EXPECT_EQ(gfxLiveModelVertexBuffers(), 1);
    gfxModel::Release(second);
    EXPECT_EQ(gfxLiveModelVertexBuffers(), 0);

    EXPECT_EQ(gfxModel::Get("nosuch"), nullptr);
    // The file is put in place before the second Get, so a null result can only come from the
    // remembered failure and not from a missing file. The zero open count confirms that the disk
    // was not touched.
    WriteModel("nosuch", text.Text());
    opens = 0;
    EXPECT_EQ(gfxModel::Get("nosuch"), nullptr);   // remembered: not searched for again
    EXPECT_EQ(opens, 0);
    // Pruning drops the null entry, so the next Get searches again and now finds the file.
    gfxModelPruneTable();
    EXPECT_TRUE(Printed("Pruned 1 null entries from gfxModel hashtable"));
    gfxModel* found = gfxModel::Get("nosuch", gfxModelNoShaders);
    EXPECT_NE(found, nullptr);
    gfxModel::Release(found);
}

TEST_F(ModelTest, ResidentCountsAreNeverReleased)
{
    // This model lives on the stack, so the test also depends on Release not deleting it: a count
    // of 20000 is left as it is.
    gfxModel resident;
    resident.refCount = 20000;
    gfxModel::Release(&resident);
    EXPECT_EQ(resident.refCount, 20000);
    auto* ordinary = new gfxModel;
    // A count of 25000 lies above the resident one and yet is lowered, so a larger number alone
    // does not make a model resident. The model was never in the table, hence the message. It is
    // allocated with new because the release from 1 deletes it.
    ordinary->refCount = 25000;
    gfxModel::Release(ordinary);
    EXPECT_TRUE(Printed("Failed to find model"));
    EXPECT_EQ(ordinary->refCount, 24999);
    ordinary->refCount = 1;
    gfxModel::Release(ordinary);
}

TEST_F(ModelTest, HeadersNameTheFormAndVersion)
{
    struct Case {
        // Fourteen characters and the terminator. The reader gets a copy of just the 14 bytes, so
        // it cannot rely on a closing zero.
        const char text[15];
        bool       binary;
        int        version;
    };
    // Major version 2 means binary and 1 means text. The minor number becomes the version, except
    // that 2.00 gives 1. A file that starts straight with its counts is text of version 0.
    const Case cases[] = {{"version: 2.12\n", true, 12}, {"version: 2.10\n", true, 10}, {"version: 2.00\n", true, 1},
                          {"version: 1.10\n", false, 10}, {"verts: 3     \n", false, 0}};
    for (const Case& c : cases) {
        char bytes[14];
        std::memcpy(bytes, c.text, 14);
        const gfxModelHeader header = gfxReadModelHeader(bytes);
        EXPECT_EQ(header.binary, c.binary) << c.text;
        EXPECT_EQ(header.version, c.version) << c.text;
    }
}

TEST_F(ModelTest, BoundingSphereIsAPerAxisMeasure)
{
    struct Case {
        std::vector<float> positions;
        float              centre[3];
        float              radius;
    };
    // The expected centre is the mean of the points, not the middle of their box: x values -2, 4,
    // 4, 4 give 2.5. The radius is the largest |p| - centre found on one axis, here 4 - 2.5 = 1.5.
    // The last case shows the centre being rounded, -0.07 to -0.0625, and the radius is then 0.07
    // + 0.0625 = 0.1325.
    const Case cases[] = {
        {{-1, -1, -1, 3, 1, 1, 1, 0, 0}, {1, 0, 0}, 2},
        {{-2, 0, 0, 4, 0, 0, 4, 0, 0, 4, 0, 0}, {2.5f, 0, 0}, 1.5f},
        {{-0.07f, 0.13f, 0}, {-0.0625f, 0.125f, 0}, 0.1325f},
    };
    for (const Case& c : cases) {
        float sphere[4];
        gfxComputeBoundingSphere(c.positions.data(), int(c.positions.size() / 3), sphere);
        for (int d = 0; d < 3; ++d)
            EXPECT_FLOAT_EQ(sphere[d], c.centre[d]);
        EXPECT_NEAR(sphere[3], c.radius, 1e-6f);
    }
}

TEST_F(ModelTest, MaterialsGetTheirValuesAndDrawOrder)
{
    gfxModelDrawLastSuffix = "_dmg";
    ModelText text = Rigid(3, 1);
    // Rigid has already added its "plain" material; the text and the count must both be cleared,
    // or the header would announce five materials.
    text.materials.clear();
    text.materialCount = 0;
    // The names probe the suffix test: "body_dmg" ends in "_dmg" and goes last, "_dmgfirst" only
    // begins with it, and "dmg" is shorter than the suffix itself.
    text.Material("body_dmg", 1, "", "emit", "0.2 0.4 0.6")
        .Material("ordered", 1, "", "diffuse", "1 1 1", "attributes: 2\nint draworder: 70\nfloat Shininess: 8\n")
        .Material("_dmgfirst", 1)
        .Material("dmg", 1);
    text.Colour("1.0 0.5 0.0 1.0").Colour("0 0 0 0");
    // One packet for each of the four materials, as each announces.
    for (int m = 0; m < 4; ++m)
        text.Packet(RigidPacket(3, 1, "tri 0 1 2\n"));
    WriteModel("orders", text.Text());
    gfxModel* model = gfxModel::Get("orders", 0, D3DFVF_XYZ | D3DFVF_DIFFUSE);
    ASSERT_NE(model, nullptr);
    // 64 for "_dmgfirst" and "dmg", 70, then 65535 for "body_dmg".
    const gfxMaterial* order[4];
    for (int m = 0; m < 4; ++m)
        order[m] = model->shaders[m]->material;
    // The shaders are sorted by draw order and not by their place in the file, so "ordered", the
    // second written, is third here. Its Shininess attribute became the power.
    EXPECT_EQ(order[2]->Power, 8.0f);
    // Under "emit" lighting the diffuse colour of the file goes to Emissive with alpha 1, while
    // Diffuse and Ambient are left black.
    const gfxMaterial& emit = *order[3];
    EXPECT_FLOAT_EQ(emit.Emissive.r, 0.2f);
    EXPECT_FLOAT_EQ(emit.Emissive.b, 0.6f);
    EXPECT_EQ(emit.Emissive.a, 1.0f);
    EXPECT_EQ(emit.Diffuse.r, 0.0f);
    EXPECT_EQ(emit.Ambient.r, 0.0f);
    EXPECT_EQ(order[0], order[1]);   // equal values share one library material
    // The requested format puts the colour right after the 12 bytes of position. The channels are
    // cut, not rounded: 0.5 × 255 = 127.5 becomes 0x7F.
    std::uint32_t colour;
    std::memcpy(&colour, model->vertexBuffer->Data() + 12, 4);
    EXPECT_EQ(colour, 0xFFFF7F00u);
    gfxModel::Release(model);
}

TEST_F(ModelTest, ColourChannelsFillTheSharedBufferInTurn)
{
    // Builds a channel file: the tag, a 1, the number of colours and then four bytes for each
    // colour.
    const auto channel = [](int colours) {
        Bytes bytes;
        bytes.text("CPV1").u32({1, std::uint32_t(colours)});
        for (int i = 0; i < colours; ++i)
            bytes.u32({0xFF000000u + std::uint32_t(i)});
        return bytes;
    };
    const auto write = [&](const char* name, const Bytes& bytes) {
        scratch.WriteFile(std::string("model/") + name + ".xbcpv", bytes.data(), bytes.size());
    };
    write("a", channel(5));
    write("b", channel(3));
    write("big", channel(20));
    write("bad", Bytes().text("CPV2").u32({0}));
    // Room for 64 bytes, that is 16 colours. Channels a and b take 20 and 12 of them, and the 80
    // bytes of "big" would not fit even in an empty buffer.
    gfxCreateCPVBuffer(64);
    gfxCPVChannel* a = gfxCPVChannel::Load("model", "a", 0);
    gfxCPVChannel* b = gfxCPVChannel::Load("model", "b", 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->offset, 0u);
    // Channel b starts where a ends: 5 colours × 4 bytes = 20.
    EXPECT_EQ(b->offset, 20u);
    // Too large, wrong tag and no such file: all three give null.
    EXPECT_EQ(gfxCPVChannel::Load("model", "big", 0), nullptr);
    EXPECT_EQ(gfxCPVChannel::Load("model", "bad", 0), nullptr);
    EXPECT_TRUE(Printed("gfxCPVChannel::Load(model/bad) - bad version"));
    EXPECT_EQ(gfxCPVChannel::Load("model", "none", 0), nullptr);
    delete a;
    delete b;
    gfxReleaseCPVBuffer();
}
