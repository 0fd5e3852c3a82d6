// Spotlights: cone layers per detail level, the cone queue, the aimed frame and the perspective
// matrix; the headlight projection's stage set-up for each mode and what End puts back; the
// spots a lamp projects.

#include "racing/vleffects/lights/Spotlight.h"
#include "racing/vleffects/tests/EffectsViewTest.h"
#include "racing/vleffects/tests/ShadowTestSupport.h"
#include "racing/vlgame/config/Config.h"
#include "racing/zel/src/gfx/image/MipChain.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/model/tests/ModelTestSupport.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/texture/tests/GreyTarga.h"

#include "platform/direct3d9/Control.h"

#include <cmath>
#include <cstring>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

class Spotlight : public EffectsViewTest {
protected:
    void SetUp() override
    {
        StartView(10.0f);
        // A 2 x 2 Targa for each texture the projection loads, and a box as the cone.
        const std::string tga = GreyTarga2x2();
        for (const char* name : {"fx_headlight_mask", "fx_detail_map", "fx_headlight_tex"})
            files.Write(std::string("texture/") + name + ".tga", tga);
        ModelText cone;
        cone.Position(0, 0, 0).Position(1, 0, 0).Position(0, 1, 0).Material("cone", 1);
        cone.Packet(RigidPacket(3, 1, "tri 0 1 2\n"));
        files.Write("model/vp_shared_headlight.mod", cone.Text());
        // An earlier test's look-up of these names, found missing or no longer held, would be
        // found first.
        gfxPruneTextureTable();
        VLCONFIG.mLoadedRaceConfig.mNumPlayers = 1;
    }
    void TearDown() override
    {
        vlSpotlight::DrawQueuedCones();
        vlSpotlight::ReleaseProjectionResources();
        EffectsViewTest::TearDown();
    }
    static std::unique_ptr<vlSpotlight> Lamp()
    {
        auto lamp = std::make_unique<vlSpotlight>();
        lamp->EnableCone();
        lamp->SetConeModel(gfxModel::Get("vp_shared_headlight"));
        return lamp;
    }
    // Model draws while the queued cones are drawn.
    static int ConeDraws()
    {
        d3dGetRecorder().Start();
        vlSpotlight::DrawQueuedCones();
        d3dGetRecorder().Stop();
        int draws = 0;
        for (const d3dCall& call : d3dGetRecorder().Calls())
            draws += std::strncmp(call.name, "DrawIndexedPrimitive", 20) == 0;
        return draws;
    }
    static IDirect3DTexture9* DeviceTexture(const gfxTexture* texture)
    {
        return texture && texture->image ? texture->image->texture : nullptr;
    }
    static bool SameMatrix(const D3DMATRIX& a, const Matrix44& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }

    ShadowFiles files;
};

} // namespace

TEST_F(Spotlight, ConeLayersShrinkWithTheDetailLevel)
{
    const struct {
        int level, layers;
    } cases[] = {{0, 4}, {1, 2}, {2, 1}, {3, 0}, {-1, 0}, {7, 0}};
    vlSpotlight lamp;
    EXPECT_EQ(lamp.LayersAt(0), 0);   // until the cone is enabled
    lamp.EnableCone();
    for (const auto& c : cases)
        EXPECT_EQ(lamp.LayersAt(c.level), c.layers) << "level " << c.level;
}

TEST_F(Spotlight, QueueRunsByLevelNewestFirstAndEmptiesEachView)
{
    auto a = Lamp(), b = Lamp(), c = Lamp();
    Matrix34 world;
    world.Identity();
    a->QueueCone(world, 1);
    b->QueueCone(world, 0);
    c->QueueCone(world, 1);
    ASSERT_EQ(vlSpotlight::QueuedCount(), 3);
    EXPECT_EQ(vlSpotlight::Queued(0), b.get());
    EXPECT_EQ(vlSpotlight::Queued(1), c.get());
    EXPECT_EQ(vlSpotlight::Queued(2), a.get());
    c.reset();   // a destroyed lamp leaves the queue
    EXPECT_EQ(vlSpotlight::QueuedCount(), 2);
    // Two layers from a (level 1) and four from b (level 0), each drawn twice.
    EXPECT_EQ(ConeDraws(), 2 * (2 + 4));
    EXPECT_EQ(vlSpotlight::QueuedCount(), 0);
}

TEST_F(Spotlight, LevelThreeAndSplitScreenDrawNoCone)
{
    auto lamp = Lamp();
    Matrix34 world;
    world.Identity();
    lamp->QueueCone(world, vlSpotlight::kNoConeLevel);
    EXPECT_EQ(vlSpotlight::QueuedCount(), 1);
    EXPECT_EQ(ConeDraws(), 0);
    VLCONFIG.mLoadedRaceConfig.mNumPlayers = 2;
    lamp->QueueCone(world, 0);
    EXPECT_EQ(ConeDraws(), 0);
    EXPECT_EQ(vlSpotlight::QueuedCount(), 0);
}

TEST_F(Spotlight, AimTurnsTheFrameAndHighBeamAddsItsOwn)
{
    vlSpotlight lamp;
    lamp.Settings().aimTweak.x = 0.1f;
    lamp.Settings().hiBeamTweak.x = 0.2f;
    Matrix34 aimed;
    lamp.GetAimedFrame(aimed);
    EXPECT_NEAR(std::atan2(aimed.c.y, aimed.c.z), -0.1f, 1e-5f);
    lamp.SetHighBeam(true);
    lamp.GetAimedFrame(aimed);
    EXPECT_NEAR(std::atan2(aimed.c.y, aimed.c.z), -0.3f, 1e-5f);
}

TEST_F(Spotlight, PerspectiveFollowsTheFieldOfViewAndRange)
{
    Matrix44 m;
    vlSpotlight::MakePerspective(90.0f, 2.0f, 0.0f, 200.0f, m);
    EXPECT_NEAR(m.m[1][1], 1.0f, 1e-5f);
    EXPECT_NEAR(m.m[0][0], 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(m.m[2][2], -1.0f);
    EXPECT_FLOAT_EQ(m.m[2][3], -1.0f);
    EXPECT_FLOAT_EQ(m.m[3][2], 0.0f);
    EXPECT_FLOAT_EQ(m.m[3][3], 0.0f);
    vlSpotlight::MakePerspective(60.0f, 1.0f, 1.0f, 3.0f, m);
    EXPECT_NEAR(m.m[1][1], 1.7320508f, 1e-5f);
    EXPECT_FLOAT_EQ(m.m[2][2], -2.0f);
    EXPECT_FLOAT_EQ(m.m[3][2], -3.0f);
}

TEST_F(Spotlight, WorldModePutsTheMaskOnStageTwoAndEndClearsIt)
{
    vlSpotlight::CreateProjectionResources();
    ASSERT_TRUE(vlSpotlight::ShadersAvailable());
    ASSERT_NE(vlSpotlight::MaskTexture(), nullptr);
    EXPECT_EQ(vlSpotlight::MaskTexture()->flags & (gfxTexture::kClampU | gfxTexture::kClampV),
              gfxTexture::kClampU | gfxTexture::kClampV);
    IDirect3DDevice9* device = PIPE.Device();
    vlSpotlight::BeginProjection(vlSpotlight::kModeWorld);
    EXPECT_EQ(vlSpotlight::ProjectionMode(), vlSpotlight::kModeWorld);
    EXPECT_EQ(d3dGetTexture(device, 2), DeviceTexture(vlSpotlight::MaskTexture()));
    EXPECT_TRUE(SameMatrix(d3dGetTransform(device, D3DTRANSFORMSTATETYPE(D3DTS_TEXTURE0 + 2)), vlSpotlight::MaskMatrix()));
    EXPECT_EQ(gfxGetStageState(2, D3DTSS_TEXCOORDINDEX), 2u | D3DTSS_TCI_CAMERASPACEPOSITION);
    EXPECT_EQ(gfxGetStageState(3, D3DTSS_TEXTURETRANSFORMFLAGS), D3DTTFF_COUNT3 | D3DTTFF_PROJECTED);
    vlSpotlight::EndProjection();
    EXPECT_EQ(vlSpotlight::ProjectionMode(), vlSpotlight::kModeNone);
    EXPECT_EQ(d3dGetTexture(device, 2), nullptr);
    EXPECT_EQ(gfxGetStageState(2, D3DTSS_COLOROP), DWORD(D3DTOP_DISABLE));
    EXPECT_EQ(gfxGetStageState(3, D3DTSS_TEXTURETRANSFORMFLAGS), D3DTTFF_DISABLE);
}

TEST_F(Spotlight, DetailModeBiasesStageOneAndCarModeIsUndoneByEnd)
{
    vlSpotlight::CreateProjectionResources();
    vlSpotlight::BeginProjection(vlSpotlight::kModeDetail);
    const float bias = -2.0f;
    DWORD bits;
    std::memcpy(&bits, &bias, sizeof bits);
    EXPECT_EQ(gfxGetSamplerState(1, D3DSAMP_MIPMAPLODBIAS), bits);
    EXPECT_NE(d3dGetTexture(PIPE.Device(), 1), nullptr);
    EXPECT_EQ(gfxGetStageState(1, D3DTSS_TEXCOORDINDEX), 1u | D3DTSS_TCI_CAMERASPACEPOSITION);
    // Begin ends the active mode first; End after the car mode leaves nothing of it.
    vlSpotlight::BeginProjection(vlSpotlight::kModeCar);
    EXPECT_EQ(d3dGetTexture(PIPE.Device(), 1), nullptr);
    EXPECT_EQ(d3dGetTexture(PIPE.Device(), 2), DeviceTexture(vlSpotlight::MaskTexture()));
    vlSpotlight::EndProjection();
    EXPECT_EQ(vlSpotlight::ProjectionMode(), vlSpotlight::kModeNone);
    EXPECT_EQ(d3dGetTexture(PIPE.Device(), 2), nullptr);
}

// A car made again in the same slot sets the same pattern again: the slot still holds one
// reference, and the race letting its patterns go gives that one back.
TEST_F(Spotlight, APatternSlotHoldsOneReferenceUntilThePatternsAreReleased)
{
    gfxTexture* pattern = gfxGetTexture("fx_headlight_tex", false, false);
    ASSERT_NE(pattern, nullptr);
    const auto ownReferences = pattern->refCount;
    for (int set = 0; set < 2; ++set)
        vlSpotlight::SetHeadlightPattern(0, gfxGetTexture("fx_headlight_tex", false, false));
    EXPECT_EQ(pattern->refCount, ownReferences + 1);
    vlSpotlight::ReleaseHeadlightPatterns();
    EXPECT_EQ(pattern->refCount, ownReferences);
    gfxReleaseTexture(pattern);
}

// A spot lies on its surface (the normal of any length), a disc of fan and rings whose colour
// falls to nothing at its rim; its lamp joins the queue, the spot is drawn with the queue, in
// split screen too, and goes with it.
TEST_F(Spotlight, AProjectedSpotLiesOnItsSurfaceFadesToItsRimAndGoesWithTheQueue)
{
    VLCONFIG.mLoadedRaceConfig.mNumPlayers = 2;
    auto lamp = Lamp();
    const Vector3 at{10.0f, 2.0f, 5.0f};
    const float   radius = 4.0f;
    lamp->Project(at, {3.0f, 0.0f, 0.0f}, radius, {0.5f, 0.6f, 1.0f, 1.0f});
    ASSERT_EQ(lamp->SpotCount(), 1);
    EXPECT_EQ(vlSpotlight::QueuedCount(), 1);   // queued for its spot before its cone
    Matrix34 world;
    world.Identity();
    lamp->QueueCone(world, 0);
    d3dGetRecorder().Start();
    vlSpotlight::DrawQueuedCones();
    d3dGetRecorder().Stop();
    EXPECT_EQ(lamp->SpotCount(), 0);

    std::vector<const d3dCall*> draws;
    for (const d3dCall& call : d3dGetRecorder().Calls())
        if (std::strcmp(call.name, "DrawPrimitive") == 0)
            draws.push_back(&call);
    ASSERT_EQ(draws.size(), std::size_t(vlSpotlight::kSpotRings)) << d3dGetRecorder().Dump();
    EXPECT_EQ(draws[0]->args[0], std::uint64_t(D3DPT_TRIANGLEFAN));
    EXPECT_EQ(draws[0]->args[2], std::uint64_t(vlSpotlight::kSpotSegments));
    for (std::size_t ring = 1; ring < draws.size(); ++ring) {
        EXPECT_EQ(draws[ring]->args[0], std::uint64_t(D3DPT_TRIANGLESTRIP));
        EXPECT_EQ(draws[ring]->args[2], std::uint64_t(2 * vlSpotlight::kSpotSegments));
    }

    // The fan's middle and every vertex of the last ring: on the plane x = 10.05, the rim
    // `radius` from the middle and black, the middle in the full colour.
    vglRing& ring = *vglCurrentRing();
    void*    data = nullptr;
    ASSERT_EQ(ring.buffers[ring.current]->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
    const auto vertex = [&](std::uint64_t index, float (&position)[3], std::uint32_t& colour) {
        const auto* bytes = static_cast<const std::uint8_t*>(data) + index * ring.vertexSize;
        std::memcpy(position, bytes, sizeof position);
        std::memcpy(&colour, bytes + sizeof position, sizeof colour);
    };
    float         p[3];
    std::uint32_t colour = 0;
    vertex(draws[0]->args[1], p, colour);
    EXPECT_NEAR(p[0], 10.05f, 1e-4f);
    EXPECT_NEAR(p[1], 2.0f, 1e-4f);
    EXPECT_NEAR(p[2], 5.0f, 1e-4f);
    EXPECT_EQ(colour, 0xFF7F99FFu);
    for (int k = 0; k <= vlSpotlight::kSpotSegments; ++k) {
        vertex(draws.back()->args[1] + std::uint64_t(2 * k + 1), p, colour);
        EXPECT_NEAR(p[0], 10.05f, 1e-4f) << k;
        EXPECT_NEAR(std::hypot(p[1] - 2.0f, p[2] - 5.0f), radius, 1e-3f) << k;
        EXPECT_EQ(colour & 0x00FFFFFFu, 0u) << k;
    }
    ring.buffers[ring.current]->Unlock();
}

TEST_F(Spotlight, ASpotWithoutASurfaceOrSizeIsRefusedAndALampHoldsEightAView)
{
    const float nan = std::nanf(""), inf = INFINITY;
    const struct {
        Vector3 position, normal;
        float   radius;
    } refused[] = {
        {{nan, 0, 0}, {0, 1, 0}, 1.0f}, {{0, 0, 0}, {0, 0, 0}, 1.0f}, {{0, 0, 0}, {0, inf, 0}, 1.0f},
        {{0, 0, 0}, {0, 1, 0}, 0.0f},   {{0, 0, 0}, {0, 1, 0}, -2.0f}, {{0, 0, 0}, {0, 1, 0}, inf},
        {{0, 0, 0}, {0, 1, 0}, nan},
    };
    vlSpotlight lamp;
    for (const auto& c : refused) {
        lamp.Project(c.position, c.normal, c.radius, {1, 1, 1, 1});
        EXPECT_EQ(lamp.SpotCount(), 0) << c.normal.y << " " << c.radius;
    }
    for (int i = 0; i < vlSpotlight::kSpotSlots + 1; ++i)
        lamp.Project({0, 0, 0}, {0, 1, 0}, 1.0f, {1, 1, 1, 1});
    EXPECT_EQ(lamp.SpotCount(), vlSpotlight::kSpotSlots);
}
