// The particle AIs on projectile entities: frames that follow the particle's age, the gravity
// pull and the ground bounce, the swirl around the emit point, and particles of one creator
// passing through each other.
#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/ai/particles/FloatParticleAI.h"
#include "rpg/ai/particles/GravityParticleAI.h"
#include "rpg/ai/particles/SwirlParticleAI.h"
#include "rpg/world/entities/animated/EntityProjectile.h"
#include "rpg/world/tests/EntityTestModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class ParticleAIs : public EntityModels {
protected:
    std::unique_ptr<CEntityProjectile> MakeParticle(const char* model, float lifetime)
    {
        auto particle = Make<CEntityProjectile>(model);
        particle->SetShotDuration(lifetime);
        return particle;
    }
};

TEST_F(ParticleAIs, FrameFollowsTheParticlesAge)
{
    // The test models run at 4 frames a second.
    AddModel("Spark", {{"Glow", 8, 1}});
    const struct {
        bool  obeyFps;
        float lifetime;
        float elapsed;
        float frame;
    } cases[] = {
        {false, 2.0f, 1.0f, 4.0f},  // 8 frames over 2 s: half way at 1 s
        {false, 2.0f, 0.5f, 2.0f},
        {true, 4.0f, 1.0f, 4.0f},   // 4 fps for 1 s
        {true, 4.0f, 2.5f, 2.0f},   // fmod(10, 8)
        {false, 0.0f, 0.0f, 0.0f},  // no lifetime: the frame stays put
    };
    for (const auto& c : cases) {
        auto particle = MakeParticle("Spark", c.lifetime);
        particle->SetShotDuration(c.lifetime - c.elapsed);
        CFloatParticleAI ai;
        ai.ResetToDefaults();
        ai.SetAnimation(true, c.obeyFps, false);
        EXPECT_TRUE(ai.StepParticle(particle.get(), 0.0f));
        EXPECT_FLOAT_EQ(particle->GetCurFrame(), c.frame) << c.obeyFps << " " << c.elapsed;
    }
}

TEST_F(ParticleAIs, GravityPullsDownAndTheGroundBouncesBack)
{
    const struct {
        const char* minBounce;
        float       height;
        float       vz;
    } cases[] = {
        {"0.1", 2.0f, 50.0f},  // mirrored, then placed by the rebound speed from a step back
        {"60", 1.0f / 3.0f, 0.0f},  // a rebound of 50 is too weak: it stops where it was a step back
    };
    for (const auto& c : cases) {
        AddModel("Pebble", {{"Fall", 1, 1}}, {{"Move/Bounce Factor", "0.5"}, {"Move/Min Bounce", c.minBounce}});
        auto particle = MakeParticle("Pebble", 5.0f);
        particle->AddFlags(LayerPartFlags::kTriesToCollide);
        auto* ai = new CGravityParticleAI;
        ai->ResetToDefaults();
        particle->AddAI(ai);
        ai->OnAttached(particle.get());
        EXPECT_NEAR(particle->GetAcceleration().z, -321.5223f, 1e-3f);

        particle->SetRenderingHeightFloat(-3.0f);
        particle->SetVelocity3({0.0f, 0.0f, -100.0f});
        ai->Update(particle.get(), 1.0f / 30.0f);
        EXPECT_NEAR(particle->GetRenderingHeightFloat(), c.height, 1e-4f) << c.minBounce;
        EXPECT_FLOAT_EQ(particle->GetVelocity().z, c.vz) << c.minBounce;
        EXPECT_TRUE(ai->m_bBouncedLastFrame);
        ai->Update(particle.get(), 1.0f / 30.0f);
        EXPECT_FALSE(ai->m_bBouncedLastFrame);
    }
}

TEST_F(ParticleAIs, GravityParticleThatDoesNotCollideNeitherBouncesNorAnimates)
{
    AddModel("Pebble", {{"Fall", 4, 1}});
    auto particle = MakeParticle("Pebble", 2.0f);
    CGravityParticleAI ai;
    ai.ResetToDefaults();
    ai.SetAnimation(true, false, false);
    particle->SetShotDuration(1.0f);
    particle->SetRenderingHeightFloat(-3.0f);
    ai.Update(particle.get(), 0.1f);
    EXPECT_FLOAT_EQ(particle->GetRenderingHeightFloat(), -3.0f);
    EXPECT_FLOAT_EQ(particle->GetCurFrame(), 0.0f);
}

TEST_F(ParticleAIs, SwirlTurnsAroundTheCentre)
{
    AddModel("Wisp", {{"Glow", 1, 1}});
    const struct {
        float ratio;
        float x, y;  // start, relative to the centre
        float toX, toY;
    } cases[] = {
        {1.0f / 0.71276593f, 10.0f, 0.0f, 0.0f, 10.0f},  // a quarter turn on an unsquashed circle
        {0.0f, 10.0f, 4.0f, 0.0f, 0.0f},                 // no ratio: flattened onto the centre's row
    };
    for (const auto& c : cases) {
        auto particle = MakeParticle("Wisp", 2.0f);
        CSwirlParticleAI ai;
        ai.ResetToDefaults();
        ai.m_fAngularVelocity = 1.5707964f;
        ai.OnAttached(particle.get());
        ai.SetCenter(100.0f, 50.0f, 0.0f);
        ai.SetYToXRatio(c.ratio);
        particle->SetPosition(100.0f + c.x, 50.0f + c.y);
        ai.PreUpdate(particle.get(), 1.0f);
        SFloatPoint at;
        particle->GetPosition(at);
        EXPECT_NEAR(at.x, 100.0f + c.toX, 1e-3f) << c.ratio;
        EXPECT_NEAR(at.y, 50.0f + c.toY, 1e-3f) << c.ratio;
    }
}

TEST_F(ParticleAIs, ParticlesOfOneCreatorPassThroughEachOther)
{
    AddModel("Spark", {{"Glow", 1, 1}});
    auto torch = Make<CEntityAnimated>("Spark");
    auto other = Make<CEntityAnimated>("Spark");
    auto first = MakeParticle("Spark", 1.0f);
    auto second = MakeParticle("Spark", 1.0f);
    auto stranger = MakeParticle("Spark", 1.0f);
    first->SetCreatedBy(torch.get());
    second->SetCreatedBy(torch.get());
    stranger->SetCreatedBy(other.get());
    CFloatParticleAI ai;
    ai.ResetToDefaults();

    CCheckIfShouldCalculateCollision_Message sibling(second.get(), nullptr);
    EXPECT_TRUE(ai.HandleMessage(first.get(), &sibling));
    EXPECT_FALSE(sibling.ShouldCalculate());
    CCheckIfShouldCalculateCollision_Message foreign(stranger.get(), nullptr);
    EXPECT_TRUE(ai.HandleMessage(first.get(), &foreign));
    EXPECT_TRUE(foreign.ShouldCalculate());
    CCheckIfShouldCalculateCollision_Message nobody(nullptr, nullptr);
    EXPECT_TRUE(ai.HandleMessage(first.get(), &nobody));
    EXPECT_TRUE(nobody.ShouldCalculate());
    CMessage query("Query AI Type");
    EXPECT_FALSE(ai.HandleMessage(first.get(), &query));
}

}  // namespace
