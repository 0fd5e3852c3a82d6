/*
 * Checks how a picture is fitted into a cell and how a status icon is drawn partly faded, by
 * reading back the pixels of small frames. Sources are plain white and grounds are black, so a
 * painted area is found as the pixels that are not 0, and an opacity can be read from the red
 * channel. The fixture changes the screen depth, which outlives a test, so it is saved before each
 * test and restored after it.
 */
#include "rpg/screens/common/PictureScaling.h"

#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs a test at 16 bits a pixel and puts the screen depth back afterwards.
class PictureScaling : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousDepth = GetScreenBitsPerPixel();
        SetScreenBitsPerPixel(16);
    }
    // googletest runs this even when a failed ASSERT has ended the test body early, so the changed
    // depth does not reach later tests.
    void TearDown() override { SetScreenBitsPerPixel(m_previousDepth); }

    static std::unique_ptr<CFrame> Solid(std::uint32_t width, std::uint32_t height, const CColor& colour)
    {
        auto frame = std::make_unique<CFrame>();
        frame->Create(width, height, 16);
        frame->Fill(&colour);
        return frame;
    }

    std::uint32_t m_previousDepth = 16;
};

// The rectangle of the frame's pixels that are not black.
RECT Painted(const CFrame& frame)
{
    // The box starts inside out, so the first painted pixel sets all four sides. Right and bottom
    // lie one past the last painted pixel. A wholly black frame keeps right and bottom at 0.
    RECT box{static_cast<LONG>(frame.GetWidth()), static_cast<LONG>(frame.GetHeight()), 0, 0};
    for (std::int32_t y = 0; y < static_cast<std::int32_t>(frame.GetHeight()); ++y)
        for (std::int32_t x = 0; x < static_cast<std::int32_t>(frame.GetWidth()); ++x)
            if (frame.GetPixel(x, y) != 0) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

}  // namespace

TEST_F(PictureScaling, PicturesKeepTheirAspectCentredInTheCell)
{
    // The tighter side sets the scale: 64 x 32 in 35 x 28 is scaled by 35/64, which gives 17.5
    // rows, rounded to 18, with (28 - 18) / 2 = 5 rows above. An odd remainder leaves the smaller
    // half on the left: 35 - 28 = 7 gives 3.
    const struct {
        std::uint32_t sourceWidth, sourceHeight;
        std::int32_t  width, height;
        RECT          painted;
    } cases[] = {
        {80, 40, 40, 40, {0, 10, 40, 30}},    // reduced: 40 x 20 ten rows down
        {20, 20, 35, 28, {3, 0, 31, 28}},     // enlarged: 28 x 28 at x 3
        {64, 32, 35, 28, {0, 5, 35, 23}},     // 35 x 18 from (0, 5)
        {256, 256, 40, 40, {0, 0, 40, 40}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CFrame> source = Solid(c.sourceWidth, c.sourceHeight, CColor(255, 255, 255, 255));
        std::unique_ptr<CFrame> cached;
        ScaleFrameToFit(*source, c.width, c.height, cached);
        ASSERT_NE(cached, nullptr);
        EXPECT_EQ(cached->GetWidth(), static_cast<std::uint32_t>(c.width));
        EXPECT_EQ(cached->GetHeight(), static_cast<std::uint32_t>(c.height));
        const RECT box = Painted(*cached);
        EXPECT_EQ(box.left, c.painted.left) << c.sourceWidth << "x" << c.sourceHeight;
        EXPECT_EQ(box.top, c.painted.top) << c.sourceWidth << "x" << c.sourceHeight;
        EXPECT_EQ(box.right, c.painted.right) << c.sourceWidth << "x" << c.sourceHeight;
        EXPECT_EQ(box.bottom, c.painted.bottom) << c.sourceWidth << "x" << c.sourceHeight;
    }

    // The cached frame is reused and cleared: a smaller picture leaves nothing of the larger.
    std::unique_ptr<CFrame> cached;
    ScaleFrameToFit(*Solid(40, 40, CColor(255, 255, 255, 255)), 40, 40, cached);
    const CFrame* first = cached.get();
    ScaleFrameToFit(*Solid(80, 40, CColor(255, 255, 255, 255)), 40, 40, cached);
    EXPECT_EQ(cached.get(), first);
    // White rows left over from the first picture would make this 0.
    EXPECT_EQ(Painted(*cached).top, 10);
}

TEST_F(PictureScaling, StatusIconFillsFromTheBottom)
{
    std::unique_ptr<CFrame> icon = Solid(4, 30, CColor(255, 255, 255, 255));
    // Per case, the opacity expected of each row from the top.
    auto opacityOfRow = [](float fraction, std::int32_t row) {
        if (fraction >= 1.0f) return 1.0f;
        if (fraction <= 0.0f) return 0.35f;
        if (fraction == 0.5f) return row < 15 ? 0.35f : 1.0f;
        // At 0.52 the top 14.4 rows are unfilled, so row 14 is 0.6 filled: 0.35 + 0.6 * 0.65 =
        // 0.74.
        return row < 14 ? 0.35f : row == 14 ? 0.74f : 1.0f;  // 0.52: 15.6 rows filled
    };
    for (float fraction : {0.0f, 0.5f, 0.52f, 1.0f}) {
        std::unique_ptr<CFrame> screen = Solid(10, 40, CColor(0, 0, 0, 255));
        DrawStatusIcon(*icon, fraction, *screen, 3, 5);
        // The icon covers columns 3 to 6 and rows 5 to 34, so these two pixels lie right against
        // its left and top edges.
        EXPECT_EQ(screen->GetPixel(2, 10), 0u);  // nothing outside the icon
        EXPECT_EQ(screen->GetPixel(5, 4), 0u);
        for (std::int32_t row = 0; row < 30; ++row) {
            CColor colour;
            ASSERT_TRUE(screen->GetPixelColor(4, 5 + row, &colour));
            // White over black makes red / 255 the opacity itself. The tolerance takes up the
            // coarse colour steps of a 16-bit pixel.
            EXPECT_NEAR(colour.GetRed() / 255.0f, opacityOfRow(fraction, row), 0.05f)
                << "fraction " << fraction << " row " << row;
        }
    }
}
