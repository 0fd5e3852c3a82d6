// Turbo blur: when it draws (the option, the turbo's strength, the Disruptor and the pause), how
// many draws of the shared effects stream each form takes, and the states it leaves.

#include "racing/vleffects/Random.h"
#include "racing/vleffects/car/TurboBlur.h"
#include "racing/vleffects/tests/EffectsViewTest.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/zel/src/gfx/draw2d/RenderTarget.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"

namespace {

class TurboBlur : public EffectsViewTest {
protected:
    void SetUp() override
    {
        StartView(0.0f);
        gfxCreateFullScreenEffects();
        VLCONFIG.mUserOptions.SetFullScreenEffects(1);
        vlTurboBlur::Reset();
    }
    void TearDown() override
    {
        vlTurboBlur::Reset();
        VLCONFIG.mUserOptions.SetFullScreenEffects(0);
        gfxReleaseFullScreenEffects();
        EffectsViewTest::TearDown();
    }
    // Draws view 0; answers the number of random draws it took (-1 when nothing was drawn).
    static int DrawnWithDraws()
    {
        vlRandom& random = vlEffectsRandom();
        random.Seed(7);
        d3dGetRecorder().Start();
        const bool drawn = vlTurboBlur::Draw(0);
        d3dGetRecorder().Stop();
        EXPECT_EQ(d3dGetRecorder().Count("DrawPrimitiveUP"), drawn ? 1 : 0);
        if (!drawn)
            return -1;
        vlRandom replay(7);
        for (int draws = 0; draws < 8; ++draws) {
            if (replay.State() == random.State())
                return draws;
            replay.Next();
        }
        return 99;
    }
};

} // namespace

TEST_F(TurboBlur, DrawsByStrengthDisruptorPauseAndOption)
{
    EXPECT_EQ(DrawnWithDraws(), -1);   // no turbo
    vlTurboBlur::SetAmount(0, 0.01f);
    EXPECT_EQ(DrawnWithDraws(), -1);   // too faint
    vlTurboBlur::SetAmount(0, 0.5f);
    EXPECT_EQ(DrawnWithDraws(), 2);    // the shake only

    vlTurboBlur::SetAmount(0, 0.0f);
    vlTurboBlur::SetViewport(0, true);
    EXPECT_EQ(DrawnWithDraws(), 4);    // the zoom and its sign, then the shake
    vlGameState::Create();
    vlGameState::GetInstance()->SetSimPaused(true);
    EXPECT_EQ(DrawnWithDraws(), -1);   // paused: back to the turbo's strength
    vlGameState::Destroy();

    vlTurboBlur::SetViewport(0, false);
    vlTurboBlur::SetForced(true);
    EXPECT_EQ(DrawnWithDraws(), 4);
    VLCONFIG.mUserOptions.SetFullScreenEffects(0);
    EXPECT_EQ(DrawnWithDraws(), -1);
}

TEST_F(TurboBlur, LeavesDepthAndCullingAsTheSceneHadThem)
{
    vlTurboBlur::SetAmount(3, 1.0f);
    gfxSetCullMode(D3DCULL_CW);
    ASSERT_TRUE(vlTurboBlur::Draw(3));
    EXPECT_EQ(gfxState().zFunc, DWORD(D3DCMP_LESSEQUAL));
    EXPECT_TRUE(gfxState().zWrite);
    EXPECT_EQ(gfxState().cullMode, DWORD(D3DCULL_CW));
    EXPECT_FALSE(vlTurboBlur::Draw(vlTurboBlur::kSlots));
    EXPECT_FALSE(vlTurboBlur::Draw(-1));
}
