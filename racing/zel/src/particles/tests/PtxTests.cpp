// Software particles: birth rules from tune files and their life tables and frames, systems
// emitting at their rate and drawing in one list, buffers overwriting in ring order while
// keeping their rules alive.

#include "racing/zel/src/gfx/tests/GfxTestSupport.h"

#include "racing/vleffects/Random.h"
#include "racing/zel/src/camera/Facing.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/particles/PtxBirthRule.h"
#include "racing/zel/src/particles/PtxBuffer.h"
#include "racing/zel/src/particles/PtxSystem.h"

#include "platform/win32/files/private/PrivateScratchFolder.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

namespace {

class Ptx : public GfxTest {
protected:
    Ptx() : folder("ptx-test") { datAssetManager::SetBasePath((folder.Path().string() + "/").c_str()); }
    void SetUp() override
    {
        Start("memory");
        vglEndFrame();
        Matrix34 camera;
        camera.Identity();
        camera.d.Set(0.0f, 0.0f, 10.0f);   // looking down -z at the origin
        gfxSetCameraMatrix(camera);
        fxBillboardBasis();
        datFrameTimer::Reset();
        datFrameTimer::FixedStep(60.0f, 1);
        datFrameTimer::Update();
        vlEffectsRandom().Seed(1);
    }
    void Rule(const std::string& name, const std::string& fields)
    {
        const std::string text = "type: a\nptx {\n" + fields + "}\n";
        folder.WriteFile(name + ".ptx", text.data(), text.size());
    }
    // The vertex counts of the triangle lists drawn while `draw` runs.
    std::vector<int> Lists(const std::function<void()>& draw)
    {
        d3dGetRecorder().Start();
        draw();
        d3dGetRecorder().Stop();
        std::vector<int> lists;
        for (const d3dCall& call : d3dGetRecorder().Calls())
            if (std::string(call.name) == "DrawPrimitive" && call.args[0] == D3DPT_TRIANGLELIST)
                lists.push_back(int(call.args[2]) * 3);
        return lists;
    }

    PrivateScratchFolder folder;
    datAssetManagerTree  assets;
};

TEST_F(Ptx, SystemEmitsAtItsRateAndDrawsOneList)
{
    Rule("puff", "Life 1\nRate 30\nNumInitialParticles 64\n");
    swPtxSystem system;
    system.Init("puff", 0);
    ASSERT_EQ(system.Capacity(), 64);
    int firstTwo[2] = {};
    for (int update = 0; update < 45; ++update) {
        system.Update();
        if (update < 2)
            firstTwo[update] = system.LiveCount();
    }
    EXPECT_EQ(firstTwo[0], 1);
    EXPECT_EQ(firstTwo[1], 2);
    EXPECT_EQ(system.LiveCount(), 23);
    EXPECT_EQ(Lists([&] { system.Draw(); }), std::vector<int>{138});

    system.KillAll();
    EXPECT_EQ(system.LiveCount(), 0);
    EXPECT_TRUE(Lists([&] { system.Draw(); }).empty());
}

TEST_F(Ptx, SystemStopsAtCapacityAndRecyclesTheDead)
{
    Rule("burst", "Life 0.1\nNumInitialParticles 10\n");
    swPtxSystem system;
    system.Init("burst", 0);
    system.Emit(12);
    EXPECT_EQ(system.LiveCount(), 10);
    system.Emit(1);
    EXPECT_EQ(system.LiveCount(), 10);
    for (int i = 0; i < 7; ++i)   // 0.1 s of life passes after 6 steps of 1/60
        system.Update();
    EXPECT_EQ(system.LiveCount(), 0);
    system.Emit(3);
    EXPECT_EQ(system.LiveCount(), 3);

    // A rate beyond an int's count per frame fills the pool.
    Rule("flood", "Life 1\nRate 3e38\nNumInitialParticles 10\n");
    swPtxSystem flood;
    flood.Init("flood", 0);
    flood.Update();
    flood.Update();
    EXPECT_EQ(flood.LiveCount(), 10);

    swPtxSystem empty;   // never initialised: no rule
    empty.Emit(5);
    empty.Update();
    empty.KillAll();
    EXPECT_EQ(empty.LiveCount(), 0);
}

TEST_F(Ptx, RulesAreSharedAndCheckedAtLoad)
{
    Rule("tiles", "StartTextureTile 300\nEndTextureTile 2\nColorRamp 1\nColorBirth 1 1 1 1\nColorDeath 0 0 0 0\n");
    swPtxBirthRule* rule = swPtxBirthRule::Get("tiles");
    EXPECT_EQ(swPtxBirthRule::Get("tiles"), rule);
    EXPECT_EQ(rule->References(), 2);
    // A 1 by 1 grid has one frame: both tiles clamp to it, so the pick never divides by zero.
    EXPECT_EQ(rule->StartTextureTile, 0);
    EXPECT_EQ(rule->EndTextureTile, 0);
    EXPECT_EQ(rule->PickFrame(12345), 0);
    // The ramp goes to the death colour at half life and back.
    EXPECT_EQ(rule->Step(0).colour, 0xFFFFFFFFu);
    EXPECT_EQ(rule->Step(64).colour, 0u);
    EXPECT_EQ(rule->Step(63).colour, 0x03030303u);
    EXPECT_EQ(rule->Step(127).colour, 0xFBFBFBFBu);

    rule->SetTexture(nullptr, 17, 16);
    console.clear();
    rule->StartTextureTile = 1;
    rule->EndTextureTile = 300;
    rule->CheckFrames();
    EXPECT_TRUE(Printed("swPTX: Too many frames for one texture"));
    EXPECT_EQ(rule->EndTextureTile, 255);
    rule->SetTexture(nullptr, 16, 16);
    console.clear();
    rule->CheckFrames();
    EXPECT_FALSE(Printed("Too many frames"));

    // Frames cycle at 10 a second from the birth frame, wrapping within the tiles.
    rule->StartTextureTile = 0;
    rule->EndTextureTile = 3;
    rule->cycleFrames = true;
    EXPECT_EQ(rule->FrameAt(2, 0.0f), 2);
    EXPECT_EQ(rule->FrameAt(2, 0.2f), 1);

    const int cached = swPtxBirthRule::CacheCount();
    swPtxBirthRule::Release(rule);
    swPtxBirthRule::Release(rule);
    EXPECT_EQ(swPtxBirthRule::CacheCount(), cached - 1);
}

TEST_F(Ptx, BufferOverwritesInRingOrderAndKeepsItsRules)
{
    Rule("spray", "Life 2\nGravity 0\nVelocity 1 0 0\n");
    Rule("glow", "Life 2\nBlendSet 2\n");
    swPtxBirthRule* spray = swPtxBirthRule::Get("spray");
    swPtxBirthRule* glow = swPtxBirthRule::Get("glow");
    {
        swPtxBuffer buffer(4);
        buffer.Emit({0, 0, 0}, 3, spray);
        buffer.Emit({0, 0, 0}, 3, glow);   // wraps: slots 3, 0, 1
        EXPECT_EQ(buffer.Particle(0).rule, glow);
        EXPECT_EQ(buffer.Particle(2).rule, spray);
        EXPECT_EQ(buffer.Particle(3).rule, glow);
        // The owners let go; the particles in flight still hold their rules.
        swPtxBirthRule::Release(spray);
        swPtxBirthRule::Release(glow);
        EXPECT_EQ(spray->References(), 1);
        buffer.Update();
        EXPECT_EQ(buffer.LiveCount(), 4);
        EXPECT_EQ(buffer.NormalCount(), 1);
        EXPECT_EQ(buffer.AdditiveCount(), 3);
        EXPECT_NEAR(buffer.Particle(2).position.x, 1.0f / 60.0f, 1e-6f);
        EXPECT_EQ(Lists([&] { buffer.Draw(); }), (std::vector<int>{6, 18}));
        buffer.KillAll();
        buffer.Update();
        EXPECT_EQ(buffer.LiveCount(), 0);
    }
    EXPECT_EQ(swPtxBirthRule::CacheCount(), 0);
}

TEST_F(Ptx, OrientedEmissionTurnsTheSprayAndRestoresTheRule)
{
    Rule("jet", "Life 1\nNumInitialParticles 4\nVelocity 0 0 5\nGravity 0\n");
    swPtxSystem system;
    system.Init("jet", 0);
    Matrix34 turn;
    turn.Identity();
    turn.MakeRotateY(1.5707964f);
    system.EmitOriented(1, turn);
    EXPECT_NEAR(std::fabs(system.GetParticle(2).velocity.x), 5.0f, 1e-5f);
    EXPECT_NEAR(system.GetParticle(2).velocity.z, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(system.Rule()->Velocity.z, 5.0f);
}

} // namespace
