// Breaking glass: panes per prop, the shatter into the round-robin shard slots, shard drawing
// over time, the per-shard seed, and the random sequence and states the drawing leaves behind.

#include "racing/vleffects/tests/EffectsViewTest.h"

#include "racing/vleffects/impacts/GlassManager.h"
#include "racing/vleffects/impacts/GlassPane.h"
#include "racing/vlgame/world/city/CityWorld.h"
#include "racing/vlgame/world/props/Banger.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/Random.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"

#include "platform/direct3d9/Recorder.h"

#include <cstring>
#include <limits>

namespace {

// The fixture's five props all point at the one `glass` record, 2 wide and 1 high, so a change to
// it reaches every prop. A test that needs another shape gives a prop its own copy.
class Glass : public EffectsViewTest {
protected:
    void SetUp() override
    {
        StartView(20.0f);
        vlCityLevel::Create();
        manager = vlGlassManager::Create();
        glass.width = 2.0f;
        glass.height = 1.0f;
        glass.scaleU = 2.0f;
        for (vlBanger& prop : props) {
            prop.OwnMatrix().Identity();
            prop.glass = &glass;
        }
    }
    void TearDown() override
    {
        // Asked for anew instead of using the `manager` member, because a test may have deleted
        // and recreated the manager. The panes go before the city level is destroyed.
        if (vlGlassManager* instance = vlGlassManager::GetInstance())
            instance->DeleteAll();
        vlCityLevel::Destroy();
        EffectsViewTest::TearDown();
    }
    // The prop must already have a pane: FindPane gives null for a prop without one, and the
    // result is used unchecked. Shattering fills the shard slot, while MarkBroken sets the time
    // from which the shards' life is counted.
    vlGlassPane* Break(vlBanger& prop, float radius)
    {
        vlGlassPane* pane = manager->FindPane(&prop);
        pane->shatterRadius = radius;
        pane->Shatter();
        prop.MarkBroken(datFrameTimer::ElapsedTime());
        return pane;
    }
    // Triangle-list and strip vertices drawn by DrawAll.
    static int DrawnVertices()
    {
        d3dGetRecorder().Start();
        vlGlassManager::GetInstance()->DrawAll();
        d3dGetRecorder().Stop();
        int vertices = 0;
        // The recorder's third argument is the primitive count. A list takes three vertices for
        // each triangle and a strip two more than its triangles, so an intact pane's strip of 2
        // counts as 4.
        for (const d3dCall& call : d3dGetRecorder().Calls())
            if (std::strcmp(call.name, "DrawPrimitive") == 0)
                vertices += call.args[0] == D3DPT_TRIANGLELIST ? int(call.args[2]) * 3 : int(call.args[2]) + 2;
        return vertices;
    }

    vlGlassManager* manager = nullptr;
    vlBangerGlass   glass;
    vlBanger        props[5];
};

} // namespace

TEST_F(Glass, PanesBelongToGlassPropsOnly)
{
    vlBanger plain;
    plain.OwnMatrix().Identity();
    EXPECT_EQ(manager->AddPane(plain), nullptr);
    EXPECT_EQ(manager->FindPane(&plain), nullptr);

    props[0].OwnMatrix().d.Set(3.0f, 4.0f, 5.0f);
    vlGlassPane* first = manager->AddPane(props[0]);
    vlGlassPane* second = manager->AddPane(props[1]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager->FindPane(&props[0]), first);
    EXPECT_EQ(manager->FindPane(&props[1]), second);
    EXPECT_EQ(manager->PaneCount(), 2);
    EXPECT_EQ(first->GetMatrix().d.y, 5.5f);   // raised above the prop
    EXPECT_EQ(first->GetColour(), 0xFFFFFFFFu);   // no city lights: white

    vlCityLight light;
    light.position.Set(3.0f, 4.0f, 5.0f);
    light.colour[0] = 0.5f, light.colour[1] = 0.25f, light.colour[2] = 1.0f;
    vlCityLevel::GetInstance()->AddLight(light);
    // The light was added after the panes, so the colours are worked out again before the check.
    // Each channel is scaled by 255 and cut, not rounded: 0.5 gives 127 (7F), 0.25 gives 63 (3F)
    // and 1.0 gives FF, under a full alpha.
    manager->UpdateColours();
    EXPECT_EQ(first->GetColour(), 0xFF7F3FFFu);
}

TEST_F(Glass, ShardsFillFourSlotsRoundRobin)
{
    vlGlassPane* panes[5];
    for (int i = 0; i < 5; ++i)
        panes[i] = manager->AddPane(props[i]);
    // The fifth break comes back to slot 0 and takes it over from the first pane. The flat pane
    // below is the sixth break, so it lands in slot 1 and leaves that slot with no shards,
    // although the second pane had filled it.
    for (int i = 0; i < 5; ++i) {
        Break(props[i], 0.5f);
        EXPECT_EQ(panes[i]->GetSlot(), i % vlGlassPane::kSlots);
        EXPECT_EQ(vlGlassPane::ShardCount(panes[i]->GetSlot()), vlGlassPane::kShardsPerSlot);
    }

    // A pane without area breaks into nothing and draws nothing.
    vlBangerGlass flat = glass;
    flat.width = 0.0f;
    vlBanger prop;
    prop.OwnMatrix().Identity();
    prop.glass = &flat;
    manager->AddPane(prop);
    Break(prop, 0.5f);
    EXPECT_EQ(vlGlassPane::ShardCount(1), 0);
}

TEST_F(Glass, ShatteredPaneDrawsItsShardsForThreeSeconds)
{
    manager->AddPane(props[0]);
    EXPECT_EQ(DrawnVertices(), 4);   // intact: one quad

    Break(props[0], 0.5f);
    const struct {
        float seconds;
        int   vertices;
    } cases[] = {{0.0f, 720}, {1.0f, 720}, {2.95f, 720}, {3.1f, 0}};   // the break time is kept to 1/30 s
    // Moving the break time back stands in for waiting, so the frame timer need not run. The cases
    // at 2.95 and 3.1 seconds lie more than one step of 1/30 s from the limit, so rounding of the
    // stored time can't change their result. 720 vertices are 240 triangles.
    for (const auto& c : cases) {
        props[0].MarkBroken(datFrameTimer::ElapsedTime() - c.seconds);
        EXPECT_EQ(DrawnVertices(), c.vertices) << c.seconds;
    }

    // Outside the view an intact pane draws nothing.
    props[0].state = vlBanger::kIntact;
    EXPECT_EQ(DrawnVertices(), 4);
    props[0].OwnMatrix().d.Set(0.0f, 0.0f, 100.0f);   // behind the camera
    manager->DeleteAll();
    // The prop has moved, so the manager is made again and the pane is added from the prop's new
    // place. The member must take the new pointer before AddPane is called through it.
    manager = vlGlassManager::Create();
    manager->AddPane(props[0]);
    EXPECT_EQ(DrawnVertices(), 0);
}

TEST_F(Glass, DrawingAdvancesTheRandomSequenceByOneAndRestoresStates)
{
    manager->AddPane(props[0]);
    Break(props[0], 0.5f);
    // One second is well inside the three-second life, so the draw below does produce shards.
    props[0].MarkBroken(datFrameTimer::ElapsedTime() - 1.0f);
    gfxSetZFunc(D3DCMP_ALWAYS);
    gfxSetZWrite(false);
    gfxSetAlphaRef(7);
    gfxSetAlphaFunc(D3DCMP_NOTEQUAL);
    gfxSetCullMode(D3DCULL_CW);

    // The state after a single coreRand is recorded first, then the same seed is set again for the
    // draw. Breaking the pane comes before the seeding, so any numbers it takes don't count here.
    coreSrand(1234);
    coreRand();
    const std::uint32_t afterOne = coreRandState();
    coreSrand(1234);
    EXPECT_EQ(DrawnVertices(), 720);
    EXPECT_EQ(coreRandState(), afterOne);

    EXPECT_EQ(gfxState().zFunc, DWORD(D3DCMP_ALWAYS));
    EXPECT_FALSE(gfxState().zWrite);
    EXPECT_EQ(gfxState().alphaRef, 7);
    EXPECT_EQ(gfxState().alphaFunc, DWORD(D3DCMP_NOTEQUAL));
    EXPECT_EQ(gfxState().cullMode, DWORD(D3DCULL_CW));
}

TEST(GlassShardSeed, ProductTruncatesTowardZeroToItsLow32Bits)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        int           index;
        Vector3       position;
        std::uint32_t seed;
    } cases[] = {
        {2, {1.5f, 3.0f, 2.0f}, 18u},   // 2 x 1.5 x 2 x 3
        {1, {-2.5f, 1.0f, 3.0f}, 0xFFFFFFF9u},   // -7.5 truncates to -7
        {0, {nan, 1.0f, 1.0f}, 0u},
        {3, {inf, 1.0f, 1.0f}, 0u},
        {1, {1e10f, 1e10f, 1.0f}, 0u},   // beyond 2^63
        {1, {65536.0f, 1.0f, 65537.0f}, 65536u},   // 2^32 + 2^16: the low bits stay
    };
    // The conversion passes through a 64-bit integer, so 2^32 + 2^16 keeps 65536 instead of
    // overflowing. An index of 0 doesn't hide a NaN position, since 0 x NaN is still NaN; that
    // product, infinity and 1e20 must all end as 0.
    for (const auto& c : cases)
        EXPECT_EQ(vlGlassPane::ShardSeed(c.index, c.position), c.seed) << c.index << " " << c.position.x;
}
