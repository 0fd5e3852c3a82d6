// Turbo smoke trails: the level's range, the trail ring drawn as two fading strips a locator,
// and the limits under which nothing is drawn.

#include "racing/zel/src/gfx/tests/GfxTestSupport.h"

#include "racing/vleffects/CarSmoke.h"
#include "racing/zel/src/gfx/Transform.h"
#include "racing/zel/src/gfx/Vgl.h"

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

}   // namespace
