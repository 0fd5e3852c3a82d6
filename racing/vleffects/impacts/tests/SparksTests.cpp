// Sparks: spawning along the source's path, the fall with its bounce, the ring's overwrite and
// reset, drawing in batches stretched by screen motion, and the sparks of a collision.

#include "racing/vleffects/tests/EffectsViewTest.h"

#include "racing/vleffects/Random.h"
#include "racing/vleffects/impacts/Sparks.h"
#include "racing/zel/src/camera/Facing.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/gfx/view/Viewport.h"
#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kClear[4] = {1.0f, 1.0f, 1.0f, 0.0f};
const Vector3   kStill{0.0f, 0.0f, 0.0f};

class Sparks : public EffectsViewTest {
protected:
    void SetUp() override
    {
        StartView(10.0f);
        Step(50.0f);
        vlEffectsRandom().Seed(3);
        vlSparks::Reset();
        vlSparks::Update();
    }
    static const vlSparkRecord& Back(int n) { return vlSparks::Record(vlSparks::Cursor() - n); }
    // Quads of each triangle list drawn while `draw` runs.
    static std::vector<int> Batches(void (*draw)())
    {
        d3dGetRecorder().Start();
        draw();
        d3dGetRecorder().Stop();
        std::vector<int> quads;
        for (const d3dCall& call : d3dGetRecorder().Calls())
            if (std::strcmp(call.name, "DrawPrimitive") == 0 && call.args[0] == D3DPT_TRIANGLELIST)
                quads.push_back(int(call.args[2]) / 2);
        return quads;
    }
};

TEST_F(Sparks, SpawnSpreadsAlongOneFramesPath)
{
    vlSparks::Spawn(4, {1.0f, 2.0f, 3.0f}, {10.0f, 0.0f, 0.0f}, kStill, kWhite, kClear, 1.0f, -5.0f, 0.5f);
    const float offsets[4] = {0.0f, 0.05f, 0.1f, 0.15f};
    for (int i = 0; i < 4; ++i) {
        const vlSparkRecord& spark = Back(4 - i);
        EXPECT_NEAR(spark.position.x - 1.0f, offsets[i], 1e-6f) << i;
        EXPECT_FLOAT_EQ(spark.velocity.x, 10.0f);
        EXPECT_FLOAT_EQ(spark.size, 0.1f);
        EXPECT_EQ(spark.state, vlSparkRecord::kNoHistory);
        EXPECT_EQ(spark.colourA, 0xFFFFFFFFu);
        EXPECT_EQ(spark.colourB, 0x00FFFFFFu);
    }
    // Along a segment: the start, then steps of a quarter plus the path of the frame.
    vlSparks::SpawnAlong(4, {0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, kStill, kWhite, kClear, 1.0f,
                         0.0f, 1.0f);
    EXPECT_NEAR(Back(1).position.x, 3.0f + 0.15f, 1e-5f);

    // The ring overwrites its oldest: 1030 more wrap the cursor by 6.
    const int cursor = vlSparks::Cursor();
    vlSparks::Spawn(1030, kStill, kStill, kStill, kWhite, kClear, 1.0f, -5.0f, 0.5f);
    EXPECT_EQ(vlSparks::Cursor(), (cursor + 1030) % vlSparks::kCount);
    vlSparks::Update();
    EXPECT_EQ(vlSparks::LiveCount(), vlSparks::kCount);
    vlSparks::Reset();
    vlSparks::Update();
    EXPECT_EQ(vlSparks::LiveCount(), 0);
}

TEST_F(Sparks, FallDragsAndBouncesOffTheGround)
{
    Step(30.0f);
    vlSparks::Spawn(1, {0.0f, 0.05f, 0.0f}, {2.0f, -3.0f, 0.0f}, kStill, kWhite, kClear, 1.0f, 0.0f, 1.0f);
    vlRandom predicted = vlEffectsRandom();
    const float bounce = 0.4f + float(predicted.Next()) / 81920.0f;
    const float dt = 1.0f / 30.0f;
    const float vy = (-3.0f - 9.8f * dt) * 0.97f;
    const float vx = 2.0f * 0.97f;
    vlSparks::Update();
    const vlSparkRecord& spark = Back(1);
    EXPECT_FLOAT_EQ(spark.position.y, 0.001f);
    EXPECT_NEAR(spark.velocity.y, -vy * bounce, 1e-5f);   // d30 = 1 at 30 frames a second
    EXPECT_NEAR(spark.velocity.x, vx * bounce, 1e-5f);
    EXPECT_EQ(vlEffectsRandom().State(), predicted.State());

    // A spark that lives out its life leaves the draw list.
    for (int frame = 0; frame < 31; ++frame)
        vlSparks::Update();
    EXPECT_EQ(vlSparks::LiveCount(), 0);
}

TEST_F(Sparks, DrawsVisibleSparksInBatchesStretchedByMotion)
{
    vlSparks::Spawn(40, {0.0f, 0.0f, 0.0f}, {0.0f, 5.0f, 0.0f}, kStill, kWhite, kClear, 10.0f, -100.0f, 1.0f);
    vlSparks::Spawn(1, {0.0f, 0.0f, 20.0f}, kStill, kStill, kWhite, kClear, 10.0f, -100.0f, 1.0f);   // behind
    vlSparks::Update();
    EXPECT_EQ(vlSparks::LiveCount(), 41);
    EXPECT_EQ(Batches(vlSparks::Draw), (std::vector<int>{32, 8}));
    EXPECT_EQ(vlSparks::VisibleCount(), 40);
    const vlSparkRecord& behind = Back(1);
    EXPECT_EQ(behind.state, vlSparkRecord::kNoHistory);
    // First seen: no motion, a square of half size (size / 2 + 0) x size / 2.
    const vlSparkRecord& first = Back(41);
    EXPECT_EQ(first.state, vlSparkRecord::kVisible);
    const std::uint8_t* end = vglWritePosition();
    ASSERT_NE(end, nullptr);
    // The last quad written is the 40th spark's: its first corner lies half sizes from its centre.
    const float* corner = reinterpret_cast<const float*>(end - 6 * 24);
    const vlSparkRecord& last = Back(2);
    EXPECT_NEAR(std::fabs(corner[0] - last.position.x), last.size / 2.0f, 1e-4f);

    // Next frame the sparks moved up the screen: stretched past their half size.
    vlSparks::Update();
    vlSparks::Draw();
    corner = reinterpret_cast<const float*>(vglWritePosition() - 6 * 24);
    const float half = std::hypot(corner[0] - last.position.x, corner[1] - last.position.y);
    EXPECT_GT(half, last.size);

    vlSparks::Clear();
    EXPECT_TRUE(Batches(vlSparks::Draw).empty());
}

TEST_F(Sparks, ImpactsMakeScrapeAndRoofSparksOnlyWhereTheyShould)
{
    struct Case {
        const char* name;
        Vector3     velocity;
        Vector3     up;
        Vector3     at;
        int         sparks;
    };
    const Case cases[] = {
        // |v|^2 = 100: trunc(100 x 0.06) = 6 scrape sparks for the one contact.
        {"glancing", {10.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 6},
        {"head-on", {0.0f, 0.0f, -10.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0},
        {"slow", {4.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0},
        // On its roof: min(trunc(|v|), 25) = 10.
        {"roof head-on", {0.0f, 0.0f, -10.0f}, {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 10},
        {"far away", {10.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 400.0f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        phImpactList impacts;
        impacts.AddImpact(c.at, c.at, {0.0f, 0.0f, 1.0f}, 0.01f, 2, 0, 0);
        Matrix34 matrix;
        matrix.Identity();
        matrix.b = c.up;
        const int cursor = vlSparks::Cursor();
        vlSparks::ImpactSparks(impacts, nullptr, c.velocity, matrix, -1.0f, nullptr);
        EXPECT_EQ((vlSparks::Cursor() - cursor + vlSparks::kCount) % vlSparks::kCount, c.sparks);
    }
}

TEST(SparkHelpers, AtanAndColourLerpsHoldTheirRanges)
{
    const float points[][2] = {{0.3f, 1.0f}, {2.0f, 1.0f}, {-2.0f, 1.0f}, {1.0f, -3.0f}, {-1.0f, -0.2f}, {0.5f, -0.5f}};
    for (const auto& p : points)
        EXPECT_NEAR(vlAtan2(p[0], p[1]), std::atan2(p[0], p[1]), 1e-4f) << p[0] << ", " << p[1];
    EXPECT_EQ(vlAtan2(0.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(vlAtan2(-1.0f, 0.0f), -1.5707964f);
    EXPECT_FLOAT_EQ(vlAtan2(1.0f, 0.0f), 1.5707964f);

    EXPECT_EQ(vlLerpColor(0xFF000000u, 0x00FF8040u, 0.5f), 0x7F7F4020u);
    EXPECT_EQ(vlLerpColorAlpha(0xFF000000u, 0xFF000000u, 0.0f, 2.0f), 0xFF000000u);   // held at 255
    EXPECT_EQ(vlLerpColor(0x10101010u, 0x20202020u, -3.0f), 0x00000000u);          // held at 0
    const float colour[4] = {0.8f, 0.7f, 0.5f, 1.0f};
    EXPECT_EQ(vlPackSparkColor(colour), 0xFF7FB2CCu);   // fourth on top, then third, second, first
}

}   // namespace
