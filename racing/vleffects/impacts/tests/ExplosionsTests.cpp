// Debris chunks and tracers, explosions with their fire ramp, bursts and slots, and the hand
// of god's flash.

#include "racing/vleffects/tests/EffectsViewTest.h"

#include "racing/vleffects/EffectsContent.h"
#include "racing/vleffects/Random.h"
#include "racing/vleffects/car/HandOfGod.h"
#include "racing/vleffects/impacts/Chunks.h"
#include "racing/vleffects/impacts/Explosions.h"
#include "racing/vleffects/impacts/Sparks.h"
#include "racing/vleffects/tests/ShadowTestSupport.h"
#include "racing/vlrace/powerups/ForceFieldManager.h"
#include "racing/zel/src/camera/Facing.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/gfx/view/Viewport.h"
#include "racing/zel/src/phcore/level/LevelSimple.h"

#include "platform/win32/headless/Headless.h"
#include "platform/win32/system/Clock.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

class Effects : public EffectsViewTest {
protected:
    void SetUp() override
    {
        StartView(30.0f);
        Step(50.0f);
        vlEffectsRandom().Seed(5);
        vlSparks::Reset();
    }
    void TearDown() override
    {
        vlExplosions::Shutdown();
        vlChunks::Destroy();
        GfxTest::TearDown();
    }
    // Draw calls made while `draw` runs.
    static int Draws(void (*draw)())
    {
        d3dGetRecorder().Start();
        draw();
        d3dGetRecorder().Stop();
        const d3dRecorder& calls = d3dGetRecorder();
        return calls.Count("DrawPrimitive") + calls.Count("DrawPrimitiveUP") + calls.Count("DrawIndexedPrimitiveUP");
    }
    ShadowFiles files;
};

TEST_F(Effects, ChunksSpawnBySetMaskFallAndPark)
{
    vlChunks& chunks = *vlChunks::Create();
    chunks.SpawnChunks(64, 3.0f, {0, 0, 0}, {0, 20, 0}, {0, 0, 0}, 7);
    for (int set = 0; set < vlChunks::kSets; ++set)
        EXPECT_EQ(chunks.Set(set).Cursor(), set < 3 ? 21 : 0) << set;
    chunks.SpawnChunks(64, 3.0f, {0, 0, 0}, {0, 20, 0}, {0, 0, 0}, 0x20);   // no chunk kind: nothing
    EXPECT_EQ(chunks.Set(0).Cursor(), 21);

    // 130 into one set: the ring keeps the last 127, the cursor passed the first three again.
    vlChunkSet& fifth = chunks.Set(4);
    fifth.Spawn(130, 1.0f, {0, 0, 0}, {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(fifth.Cursor(), 3);

    // Thrown up at 20 with life 3: the top after about 2 s, parked once the life runs out.
    const vlChunkSet& first = chunks.Set(0);
    const vlChunkSet::Chunk& chunk = first.Get(0);
    EXPECT_FLOAT_EQ(std::sqrt(chunk.spin.x * chunk.spin.x + chunk.spin.y * chunk.spin.y + chunk.spin.z * chunk.spin.z),
                    0.14f);
    EXPECT_FLOAT_EQ(chunk.spin.w, 0.99f);
    float top = 0.0f, topTime = 0.0f;
    for (int frame = 1; frame <= 140; ++frame) {
        chunks.Update(0.02f);
        if (chunk.position.y > top) {
            top = chunk.position.y;
            topTime = 0.02f * float(frame);
        }
    }
    EXPECT_NEAR(topTime, 20.0f / 9.8f, 0.03f);
    EXPECT_GT(first.LiveCount(), 0);
    for (int frame = 0; frame < 20; ++frame)
        chunks.Update(0.02f);
    EXPECT_EQ(first.LiveCount(), 0);
    EXPECT_FLOAT_EQ(chunk.position.y, -1000.0f);

    // Reset kills the chunks; tracers keep their lives and look along their flight.
    chunks.SpawnChunks(5, 3.0f, {0, 0, 0}, {0, 20, 0}, {0, 0, 0}, 1);
    chunks.SpawnTracers(2, 3.0f, {0, 0, 0}, {10, 0, 0});
    chunks.Reset();
    chunks.Update(0.02f);
    EXPECT_EQ(chunks.Set(0).LiveCount(), 0);
    EXPECT_EQ(chunks.Tracers().LiveCount(), 2);
    Matrix34 look;
    look.FromQuaternion(chunks.Tracers().Get(0).orientation);
    EXPECT_LT(look.c.x, -0.99f);   // the back axis points against the velocity
}

TEST_F(Effects, TracersDrawOneStreakEachAndModellessSetsNothing)
{
    vlChunks& chunks = *vlChunks::Create();
    chunks.Init();   // no models or texture in the folder
    chunks.SpawnChunks(10, 3.0f, {0, 0, 0}, {0, 20, 0}, {1, 1, 1}, 31);
    chunks.SpawnTracers(3, 3.0f, {0, 0, 0}, {10, 0, 0});
    chunks.Update(0.02f);
    d3dGetRecorder().Start();
    chunks.Draw();
    d3dGetRecorder().Stop();
    int lines = 0, others = 0;
    for (const d3dCall& call : d3dGetRecorder().Calls())
        if (std::strcmp(call.name, "DrawPrimitive") == 0 || std::strcmp(call.name, "DrawIndexedPrimitive") == 0)
            (call.args[0] == D3DPT_LINELIST ? lines : others) += 1;
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(others, 0);
}

TEST_F(Effects, TheContentToolsFireRampIsTheOneTheExplosionsRead)
{
    ASSERT_TRUE(vlWriteEffectsContent(files.Folder()));
    vlExplosions::Init();
    // Black through red and yellow to white: red is full from entry 85 on, blue starts at 170.
    EXPECT_EQ(vlExplosions::Ramp()[4 * 100], 255);
    EXPECT_EQ(vlExplosions::Ramp()[4 * 100 + 2], 0);
}

TEST_F(Effects, ExplosionRunsFiveSecondsAndBurstsInItsFirstHalfSecond)
{
    std::string ramp(1024, '\0');
    for (int i = 0; i < 256; ++i)
        ramp[std::size_t(4 * i)] = char(i);   // red rises with the index
    files.Write("tune/effects/expl.raw", ramp);
    vlChunks::Create();
    vlExplosions::Init();
    EXPECT_EQ(vlExplosions::Ramp()[4 * 200], 200);

    // The blast pushes through a force field 5 m below it, filed in the current level.
    phLevelSimple level;
    level.SetLimits(8, 8, 8, 8);
    level.InitRooms({-50, -50, -50}, {50, 50, 50}, 50.0f);
    level.Init();
    phLevel::SetCurrent(&level);
    vlForceFieldManager::CreateInstance();
    Matrix34 at;
    at.Identity();
    at.d.Set(1.0f, 2.0f, 3.0f);
    vlExplosion* e = vlExplosions::Spawn(at, 1.0f, 4.0f, 50.0f, 15);
    ASSERT_NE(e, nullptr);
    const vlForceFieldManager& forces = *vlForceFieldManager::GetInstance();
    EXPECT_EQ(forces.LiveCount(), 1);
    EXPECT_FLOAT_EQ(forces.Field(0).Bound().GetPosition().y, -3.0f);
    EXPECT_FLOAT_EQ(forces.Field(0).Bound().GetForceCoef(), 50.0f);
    vlForceFieldManager::DestroyInstance();
    phLevel::SetCurrent(nullptr);

    // One step of 1/50 s: time 0.08, a burst of trunc(0.02 x 1500) = 30 sparks twice, and
    // 21 chunks a set for kinds 0 to 2 twice.
    int        steps = 0;
    const auto update = [&] {
        vlExplosions::UpdateAll();
        ++steps;
    };
    const int sparks = vlSparks::Cursor();
    update();
    EXPECT_FLOAT_EQ(e->time, 0.08f);
    EXPECT_EQ(vlSparks::Cursor() - sparks, 60);
    EXPECT_EQ(vlChunks::GetInstance()->Set(2).Cursor(), 42);
    EXPECT_EQ(vlChunks::GetInstance()->Set(3).Cursor(), 0);
    EXPECT_NEAR(e->glow.intensity, 0.08f / 5.0f * 6.6666665f, 1e-5f);
    // The fireball is opaque at half alpha while r < 1, and the first sprite's colour index
    // (1 - 2 x 0.08 / 5 - offset / 5 + 0.5, held to 1) gives full red.
    EXPECT_EQ(e->fireball.sprites[0].colour >> 24, 127u);
    EXPECT_EQ((e->fireball.sprites[0].colour >> 16) & 0xFF, 255u);

    // The draw: the fireball's sprites and the glow's strip; no shell model here.
    EXPECT_GE(Draws(vlExplosions::DrawAll), 2);

    // After the first half second of time the bursts stop.
    for (int step = 0; step < 10; ++step)
        update();
    const int later = vlSparks::Cursor();
    update();
    EXPECT_EQ(vlSparks::Cursor(), later);

    // The fireball fades from r = 1 to 2: at r = 1.5 (time 7.5) its alpha is half of 127.
    while (e->time < 7.5f - 1e-3f)
        update();
    EXPECT_NEAR(float(e->fireball.sprites[5].colour >> 24), 63.0f, 1.0f);

    // Speed 4: over after 5 seconds (250 steps in all), not before.
    while (e->active)
        update();
    EXPECT_NEAR(float(steps), 250.0f, 1.0f);
}

TEST_F(Effects, NinthExplosionIsRefusedAndShortRampsStayBlack)
{
    files.Write("tune/effects/expl.raw", std::string(8, '\x7f'));
    vlExplosions::Init();
    EXPECT_TRUE(Printed("has 8 of 1024 bytes"));
    EXPECT_EQ(vlExplosions::Ramp()[7], 0x7F);
    EXPECT_EQ(vlExplosions::Ramp()[8], 0);
    EXPECT_EQ(vlExplosions::Ramp()[1023], 0);

    Matrix34 at;
    at.Identity();
    vlForceFieldManager::CreateInstance();
    for (int i = 0; i < vlExplosions::kSlots; ++i)
        EXPECT_NE(vlExplosions::Spawn(at, 0.125f, 4.0f, 0.0f, vlExplosion::kGlow), nullptr) << i;
    EXPECT_EQ(vlExplosions::Spawn(at, 0.125f, 4.0f, 0.0f, vlExplosion::kGlow), nullptr);
    EXPECT_EQ(vlForceFieldManager::GetInstance()->LiveCount(), 0);   // no force asked for
    vlForceFieldManager::DestroyInstance();
    vlExplosions::Reset();
    EXPECT_NE(vlExplosions::Spawn(at, 0.125f, 4.0f, 0.0f, vlExplosion::kGlow), nullptr);
}

TEST_F(Effects, HandOfGodFlashesAQuarterSecond)
{
    // The flash follows the game time, which the frame timer sums on the virtual clock.
    ASSERT_TRUE(LoadHeadlessScript("1000000 activate\n", nullptr));
    datFrameTimer::Reset();
    datFrameTimer::LimitFrameRate(0.0f);
    datFrameTimer::Update();
    Sleep(10000);
    datFrameTimer::Update();
    ASSERT_NEAR(datFrameTimer::ElapsedTime(), 10.0f, 1e-3f);

    vlHandOfGod flash;
    flash.Trigger();
    Sleep(125);
    datFrameTimer::Update();   // T = 10.125
    static vlHandOfGod* shown = nullptr;
    shown = &flash;
    EXPECT_EQ(Draws([] { shown->Draw(); }), 2);   // the veil and the flash
    EXPECT_NEAR(flash.Fade(), 0.8536f, 1e-3f);
    EXPECT_EQ(flash.TexelFrom(), 34);
    EXPECT_EQ(flash.TexelTo(), 93);

    // A replay shows no flash.
    vlHandOfGod::AllowDraw(false);
    EXPECT_EQ(Draws([] { shown->Draw(); }), 0);
    vlHandOfGod::AllowDraw(true);

    Sleep(175);
    datFrameTimer::Update();   // T = 10.3
    flash.Draw();
    EXPECT_FALSE(flash.Active());
}

}   // namespace
