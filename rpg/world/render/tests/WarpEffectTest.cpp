// Warp effects: the 5-6-5 blend of a painted pixel, painting a run-length sprite with a texture
// and putting it back, damaged runs, and the network block.

#include "rpg/graphics2d/BlitTables.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/runlength/RunLengthFrameFilter.h"
#include "rpg/graphics2d/runlength/RunLengthStream.h"
#include "rpg/session/net/MessageBlock.h"
#include "rpg/world/render/WarpEffect.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 16-bit sprite of 20 x 4: the left 4 columns transparent, then a flat colour run and a
// pattern, encoded run-length.
void MakeSprite(CFrame& sprite)
{
    sprite.Create(20, 4, 16);
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 20; ++x)
            StorePixel16(sprite.GetPixels() + (y * sprite.GetPitch() + x) * 2, x < 4 ? 0 : x < 14 ? 0x4208 : 0x1000 + x * 33 + y);
    const RECT whole{0, 0, 20, 4};
    ASSERT_TRUE(CRunLengthFrameFilter(CRunLengthFrameFilter::Alpha).Apply(&sprite, &whole));
}

std::vector<std::uint8_t> Bytes(const CFrame& sprite)
{
    return {sprite.GetPixels(), sprite.GetPixels() + RunLengthBlockSize(sprite.GetPixels())};
}

TEST(WarpEffect, PaintingKeepsTheOutlineAndMixesByStrength)
{
    CFrame sprite;
    MakeSprite(sprite);
    CFrame texture;
    texture.Create(8, 8, 16);
    for (std::uint32_t i = 0; i < 64; ++i) StorePixel16(texture.GetPixels() + i * 2, 0xFFFF);

    const std::vector<std::uint8_t> original = Bytes(sprite);
    std::vector<std::uint8_t> painted = original;
    const struct {
        float         strength;
        std::uint32_t flat;  // the painted flat run's pixel
    } cases[] = {{1.0f, 0xFFFF}, {0.5f, 19u << 11 | 39u << 5 | 19u}, {0.0f, 0x4208 | 1u}};  // 0.5: level 128
    for (const auto& c : cases) {
        painted = original;
        CSimpleWarpEffect::PaintBuffer(original.data(), painted.data(), sprite.GetRowOffsets(), 20, 4, 0, 0, texture, 16,
                                       c.strength);
        // Row 0: a skip of 4, then a repeat run of the flat colour, whose one value is painted.
        const std::uint32_t row = sprite.GetRowOffsets()[0];
        ASSERT_EQ(painted[row], original[row]) << "the skip stays";
        ASSERT_EQ(painted[row + 1], original[row + 1]) << "the run's control byte stays";
        EXPECT_EQ(LoadPixel16(&painted[row + 2]), c.flat) << c.strength;
    }

    // Damaged runs end the row: a run of 0 pixels, a run longer than the row.
    std::vector<std::uint8_t> damaged = original;
    damaged[sprite.GetRowOffsets()[1]] = 0x40;  // literal of 0
    damaged[sprite.GetRowOffsets()[2] + 1] = 0x3F;  // repeat of 63 after the skip
    std::vector<std::uint8_t> out = damaged;
    CSimpleWarpEffect::PaintBuffer(damaged.data(), out.data(), sprite.GetRowOffsets(), 20, 4, 0, 0, texture, 16, 1.0f);
    EXPECT_EQ(out[sprite.GetRowOffsets()[1] + 1], damaged[sprite.GetRowOffsets()[1] + 1]);
    EXPECT_EQ(LoadPixel16(&out[sprite.GetRowOffsets()[2] + 2]), LoadPixel16(&damaged[sprite.GetRowOffsets()[2] + 2]));
}

TEST(WarpEffect, ASpriteIsPutBackAfterItsBlit)
{
    CFrame sprite;
    MakeSprite(sprite);
    const std::vector<std::uint8_t> original = Bytes(sprite);
    CSimpleWarpEffect warp;
    warp.ResetToDefaults();
    warp.SetStrength(0.5f);
    SEntityDrawContext context;
    context.sprite = &sprite;
    warp.Apply(context);  // no animated texture: the sprite is drawn as it is
    EXPECT_EQ(Bytes(sprite), original);
    warp.Undo(context);
    EXPECT_EQ(Bytes(sprite), original);

    CFrame plain;
    plain.Create(4, 4, 24);
    context.sprite = &plain;
    warp.Apply(context);
    warp.Undo(context);  // frames that are not run-length are left alone
}

TEST(WarpEffect, TheNetworkBlockCarriesStrengthAndRate)
{
    CSimpleWarpEffect warp;
    warp.ResetToDefaults();
    warp.SetStrength(0.5f);
    CMessageBlock block;
    warp.WriteToBlock(block);
    ASSERT_GE(block.GetSize(), 2u);
    EXPECT_EQ(block.GetData()[0], 127);
    EXPECT_EQ(block.GetData()[1], 0) << "no texture: no rate";
    CSimpleWarpEffect copy;
    copy.ReadFromBlock(block);
    EXPECT_EQ(copy.GetStrength(), 127.0f * (1.0f / 255.0f));
}

}  // namespace
