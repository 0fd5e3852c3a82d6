/*
 * Drives the vgl immediate-mode calls and checks the Direct3D calls they lead to, as kept by a
 * recorder. SetUp ends the frame and then starts the recorder, so a test begins on a fresh buffer
 * with only its own calls listed. Primitive fills one reservation from vglBegin to vglEnd, and
 * Calls picks out the recorded calls by name. Buffer positions are read from vglCurrentRing, and
 * the written vertices from the address vglWritePosition gives between begin and end.
 */
#include "racing/zel/src/gfx/tests/GfxTestSupport.h"

#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/math/Vector.h"

#include <cmath>
#include <cstring>

namespace {

class Vgl : public GfxTest {
protected:
    void SetUp() override
    {
        Start("memory");
        vglEndFrame();
        d3dGetRecorder().Start();
    }
    static std::vector<d3dCall> Calls(const char* name)
    {
        // The calls are copied in the order recorded, so a list already taken is unaffected when
        // the recorder is started again.
        std::vector<d3dCall> found;
        for (const d3dCall& call : d3dGetRecorder().Calls())
            if (std::string(call.name) == name)
                found.push_back(call);
        return found;
    }
    static void Primitive(int type, int count)
    {
        vglBegin(type, count);
        for (int i = 0; i < count; ++i)
            vglVertex(float(i), 0.0f, 0.0f);
        vglEnd();
    }
};

TEST_F(Vgl, PrimitiveThatDoesNotFitStartsTheNextBufferWithADiscard)
{
    // One triangle list of 600 vertices fits a buffer of 1024, but two need 1200, so the second
    // moves on to buffer 1 at offset 0.
    Primitive(D3DPT_TRIANGLELIST, 600);
    Primitive(D3DPT_TRIANGLELIST, 600);
    const std::vector<d3dCall> locks = Calls("LockVertexBuffer");
    const std::vector<d3dCall> draws = Calls("DrawPrimitive");
    ASSERT_EQ(locks.size(), 2u);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(locks[0].args[2], std::uint64_t(D3DLOCK_DISCARD));   // after the frame's end: buffer 0 afresh
    EXPECT_EQ(locks[1].args[0], 0u);
    EXPECT_EQ(locks[1].args[2], std::uint64_t(D3DLOCK_DISCARD));
    EXPECT_EQ(draws[0].args[1], 0u);
    EXPECT_EQ(draws[0].args[2], 200u);
    EXPECT_EQ(draws[1].args[1], 0u);
    EXPECT_EQ(vglCurrentRing()->current, 1);
    Primitive(D3DPT_LINELIST, 10);
    // Buffer 1 already holds 600 vertices of 24 bytes, so the lines are locked at byte 14400.
    // NOOVERWRITE promises Direct3D that those earlier vertices, which may still be waiting to be
    // drawn, are left alone.
    EXPECT_EQ(Calls("LockVertexBuffer").back().args[0], 600u * 24);
    EXPECT_EQ(Calls("LockVertexBuffer").back().args[2], std::uint64_t(D3DLOCK_NOOVERWRITE));
}

TEST_F(Vgl, PrimitiveCountsFollowTheType)
{
    // Leftover vertices are dropped: 7 in a line list make 3 lines. Strips and fans lose their
    // lead-in, so 6 strip vertices make 4 triangles, and a fan of 2 is still one draw call, with 0
    // primitives.
    const struct {
        int type, vertices;
        std::uint64_t primitives;
    } cases[] = {{D3DPT_POINTLIST, 5, 5}, {D3DPT_LINELIST, 7, 3}, {D3DPT_LINESTRIP, 2, 1},
                 {D3DPT_TRIANGLELIST, 9, 3}, {D3DPT_TRIANGLESTRIP, 6, 4}, {D3DPT_TRIANGLEFAN, 2, 0}};
    for (const auto& c : cases) {
        d3dGetRecorder().Start();
        Primitive(c.type, c.vertices);
        ASSERT_EQ(Calls("DrawPrimitive").size(), 1u) << c.type;
        EXPECT_EQ(Calls("DrawPrimitive")[0].args[2], c.primitives) << c.type;
    }
    // An empty reservation, unlike the fan of 2, must reach the device with no draw call at all.
    d3dGetRecorder().Start();
    vglBegin(D3DPT_TRIANGLELIST, 0);
    vglEnd();
    EXPECT_TRUE(Calls("DrawPrimitive").empty());
}

TEST_F(Vgl, EndCountDrawsWhatWasWrittenAndTheCursorFollows)
{
    vglBegin(D3DPT_TRIANGLELIST, 12);
    for (int i = 0; i < 6; ++i)
        vglVertex(0, 0, 0);
    // Half of the 12 reserved vertices are used: 2 triangles are drawn and the cursor stops at 6,
    // so the unused half is available to the next primitive.
    vglEndCount(6);
    EXPECT_EQ(Calls("DrawPrimitive")[0].args[2], 2u);
    EXPECT_EQ(vglCurrentRing()->cursor, 6);
}

TEST_F(Vgl, EndCountNeverDrawsPastTheReservationNorBelowZero)
{
    // A count of 50 is held to the 12 reserved, giving 4 triangles; -3 and 0 draw nothing and
    // leave the cursor where it was.
    const struct {
        int reserved, count, primitives;
    } cases[] = {{12, 50, 4}, {12, -3, 0}, {12, 0, 0}};
    for (const auto& c : cases) {
        d3dGetRecorder().Start();
        vglBegin(D3DPT_TRIANGLELIST, c.reserved);
        // Read after vglBegin, because beginning may move to another buffer, while the cursor
        // itself only advances at the end.
        const int cursor = vglCurrentRing()->cursor;
        vglEndCount(c.count);
        const auto draws = Calls("DrawPrimitive");
        ASSERT_EQ(draws.size(), c.primitives ? 1u : 0u) << c.count;
        if (c.primitives) {
            EXPECT_EQ(draws[0].args[2], unsigned(c.primitives)) << c.count;
        }
        EXPECT_EQ(vglCurrentRing()->cursor, cursor + (c.primitives ? c.reserved : 0)) << c.count;
    }
}

TEST_F(Vgl, VerticesCarryTheCurrentAttributesAndNeverPassTheReservation)
{
    // Channels are scaled by 255 and truncated, so 0.5 becomes 0x7F; packed as alpha, red, green,
    // blue this gives 0xFFFF7F00.
    vglColor4f(1.0f, 0.5f, 0.0f, 1.0f);
    vglTexCoord2f(0.25f, 0.75f);
    vglBegin(D3DPT_POINTLIST, 1);
    std::uint8_t* start = vglWritePosition();
    vglVertex(1, 2, 3);
    vglVertex(4, 5, 6);   // past the one reserved: dropped
    EXPECT_EQ(vglWritePosition(), start + 24);
    vglEnd();
    struct {
        float         x, y, z;
        std::uint32_t colour;
        float         u, v;
    } vertex;
    // The vertex is read back after vglEnd, so the memory behind start has to stay readable once
    // the primitive is finished.
    std::memcpy(&vertex, start, sizeof vertex);
    EXPECT_EQ(vertex.y, 2.0f);
    EXPECT_EQ(vertex.colour, 0xFFFF7F00u);
    EXPECT_EQ(vertex.u, 0.25f);
    EXPECT_EQ(vertex.v, 0.75f);
}

TEST_F(Vgl, ColourChannelsOutsideZeroToOneAreHeldThere)
{
    // 2.0 and 1e30 are held at 255, negative values at 0, and a NaN counts as 0. In the last case
    // 0.25 gives 0x3F and an alpha of 0.5 gives 0x7F.
    const struct {
        float         colour[4];
        std::uint32_t packed;
    } cases[] = {
        {{0.5f, 1.0f, 0.0f, 1.0f}, 0xFF7FFF00u},
        {{2.0f, -1.0f, 1e30f, -1e30f}, 0x00FF00FFu},
        {{std::nanf(""), 0.25f, std::nanf(""), 0.5f}, 0x7F003F00u},
    };
    for (const auto& c : cases) {
        vglColor4fv(c.colour);
        vglBegin(D3DPT_POINTLIST, 1);
        std::uint8_t* start = vglWritePosition();
        vglVertex(0, 0, 0);
        vglEnd();
        std::uint32_t colour = 0;
        // The colour follows the three position floats, hence byte 12.
        std::memcpy(&colour, start + 12, sizeof colour);
        EXPECT_EQ(colour, c.packed) << std::hex << c.packed;
    }
}

TEST_F(Vgl, RingsAreSharedByFormatAndSizeUpToTen)
{
    vglRing* engine = vglCurrentRing();
    vglSetFormat(D3DFVF_XYZ | D3DFVF_DIFFUSE, 1, 16);
    vglRing* second = vglCurrentRing();
    EXPECT_NE(second, engine);
    EXPECT_EQ(second->vertexSize, 16u);
    // The same format, buffer count and size as the engine's ring must find that ring again
    // instead of using up another place.
    vglSetFormat(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, 2, 1024);
    EXPECT_EQ(vglCurrentRing(), engine);
    // With two rings in place, sizes 32 to 144 take the remaining eight places. The ninth request,
    // 160, is refused and the ring of 144 stays current.
    for (int i = 2; i <= 10; ++i)
        vglSetFormat(D3DFVF_XYZ, 1, 16 * i);
    EXPECT_TRUE(Printed("no room for an eleventh vertex ring"));
    EXPECT_EQ(vglCurrentRing()->verticesPerBuffer, 16 * 9);
    // Selects the engine's ring again, so the test leaves current what it found.
    vglSetFormat(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, 2, 1024);
}

TEST_F(Vgl, ComponentOffsetsFollowTheFormat)
{
    // Position and two blend weights take 20 bytes, the normal 12, then point size, diffuse and
    // specular 4 each, so texture coordinates start at 44. Each set is asked for as a multiple of
    // 256 and takes 8 bytes; sets 3 and 4 are not in this format, yet their offsets continue the
    // same spacing past the 60-byte vertex.
    const DWORD full = D3DFVF_XYZB2 | D3DFVF_NORMAL | D3DFVF_PSIZE | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX2;
    const struct {
        DWORD component;
        UINT  offset;
    } cases[] = {{D3DFVF_XYZ, 0}, {D3DFVF_NORMAL, 20}, {D3DFVF_PSIZE, 32}, {D3DFVF_DIFFUSE, 36},
                 {D3DFVF_SPECULAR, 40}, {256, 44}, {512, 52}, {768, 60}, {1024, 68}};
    for (const auto& c : cases)
        EXPECT_EQ(vglComponentOffset(full, c.component), c.offset) << c.component;
    EXPECT_EQ(vglVertexSize(full), 60u);
}

TEST_F(Vgl, SphereIsDrawnAsLineStrips)
{
    vglDrawSphereAt(2.0f, Vector3{1, 2, 3}, 3, true);   // at least 4 segments
    const std::vector<d3dCall> draws = Calls("DrawPrimitive");
    ASSERT_EQ(draws.size(), 3u);   // one parallel and two meridians
    for (const d3dCall& draw : draws) {
        EXPECT_EQ(draw.args[0], std::uint64_t(D3DPT_LINESTRIP));
        EXPECT_EQ(draw.args[2], 4u);
    }
    // Row 3 of a Direct3D matrix is the translation, so this is the y of the centre, still in the
    // world transform after the drawing.
    EXPECT_EQ(d3dGetTransform(PIPE.Device(), D3DTS_WORLD).m[3][1], 2.0f);
}

} // namespace
