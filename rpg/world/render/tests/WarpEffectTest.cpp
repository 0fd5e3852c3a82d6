// Warp effects: the 5-6-5 blend of a painted pixel, painting a run-length sprite with a texture
// and putting it back, damaged runs, the network block, a sprite drawn through the effect at half
// strength against an image computed here, at 16 and 8 bits, and the shared scratch memory.

#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/tests/PropertyTestSupport.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/palettes/Palette.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"
#include "rpg/graphics2d/runlength/RunLengthFrameFilter.h"
#include "rpg/graphics2d/runlength/RunLengthStream.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"
#include "rpg/models/effects/LastCreatedRenderEffect.h"
#include "rpg/models/effects/ScratchBuffer.h"
#include "rpg/models/sequences/Sequence.h"
#include "rpg/models/sequences/SequenceList.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/windows/themes/MenuHoverBlitType.h"
#include "rpg/world/render/WarpEffect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The sprite's pixel (x, y): the left 4 columns transparent, then a flat colour and a pattern.
std::uint32_t SpritePixel(std::uint32_t x, std::uint32_t y, std::uint32_t bits)
{
    if (x < 4) return 0;
    if (bits == 8) return x < 14 ? 0x42 : 0x80 + x * 3 + y;
    return x < 14 ? 0x4208 : 0x1000 + x * 33 + y;
}

// A sprite of 20 x 4 of that picture, encoded run-length.
void MakeSprite(CFrame& sprite, std::uint32_t bits = 16)
{
    sprite.Create(20, 4, bits);
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 20; ++x) {
            std::uint8_t* at = sprite.GetPixels() + (y * sprite.GetPitch() + x) * (bits / 8);
            if (bits == 16) StorePixel16(at, SpritePixel(x, y, bits));
            else *at = static_cast<std::uint8_t>(SpritePixel(x, y, bits));
        }
    const RECT whole{0, 0, 20, 4};
    ASSERT_TRUE(CRunLengthFrameFilter(CRunLengthFrameFilter::Alpha).Apply(&sprite, &whole));
}

// The texture's pixel (x, y) of its 4 x 4.
std::uint32_t TexturePixel(std::uint32_t x, std::uint32_t y, std::uint32_t bits)
{
    return bits == 16 ? 0x8000 + x * 0x41 + y * 0x300 : 0x10 + x * 16 + y;
}

std::uint32_t PixelAt(const CFrame& frame, std::uint32_t x, std::uint32_t y)
{
    const std::uint8_t* at = frame.GetPixels() + (y * frame.GetPitch() + x) * frame.GetBytesPerPixel();
    return frame.GetBitsPerPixel() == 16 ? LoadPixel16(at) : *at;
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
        CSimpleWarpEffect::PaintBuffer({original.data(), painted.data(), sprite.GetRowOffsets(), 20, 4, 0, 0, texture}, 16,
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
    CSimpleWarpEffect::PaintBuffer({damaged.data(), out.data(), sprite.GetRowOffsets(), 20, 4, 0, 0, texture}, 16, 1.0f);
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
    warp.BeginRender(context);  // no animated texture: the sprite is drawn as it is
    EXPECT_EQ(Bytes(sprite), original);
    warp.EndRender(context);
    EXPECT_EQ(Bytes(sprite), original);

    CFrame plain;
    plain.Create(4, 4, 24);
    context.sprite = &plain;
    warp.BeginRender(context);
    warp.EndRender(context);  // frames that are not run-length are left alone
}

TEST(WarpEffect, TheNetworkBlockCarriesStrengthAndRate)
{
    CSimpleWarpEffect warp;
    warp.ResetToDefaults();
    warp.SetStrength(0.5f);
    CMessageBlock block;
    warp.WriteToBlock(block, false);
    ASSERT_GE(block.GetSize(), 2u);
    EXPECT_EQ(block.GetData()[0], 127);
    EXPECT_EQ(block.GetData()[1], 0) << "no texture: no rate";
    CSimpleWarpEffect copy;
    copy.ReadFromBlock(block);
    EXPECT_EQ(copy.GetStrength(), 127.0f * (1.0f / 255.0f));
}

// The palette's 20/80 and 40/60 mix tables, from a palette of distinct colours, for one test.
class ScopedMixTables {
public:
    ScopedMixTables()
    {
        CPalette* screen = GetScreenPalette();
        screen->SetFormat(1);
        for (std::uint32_t i = 0; i < 256; ++i)
            screen->SetEntry(i, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i * 7));
        Blend20Table.BuildBlendTable(*screen, 0.2f);
        Blend40Table.BuildBlendTable(*screen, 0.4f);
    }
    ~ScopedMixTables()
    {
        for (CPalette* table : {GetScreenPalette(), &Blend20Table, &Blend40Table}) table->SetFormat(0);
    }
};

TEST(WarpEffect, EachEightBitBandStartsAtItsStrength)
{
    ScopedMixTables tables;
    CFrame sprite, texture;
    MakeSprite(sprite, 8);
    texture.Create(4, 4, 8);
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 4; ++x) texture.GetPixels()[y * texture.GetPitch() + x] = static_cast<std::uint8_t>(TexturePixel(x, y, 8));
    const std::vector<std::uint8_t> original = Bytes(sprite);
    // Row 0's repeat run of the flat colour at x = 4 takes texture pixel (0, 0).
    const std::uint32_t s = 0x42, t = TexturePixel(0, 0, 8);
    const std::uint8_t* a = Blend40Table.GetData();
    const std::uint8_t* b = Blend20Table.GetData();
    const struct {
        float         strength;
        std::uint32_t painted;
    } cases[] = {{0.95f, t}, {0.9f, t}, {0.7f, b[s * 256 + t]}, {0.5f, a[s * 256 + t]}, {0.3f, a[t * 256 + s]},
                 {0.1f, b[t * 256 + s]}, {0.05f, b[s]}};
    for (const auto& c : cases) {
        std::vector<std::uint8_t> painted = original;
        CSimpleWarpEffect::PaintBuffer({original.data(), painted.data(), sprite.GetRowOffsets(), 20, 4, 0, 0, texture}, 8,
                                       c.strength);
        EXPECT_EQ(painted[sprite.GetRowOffsets()[0] + 2], c.painted) << c.strength;
    }
}

// A data folder with one animated texture, "Swirl": a single 4 x 4 frame at the screen's depth
// and no frame rate, so the strength picks the frame.
class WarpTexture : public DataFolderTest {
protected:
    void Install(std::uint32_t bits)
    {
        m_depth.reset();  // the earlier depth is put back first, so the test ends at the one it began with
        m_depth = std::make_unique<ScopedScreenDepth>(bits);
        CSequence sequence;
        sequence.ResetToDefaults();
        auto* frame = new CFrame;
        frame->Create(4, 4, bits);
        for (std::uint32_t y = 0; y < 4; ++y)
            for (std::uint32_t x = 0; x < 4; ++x) {
                std::uint8_t* at = frame->GetPixels() + (y * frame->GetPitch() + x) * (bits / 8);
                if (bits == 16) StorePixel16(at, TexturePixel(x, y, bits));
                else *at = static_cast<std::uint8_t>(TexturePixel(x, y, bits));
            }
        sequence.AppendFrame(frame);
        ReadLineInto(*CSequence::GetStaticClassInfo()->FindProperty("Frames Per Second"), &sequence, "x=0\n");
        CMemoryStream stream;
        sequence.WriteBinary(stream);
        Put(std::string("Data/Cache/Animated Textures/Swirl.") + GetSequenceFileExtension(), stream.GetText());
        GetAnimatedTextureList().SetFolder("Animated Textures", "Animated Textures", 0);
    }
    void TearDown() override
    {
        GetAnimatedTextureList().SetFolder("Animated Textures", "Nothing Here", 0);
        m_depth.reset();
        DataFolderTest::TearDown();
    }
    std::unique_ptr<ScopedScreenDepth> m_depth;
};

TEST_F(WarpTexture, HalfStrengthDrawsTheReferenceImageAt16And8Bits)
{
    ScopedMixTables tables;
    for (std::uint32_t bits : {16u, 8u}) {
        Install(bits);
        CFrame sprite;
        MakeSprite(sprite, bits);
        const std::vector<std::uint8_t> original = Bytes(sprite);
        CSimpleWarpEffect warp;
        warp.ResetToDefaults();
        warp.SetStrength(0.5f);
        CFrame target;
        target.Create(22, 5, bits);
        std::memset(target.GetPixels(), 0, std::size_t{target.GetPitch()} * 5 * (bits / 8));
        SEntityDrawContext context;
        context.sprite = &sprite;
        warp.BeginRender(context);
        target.BlitAt(&sprite, 1, 1, GetNormalBlitType());
        warp.EndRender(context);
        EXPECT_EQ(Bytes(sprite), original) << "the sprite is put back";

        // The image: transparent columns leave the background; the flat run is one repeat run
        // painted from the texture at its first x (4); the pattern is literal, pixel by pixel.
        // Half strength is level 128 at 16 bits and the 40/60 table, sprite first, at 8 bits.
        auto painted = [bits](std::uint32_t s, std::uint32_t t) -> std::uint32_t {
            if (bits == 8) return Blend40Table.GetData()[s * 256 + t];
            auto mix = [](std::int32_t a, std::int32_t b, std::int32_t w, std::int32_t shift) { return a + ((b - a) * w >> shift); };
            const std::int32_t r = mix(static_cast<std::int32_t>(s >> 11), static_cast<std::int32_t>(t >> 11), 16, 5);
            const std::int32_t g = mix(static_cast<std::int32_t>((s >> 5) & 63), static_cast<std::int32_t>((t >> 5) & 63), 32, 6);
            const std::int32_t b = mix(static_cast<std::int32_t>(s & 31), static_cast<std::int32_t>(t & 31), 16, 5);
            return static_cast<std::uint32_t>((r << 11) | (g << 5) | b) | 1u;
        };
        for (std::uint32_t y = 0; y < 5; ++y)
            for (std::uint32_t x = 0; x < 22; ++x) {
                std::uint32_t expected = 0;
                if (y >= 1 && x >= 1 && x < 21 && x - 1 >= 4) {
                    const std::uint32_t sx = x - 1, sy = y - 1;
                    expected = painted(SpritePixel(sx, sy, bits), TexturePixel(sx < 14 ? 4 & 3 : sx & 3, sy & 3, bits));
                }
                ASSERT_EQ(PixelAt(target, x, y), expected) << bits << " bits at " << x << ", " << y;
            }
    }
}

TEST_F(WarpTexture, TheMenusHoverTextIsPaintedWithTheHoverEffectsTexture)
{
    Install(16);
    CFrame glyph;
    MakeSprite(glyph, 16);
    const std::vector<std::uint8_t> original = Bytes(glyph);
    SetMenuHoverEffect(0);
    CFrame target;
    target.Create(20, 4, 16);
    std::memset(target.GetPixels(), 0, std::size_t{target.GetPitch()} * 4 * 2);
    CBlitType* hover = GetMenuHoverBlitType();
    hover->SetOpacity(1.0f);
    target.BlitAt(&glyph, 0, 0, hover);
    EXPECT_EQ(Bytes(glyph), original) << "the glyph is put back";
    // Full strength: the texture replaces the ink (the flat run from its first x, 4).
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 4; x < 20; ++x)
            ASSERT_EQ(PixelAt(target, x, y), TexturePixel(x < 14 ? 0 : x & 3, y & 3, 16)) << x << ", " << y;
}

TEST_F(WarpTexture, APlain8BitSpriteIsDarkenedAndTheSharedScratchIsLentToOneEffect)
{
    ScopedMixTables tables;
    Install(8);
    CFrame plain;
    plain.Create(3, 2, 8);
    for (std::uint32_t i = 0; i < 6; ++i) plain.GetPixels()[(i / 3) * plain.GetPitch() + i % 3] = static_cast<std::uint8_t>(40 + i);
    CFrame sprite;
    MakeSprite(sprite, 8);
    const std::vector<std::uint8_t> spriteBytes = Bytes(sprite);

    CSimpleWarpEffect first, second;
    first.ResetToDefaults();
    second.ResetToDefaults();
    second.SetStrength(1.0f);
    SEntityDrawContext plainContext, spriteContext;
    plainContext.sprite = &plain;
    spriteContext.sprite = &sprite;
    first.BeginRender(plainContext);
    EXPECT_TRUE(IsScratchInUse());
    for (std::uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(PixelAt(plain, i % 3, i / 3), Blend40Table.GetData()[40 + i]) << i;
    // A second effect at the same time keeps its own copy; both put their frames back.
    second.BeginRender(spriteContext);
    EXPECT_NE(Bytes(sprite), spriteBytes) << "painted in place";
    second.EndRender(spriteContext);
    EXPECT_TRUE(IsScratchInUse());
    first.EndRender(plainContext);
    EXPECT_FALSE(IsScratchInUse());
    for (std::uint32_t i = 0; i < 6; ++i) EXPECT_EQ(PixelAt(plain, i % 3, i / 3), 40 + i) << i;
    EXPECT_EQ(Bytes(sprite), spriteBytes);
}

TEST_F(WarpTexture, TheBlockReaderMakesTheEffectWithItsTexture)
{
    Install(16);
    CSimpleWarpEffect warp;
    warp.ResetToDefaults();
    warp.SetStrength(0.25f);
    CBlockReader* reader = nullptr;
    for (const CBlockReader* each : CBlockReader::GetRegistry())
        if (std::string(each->GetName()) == "CSimpleWarpEffectBlockReaderObject") reader = const_cast<CBlockReader*>(each);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->GetKind(), 2u);
    // Written as a block of its own, read back through the reader's block.
    CMessageBlock sender, receiver;
    sender.BuildReaderList(2, &reader, 1);
    receiver.BuildReaderList(2, &reader, 1);
    warp.WriteToBlock(sender, true);
    receiver.AppendBytes(sender.GetData(), sender.GetSize());
    receiver.ReadBlock();
    EXPECT_FALSE(receiver.HasMoreData());
    std::unique_ptr<CRenderEffect> made(TakeLastCreatedRenderEffect());
    auto* read = dynamic_cast<CSimpleWarpEffect*>(made.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetStrength(), 63.0f * (1.0f / 255.0f));
}

}  // namespace
