// Engine particles: blasts into the free room, spewing at the rule's rate, the motion step with
// ground bounce and sticking, fading and frame animation, the manager's room and the draw.

#include "racing/zel/src/gfx/tests/GfxTestSupport.h"

#include "racing/vleffects/Random.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/particles/BirthRule.h"
#include "racing/zel/src/particles/Particles.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Gives each test a fixed 1/60 s frame, a seeded random source and a rule without gravity whose 10
// s life outlasts the few frames stepped, so age and falling do not disturb the expected numbers.
class EngineParticles : public GfxTest {
protected:
    void SetUp() override
    {
        Start("memory");
        vglEndFrame();
        datFrameTimer::Reset();
        Step(60.0f);
        vlEffectsRandom().Seed(3);
        rule.Gravity = 0.0f;
        rule.Life = 10.0f;
    }
    static void Step(float framesPerSecond)
    {
        datFrameTimer::FixedStep(framesPerSecond, 1);
        datFrameTimer::Update();
    }
    asBirthRule rule;
};

TEST_F(EngineParticles, BlastFillsTheFreeRoomAndSpewFollowsTheRate)
{
    fxParticles system;
    system.Init(8, 1, 1);
    system.Blast(5, &rule);
    // 15 particles are asked for in a room of 8, so this blast can add only 3.
    system.Blast(10, &rule);
    EXPECT_EQ(system.LiveCount(), 8);
    system.Blast(1);   // no own rule
    EXPECT_TRUE(Printed("fxParticles::Blast()- No BirthRule"));

    fxParticles spewer;
    spewer.Init(16, 1, 1);
    // 30 a second at 1/60 s is half a particle per update. The fraction must carry over: 0.5, 1,
    // 1.5 and 2 give the counts 0, 1, 1, 2.
    rule.SpewRate = 30.0f;
    spewer.rule = &rule;
    std::vector<int> counts;
    for (int i = 0; i < 4; ++i) {
        spewer.Update();
        counts.push_back(spewer.LiveCount());
    }
    EXPECT_EQ(counts, (std::vector<int>{0, 1, 1, 2}));

    // A rate beyond an int's count per frame fills the free room.
    fxParticles flood;
    flood.Init(16, 1, 1);
    rule.SpewRate = 3e38f;
    flood.rule = &rule;
    flood.Update();
    EXPECT_EQ(flood.LiveCount(), 16);
}

TEST_F(EngineParticles, MotionBouncesSticksFadesAndAnimates)
{
    fxParticles system;
    system.Init(4, 4, 4);
    rule.BirthFlags = asBirthRule::kBounce;
    rule.Damp = 0.5f;
    system.Blast(1, &rule);
    fxParticle& p = system.Particle(0);
    fxParticleSprite& s = system.Sprite(0);
    // One step of 1/60 at velocity (120, -240, 0) from y 4.5 leaves y 0.5 with velocity (2, -4, 0)
    // scaled by 60; start so that the step ends at y 0.5 with velocity (2, -4, 0).
    p.velocity.Set(2.0f, -4.0f, 0.0f);
    s.position.Set(0.0f, 0.5f + 4.0f / 60.0f, 0.0f);
    // The step ends at y 0.5, which is above zero but within the size of 1, and a bounce is still
    // expected. Damp 0.5 then halves the speed along x from 2 to 1 and turns -4 along y into 2.
    s.size = 1.0f;
    system.Update();
    EXPECT_FLOAT_EQ(s.position.y, 0.0f);
    EXPECT_FLOAT_EQ(p.velocity.x, 1.0f);
    EXPECT_FLOAT_EQ(p.velocity.y, 2.0f);

    // Landing and dying take two updates: the first stops the particle and leaves it alive, the
    // second removes it.
    s.flags = asBirthRule::kBounce | asBirthRule::kDieOnGround;
    p.velocity.Set(0.0f, -4.0f, 0.0f);
    s.position.y = 0.01f;
    system.Update();
    EXPECT_FLOAT_EQ(p.velocity.y, 0.0f);
    EXPECT_EQ(system.LiveCount(), 1);
    system.Update();
    EXPECT_EQ(system.LiveCount(), 0);

    rule.BirthFlags = asBirthRule::kAnimate;
    rule.TexFrameEnd = 4;
    rule.DAlpha = -1;
    system.Blast(1, &rule);
    std::vector<int> frames;
    for (int i = 0; i < 5; ++i) {
        // Recorded before the update, so the first entry is the birth frame. TexFrameEnd is
        // exclusive: 4 gives frames 0 to 3 and then 0 again.
        frames.push_back(system.Sprite(0).frame);
        system.Update();
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 0}));
    EXPECT_EQ(system.Particle(0).alpha, 250);
    Step(120.0f);
    system.Update();
    EXPECT_EQ(system.Particle(0).alpha, 250);   // trunc(-0.5) is 0: no fade

    // Gravity is off and little of the life is used up, so only the height can remove this
    // particle.
    system.Sprite(0).position.y = -51.0f;
    system.Update();
    EXPECT_EQ(system.LiveCount(), 0);
}

TEST_F(EngineParticles, ManagerRoomShapesAndDrawing)
{
    // Must exist before the systems are built, as they join it on construction.
    fxParticlesManager::Create();
    {
        // The inner scope destroys all 101 systems, including the refused one, and the count must
        // return to 0.
        std::vector<std::unique_ptr<fxParticles>> systems;
        for (int i = 0; i < fxParticlesManager::kRoom + 1; ++i)
            systems.push_back(std::make_unique<fxParticles>());
        EXPECT_EQ(fxParticlesManager::GetInstance()->Count(), fxParticlesManager::kRoom);
        EXPECT_TRUE(Printed("more than 100 systems"));
    }
    EXPECT_EQ(fxParticlesManager::GetInstance()->Count(), 0);

    fxParticles system;
    const Vector2 five[5] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 2}};
    // The refused shape must leave the system usable: the blast below still draws fans of four
    // corners.
    EXPECT_FALSE(system.Init(4, 1, 1, 5, five));
    EXPECT_TRUE(Printed("fxParticleShape: 5 corners"));
    rule.BirthFlags = asBirthRule::kGroundCopy;
    rule.Position.Set(0.0f, 2.0f, -5.0f);
    system.Blast(2, &rule);
    fxParticlesManager::GetInstance()->DrawAll(~0u);
    EXPECT_TRUE(Printed("fxParticles::Cull: Null texture"));

    system.SetTexture(gfxCreateTexture(8, 8, 0), false);
    d3dGetRecorder().Start();
    fxParticlesManager::GetInstance()->DrawAll(~0u);
    d3dGetRecorder().Stop();
    // Two ground copies, then two sprites: one fan of four corners each.
    int fans = 0;
    for (const d3dCall& call : d3dGetRecorder().Calls())
        fans += std::string(call.name) == "DrawPrimitive" && call.args[0] == D3DPT_TRIANGLEFAN && call.args[2] == 2;
    EXPECT_EQ(fans, 4);
    // The system above outlives the manager, so its destructor runs with no manager left.
    fxParticlesManager::Destroy();
}

} // namespace
