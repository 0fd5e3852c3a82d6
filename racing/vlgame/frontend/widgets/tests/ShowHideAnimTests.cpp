// The show/hide fade: fades begun part way, a delayed show, and the blink's turning point.

#include "racing/vlgame/frontend/widgets/ShowHideAnim.h"
#include "racing/vlgame/game/Clock.h"

#include <gtest/gtest.h>

namespace {

class ShowHide : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 64.0f;

    void SetUp() override
    {
        // The clock is shared by the whole program, so each test starts it again from 0. Reset
        // keeps a fixed frame time, so these two calls work in either order.
        datClock::Reset();
        datClock::SetFixedFrameTime(kFrame);
        params.ShowOrHideAnimLength = 1.0f;
        params.InitalAnimDelay = 0.5f;
    }
    // Otherwise the fixed step would carry over into later tests.
    void TearDown() override { datClock::SetVariableFrameTime(); }
    // Frames until the level reaches `level` (at most `limit`).
    int FramesUntil(float level, int limit = 1000)
    {
        for (int i = 1; i <= limit; ++i) {
            datClock::Update();
            anim.Update();
            // An exact match works for 0 and 1, where a fade ends exactly. A level in between may
            // be stepped over and give -1.
            if (anim.GetLevel() == level)
                return i;
        }
        return -1;
    }

    vlFeShowHideAnimParams params;
    // Holds a pointer to params, which is declared first and so outlives it.
    vlFeShowHideAnim       anim{&params};
};

TEST_F(ShowHide, AShowFromPartWayTakesTheRestOfTheLength)
{
    anim.Hide(true);
    anim.Update();
    EXPECT_EQ(anim.GetLevel(), 0.0f);
    // Fade out to about 0.4 (0.6 s of a 1 s hide), then show: the rest of the length to the top.
    anim.Show(true);
    anim.Update();
    anim.Hide(false);
    // 38 frames of 1/64 s are 0.594 s, which leaves a level near 0.406.
    for (int i = 0; i < 38; ++i) {
        datClock::Update();
        anim.Update();
    }
    const float level = anim.GetLevel();
    EXPECT_NEAR(level, 0.4f, 0.01f);
    anim.Show(false);
    EXPECT_TRUE(anim.IsAnimating());
    EXPECT_NEAR(FramesUntil(1.0f) * kFrame, (1.0f - level) * params.ShowOrHideAnimLength, 1.5f * kFrame);
}

TEST_F(ShowHide, ADelayedShowWaitsAtZeroFirst)
{
    anim.Hide(true);
    anim.Update();
    anim.ShowAfterDelay();
    // 30 frames are 0.469 s, just inside the 0.5 s delay.
    for (int i = 0; i < 30; ++i) {
        datClock::Update();
        anim.Update();
        ASSERT_EQ(anim.GetLevel(), 0.0f) << i;
    }
    // About 0.03 s of delay and the 1 s fade remain, within the three frames allowed.
    EXPECT_NEAR(FramesUntil(1.0f) * kFrame, 1.0f, 3 * kFrame);
}

TEST_F(ShowHide, ABlinkTurnsOnExactlyOneUpdateAndDoesNotCountAsAnimating)
{
    anim.BlinkOut();
    int   turns = 0, frames = 0;
    float atTurn = -1.0f;
    while (frames < 200) {
        datClock::Update();
        anim.Update();
        ++frames;
        EXPECT_FALSE(anim.IsAnimating());
        if (anim.HasBlinkTurned()) {
            ++turns;
            atTurn = anim.GetLevel();
        }
        // The level is also 1 before the blink, so the turn must have been seen first.
        if (turns == 1 && anim.GetLevel() == 1.0f)
            break;
    }
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(atTurn, 0.0f);
    // Double speed makes each half 0.5 s, 1 s together.
    EXPECT_NEAR(frames * kFrame, 1.0f, 3 * kFrame);
}

}  // namespace
