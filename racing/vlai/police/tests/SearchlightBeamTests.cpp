// The helicopter's visible beam: the quad's corners, texture coordinates, colours and alphas for
// a camera beside it, and no quad (rather than NaN) for a beam of no length or a camera on its
// line; drawn in a view it is one additive strip facing that view's camera, followed by the
// spot, with no cone beside it. The helicopter's body in a view: lit and opaque at its flight
// matrix, the view's states put back, and nothing while hidden or without a model.

#include "racing/vlai/police/CopHeliLooks.h"
#include "racing/vlai/police/SearchlightBeam.h"
#include "racing/vleffects/tests/EffectsViewTest.h"
#include "racing/vleffects/tests/ShadowTestSupport.h"
#include "racing/vlgame/config/Config.h"
#include "racing/zel/src/gfx/image/MipChain.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/model/tests/ModelTestSupport.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/texture/tests/GreyTarga.h"
#include "racing/zel/src/gfx/view/Transform.h"

#include "platform/direct3d9/Control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

const Vector4 kColour{0.52f, 0.6f, 1.0f, 0.26f};

void ExpectNear(const Vector3& got, const Vector3& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// The beam colour at a vertex alpha: its red, green and blue scaled by its strength and alpha.
Vector4 Shade(float alpha)
{
    const float s = kColour.w * alpha;
    return {kColour.x * s, kColour.y * s, kColour.z * s, alpha};
}

} // namespace

TEST(SearchlightBeam, RunsFromTheLampToTheLitPointWidensThereAndFadesAsTheHitFractionSays)
{
    const struct {
        const char* name;
        Vector3     lamp, beamEnd;
        float       fraction;
        Vector3     camera;
        Vector3     farLeft, farRight;   // u 0 and u 1 at the far end
    } cases[] = {
        // Straight above the lit point, seen from the side: 40 m of 50 lit, 5.33 m to either side
        // across the line of sight.
        {"straight down", {0, 40, 0}, {0, -10, 0}, 0.8f, {30, 20, 0}, {0, 0, -5.3333335f}, {0, 0, 5.3333335f}},
        // Slanting, nothing hit: the whole 50 m, 6.67 m to either side, faded out at the end.
        {"slanting", {10, 40, 0}, {10, 0, 30}, 1.0f, {60, 20, 15}, {10, -4, 24.666666f}, {10, 4, 35.333332f}},
    };
    for (const auto& c : cases) {
        aiSearchlightBeam beam{};
        ASSERT_TRUE(aiSearchlightBeam::Build(c.lamp, c.beamEnd, c.fraction, c.camera, kColour, beam)) << c.name;
        ExpectNear(beam.corners[0].position, c.lamp, c.name);
        ExpectNear(beam.corners[1].position, c.lamp, c.name);
        ExpectNear(beam.corners[2].position, c.farLeft, c.name);
        ExpectNear(beam.corners[3].position, c.farRight, c.name);
        const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        for (int i = 0; i < aiSearchlightBeam::kCorners; ++i) {
            EXPECT_EQ(beam.corners[i].u, uv[i][0]) << c.name << " corner " << i;
            EXPECT_EQ(beam.corners[i].v, uv[i][1]) << c.name << " corner " << i;
            const Vector4 want = Shade(i < 2 ? 1.0f : 1.0f - c.fraction);
            EXPECT_NEAR(beam.corners[i].colour.x, want.x, 1e-6f) << c.name << " corner " << i;
            EXPECT_NEAR(beam.corners[i].colour.y, want.y, 1e-6f) << c.name << " corner " << i;
            EXPECT_NEAR(beam.corners[i].colour.z, want.z, 1e-6f) << c.name << " corner " << i;
            EXPECT_NEAR(beam.corners[i].colour.w, want.w, 1e-6f) << c.name << " corner " << i;
        }
        // The quad's face looks at the camera: its sides are square to the line of sight.
        const Vector3 side = beam.corners[3].position - beam.corners[2].position;
        EXPECT_NEAR(side.Dot(c.camera - c.lamp), 0.0f, 1e-3f) << c.name;
    }
}

TEST(SearchlightBeam, GivesNoQuadForABeamOfNoLengthACameraOnItsLineOrAValueThatIsNotFinite)
{
    const float   nan = std::nanf("");
    const Vector3 lamp{0, 40, 0}, down{0, -10, 0}, beside{30, 20, 0};
    const struct {
        const char* name;
        Vector3     lamp, beamEnd;
        float       fraction;
        Vector3     camera;
    } cases[] = {
        {"end at the lamp", lamp, lamp, 1.0f, beside},
        {"nothing lit", lamp, down, 0.0f, beside},
        {"camera below the lit point", lamp, down, 0.8f, {0, -50, 0}},
        {"camera above the helicopter", lamp, down, 0.8f, {0, 100, 0}},
        {"camera at the lamp", lamp, down, 0.8f, lamp},
        {"fraction not a number", lamp, down, nan, beside},
        {"end not a number", lamp, {nan, 0, 0}, 1.0f, beside},
        {"camera not a number", lamp, down, 1.0f, {0, nan, 0}},
    };
    for (const auto& c : cases) {
        aiSearchlightBeam beam{};
        beam.corners[2].position = {7, 7, 7};
        EXPECT_FALSE(aiSearchlightBeam::Build(c.lamp, c.beamEnd, c.fraction, c.camera, kColour, beam)) << c.name;
        EXPECT_EQ(beam.corners[2].position.x, 7.0f) << c.name << ": the quad is left as it was";
    }
}

namespace {

class HelicopterInView : public EffectsViewTest {
protected:
    void SetUp() override
    {
        StartView(10.0f);
        // Earlier tests of the process looked for these names before they were written.
        gfxPruneTextureTable();
        gfxModelPruneTable();
        files.Write("texture/fx_glowcone.tga", GreyTarga2x2());
        ModelText cone;
        cone.Position(0, 0, 0).Position(1, 0, 0).Position(0, 1, 0).Material("cone", 1);
        cone.Packet(RigidPacket(3, 1, "tri 0 1 2\n"));
        files.Write("model/searchlight_cone.mod", cone.Text());
        VLCONFIG.mLoadedRaceConfig.mNumPlayers = 1;
    }
    void TearDown() override
    {
        vlSpotlight::DrawQueuedCones();
        EffectsViewTest::TearDown();
    }
    // The device calls of `draw`.
    template <typename Draw>
    static std::vector<d3dCall> Record(Draw draw)
    {
        d3dGetRecorder().Start();
        draw();
        d3dGetRecorder().Stop();
        return d3dGetRecorder().Calls();
    }
    static std::vector<const d3dCall*> Named(const std::vector<d3dCall>& calls, const char* name)
    {
        std::vector<const d3dCall*> named;
        for (const d3dCall& call : calls)
            if (std::strcmp(call.name, name) == 0)
                named.push_back(&call);
        return named;
    }

    ShadowFiles files;
};

} // namespace

TEST_F(HelicopterInView, DrawsOneAdditiveBeamFacingTheViewThenTheSpotAndNoCone)
{
    aiCopHeliLooks looks;
    ASSERT_NE(looks.Glow(), nullptr);
    EXPECT_NE(looks.Lamp().ConeModel(), nullptr);   // the lamp holds the cone model...
    EXPECT_EQ(looks.Lamp().ConeLayers(), 0);        // ...and draws none of it

    const auto searchlight = [&looks] { looks.DrawSearchlight(); };
    EXPECT_TRUE(Record(searchlight).empty()) << "a hidden helicopter shows no searchlight";
    EXPECT_EQ(looks.Lamp().SpotCount(), 0);

    looks.Show({0, 5, 0}, {1, 0, 0}, 10.0f, {0, -5, 0}, {{0, -4, 0}, {0, 1, 0}, 0.9f, 4.0f});
    EXPECT_TRUE(Record([&looks] { looks.DrawBody(); }).empty()) << "no \"heli\" model, no body";
    gfxSetBlendMode(gfxBlendAlpha, 0);
    gfxSetZWrite(true);
    const std::vector<d3dCall> calls = Record(searchlight);

    // One strip of two triangles, added over the picture with the glow, depth not written.
    const std::vector<const d3dCall*> draws = Named(calls, "DrawPrimitive");
    ASSERT_EQ(draws.size(), 1u) << d3dGetRecorder().Dump();
    EXPECT_EQ(draws[0]->args[0], std::uint64_t(D3DPT_TRIANGLESTRIP));
    EXPECT_EQ(draws[0]->args[2], std::uint64_t(2));
    DWORD source = 0, destination = 0, zWrite = 1;
    bool  glowBound = false;
    for (const d3dCall& call : calls) {
        if (&call == draws[0])
            break;
        if (std::strcmp(call.name, "SetRenderState") == 0) {
            source = call.args[0] == D3DRS_SRCBLEND ? DWORD(call.args[1]) : source;
            destination = call.args[0] == D3DRS_DESTBLEND ? DWORD(call.args[1]) : destination;
            zWrite = call.args[0] == D3DRS_ZWRITEENABLE ? DWORD(call.args[1]) : zWrite;
        }
        glowBound |= std::strcmp(call.name, "SetTexture") == 0 && call.args[0] == 0 &&
                     call.args[1] == reinterpret_cast<std::uintptr_t>(looks.Glow()->image->texture);
    }
    EXPECT_EQ(source, DWORD(D3DBLEND_ONE));
    EXPECT_EQ(destination, DWORD(D3DBLEND_ONE));
    EXPECT_EQ(zWrite, 0u);
    EXPECT_TRUE(glowBound);

    // Its corners are the quad as the view's camera sees it.
    aiSearchlightBeam beam{};
    ASSERT_TRUE(looks.BeamFrom(gfxCameraPosition(), beam));
    vglRing& ring = *vglCurrentRing();
    void*    data = nullptr;
    ASSERT_EQ(ring.buffers[ring.current]->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
    for (int i = 0; i < aiSearchlightBeam::kCorners; ++i) {
        float p[3];
        std::memcpy(p, static_cast<const std::uint8_t*>(data) + (draws[0]->args[1] + std::uint64_t(i)) * ring.vertexSize,
                    sizeof p);
        ExpectNear({p[0], p[1], p[2]}, beam.corners[i].position, "drawn corner");
    }
    ring.buffers[ring.current]->Unlock();

    // Then the lamp queue draws the spot, its fan and rings, and no cone: the beam is the quad.
    EXPECT_EQ(looks.Lamp().SpotCount(), 1);
    const std::vector<d3dCall> queued = Record([] { vlSpotlight::DrawQueuedCones(); });
    EXPECT_TRUE(Named(queued, "DrawIndexedPrimitive").empty());
    const std::vector<const d3dCall*> spot = Named(queued, "DrawPrimitive");
    ASSERT_EQ(spot.size(), std::size_t(vlSpotlight::kSpotRings));
    EXPECT_EQ(spot[0]->args[0], std::uint64_t(D3DPT_TRIANGLEFAN));
}

TEST_F(HelicopterInView, DrawsItsBodyLitAndOpaqueAtItsFlightMatrixAndPutsTheStatesBack)
{
    ModelText heli;
    heli.Position(0, 0, 0).Position(1, 0, 0).Position(0, 1, 0).Material("heli", 1);
    heli.Packet(RigidPacket(3, 1, "tri 0 1 2\n"));
    files.Write("model/heli.mod", heli.Text());
    aiCopHeliLooks looks;
    ASSERT_NE(looks.Model(), nullptr);
    const auto body = [&looks] { looks.DrawBody(); };
    EXPECT_TRUE(Record(body).empty()) << "a helicopter not yet shown draws no body";

    looks.Show({3, 40, -2}, {0.6f, 0, 0.8f}, 20.0f, {3, 0, -2}, {{3, 0, -2}, {0, 1, 0}, 1.0f, 4.0f});
    // The states the view leaves it, unlike those the body wants.
    gfxSetLighting(false);
    gfxSetAlphaBlend(true);
    gfxSetZWrite(false);
    gfxSetCullMode(D3DCULL_CCW);
    const std::vector<d3dCall> calls = Record(body);

    const std::vector<const d3dCall*> draws = Named(calls, "DrawIndexedPrimitive");
    ASSERT_EQ(draws.size(), 1u) << d3dGetRecorder().Dump();
    std::uint64_t lighting = 0, blending = 1, zWrite = 0, cull = D3DCULL_CCW;
    const auto follow = [&](const d3dCall& call) {
        if (std::strcmp(call.name, "SetRenderState") != 0)
            return;
        lighting = call.args[0] == D3DRS_LIGHTING ? call.args[1] : lighting;
        blending = call.args[0] == D3DRS_ALPHABLENDENABLE ? call.args[1] : blending;
        zWrite = call.args[0] == D3DRS_ZWRITEENABLE ? call.args[1] : zWrite;
        cull = call.args[0] == D3DRS_CULLMODE ? call.args[1] : cull;
    };
    const d3dCall* call = calls.data();
    for (; call != draws[0]; ++call)
        follow(*call);
    EXPECT_EQ(lighting, 1u);
    EXPECT_EQ(blending, 0u);
    EXPECT_EQ(zWrite, 1u);
    EXPECT_EQ(cull, std::uint64_t(D3DCULL_NONE));
    Matrix44 flight;
    flight.FromMatrix34(looks.Body());
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_FLOAT_EQ(gfxTransforms().world.m[row][column], flight.m[row][column]) << row << column;

    // Afterwards the device and the state record are as the view left them.
    for (; call != calls.data() + calls.size(); ++call)
        follow(*call);
    EXPECT_EQ(lighting, 0u);
    EXPECT_EQ(blending, 1u);
    EXPECT_EQ(zWrite, 0u);
    EXPECT_EQ(cull, std::uint64_t(D3DCULL_CCW));
    EXPECT_FALSE(gfxState().lighting);
    EXPECT_TRUE(gfxState().alphaBlend);
    EXPECT_FALSE(gfxState().zWrite);
    EXPECT_EQ(gfxState().cullMode, DWORD(D3DCULL_CCW));

    looks.Hide();
    EXPECT_TRUE(Record(body).empty()) << "a hidden helicopter draws no body";
}
