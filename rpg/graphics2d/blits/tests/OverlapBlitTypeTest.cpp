#include "rpg/graphics2d/blits/OverlapBlitType.h"

#include "rpg/core/arrays/RowOffsetTable.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The chain's colours after the base colour, then the colour that steps to itself.
constexpr std::uint8_t kChain[][3] = {{1, 250, 8}, {200, 250, 24}, {245, 162, 32}, {250, 3, 40}, {255, 255, 255}};
constexpr std::uint8_t kSelf[3]    = {0, 0, 200};

// The step tables are built once per process from the screen palette of their first use, so every
// test here runs under one palette that holds each chain colour exactly (entries 10 to 16).
class OverlapBlitType : public ::testing::Test {
protected:
    OverlapBlitType() : m_palette(ChainPalette()) {}

    static const CPalette& ChainPalette()
    {
        static CPalette palette;
        MakeTestPalette(&palette);
        palette.SetEntry(10, 1, 150, 16);
        for (std::uint32_t k = 0; k < 5; ++k)
            palette.SetEntry(11 + k, kChain[k][0], kChain[k][1], kChain[k][2]);
        palette.SetEntry(16, kSelf[0], kSelf[1], kSelf[2]);
        return palette;
    }

    // The 16-bit pixels of the chain C0 to C5, then C6.
    static std::vector<std::uint16_t> Chain16()
    {
        std::vector<std::uint16_t> chain{OverlapBaseColor.GetPacked()};
        for (const auto& rgb : kChain)
            chain.push_back(CColor(rgb[0], rgb[1], rgb[2], 255).GetPacked());
        chain.push_back(CColor(kSelf[0], kSelf[1], kSelf[2], 255).GetPacked());
        return chain;
    }

    ScopedScreenPalette m_palette;
    COverlapBlitType    m_type;
};

void Fill16(CFrame* frame, const std::vector<std::uint16_t>& pixels)
{
    std::memcpy(frame->GetPixels(), pixels.data(), pixels.size() * 2);
}

void BlitRect(CFrame* dest, const CFrame& source, RECT rect, CBlitType* type)
{
    dest->BlitPixels(&source, &rect, &rect, type);
}

TEST_F(OverlapBlitType, SixteenBitPixelsStepAlongTheChainByTheirLowByte)
{
    const std::vector<std::uint16_t> chain = Chain16();
    // Cleared pixels: each draw moves them one step; white and the self colour stay.
    CFrame source, dest;
    source.Create(1, 1, 16);
    dest.Create(1, 1, 16);
    Fill16(&dest, {0});
    for (std::uint32_t draw = 0; draw < 8; ++draw) {
        BlitRect(&dest, source, {0, 0, 1, 1}, &m_type);
        EXPECT_EQ(Pixels16(dest)[0], chain[std::min(draw, 5u)]) << "draw " << draw;
    }

    // One draw over off-chain pixels gives 0x00C8, which stays; the source's pixels are not read.
    dest.Create(6, 1, 16);
    source.Create(6, 1, 16);
    Fill16(&source, {0, 7, 0, 0xFFFF, 0, 1});
    Fill16(&dest, {chain[0], 0x1234, chain[5], chain[6], 0x00C8, chain[3]});
    BlitRect(&dest, source, {0, 0, 6, 1}, &m_type);
    EXPECT_EQ(Pixels16(dest), (std::vector<std::uint16_t>{chain[1], 0x00C8, chain[5], chain[6], 0x00C8, chain[4]}));
}

TEST_F(OverlapBlitType, OpacityDoesNotChangeTheStepAndPixelsOutsideTheRectangleStay)
{
    const std::vector<std::uint16_t> chain = Chain16();
    for (const float opacity : {1.0f, 0.5f, 0.0f}) {
        m_type.SetOpacity(opacity);
        CFrame source, dest;
        source.Create(3, 2, 16);
        dest.Create(3, 2, 16);
        Fill16(&dest, std::vector<std::uint16_t>(6, 0));
        BlitRect(&dest, source, {1, 1, 3, 2}, &m_type);
        EXPECT_EQ(Pixels16(dest), (std::vector<std::uint16_t>{0, 0, 0, 0, chain[0], chain[0]})) << opacity;
    }
}

TEST_F(OverlapBlitType, EightBitIndicesStepAlongTheChainInTheScreenPalette)
{
    // The chain colours are entries 10 to 15 of the screen palette, the self colour entry 16.
    CFrame source, dest;
    source.Create(5, 1, 8);
    dest.Create(5, 1, 8);
    const std::uint8_t before[] = {0, 10, 14, 15, 16};
    std::memcpy(dest.GetPixels(), before, 5);
    BlitRect(&dest, source, {0, 0, 5, 1}, &m_type);
    EXPECT_EQ(std::vector<std::uint8_t>(dest.GetPixels(), dest.GetPixels() + 5),
              (std::vector<std::uint8_t>{10, 11, 15, 15, 16}));

    // An index of no chain colour goes to 255.
    const std::uint8_t offChain[] = {1, 9, 17, 200, 100};
    std::memcpy(dest.GetPixels(), offChain, 5);
    BlitRect(&dest, source, {0, 0, 5, 1}, &m_type);
    EXPECT_EQ(std::vector<std::uint8_t>(dest.GetPixels(), dest.GetPixels() + 5),
              (std::vector<std::uint8_t>(5, 255)));
}

TEST_F(OverlapBlitType, RunLengthSourcesStepPixelsUnderBothStreamsOnce)
{
    // Main stream: repeat 20 (0-19), skip 2, literal 3 (22-24), skip 5. Translucent plane: skip 20,
    // repeat 2 (20-21), skip 4, literal 2 (26-27), skip 2. Pixels 25, 28 and 29 are not covered.
    CFrame source;
    source.Create(30, 1, 16);
    source.TakeRunLengthStream(TakeStream({0, 0, 0, 0, 0x14, 0x34, 0x12, 0x82, 0x43, 0, 0, 1, 0, 2, 0, 0x85}, {4}),
                               FrameAlphaRunLength);
    source.TakeExtraPlane(4, TakeStream({0, 0, 0, 0, 0x94, 0x02, 0x11, 0x00, 0x84, 0x42, 0, 0, 9, 9, 0x82}, {4}));
    source.TakeExtraPlane(3, TakeStream({0, 0, 0, 0, 0, 128, 255}, {4}));

    const std::vector<std::uint16_t> chain = Chain16();
    std::vector<std::uint16_t>       cleared(30, 0);
    cleared[25] = 0x1234;
    cleared[28] = chain[0];
    for (const LONG left : {0, 21}) {
        for (const std::uint32_t draws : {1u, 2u}) {
            CFrame dest;
            dest.Create(30, 1, 16);
            Fill16(&dest, cleared);
            for (std::uint32_t d = 0; d < draws; ++d)
                BlitRect(&dest, source, {left, 0, 30, 1}, &m_type);
            std::vector<std::uint16_t> expected = cleared;
            for (LONG x = left; x < 30; ++x)
                if (x != 25 && x < 28)
                    expected[x] = chain[draws - 1];
            EXPECT_EQ(Pixels16(dest), expected) << "left " << left << ", draws " << draws;
        }
    }
}

TEST_F(OverlapBlitType, OtherPairsHaveNoRoutine)
{
    struct Case {
        std::uint32_t sourceBits, destBits;
    };
    for (const Case& c : {Case{8, 16}, Case{16, 8}, Case{16, 32}, Case{24, 24}, Case{32, 32}}) {
        CFrame source, dest;
        source.Create(2, 1, c.sourceBits);
        dest.Create(2, 1, c.destBits);
        EXPECT_EQ(m_type.FindSpanFunction(&source, &dest), nullptr) << c.sourceBits << " to " << c.destBits;
    }
}

}  // namespace
