// The session on a real screen mode: its back buffer made again at the screen's size after a mode
// change with everything to be presented, presented by Draw only where it changed, and the
// loading screens fading the screen.

#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/graphics2d/runlength/RunLengthFrameFilter.h"
#include "rpg/graphics2d/screen/DirtyRectFrame.h"
#include "rpg/graphics2d/screen/tests/ScreenTestSupport.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/StartupDataFiles.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"

#include <gtest/gtest.h>

namespace {

class SessionScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        m_previousDepth = GetScreenBitsPerPixel();
        SetScreenBitsPerPixel(16);
        ScreenTest::SetUp();
    }
    void TearDown() override
    {
        GetFrameList().UnloadAll();
        ScreenTest::TearDown();
        GetFrameList().Refresh();
        SetScreenBitsPerPixel(m_previousDepth);
    }

    // "Loading Default" in the frames list: a grey picture of the screen's size.
    static void MakeLoadingPicture(std::uint32_t width, std::uint32_t height)
    {
        CFrame picture;
        picture.Create(width, height, 16);
        const CColor grey(128, 128, 128, 255);
        picture.Fill(&grey);
        WriteFrameFile("Cache/Resources/Loading Default.frm16", picture);
        GetFrameList().Refresh();
    }

    std::uint32_t m_previousDepth = 16;
};

}  // namespace

TEST_F(SessionScreenTest, DrawPresentsTheBackBufferItMadeForTheScreenMode)
{
    std::int32_t width = 0, height = 0;
    ASSERT_TRUE(SetMode(640, 480, 16, &width, &height));
    CTestLayerHolder session(800, 600);
    session.OnScreenModeChanged();
    CDirtyRectFrame* back = session.GetDirtyRectFrame();
    ASSERT_EQ(back->GetWidth(), std::uint32_t(width));
    ASSERT_EQ(back->GetHeight(), std::uint32_t(height));
    EXPECT_EQ(session.GetScreenWidth(), std::uint32_t(width));
    EXPECT_EQ(back->GetBufferCount(), Screen().GetLastBufferIndex() + 1);
    const CDirtyCellGrid& first = back->GetChangedGrid(0);
    EXPECT_TRUE(first.IsCellDirty(0, 0));
    EXPECT_TRUE(first.IsCellDirty(first.GetColumns() - 1, first.GetRows() - 1));

    const CColor white(255, 255, 255, 255);
    RECT box{100, 100, 110, 110};
    back->FillRect(&box, &white);
    session.SetActive(true);
    ASSERT_TRUE(session.Draw());
    EXPECT_EQ(Shown(105, 105), 0xFFFFFFu);
    EXPECT_EQ(Shown(300, 300), 0u);
    // What was presented is no longer waiting in that buffer's grid.
    EXPECT_FALSE(first.IsCellDirty(3, 3));
    EXPECT_FALSE(first.IsCellDirty(10, 10));

    // While frames are off nothing is presented and the changes wait.
    session.SetActive(false);
    back->FillRect(&box, &white);
    const std::uint32_t current = back->GetCurrentBuffer();
    EXPECT_FALSE(session.Draw());
    EXPECT_TRUE(back->GetChangedGrid(current).IsCellDirty(3, 3));
    EXPECT_EQ(back->GetCurrentBuffer(), current);
}

TEST_F(SessionScreenTest, TheWindowTreeKeepsDrawingIntoTheBackBufferAfterAModeChange)
{
    ASSERT_TRUE(SetMode(640, 480, 16));
    CTestLayerHolder session(800, 600);
    session.OnScreenModeChanged();
    CDirtyRectFrame* back = session.GetDirtyRectFrame();
    session.InitWindows(back, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(session.GetScreenWindow(), nullptr);
    session.DrawScreenWindow();

    // A later mode change: the window tree and the session still share one live buffer, which
    // the window covers whole from its next draw.
    std::int32_t width = 0, height = 0;
    ASSERT_TRUE(SetMode(800, 600, 16, &width, &height));
    ASSERT_NE(width, 640);
    session.OnScreenModeChanged();
    EXPECT_EQ(session.GetDirtyRectFrame(), back);
    EXPECT_EQ(back->GetWidth(), std::uint32_t(width));
    EXPECT_EQ(back->GetHeight(), std::uint32_t(height));
    EXPECT_EQ(session.GetViewWidth(), width);
    EXPECT_EQ(session.GetViewHeight(), height);
    session.DrawScreenWindow();
    const RECT covered = session.GetScreenWindow()->GetRect();
    EXPECT_EQ(covered.right, width);
    EXPECT_EQ(covered.bottom, height);
}

TEST_F(SessionScreenTest, OnlyTheOutermostLoadingScreenFadesOutAndEveryEndFadesBackIn)
{
    ASSERT_TRUE(SetMode(640, 480, 16));
    MakeLoadingPicture(640, 480);
    CTestLayerHolder session(640, 480);
    session.OnScreenModeChanged();

    const std::uint32_t drawsBefore = session.GetDrawCount();
    session.BeginLoadingScreen("Start", false);
    EXPECT_TRUE(CLayerHolder::IsLoadingProgressActive());
    EXPECT_EQ(Screen().GetFadeLevel(), 0.0f);   // faded out before the picture went up
    EXPECT_GT(session.GetDrawCount(), drawsBefore);
    EXPECT_EQ(session.GetBackBuffer()->GetPixel(320, 240), session.GetLoadingImage("Start")->GetPixel(320, 240));

    const std::uint32_t drawsOuter = session.GetDrawCount();
    session.BeginLoadingScreen("Inner", false);
    EXPECT_EQ(session.GetDrawCount(), drawsOuter);   // no second fade
    session.EndLoadingScreen();
    EXPECT_TRUE(CLayerHolder::IsLoadingProgressActive());
    EXPECT_EQ(Screen().GetFadeMode(), CScreenFrame::FadingIn);

    Screen().UpdateFade(0.25f);
    session.EndLoadingScreen();
    EXPECT_FALSE(CLayerHolder::IsLoadingProgressActive());
    EXPECT_EQ(Screen().GetFadeMode(), CScreenFrame::FadingIn);
    EXPECT_GT(session.GetDrawCount(), drawsOuter + 1);   // faded out showing the picture
}

TEST_F(SessionScreenTest, ATrimmedRunLengthLoadingPictureGoesUpAtItsOffsets)
{
    ASSERT_TRUE(SetMode(640, 480, 16));
    std::uint32_t grey = 0;
    {
        // The picture's empty top rows were trimmed away when it was prepared: it starts 40 rows
        // down, as a run-length frame.
        CFrame picture;
        picture.Create(640, 440, 16);
        const CColor colour(128, 128, 128, 255);
        picture.Fill(&colour);
        grey = picture.GetPixel(0, 0);
        picture.SetOffset(0, 40);
        const RECT whole{0, 0, 640, 440};
        ASSERT_TRUE(CRunLengthFrameFilter(CRunLengthFrameFilter::Alpha).Apply(&picture, &whole));
        ASSERT_TRUE(IsRunLengthFrame(&picture));
        WriteFrameFile("Cache/Resources/Loading Default.frm16", picture);
        GetFrameList().Refresh();
    }
    CTestLayerHolder session(640, 480);
    session.OnScreenModeChanged();
    ASSERT_NE(grey, 0u);
    session.BeginLoadingScreen("Start", true);
    EXPECT_EQ(session.GetBackBuffer()->GetPixel(320, 20), 0u);
    EXPECT_EQ(session.GetBackBuffer()->GetPixel(320, 40), grey);
    EXPECT_EQ(session.GetBackBuffer()->GetPixel(320, 479), grey);
    EXPECT_EQ(Shown(320, 20), 0u);
    EXPECT_NE(Shown(320, 240), 0u);
    session.EndLoadingScreen();
}

TEST_F(SessionScreenTest, ADrawWhilePresentationIsSuppressedKeepsItsChangesForTheNextFrame)
{
    ASSERT_TRUE(SetMode(640, 480, 16));
    CTestLayerHolder session(640, 480);
    session.OnScreenModeChanged();
    session.SetActive(true);
    ASSERT_TRUE(session.Draw());

    CDirtyRectFrame* back = session.GetDirtyRectFrame();
    const CColor white(255, 255, 255, 255);
    RECT box{100, 100, 110, 110};
    back->FillRect(&box, &white);
    const std::uint32_t current = back->GetCurrentBuffer();
    session.SetPresentationSuppressed(true);
    EXPECT_FALSE(session.Draw());
    EXPECT_TRUE(back->GetChangedGrid(current).IsCellDirty(3, 3));
    EXPECT_NE(Shown(105, 105), 0xFFFFFFu);

    session.SetPresentationSuppressed(false);
    EXPECT_TRUE(session.Draw());
    EXPECT_EQ(Shown(105, 105), 0xFFFFFFu);
}
