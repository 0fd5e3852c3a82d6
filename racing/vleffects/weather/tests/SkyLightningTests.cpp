// The storm's lightning: strikes at random gaps within their bounds, a flash that shows one
// steady bolt for its time, and nothing drawn between strikes.

#include "racing/vleffects/tests/EffectsViewTest.h"

#include "racing/vleffects/weather/Lightning.h"
#include "racing/vleffects/weather/SkyLightning.h"

#include "platform/direct3d9/Recorder.h"

#include <cstring>
#include <vector>

namespace {

class SkyLightning : public EffectsViewTest {
protected:
    void SetUp() override { StartView(0.0f); }
    void TearDown() override
    {
        vlSkyLightning::Destroy();
        EffectsViewTest::TearDown();
    }
    // The vertex counts of the strips one Draw submits.
    static std::vector<int> Strips()
    {
        d3dGetRecorder().Start();
        vlSkyLightning::GetInstance()->Draw();
        d3dGetRecorder().Stop();
        std::vector<int> strips;
        for (const d3dCall& call : d3dGetRecorder().Calls())
            if (std::strcmp(call.name, "DrawPrimitive") == 0)
                strips.push_back(int(call.args[2]) + 2);
        return strips;
    }
    // Seconds of 0.05 s steps until the next strike starts flashing.
    static float UntilStrike(vlSkyLightning& storm)
    {
        float waited = 0.0f;
        for (; !storm.IsFlashing() && waited < 20.0f; waited += 0.05f)
            storm.Update(0.05f);
        return waited;
    }
};

} // namespace

TEST_F(SkyLightning, StrikesFlashABoltThenWaitTheirGap)
{
    vlSkyLightning& storm = *vlSkyLightning::Create();
    EXPECT_EQ(vlSkyLightning::Create(), &storm);
    EXPECT_TRUE(Strips().empty());

    for (int strike = 0; strike < 3; ++strike) {
        SCOPED_TRACE(strike);
        const float gap = UntilStrike(storm);
        EXPECT_LE(gap, vlSkyLightning::kMaxGap + 0.1f);
        if (strike > 0) {
            EXPECT_GE(gap, vlSkyLightning::kMinGap - vlSkyLightning::kFlashSeconds - 0.1f);
        }
        ASSERT_TRUE(storm.IsFlashing());

        // A depth-5 bolt: 33 points, two strips of 66 vertices, then its branches; the same
        // bolt in every frame of the flash.
        const std::vector<int> first = Strips();
        ASSERT_GE(first.size(), 2u);
        EXPECT_EQ(first[0], 66);
        EXPECT_EQ(first[1], 66);
        storm.Update(0.1f);
        EXPECT_EQ(Strips(), first);
        storm.Update(0.2f);
        EXPECT_FALSE(storm.IsFlashing());
        EXPECT_TRUE(Strips().empty());
    }
    storm.Update(0.0f);
    storm.Update(-1.0f);   // a step back in time changes nothing
    EXPECT_FALSE(storm.IsFlashing());
}
