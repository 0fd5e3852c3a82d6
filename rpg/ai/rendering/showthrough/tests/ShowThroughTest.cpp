// Show-through: what the counting blit type counts (and leaves alone), when an entity counts as
// covered, the opacity ramp, and the always-occlude rectangles.
#include "rpg/ai/rendering/showthrough/AIAlwaysOcclude.h"
#include "rpg/ai/rendering/showthrough/AIShowWhenOccluded.h"
#include "rpg/ai/rendering/showthrough/PixelCountBlitType.h"
#include "rpg/ai/rendering/tests/LocalMapTest.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A sprite row 10 wide: 4 literal pixels 1, 2, 3, 4, then 6 pixels of 7 (main stream only).
void MakeSprite(CFrame* sprite)
{
    sprite->Create(10, 1, 16);
    sprite->TakeRunLengthStream(TakeStream({0, 0, 0, 0, 0x44, 1, 0, 2, 0, 3, 0, 4, 0, 0x06, 7, 0}, {4}),
                                FrameAlphaRunLength);
}

class ShowThroughTest : public LocalMapTest {};

TEST_F(ShowThroughTest, CountsSpritePixelsEqualToTheFrameAndDrawsNothing)
{
    CFrame sprite, dest;
    MakeSprite(&sprite);
    dest.Create(12, 1, 16);
    // The sprite is 1, 2, 3, 4 and six 7s, so columns 0, 2, 4, 5 and 6 match: 5 of 10. Clipped to
    // columns 2 to 5, three of four match. The frame is two pixels wider than the sprite so that
    // its rows do not span the whole width.
    const std::uint16_t under[12] = {1, 9, 3, 9, 7, 7, 7, 9, 9, 9, 5, 5};
    std::memcpy(dest.GetPixels(), under, sizeof(under));
    CPixelCountBlitType& counting = *GetPixelCountBlitType();
    const struct {
        const char*   why;
        RECT          source, target;
        float         opacity;
        std::uint32_t total, matches;
    } cases[] = {
        {"whole sprite", {0, 0, 10, 1}, {0, 0, 10, 1}, 1.0f, 10, 5},
        {"clipped to columns 2-5", {2, 0, 6, 1}, {2, 0, 6, 1}, 1.0f, 4, 3},
        {"below full opacity", {0, 0, 10, 1}, {0, 0, 10, 1}, 0.5f, 0, 0},
    };
    for (const auto& c : cases) {
        CPixelCountBlitType::ResetCounters();
        counting.SetOpacity(c.opacity);
        RECT source = c.source, target = c.target;
        dest.BlitPixels(&sprite, &source, &target, &counting);
        EXPECT_EQ(CPixelCountBlitType::GetTotal(), c.total) << c.why;
        EXPECT_EQ(CPixelCountBlitType::GetMatches(), c.matches) << c.why;
    }
    // The blit type is one shared object, so its opacity has to go back to 1; left at 0.5 it would
    // count nothing, and the narrow-frame check below would pass for the wrong reason.
    counting.SetOpacity(1.0f);
    EXPECT_EQ(std::memcmp(dest.GetPixels(), under, sizeof(under)), 0) << "nothing drawn";

    // At 10 pixels wide, the target from 0 to 10 fills the row, which is the case the span
    // function turns away.
    CFrame narrow;
    narrow.Create(10, 1, 16);
    CPixelCountBlitType::ResetCounters();
    RECT whole{0, 0, 10, 1}, same = whole;
    narrow.BlitPixels(&sprite, &whole, &same, &counting);
    EXPECT_EQ(CPixelCountBlitType::GetTotal(), 0u) << "rows across the whole frame are not counted";
}

TEST_F(ShowThroughTest, LessThanFortyFivePercentVisibleIsCoveredAndTheRampCapsAfterNineFrames)
{
    EXPECT_TRUE(CClientRenderAIShowWhenOccluded::IsCovered(100, 40));
    EXPECT_FALSE(CClientRenderAIShowWhenOccluded::IsCovered(100, 50));
    // Exactly 45 percent is the boundary and still counts as visible.
    EXPECT_FALSE(CClientRenderAIShowWhenOccluded::IsCovered(100, 45));
    EXPECT_TRUE(CClientRenderAIShowWhenOccluded::IsCovered(0, 0)) << "nothing counted";
    CClientRenderAIShowWhenOccluded show;
    // Eight steps of 0.05 reach about 0.40, the ninth 0.45, and a tenth must change nothing.
    for (int frame = 0; frame < 8; ++frame) show.StepOpacity(true);
    EXPECT_LT(show.GetOpacity(), CClientRenderAIShowWhenOccluded::kMaxOpacity);
    show.StepOpacity(true);
    EXPECT_FLOAT_EQ(show.GetOpacity(), CClientRenderAIShowWhenOccluded::kMaxOpacity);
    show.StepOpacity(true);
    EXPECT_FLOAT_EQ(show.GetOpacity(), CClientRenderAIShowWhenOccluded::kMaxOpacity);
    // Nine steps down undo the nine up. The exact comparison with 0 relies on StepOpacity cutting
    // off a small remainder.
    for (int frame = 0; frame < 9; ++frame) show.StepOpacity(false);
    EXPECT_EQ(show.GetOpacity(), 0.0f);
}

TEST_F(ShowThroughTest, AlwaysOccludeRectangleIsAtLeastFivePixelsAndBlocksWhatTouchesIt)
{
    auto* tree = new CTestAnimatedEntity;  // drawn over 98..102 x 98..102
    tree->ResetToDefaults();
    tree->SetPosition(100.0f, 100.0f);
    auto* occlude = new CAIAlwaysOcclude;
    occlude->ResetToDefaults();
    tree->AddAI(occlude);
    m_map->AddLayerPart(tree);
    RECT rect;
    ASSERT_TRUE(occlude->GetOcclusionRect(*tree, rect));
    // 98 + 5 = 103 beats the drawn edge at 102, so the minimum size applies.
    EXPECT_EQ(rect.right, 103);
    EXPECT_EQ(rect.bottom, 103);
    const struct {
        float x;
        // A hero is drawn from x - 2 to x + 2. At 103 it starts at 101, inside 98 to 103; at 105
        // it starts at 103 and only shares the edge. On the left, 97 ends at 99 and overlaps,
        // while 96 ends at 98 and does not.
        bool  inside;
    } cases[] = {{103.0f, true}, {105.0f, false}, {97.0f, true}, {96.0f, false}};
    for (const auto& c : cases) {
        // The hero is never added to the map, so the query can find only the tree.
        CTestAnimatedEntity hero;
        hero.ResetToDefaults();
        hero.SetPosition(c.x, 100.0f);
        EXPECT_EQ(IsInsideAlwaysOccludeRect(hero), c.inside) << c.x;
    }
}

}  // namespace
