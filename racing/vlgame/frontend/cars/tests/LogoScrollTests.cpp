// The logo scroll's particles stepped on their own clock: births paced by the respawn time and
// only with a logo, newborns too close to a shown logo discarded and tried again at once, the
// cross-fade to a new car's logo along the same path, and the same field from the same seed.

#include "racing/vlgame/frontend/cars/FeLogoScroll.h"
#include "racing/zel/src/gfx/texture/Texture.h"

#include <gtest/gtest.h>

namespace {

constexpr float kStep = 1.0f / 64.0f;

struct LogoScrollTest : ::testing::Test {
    LogoScrollTest()
    {
        logoA.width = logoB.width = 32;
        logoA.height = logoB.height = 16;
        // One layer at work: the others never spawn.
        for (int i = 1; i < vlFeLogoScroll::kLayers; ++i)
            scroll->GetLayer(i).mMaxCount = 0;
    }
    ~LogoScrollTest() override { scroll->Destroy(); }
    void Run(float seconds, gfxTexture* logo)
    {
        for (const float end = now + seconds; now < end; now += kStep)
            scroll->Step(now, 1.0f, logo);
    }
    int Count(int state) const
    {
        int n = 0;
        for (const auto& p : scroll->GetLayer(0).particles)
            n += p.state == state;
        return n;
    }
    int Alive() const { return vlFeLogoScroll::kParticles - Count(vlFeLogoScroll::kFree); }

    gfxTexture      logoA, logoB;
    vlFeLogoScroll* scroll = new vlFeLogoScroll("TestLogoScroll", 25);
    float           now = 0.0f;
};

TEST_F(LogoScrollTest, LogosAreBornAtMostOnceARespawnTimeAndOnlyWithALogo)
{
    Run(3.0f, nullptr);
    EXPECT_EQ(Alive(), 0);
    Run(3.0f, &logoA);
    EXPECT_GE(Alive(), 1);
    EXPECT_LE(Alive(), 3);
    // Without a logo the live ones keep theirs and nothing new is born.
    const int alive = Alive();
    Run(0.5f, nullptr);
    EXPECT_LE(Alive(), alive);
    for (const auto& p : scroll->GetLayer(0).particles) {
        if (p.state != vlFeLogoScroll::kFree) {
            EXPECT_EQ(p.logo, &logoA);
        }
    }
}

TEST_F(LogoScrollTest, ANewbornTooCloseToAShownLogoIsDiscardedAndTriedAgainAtOnce)
{
    vlFeLogoScroll::Layer& layer = scroll->GetLayer(0);
    layer.mBirthBoxW = 40;   // every logo is born in the same few pixels
    layer.mBirthBoxH = 20;
    layer.mSpeedX = layer.mSpeedY = layer.mSpeedXVar = layer.mSpeedYVar = 0.0f;
    Run(1.1f, &logoA);
    ASSERT_EQ(layer.live, 1);
    Run(1.0f, &logoA);
    EXPECT_EQ(layer.live, 1);
    // The discarded try set the clock back, so the next update tries again.
    EXPECT_GT(layer.lastSpawn, now - layer.mRespawnTime - 2 * kStep);
}

TEST_F(LogoScrollTest, ANewCarsLogoCrossFadesEveryShownLogoAlongItsPath)
{
    vlFeLogoScroll::Layer& layer = scroll->GetLayer(0);
    layer.mMaxCount = 1;
    layer.mSpeedX = 1.0f;
    layer.mSpeedXVar = layer.mSpeedYVar = layer.mSpeedY = 0.0f;
    Run(4.0f, &logoA);
    ASSERT_EQ(Count(vlFeLogoScroll::kShown), 1);
    Run(layer.mFadeOutSpeed / 2, &logoB);
    EXPECT_EQ(Count(vlFeLogoScroll::kFadingForChange), 1);
    Run(layer.mFadeOutSpeed / 2 + layer.mFadeInDelay + layer.mFadeInSpeed + 0.2f, &logoB);
    ASSERT_EQ(Count(vlFeLogoScroll::kShown), 1);
    for (const auto& p : layer.particles)
        if (p.state == vlFeLogoScroll::kShown) {
            EXPECT_EQ(p.logo, &logoB);
            EXPECT_FLOAT_EQ(p.fade, 1.0f);
            EXPECT_NEAR(p.x, p.birthX + (now - kStep - p.birthTime), 1e-3f);
        }
}

TEST_F(LogoScrollTest, TwoScrollsBuiltAlikePlaceTheirLogosAlike)
{
    vlFeLogoScroll* other = new vlFeLogoScroll("OtherLogoScroll", 25);
    for (int i = 1; i < vlFeLogoScroll::kLayers; ++i)
        other->GetLayer(i).mMaxCount = 0;
    for (float t = 0.0f; t < 3.0f; t += kStep) {
        scroll->Step(t, 1.0f, &logoA);
        other->Step(t, 1.0f, &logoA);
    }
    for (int i = 0; i < vlFeLogoScroll::kParticles; ++i) {
        EXPECT_EQ(scroll->GetLayer(0).particles[i].birthX, other->GetLayer(0).particles[i].birthX);
        EXPECT_EQ(scroll->GetLayer(0).particles[i].birthY, other->GetLayer(0).particles[i].birthY);
    }
    other->Destroy();
}

} // namespace
