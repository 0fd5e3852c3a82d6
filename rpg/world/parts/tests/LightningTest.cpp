// Lightning: the bolt's points and slices, its network block, and a seeded bolt drawn into a
// frame and compared with the picture kept in render/tests/data (written anew with
// UPDATE_WORLD_RENDER_REFERENCE set).

#include "rpg/core/maths/MathTables.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/parts/LightningLayerPart.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

namespace {

std::unique_ptr<CLightningLayerPart> MakeBolt()
{
    // The tables are built before the bolt exists. The defaults used here give a bolt 100 long in
    // X and 25 in Y, so from (50, 40) it ends at (150, 65), which are the ends that the first test
    // expects.
    BuildMathTables();  // as at start-up
    auto bolt = std::make_unique<CLightningLayerPart>();
    bolt->ResetToDefaults();
    bolt->SetPosition(50.0f, 40.0f);
    return bolt;
}

// The slices land in the second list, so its count is the answer. The lists end with this call,
// but the bolt keeps its points and slices, and the tests read them through GetPoints and GetSlice
// afterwards.
std::uint32_t DrawSlices(CLightningLayerPart& bolt)
{
    CRenderList first, second;
    const std::int32_t offset[3] = {0, 0, 0};
    bolt.Draw(&first, &second, nullptr, 0, offset);
    return second.GetCount();
}

TEST(Lightning, BoltsRunFromStartToEndInSlices)
{
    auto bolt = MakeBolt();
    g_FirstRandom.Seed(1234);
    EXPECT_EQ(DrawSlices(*bolt), 1u) << "25 x 0.05 rounds to 1";
    const auto& points = bolt->GetPoints();
    ASSERT_GE(points.size(), 3u);
    EXPECT_EQ(points.front().x, 50.0f);
    EXPECT_EQ(points.front().y, 40.0f);
    EXPECT_EQ(points.back().x, 150.0f);
    EXPECT_EQ(points.back().y, 65.0f);
    EXPECT_EQ(bolt->GetSlice(0).m_nFirstSegment, 0u);
    // N points make N - 1 segments, numbered from 0, so the last segment has index N - 2.
    EXPECT_EQ(bolt->GetSlice(0).m_nLastSegment, static_cast<std::int32_t>(points.size()) - 2);

    const struct {
        float         yLength;
        std::uint32_t slices;
    } cases[] = {{0.0f, 1}, {-15.0f, 1}, {-100.0f, 5}, {300.0f, 15}};
    // The count follows the length without its sign: 15 x 0.05 = 0.75 rounds to 1, 100 gives 5 and
    // 300 gives 15. A length of 0 still gives one slice. The last slice must reach the last
    // segment, or the end of the bolt would not be drawn.
    for (const auto& c : cases) {
        bolt->SetYLength(c.yLength);
        EXPECT_EQ(DrawSlices(*bolt), c.slices) << c.yLength;
        EXPECT_EQ(bolt->GetSlice(c.slices - 1).m_nLastSegment, static_cast<std::int32_t>(bolt->GetPoints().size()) - 2);
    }

    // Width 0: a straight line of many points; a bolt shorter than the shortest segment is one.
    bolt->SetYLength(0.0f);
    bolt->SetWidth(0.0f);
    bolt->BuildBolt();
    for (const auto& point : bolt->GetPoints()) EXPECT_EQ(point.y, 40.0f);
    EXPECT_GT(bolt->GetPoints().size(), 10u);
    // The X length of 3 is below the shortest segment of 5, so only the two end points remain.
    bolt->SetXLength(3.0f);
    bolt->BuildBolt();
    EXPECT_EQ(bolt->GetPoints().size(), 2u);

    // Shortest segments of 0 or no number still end; points are capped.
    bolt->SetXLength(std::numeric_limits<float>::infinity());
    for (float shortest : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()}) {
        bolt->SetMinSegmentLength(shortest);
        bolt->BuildBolt();
        EXPECT_LE(bolt->GetPoints().size(), CLightningLayerPart::kMaxPoints);
    }

    EXPECT_TRUE(bolt->HitTest(-1000, 7, 3));
    EXPECT_FALSE(bolt->HitTest(0, 0, 4));
    RECT rect;
    EXPECT_FALSE(bolt->GetScreenRect(rect, 4, nullptr));
    EXPECT_TRUE(bolt->GetScreenRect(rect, 5, nullptr));
}

TEST(Lightning, TheNetworkBlockPacksLengthsAndColours)
{
    auto bolt = MakeBolt();
    bolt->SetZ(-10.0f);
    CMessageBlock block;
    EXPECT_EQ(bolt->WriteToBlock(block, false), 1u);
    const std::uint8_t* bytes = block.GetData();
    const std::uint32_t size = block.GetSize();
    // ... Z, X Length, Y Length, Height, Width, Min Segment Length, reds, greens, blues.
    ASSERT_GE(size, 14u);
    const std::uint8_t* tail = bytes + size - 14;
    // Z travels with 32768 added: -10 becomes 32758, which keeps negative heights in an unsigned
    // 16-bit value.
    EXPECT_EQ(tail[0] | tail[1] << 8, 32758);
    EXPECT_EQ(tail[2] | tail[3] << 8, 100);
    // 0.25 x 255 = 63.75 is cut to 63, so the copy reads back about 0.247 and not 0.25.
    EXPECT_EQ(tail[8], 63) << "Width 0.25";
    EXPECT_EQ(tail[9] | tail[10] << 8, 4) << "Min Segment Length 5";
    // Each red keeps four bits, the centre's in the upper half: 255 / 17 = 15 and 103 / 17 = 6.
    // Reading gives 6 x 17 = 102 for the edge.
    EXPECT_EQ(tail[11], 0xF6) << "reds 255 and 103";
    // The numbers fit eleven levels 25.5 apart: 10 x 11 + 6 = 116, and level 6 reads back as 153.
    EXPECT_EQ(tail[13], 0x80 | 116) << "blues 255 and 166, both opaque";

    CLightningLayerPart copy;
    copy.ResetToDefaults();
    copy.ReadFromBlock(block);
    EXPECT_EQ(copy.GetZ(), -10.0f);
    EXPECT_EQ(copy.GetWidth(), 63.0f * (1.0f / 255.0f));
    EXPECT_EQ(copy.GetMinSegmentLength(), 5.0f);
    EXPECT_EQ(copy.GetCenterColor().GetRed(), 255);
    EXPECT_EQ(copy.GetEdgeColor().GetRed(), 102);
    EXPECT_EQ(copy.GetEdgeColor().GetBlue(), 153);
    EXPECT_EQ(copy.GetEdgeColor().GetAlpha(), 255);

    // A peer's blues byte of 127 gives at most 255.
    CMessageBlock forged;
    for (std::uint32_t i = 0; i + 3 < size; ++i) forged.WriteU8(bytes[i]);
    // These bytes replace the three colour bytes. The low seven bits of the last are 127 = 11 x 11
    // + 6, and level 11 would be 280.5, more than a colour byte holds.
    forged.WriteU8(0xFF);
    forged.WriteU8(0xFF);
    forged.WriteU8(0xFF);
    copy.ReadFromBlock(forged);
    EXPECT_EQ(copy.GetCenterColor().GetBlue(), 255);
}

TEST(Lightning, ASeededBoltMatchesItsPicture)
{
    auto bolt = MakeBolt();
    bolt->SetYLength(60.0f);
    // The seed has to be set right before the draw, because the points come from this shared
    // generator and any number taken in between would change the picture.
    g_FirstRandom.Seed(77);
    ASSERT_EQ(DrawSlices(*bolt), 3u);
    CFrame frame;
    frame.Create(200, 120, 24);
    for (std::uint32_t i = 0; i < bolt->GetSliceCount(); ++i) bolt->GetSlice(i).Draw(&frame);
    std::string shot(reinterpret_cast<const char*>(frame.GetPixels()), 200 * 120 * 3);
    const std::string reference = std::string(WORLD_RENDER_TEST_DATA) + "/Lightning.raw";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read below. Without a reference file the kept string is empty and the comparison fails.
    if (std::getenv("UPDATE_WORLD_RENDER_REFERENCE")) std::ofstream(reference, std::ios::binary) << shot;
    std::ifstream in(reference, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(shot == kept) << "the bolt differs from " << reference;
    std::uint32_t lit = 0;
    for (char byte : shot) lit += byte != 0;
    // Counts bytes that are not zero, up to three for a pixel, so that a black frame cannot pass
    // by matching a black reference.
    EXPECT_GT(lit, 300u);
}

}  // namespace
