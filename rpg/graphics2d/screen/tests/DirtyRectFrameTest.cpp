/*
 * Checks a back buffer that remembers, for each buffer of a flip chain, which cells that buffer
 * still lacks. Drawing marks changed grids and an erase grid according to the tracking mode;
 * PresentTo then copies the current buffer's outstanding runs, and AdvanceBuffer moves on to the
 * next one. The first tests look at the grids and at the blits reaching a recording target. The
 * ScreenTest cases present to the real screen and compare what the display shows, which needs the
 * frame's buffer index to move in step with the screen's flips.
 */
#include "ScreenTestSupport.h"

#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/screen/DirtyRectFrame.h"

#include <random>
#include <vector>

namespace {

// Stops at the first dirty cell; a grid without cells counts as clean.
bool AnyDirty(const CDirtyCellGrid& grid)
{
    for (std::uint32_t row = 0; row < grid.GetRows(); ++row)
        for (std::uint32_t column = 0; column < grid.GetColumns(); ++column)
            if (grid.IsCellDirty(column, row))
                return true;
    return false;
}

// A target that remembers the rectangles blitted onto it.
class RecordingFrame : public CFrame {
public:
    bool Blit(const CFrameInterface* source, RECT* sourceRect, RECT* destRect, CBlitType* blitType) override
    {
        // The rectangle is copied before the base call, because it is passed by non-const pointer
        // and could be changed there. It is read without a check, so callers have to pass one.
        blits.push_back(*destRect);
        return CFrame::Blit(source, sourceRect, destRect, blitType);
    }
    // In call order, and it keeps growing until a test clears it, so each phase clears it before
    // counting.
    std::vector<RECT> blits;
};

// A 5-6-5 pixel as the display shows it: each field widened by repeating its top bits.
std::uint32_t Rgb565(std::uint16_t p)
{
    // Repeating the top bits makes full fields reach 255: red 31 gives 248 | 7. The pixel 0x0841
    // has fields 1, 2 and 1, which widen to 8 each, or 0x080808.
    const std::uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
    return ((r << 3) | (r >> 2)) << 16 | ((g << 2) | (g >> 4)) << 8 | ((b << 3) | (b >> 2));
}

TEST(DirtyRectFrameTest, CreateMakesEverythingDirtyAndBufferCountNothing)
{
    CDirtyRectFrame frame;
    frame.Create(100, 70, 16);
    EXPECT_EQ(frame.GetBufferCount(), 3u);
    // 100 x 70 pixels make 4 x 3 cells, so (3, 2) is the last, partly covered one.
    for (std::uint32_t b = 0; b < 3; ++b)
        EXPECT_TRUE(frame.GetChangedGrid(b).IsCellDirty(3, 2));
    EXPECT_TRUE(frame.GetEraseGrid().IsCellDirty(0, 0));
    // Setting the count leaves every grid clean but keeps its size. A test that wants a full first
    // present therefore calls SetAllDirty after this, not before.
    frame.SetBufferCount(2);
    EXPECT_EQ(frame.GetCurrentBuffer(), 0u);
    EXPECT_FALSE(AnyDirty(frame.GetChangedGrid(0)) || AnyDirty(frame.GetChangedGrid(1)) ||
                 AnyDirty(frame.GetEraseGrid()));
    EXPECT_EQ(frame.GetChangedGrid(1).GetColumns(), 4u);
}

TEST(DirtyRectFrameTest, TrackingModesChooseTheGridsBlitsReach)
{
    CFrame sprite;
    sprite.Create(8, 8, 16);
    const CColor red(255, 0, 0, 255);
    sprite.Fill(&red);
    struct Case {
        std::uint32_t mode;
        bool          current, other, erase, drawn;
    };
    // Mode 0 marks the current buffer and the erase grid; mode 3 marks the other buffers too but
    // not the erase grid; mode 4 draws without marking anything.
    const Case cases[] = {{0, true, false, true, true},
                          {2, false, false, false, false},   // nothing erased there: nothing drawn
                          {3, true, true, false, true},
                          {4, false, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CDirtyRectFrame frame;
        frame.Create(64, 64, 16);
        // Also cleans the grids that Create made dirty, so a mark found below can only come from
        // the blit.
        frame.SetBufferCount(3);
        frame.SetDirtyTrackingMode(c.mode);
        // The sprite covers 40..48 in both directions, which lies wholly in cell (1, 1), and pixel
        // (44, 44) is inside it.
        frame.BlitAt(&sprite, 40, 40, GetNormalBlitType());
        EXPECT_EQ(frame.GetChangedGrid(0).IsCellDirty(1, 1), c.current);
        EXPECT_EQ(frame.GetChangedGrid(2).IsCellDirty(1, 1), c.other);
        EXPECT_EQ(frame.GetEraseGrid().IsCellDirty(1, 1), c.erase);
        EXPECT_EQ(frame.GetPixel(44, 44) != 0, c.drawn);
    }
}

TEST(DirtyRectFrameTest, ModeTwoRepaintsOnlyErasedAreasAndClearErasesThem)
{
    CDirtyRectFrame frame;
    frame.Create(64, 64, 16);
    frame.SetBufferCount(3);
    const CColor blue(0, 0, 255, 255);
    RECT box{2, 2, 6, 6};
    frame.FillRect(&box, &blue);
    // Blackens what the erase grid lists and then empties that grid, so the fill has to be
    // repeated below to give mode 2 an area to draw in.
    frame.Clear();
    EXPECT_EQ(frame.GetPixel(3, 3), 0u);
    EXPECT_FALSE(AnyDirty(frame.GetEraseGrid()));

    frame.FillRect(&box, &blue);   // the erase grid knows cell (0, 0) again
    CFrame sprite;
    sprite.Create(64, 64, 16);
    const CColor red(255, 0, 0, 255);
    sprite.Fill(&red);
    // Set only after the fill: in this mode the blit is cut to the erased extent 2..6, although
    // the sprite covers the whole frame.
    frame.SetDirtyTrackingMode(2);
    frame.BlitAt(&sprite, 0, 0, GetNormalBlitType());
    EXPECT_EQ(frame.GetPixel(3, 3), red.GetPacked());   // inside the erased extent
    EXPECT_EQ(frame.GetPixel(10, 10), 0u);              // same cell, outside the extent
    EXPECT_EQ(frame.GetPixel(40, 40), 0u);
}

TEST(DirtyRectFrameTest, PresentCopiesOnlyWhatTheBufferLacks)
{
    CDirtyRectFrame frame;
    frame.Create(256, 128, 16);
    frame.SetBufferCount(2);
    // Has to follow SetBufferCount, which cleans the grids.
    frame.SetAllDirty();
    RecordingFrame target;
    target.Create(256, 128, 16);
    // Each buffer gets everything, then once more what it was given last time.
    for (int i = 0; i < 4; ++i) {
        // Four passes over two buffers give each buffer two presents. After that nothing is
        // outstanding, which is why the small fill below can be expected to cause exactly one
        // blit.
        frame.PresentTo(&target, GetNormalBlitType());
        frame.AdvanceBuffer();
    }
    target.blits.clear();
    const CColor green(0, 255, 0, 255);
    RECT box{40, 40, 50, 45};
    frame.FillRect(&box, &green);
    frame.PresentTo(&target, GetNormalBlitType());
    // The copy is as small as the dirty extent 40..50 by 40..45, not the whole cell 32..64.
    ASSERT_EQ(target.blits.size(), 1u);
    EXPECT_EQ(target.blits[0].left, 40);
    EXPECT_EQ(target.blits[0].bottom, 45);
    EXPECT_EQ(target.GetPixel(45, 42), frame.GetPixel(45, 42));
    // The same buffer again: what was copied last time is copied once more (the shown grid).
    target.blits.clear();
    frame.PresentTo(&target, GetNormalBlitType());
    EXPECT_EQ(target.blits.size(), 1u);
    // A buffer whose check pixel went black is repainted whole.
    target.blits.clear();
    const CColor black(0, 0, 0, 255);
    target.CFrame::SetPixel(0, 0, &black);
    frame.PresentTo(&target, GetNormalBlitType());
    // 128 / 32 = 4 rows; within a row the eight full cells join into one run, but rows are not
    // joined with each other.
    EXPECT_EQ(target.blits.size(), 4u);   // one run per row of cells
}

TEST_F(ScreenTest, RandomDrawingPresentsEveryBufferEqualToTheBackBuffer)
{
    ASSERT_TRUE(SetMode(640, 480, 16));
    CScreenFrame& screen = Screen();
    CDirtyRectFrame frame;
    frame.Create(640, 480, 16);
    // The index of the last buffer plus one is the length of the flip chain. With a different
    // count the grids would describe another buffer than the one being drawn to.
    frame.SetBufferCount(screen.GetLastBufferIndex() + 1);
    frame.SetAllDirty();
    // Blits that reach every buffer (tracking mode 3) of random sprites at random places.
    frame.SetDirtyTrackingMode(3);
    // A fixed seed, so a failing pass comes up again when the test is rerun.
    std::mt19937 random(23);
    for (int pass = 0; pass < 12; ++pass) {
        SCOPED_TRACE(pass);
        for (int i = 0; i < 6; ++i) {
            CFrame sprite;
            sprite.Create(1 + random() % 90, 1 + random() % 60, 16);
            const CColor colour{std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random()), 255};
            sprite.Fill(&colour);
            // Positions run from -20 to 619 and from -20 to 459, so sprites can overhang each side
            // of the frame and the marks have to be clipped like the pixels.
            frame.BlitAt(&sprite, int(random() % 640) - 20, int(random() % 480) - 20, GetNormalBlitType());
        }
        screen.LockSurface();
        frame.PresentTo(&screen, GetNormalBlitType());
        // The lock has to be given back before Flip, which refuses while it is held; AdvanceBuffer
        // comes after the flip so that both move to the next buffer together.
        screen.UnlockSurface();
        ASSERT_TRUE(screen.Flip());
        frame.AdvanceBuffer();
        int differences = 0;
        // Reads every third row to save time and skips (0, 0), where the present leaves its check
        // pixel instead of the picture. Differences are summed so that a bad pass reports one
        // failure, not thousands.
        for (std::uint32_t y = 0; y < 480; y += 3)
            for (std::uint32_t x = (y == 0 ? 1 : 0); x < 640; x += 1)
                differences += Shown(x, y) != Rgb565(std::uint16_t(frame.GetPixel(std::int32_t(x), std::int32_t(y))));
        EXPECT_EQ(differences, 0);
        EXPECT_EQ(Shown(0, 0), 0x080808u);
    }
}

TEST_F(ScreenTest, ChangingTheFadeLevelRepaintsEachBufferWhole)
{
    ASSERT_TRUE(SetMode(640, 480, 16));
    CDirtyRectFrame frame;
    frame.Create(640, 480, 16);
    frame.SetBufferCount(3);
    const CColor white(255, 255, 255, 255);
    frame.Fill(&white);
    // Brings the three buffers to full brightness first. Nothing is drawn afterwards, so later
    // repaints can only come from the changed level.
    for (std::uint32_t b = 0; b < 3; ++b) {
        Screen().LockSurface();
        frame.PresentTo(&Screen(), GetNormalBlitType());
        Screen().UnlockSurface();
        ASSERT_TRUE(Screen().Flip());
        frame.AdvanceBuffer();
    }
    Screen().FadeOut(1.0f, 5.0f, 0);
    // Half of a one-second fade gives level 0.5; the level then stays there, as no further update
    // follows.
    Screen().UpdateFade(0.5f);
    for (std::uint32_t b = 0; b < 3; ++b) {
        Screen().LockSurface();
        frame.PresentTo(&Screen(), GetNormalBlitType());
        Screen().UnlockSurface();
        ASSERT_TRUE(Screen().Flip());
        // Has to be read before AdvanceBuffer, while the current index still names the buffer just
        // presented.
        EXPECT_FLOAT_EQ(frame.GetPresentedBrightness(frame.GetCurrentBuffer()), 0.5f);
        EXPECT_LT(Shown(320, 240), 0xFFFFFFu);   // darker everywhere, not only where drawn
        EXPECT_EQ(Shown(320, 240), Shown(600, 400));
        frame.AdvanceBuffer();
    }
}

} // namespace
