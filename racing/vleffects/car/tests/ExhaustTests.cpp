// Exhaust flames and glow dots on a car from the player factory: the boost's level falling to
// the car's own flame value with its jitter, the smoothed scale that ends with the boost, the
// fading dot trail, the car's settings with an oversized dot count, and the draw that shows
// nothing without a scale, no dots when asked for none, a flame model twice, and the dots at
// their pipe whatever the stack held before. Through the game frame: a nitro shot lights the
// flames at the car's locator and they go out once the boost is over; an opponent's flames are
// drawn in the players' views like a player's.

#include "racing/vleffects/tests/GameCarEffectsTest.h"

#include "racing/vlai/car/CarFactory.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/vleffects/EffectsContent.h"
#include "racing/vleffects/Random.h"
#include "racing/vleffects/car/Exhaust.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/vehicle/tests/CarScene.h"

namespace {

class ExhaustTest : public GameCarEffectsTest {
protected:
    void TearDown() override
    {
        vlPlayerManager::DestroyInstance();
        GameCarEffectsTest::TearDown();
    }
    // The jitter the exhaust's next update draws.
    static float NextJitter()
    {
        vlRandom copy = vlEffectsRandom();
        return 2.0f * (static_cast<float>(copy.Next()) / 32768.0f - 0.5f) * 0.1f;
    }
};

TEST_F(ExhaustTest, BoostFallsToTheCarsFlameAndEndsWithItsScale)
{
    vlCar&    car = BuildCar();
    vlExhaust exhaust;
    exhaust.Setup(car.GetCarSim(), "vp_test");
    car.GetCarSim()->SetFlame(0.6f);
    exhaust.StartBoost(0.35f, 1.2f);
    // dt 0.1: 1.2 decays by 0.5; then the car's 0.6 each frame; the fourth frame ends the boost.
    const float levels[] = {0.7f, 0.6f, 0.6f};
    float       scale = 0.0f;
    for (const float base : levels) {
        const float level = base + NextJitter();
        exhaust.Update();
        EXPECT_NEAR(exhaust.Level(), level, 1e-5f);
        scale += (level - scale) * 0.4f;
        EXPECT_NEAR(exhaust.Scale().x, scale, 1e-5f);
        EXPECT_EQ(exhaust.Scale().x, exhaust.Scale().z);
    }
    EXPECT_GT(exhaust.BoostTime(), 0.0f);
    exhaust.Update();
    EXPECT_EQ(exhaust.BoostTime(), 0.0f);
    EXPECT_EQ(exhaust.Level(), 0.0f);
    EXPECT_EQ(exhaust.Scale().Mag2(), 0.0f);   // out in the same frame

    exhaust.forced = true;
    const float jitter = NextJitter();
    exhaust.Update();
    EXPECT_NEAR(exhaust.Level(), 1.0f + jitter, 1e-6f);
}

TEST_F(ExhaustTest, DotsFadeAlongThePipeAndTheLastKeepsItsShare)
{
    vlExhaust exhaust;
    exhaust.forced = true;
    exhaust.Update();
    const float s = exhaust.Scale().x;
    ASSERT_GT(s, 0.0f);
    const gfxSprite* dots = exhaust.Dots();
    EXPECT_EQ(dots[0].colour, 0xFF7F84E0u);   // (1, 0.5, 0.52, 0.88) x 255
    EXPECT_FLOAT_EQ(dots[0].z, 0.0f);
    EXPECT_FLOAT_EQ(dots[0].size, 0.21f * s);
    // The last of 16 keeps 1/16 of the start colour.
    EXPECT_EQ(dots[15].colour, 0x0F07080Eu);
    EXPECT_FLOAT_EQ(dots[15].z, -15.0f / 16.0f * 1.15f);
    EXPECT_FLOAT_EQ(dots[15].size, (0.21f - 0.02f * 15.0f / 16.0f) * s);
}

TEST_F(ExhaustTest, CarSettingsAreClampedAndDrawsFollowTheScaleAndDotCount)
{
    Matrix34 pipe;
    pipe.Identity();
    const struct {
        const char* dots;
        int         count;
        bool        drawn;
    } kCases[] = {{"40", 16, true}, {"-3", 0, false}, {"4", 4, true}};
    for (const auto& c : kCases) {
        WriteFile("tune/vehicle/vp_test.vlExhaust", std::string("type: a\nvlExhaust {\n sm_numGlowDots ") + c.dots + "\n}\n");
        vlExhaust exhaust;
        exhaust.Setup(nullptr, "vp_test");
        EXPECT_EQ(exhaust.sm_numGlowDots, c.count) << c.dots;
        ASSERT_TRUE(exhaust.AddEmitter(pipe, nullptr));
        EXPECT_EQ(Draws([&] { exhaust.Draw(); }), 0) << c.dots;   // no scale yet
        gfxSetFog(true);
        exhaust.forced = true;
        exhaust.Update();
        EXPECT_EQ(Draws([&] { exhaust.Draw(); }) > 0, c.drawn) << c.dots;
        EXPECT_TRUE(gfxState().fog);
    }
    vlExhaust exhaust;
    EXPECT_TRUE(exhaust.AddEmitter(pipe, nullptr));
    EXPECT_TRUE(exhaust.AddEmitter(pipe, nullptr));
    EXPECT_FALSE(exhaust.AddEmitter(pipe, nullptr));
}

// Fills the stack below the caller with huge values, as an earlier call may have left it.
[[gnu::noinline]] void SoilTheStack()
{
    volatile float soil[4096];
    for (volatile float& value : soil)
        value = 1e25f;
}

// The flame's scale is a scale alone: whatever the memory it is made in held, the dots stay at
// the pipe (here the origin, in view) and are drawn.
TEST_F(ExhaustTest, TheFlameScaleMovesNothingWhateverTheStackHeld)
{
    vlExhaust exhaust;
    exhaust.Setup(nullptr, "vp_test");
    Matrix34 pipe;
    pipe.Identity();
    ASSERT_TRUE(exhaust.AddEmitter(pipe, nullptr));
    exhaust.forced = true;
    exhaust.Update();
    ASSERT_GT(exhaust.Scale().x, 0.0f);
    EXPECT_GT(Draws([&] {
                  SoilTheStack();
                  exhaust.Draw();
              }),
              0);
}

TEST_F(ExhaustTest, WithoutDotsTheFlameModelIsDrawnTwice)
{
    ASSERT_TRUE(vlWriteEffectsContent(folder.string()));
    const char* savedExtension = gfxModelExtension;
    gfxModelExtension = "xmod";
    WriteFile("tune/vehicle/vp_test.vlExhaust", "type: a\nvlExhaust {\n sm_numGlowDots 0\n}\n");
    {
        vlExhaust exhaust;
        exhaust.Setup(nullptr, "vp_test");
        Matrix34 pipe;
        pipe.Identity();
        gfxModel* flame = gfxModel::GetFrom("model", "chunk0");
        ASSERT_NE(flame, nullptr);
        const int once = Draws([&] { flame->Draw(nullptr); });
        ASSERT_GT(once, 0);
        exhaust.AddEmitter(pipe, flame);
        exhaust.forced = true;
        exhaust.Update();
        EXPECT_EQ(Draws([&] { exhaust.Draw(); }), 2 * once);   // scrolled one way, then the other
    }
    gfxModelExtension = savedExtension;
}

TEST_F(ExhaustTest, NitroLightsTheFlamesThroughTheGameFrame)
{
    WriteFile("geometry/vp_test_flame0.mtx", PivotBytes({0.5f, 0.3f, -2.0f}));
    vlCar& car = BuildCar();
    GameFrames(60);
    vlCarModel&      model = *car.GetCarModel();
    const vlExhaust& exhaust = model.Exhaust();
    ASSERT_TRUE(model.HasFlames());
    EXPECT_EQ(exhaust.PipeCount(), 1);
    EXPECT_EQ(exhaust.Scale().Mag2(), 0.0f);

    ASSERT_TRUE(car.GetCarSim()->GetNitro()->TryFire());
    EXPECT_FLOAT_EQ(exhaust.BoostTime(), 1.5f);
    GameFrame();
    EXPECT_GT(exhaust.Scale().x, 0.0f);
    EXPECT_GT(Draws([&] { model.DrawFlames(); }), 0);   // the dots of its one pipe
    // 1.5 s at 0.1 s a frame, and one more: the flames are out.
    GameFrames(16);
    EXPECT_EQ(exhaust.BoostTime(), 0.0f);
    EXPECT_EQ(exhaust.Scale().Mag2(), 0.0f);
    EXPECT_EQ(Draws([&] { model.DrawFlames(); }), 0);
}

TEST_F(ExhaustTest, AnOpponentsNitroFlamesDrawInThePlayersView)
{
    WriteFile("geometry/vp_test_flame0.mtx", PivotBytes({0.5f, 0.3f, -2.0f}));
    gameCars.push_back(aiCarFactory("vp_test", 0).Assemble());
    ASSERT_NE(gameCars.back(), nullptr);
    vlCar& opponent = *gameCars.back();
    // A race of no players: the view draws the cars all the same.
    VLCONFIG.mLoadedRaceConfig.mNumPlayers = 0;
    vlPlayerManager& players = *vlPlayerManager::CreateInstance();
    opponent.GetCarSim()->SetStartPosition({0.0f, 1.0f, 0.0f});
    opponent.Reset();
    GameFrames(10);
    vlCarModel& model = *opponent.GetCarModel();
    EXPECT_EQ(Draws([&] { players.Draw(); }), 0);

    ASSERT_TRUE(opponent.GetCarSim()->GetNitro()->TryFire());
    GameFrame();
    const int flames = Draws([&] { model.DrawFlames(); });
    ASSERT_GT(flames, 0);
    EXPECT_EQ(Draws([&] { players.Draw(); }), flames);
}

} // namespace
