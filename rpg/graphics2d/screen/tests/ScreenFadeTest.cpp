/*
 * Steps the screen's fade by hand and checks level, mode and remaining hold time after each
 * update, then checks what blits and waiting fades put on the display. FadeOut and FadeIn only
 * start a fade when their last argument is 0; UpdateFade moves it on by the seconds it is given.
 * The screen is a single shared object, so each step continues from the state the one before left.
 */
#include "ScreenTestSupport.h"

#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"

namespace {

// The seconds go into UpdateFade; the other three are the state expected after that update.
struct Step {
    float         seconds;
    float         level;
    std::uint32_t mode;
    float         hold;
};

void Play(const std::vector<Step>& steps)
{
    CScreenFrame& screen = CScreenFrame::GetInstance();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        screen.UpdateFade(steps[i].seconds);
        EXPECT_FLOAT_EQ(screen.GetFadeLevel(), steps[i].level);
        EXPECT_EQ(screen.GetFadeMode(), steps[i].mode);
        EXPECT_FLOAT_EQ(screen.GetFadeHold(), steps[i].hold);
    }
}

constexpr std::uint32_t In = CScreenFrame::FadingIn, Out = CScreenFrame::FadingOut, Idle = CScreenFrame::FadeIdle;

TEST_F(ScreenTest, FadeOutHoldsBlackThenComesBackByItself)
{
    Screen().FadeOut(2.0f, 3.0f, 0);
    EXPECT_FLOAT_EQ(Screen().GetFadeLevel(), 1.0f);   // the first update computes the level
    // Level falls by 0.5 / 2 = 0.25 per step. At black the mode turns idle and the 3 seconds of
    // hold run down in six steps; the next update starts a one-second fade in and puts the hold
    // back to 5.
    Play({{0.5f, 0.75f, Out, 3.0f}, {0.5f, 0.5f, Out, 3.0f}, {0.5f, 0.25f, Out, 3.0f}, {0.5f, 0.0f, Idle, 3.0f},
          {0.5f, 0.0f, Idle, 2.5f}, {0.5f, 0.0f, Idle, 2.0f}, {0.5f, 0.0f, Idle, 1.5f}, {0.5f, 0.0f, Idle, 1.0f},
          {0.5f, 0.0f, Idle, 0.5f}, {0.5f, 0.0f, Idle, 0.0f}, {0.5f, 0.5f, In, 5.0f}, {0.5f, 1.0f, Idle, 5.0f}});
}

TEST_F(ScreenTest, FadeInReachesFullAndNeverCountsTheHoldAboveBlack)
{
    Screen().FadeOut(0.0f, 5.0f, 0);
    Play({{0.0f, 0.0f, Idle, 5.0f}});
    Screen().FadeIn(1.0f, 0);
    // The hold loses 0.5 on the first step, which began at black, and then stays at 4.5 even
    // through a 10-second update.
    Play({{0.5f, 0.5f, In, 4.5f}, {0.5f, 1.0f, Idle, 4.5f}, {10.0f, 1.0f, Idle, 4.5f}});
    Screen().FadeOut(0.0f, 5.0f, 0);
    Play({{0.0f, 0.0f, Idle, 5.0f}});
    Screen().FadeIn(1.0f, 0);
    // One long step both ends the fade and takes its full 2 seconds off the hold: 5 - 2 = 3.
    Play({{2.0f, 1.0f, Idle, 3.0f}});
}

TEST_F(ScreenTest, BlitsAtLevelZeroDrawBlackAndAtFullLevelUnchanged)
{
    ASSERT_TRUE(SetMode(640, 480, 16));
    CFrame white;
    white.Create(8, 8, 16);
    const CColor colour(255, 255, 255, 255);
    white.Fill(&colour);
    for (float level : {0.0f, 1.0f}) {
        Screen().FadeOut(0.0f, 5.0f, 0);
        Screen().UpdateFade(0.0f);
        // Full level is reached by way of black, so the second round also shows that a fade in
        // undoes the darkening.
        if (level == 1.0f) {
            Screen().FadeIn(0.0f, 0);
            Screen().UpdateFade(0.0f);
        }
        ASSERT_FLOAT_EQ(Screen().GetFadeLevel(), level);
        Screen().BlitAt(&white, 0, 0, GetNormalBlitType());
        ASSERT_TRUE(Screen().Flip());
        EXPECT_EQ(Shown(4, 4), level == 0.0f ? 0u : 0xFFFFFFu);
    }
}

TEST_F(ScreenTest, WaitingFadeReturnsWhenDoneAndShowsTheSnapshotBlack)
{
    ASSERT_TRUE(SetMode(640, 480, 16));
    const CColor colour(255, 255, 255, 255);
    Screen().Fill(&colour);
    ASSERT_TRUE(Screen().Flip());
    // With 1 as last argument the call itself runs the fade to its end, so no UpdateFade is needed
    // before the checks.
    Screen().FadeOut(0.1f, 5.0f, 1);
    EXPECT_EQ(Screen().GetFadeMode(), Idle);
    EXPECT_FLOAT_EQ(Screen().GetFadeLevel(), 0.0f);
    EXPECT_EQ(Shown(100, 100), 0u);
    Screen().FadeIn(0.1f, 1);
    EXPECT_FLOAT_EQ(Screen().GetFadeLevel(), 1.0f);
    EXPECT_EQ(Shown(100, 100), 0u);   // the snapshot was taken of the black screen
}

} // namespace
