// Turbo smoke trails: the level's range, the trail ring drawn as two fading strips a locator,
// and the limits under which nothing is drawn. Burnout smoke from a spinning car's driven wheels.

#include "racing/zel/src/gfx/tests/GfxTestSupport.h"

#include "racing/vlcar/tests/GameCarTestSupport.h"

#include "racing/vleffects/SwPtxManager.h"
#include "racing/vleffects/car/CarSmoke.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/particles/PtxSystem.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

class CarSmoke : public GfxTest {
protected:
    void SetUp() override
    {
        Start("memory");
        vglEndFrame();
    }
    // Vertex counts of the strips drawn.
    static std::vector<int> Strips(vlCarSmoke& smoke)
    {
        d3dGetRecorder().Start();
        smoke.Draw();
        d3dGetRecorder().Stop();
        std::vector<int> strips;
        for (const d3dCall& call : d3dGetRecorder().Calls())
            if (std::strcmp(call.name, "DrawPrimitive") == 0 && call.args[0] == D3DPT_TRIANGLESTRIP)
                strips.push_back(int(call.args[2]) + 2);
        return strips;
    }
};

TEST_F(CarSmoke, TrailsDrawTwoStripsALocatorWithinTheirLimits)
{
    vlCarSmoke smoke;
    smoke.SetLevel(-0.3f);
    EXPECT_EQ(smoke.Level(), 0.0f);
    smoke.SetLevel(1.7f);
    EXPECT_EQ(smoke.Level(), 1.0f);
    EXPECT_TRUE(Strips(smoke).empty());   // no locators: no trails

    Matrix34 locator;
    locator.Identity();
    for (int i = 0; i < vlCarSmoke::kEmitters; ++i)
        EXPECT_TRUE(smoke.AddEmitter(locator));
    EXPECT_FALSE(smoke.AddEmitter(locator));
    smoke.trailLength = 8;
    EXPECT_EQ(Strips(smoke), std::vector<int>(8, 16));
    // The newest pair has alpha 0; the next the start colour's alpha at full level (0.96 x 255).
    const std::uint8_t* end = vglWritePosition();
    const std::uint8_t* strip = end - 16 * 24;
    EXPECT_EQ(strip[15], 0);
    EXPECT_EQ(strip[2 * 24 + 15], 244);

    smoke.SetLevel(0.005f);
    EXPECT_TRUE(Strips(smoke).empty());
    smoke.forced = true;   // forced trails draw at full level
    EXPECT_EQ(Strips(smoke).size(), 8u);
    smoke.trailLength = 3;
    EXPECT_TRUE(Strips(smoke).empty());
}

// Burnout smoke from a car on the test level: the car's own smoke, fed by its game frames.
class BurnoutSmoke : public GameCarFixture {
protected:
    void SetUp() override
    {
        GameCarFixture::SetUp();
        vlSwPtxManager::Create();
        // Long-lived, still particles, so that every one emitted is still where it was born.
        WriteFile("tune/effects/burnout.ptx", "type: a\nptx {\nLife 30\n}\n");
    }
    void TearDown() override
    {
        gameCars.clear();
        vlSwPtxManager::Destroy();
        GameCarFixture::TearDown();
    }
};

TEST_F(BurnoutSmoke, SpinningCarSmokesFromItsDrivenWheelsUntilShortlyAfterTheBurnoutEnds)
{
    WriteCar("vp_test");
    vlCar& car = BuildCar();
    GameFrames(60);
    vlCarSim&   sim = *car.GetCarSim();
    vlCarSmoke& smoke = *car.GetSmoke();
    ASSERT_NE(smoke.System(), nullptr);
    EXPECT_EQ(smoke.PairsEmitted(), 0);

    sim.throttle = 1.0f;
    sim.brake = 1.0f;
    int burning = 0;
    for (int frame = 0; frame < 28; ++frame) {
        GameFrame();
        burning += sim.IsBurning();
    }
    ASSERT_EQ(burning, 28);
    // A standing car emits the least amount, half a pair a step, on every seventh frame.
    EXPECT_EQ(smoke.PairsEmitted(), 2);
    EXPECT_EQ(smoke.System()->LiveCount(), 4);
    // Every particle was born on the rim of a rear (driven) wheel.
    const float radius = sim.GetWheel(1).GetRadius();
    int         born = 0;
    for (int i = 2; i < smoke.System()->Capacity() + 2; ++i) {
        const swPtxParticle& particle = smoke.System()->GetParticle(i);
        if (particle.lifeFraction == 0.0f && particle.position.Mag() == 0.0f)
            continue;
        float nearest = 1e9f;
        for (int wheel : {1, 3})
            nearest = std::min(nearest, (particle.position - sim.GetWheel(wheel).GetMatrix().d).Mag());
        EXPECT_NEAR(nearest, radius, 0.05f) << i;
        ++born;
    }
    EXPECT_EQ(born, 4);

    // Off the throttle: the burnout ends, the smoke holds for 0.034 s, then nothing more comes.
    sim.throttle = 0.0f;
    sim.brake = 0.0f;
    GameFrame();
    ASSERT_FALSE(sim.IsBurning());
    EXPECT_GT(smoke.BurnoutTimer(), 0.0f);
    GameFrame();
    EXPECT_LE(smoke.BurnoutTimer(), 0.0f);
    const int pairs = smoke.PairsEmitted();
    GameFrames(30);
    EXPECT_EQ(smoke.PairsEmitted(), pairs);
}

// The smoke keeps its system by checked id: a new manager's systems in the same places are not
// its, so a burnout after the manager changed touches none of them, nor does its shutdown.
TEST_F(BurnoutSmoke, SmokeThatOutlivesItsManagerEmitsNothingAndLeavesTheNextOneAlone)
{
    WriteCar("vp_test");
    vlCar&      car = BuildCar();
    vlCarSmoke& smoke = *car.GetSmoke();
    ASSERT_NE(smoke.System(), nullptr);
    vlSwPtxManager::Destroy();
    vlSwPtxManager::Create();
    const vlSwPtxManager::SystemId other = vlSwPtxManager::GetInstance()->AddSystem("tune/effects/burnout", 128);
    EXPECT_EQ(smoke.System(), nullptr);

    vlCarSim& sim = *car.GetCarSim();
    sim.throttle = 1.0f;
    sim.brake = 1.0f;
    GameFrames(28);
    EXPECT_TRUE(sim.IsBurning());
    EXPECT_EQ(smoke.PairsEmitted(), 0);
    car.Reset();
    gameCars.clear();
    ASSERT_NE(vlSwPtxManager::Resolve(other), nullptr);
    EXPECT_EQ(vlSwPtxManager::Resolve(other)->LiveCount(), 0);
}

}   // namespace
