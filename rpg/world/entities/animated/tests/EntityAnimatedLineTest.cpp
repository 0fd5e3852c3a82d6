/*
 * Checks how a line entity turns its two ends into horizontal bands 16 pixels high, and what
 * drawing and replication make of them. SetLine orders the ends and builds the bands at once,
 * while ends set as text properties have no bands until Draw. The block tests write a line into a
 * sending message block, copy its bytes into a receiving one and inspect the part that is read
 * from them.
 */
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/entities/animated/EntityAnimatedLine.h"
#include "rpg/world/render/LineRenderObject.h"
#include "rpg/world/replication/EntityBlockFields.h"
#include "rpg/world/tests/EntityTestModels.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class AnimatedLine : public EntityModels {
protected:
    void SetUp() override
    {
        EntityModels::SetUp();
        AddModel("Beam", {{"Stand", 1, 1}});
    }
    std::unique_ptr<CEntityAnimatedLine> MakeLine() { return Make<CEntityAnimatedLine>("Beam"); }
};

using Edges = std::vector<LONG>;
Edges EdgesOf(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

TEST_F(AnimatedLine, BandsAndBoundsFollowTheLinesArea)
{
    struct Case {
        const char*       name;
        float             x1, y1, x2, y2;
        std::vector<RECT> bands;
        RECT              bounds;
    };
    // The line reaches 4 pixels to either side, measured across its direction, and bands start at
    // multiples of 16. The level line at y 100 covers 96 to 104, so its first band starts at 96.
    // At 45 degrees the 4 pixels become 2.83 along each axis: the top lies at -2.83, in the band
    // from -16, and the sides round outwards, -2.83 to -3 and 34.83 to 35.
    const Case cases[] = {
        // The band in which the walk ends is always added, even when the first covers it all.
        {"level", 0, 100, 50, 100, {{0, 96, 50, 112}, {0, 112, 50, 128}}, {0, 96, 50, 128}},
        {"upright", 20, 0, 20, 30, {{16, 0, 24, 16}, {16, 16, 24, 32}}, {16, 0, 24, 32}},
        // Down and to the right: each band reaches as far as the line crosses it.
        {"diagonal", 0, 0, 32, 32,
         {{-3, -16, 6, 0}, {-3, 0, 22, 16}, {10, 16, 35, 32}, {26, 32, 35, 48}},
         {-3, -16, 35, 48}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto line = MakeLine();
        line->SetLine(c.x1, c.y1, c.x2, c.y2);
        ASSERT_EQ(line->GetSegmentCount(), c.bands.size());
        for (std::uint32_t i = 0; i < c.bands.size(); ++i) {
            const RECT& b = c.bands[i];
            EXPECT_EQ(EdgesOf(line->GetSegmentBand(i)), EdgesOf(b)) << i;
        }
        EXPECT_EQ(EdgesOf(line->GetBounds()), EdgesOf(c.bounds));
    }
}

TEST_F(AnimatedLine, EndsAreOrderedByHeightAndAPointLineFacesRight)
{
    auto line = MakeLine();
    // The second end is the higher one, so the ends are swapped. The difference (40, 30) has
    // length 50, which gives (0.8, 0.6): the normal runs along the line, from start to end.
    line->SetLine(50, 50, 10, 20);
    EXPECT_FLOAT_EQ(line->GetStart().x, 10);
    EXPECT_FLOAT_EQ(line->GetStart().y, 20);
    EXPECT_FLOAT_EQ(line->GetEnd().x, 50);
    EXPECT_FLOAT_EQ(line->GetX(), 10);
    EXPECT_FLOAT_EQ(line->GetNormal().x, 0.8f);
    EXPECT_FLOAT_EQ(line->GetNormal().y, 0.6f);
    // A line of length 0 has no direction to divide out, so a fixed one is expected instead of
    // NaN.
    line->SetLine(7, 7, 7, 7);
    EXPECT_FLOAT_EQ(line->GetNormal().x, 1);
    EXPECT_FLOAT_EQ(line->GetNormal().y, 0);
    EXPECT_FLOAT_EQ(line->GetPerpendicularNormal().x, 0);
    EXPECT_FLOAT_EQ(line->GetPerpendicularNormal().y, -1);
}

TEST_F(AnimatedLine, ALineTallerThanTheBandLimitIsBoundedWhole)
{
    auto line = MakeLine();
    // At 16 pixels a band this height would take over 300 bands. The count stops at the limit, yet
    // the bounds must still reach y 5000, or the lower part would be lost.
    line->SetLine(100, 0, 140, 5000);
    EXPECT_EQ(line->GetSegmentCount(), CEntityAnimatedLine::kMaxBands);
    const RECT bounds = line->GetBounds();
    EXPECT_EQ(bounds.top, -16);
    EXPECT_LE(bounds.left, 96);
    EXPECT_GE(bounds.right, 144);
    EXPECT_GE(bounds.bottom, 5000);
}

TEST_F(AnimatedLine, DrawHandsTheVisibleBandsLiftedAndBuildsAFileLinesBandsFirst)
{
    auto line = MakeLine();
    line->SetPropertyFromText("Start", "0,100", nullptr);
    line->SetPropertyFromText("End", "50,100", nullptr);
    line->SetPropertyFromText("PerpenNormal", "0,-1", nullptr);
    // Setting the properties alone builds nothing; the count of 2 after Draw shows that Draw did
    // it.
    ASSERT_EQ(line->GetSegmentCount(), 0u);
    line->SetRenderingHeight(10);
    CRenderList ground, upright;
    const RECT view{0, 0, 800, 100};  // sees the first band only, lifted by 10
    line->Draw(&ground, &upright, &view, 0, nullptr);
    EXPECT_EQ(line->GetSegmentCount(), 2u);
    EXPECT_EQ(ground.GetCount(), 0u);
    ASSERT_EQ(upright.GetCount(), 1u);
    const CRenderObjectBase* band = upright.GetAt(0);
    // The key comes from the band's bottom on the ground, 112, while the drawn y is lifted by 10.
    // Lifting a line must not change what it sorts in front of.
    EXPECT_EQ(band->m_nSortKey, 112 * 8);
    EXPECT_EQ(band->m_nY, 96 - 10);
    EXPECT_EQ(band->m_pOwner, line.get());
    RECT drawn;
    ASSERT_TRUE(line->GetScreenRect(drawn, RectKind::kSorting, nullptr));
    EXPECT_EQ(EdgesOf(drawn), (Edges{0, 86, 50, 118}));
    EXPECT_FALSE(line->GetScreenRect(drawn, RectKind::kBounds, nullptr));
}

class AnimatedLineBlock : public AnimatedLine {
protected:
    void SetUp() override
    {
        AnimatedLine::SetUp();
        CBlockReader* readers[] = {&CEntityAnimatedLine::GetBlockReader()};
        m_sender.BuildReaderList(2, readers, 1);
        m_receiver.BuildReaderList(2, readers, 1);
    }
    CMessageBlock m_sender, m_receiver;
};

TEST_F(AnimatedLineBlock, AClientGetsWholePixelEndsAndColours)
{
    auto line = MakeLine();
    line->SetColors(CColor(255, 0, 0, 255), CColor(0, 0, 255, 255));
    // The fractions are cut towards zero, so -30.9 arrives as -30, not -31. The first end is
    // already the higher one, so the order stays.
    line->SetLine(10.7f, 20.2f, -30.9f, 60.0f);
    EXPECT_EQ(line->WriteToBlock(m_sender, true), 1u);
    m_receiver.AppendBytes(m_sender.GetData(), m_sender.GetSize());
    m_receiver.ReadBlock();
    // Taking the part hands it to the test, which must delete it.
    std::unique_ptr<CLayerPart> made(CLayerPart::TakeLastCreatedPart());
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(made->IsKindOf(CEntityAnimatedLine::GetStaticClassInfo()));
    const auto& copy = static_cast<const CEntityAnimatedLine&>(*made);
    EXPECT_FLOAT_EQ(copy.GetStart().x, 10);
    EXPECT_FLOAT_EQ(copy.GetStart().y, 20);
    EXPECT_FLOAT_EQ(copy.GetEnd().x, -30);
    EXPECT_FLOAT_EQ(copy.GetEnd().y, 60);
    EXPECT_EQ(copy.GetMiddleColor().GetRed(), 255);
    EXPECT_EQ(copy.GetMiddleColor().GetBlue(), 0);
    EXPECT_EQ(copy.GetOutsideColor().GetBlue(), 255);
    EXPECT_EQ(copy.GetSegmentCount(), line->GetSegmentCount());
}

TEST_F(AnimatedLineBlock, APeersShortBlockIsRefusedAndMakesNoLine)
{
    auto line = MakeLine();
    line->SetLine(0, 100, 50, 100);
    line->WriteToBlock(m_sender, true);
    // Three bytes are held back, so the reader runs out of data inside the line's fields. It must
    // throw and leave no half-read part to be taken.
    m_receiver.AppendBytes(m_sender.GetData(), m_sender.GetSize() - 3);
    m_receiver.SetPeerInput(true);
    EXPECT_THROW(m_receiver.ReadBlock(), CMessageBlock::SMalformedMessage);
    EXPECT_EQ(CLayerPart::TakeLastCreatedPart(), nullptr);
}

}  // namespace
