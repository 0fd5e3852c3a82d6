/*
 * Swaps a sprite's pixels for painted ones during a single blit. BeginRender finds the CFrame
 * under the entity's sprite, has PrepareFrame copy its colour buffers back to back into scratch
 * memory, then has ApplyToFrame paint from that copy into the frame; EndRender copies the bytes
 * back. The list of saved buffers and the applied flag carry the state between these calls, so
 * each BeginRender needs its EndRender before the next one. PaintBuffer picks a band routine by
 * depth and strength, and the band routines differ only in the small paint functor they hand to
 * one shared row walk. The block methods carry strength, rate and texture index in a fixed byte
 * order.
 */
#include "rpg/world/render/WarpEffect.h"

#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"
#include "rpg/graphics2d/runlength/RunLengthStream.h"
#include "rpg/models/effects/RenderEffectBlockReaderObject.h"
#include "rpg/models/effects/ScratchBuffer.h"
#include "rpg/models/sequences/Sequence.h"
#include "rpg/models/sequences/SequenceList.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/holder/LayerHolder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

constexpr std::uint32_t kCompressionBits = 6;
constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kBanded8 = 2;     // 8-bit run-length: colour streams in every plane
constexpr std::uint32_t kRunLength16 = 4; // 16/24-bit run-length: colour in the pixels and plane 4

// The low byte of a float, truncated (out-of-range values wrap, as the block form allows).
std::uint8_t LowByte(float value)
{
    // Infinity and NaN have no integer value, and converting them would be undefined.
    if (!std::isfinite(value)) return 0;
    // fmod keeps the value within the integer's range, and as 65536 is a multiple of 256 the low
    // byte is unaffected: 382.5 becomes 382, which is stored as 126.
    return static_cast<std::uint8_t>(static_cast<std::int64_t>(std::fmod(static_cast<double>(value), 65536.0)));
}

// The new pixel of each strength band (s: sprite pixel, t: texture pixel).
struct SPaint16 {
    std::uint32_t level;  // 255ths; 255 or more replaces
    std::uint32_t operator()(std::uint32_t s, std::uint32_t t) const
    {
        if (level >= 255) return t;
        // Levels 0 to 254 become weights of 0 to 63 for the 6-bit green and 0 to 31 for the 5-bit
        // red and blue. Level 128 gives 32 of 64 and 16 of 32, exactly half way.
        const std::int32_t k = static_cast<std::int32_t>(level >> 2), k2 = k >> 1;
        auto move = [](std::int32_t from, std::int32_t to, std::int32_t weight, std::int32_t shift) {
            // The shift rounds down, also for negative differences: from 10 to 7 at weight 16 of
            // 32 is -48 >> 5 = -2, giving 8. The result never leaves the range between the two
            // values, so no channel spills into its neighbour when they are packed.
            return from + ((to - from) * weight >> shift);
        };
        const std::int32_t red = move(static_cast<std::int32_t>(s >> 11), static_cast<std::int32_t>(t >> 11), k2, 5);
        const std::int32_t green = move(static_cast<std::int32_t>((s >> 5) & 63), static_cast<std::int32_t>((t >> 5) & 63), k, 6);
        const std::int32_t blue = move(static_cast<std::int32_t>(s & 31), static_cast<std::int32_t>(t & 31), k2, 5);
        return static_cast<std::uint32_t>((red << 11) + (green << 5) + blue) | 1u;  // never the transparent 0
    }
};

// Looks the new pixel up in a 256 x 256 table of palette indices. Exchanging row and column lets
// one uneven mix table serve two bands: for s = 3 and t = 5 the entry is 773 with the sprite first
// and 1283 with the texture first.
struct SPaint8 {
    const std::uint8_t* table;  // null: the texture replaces
    bool                spriteFirst;
    bool                spriteOnly;  // the weakest band: the table's row 0
    std::uint32_t operator()(std::uint32_t s, std::uint32_t t) const
    {
        if (!table) return t;
        if (spriteOnly) return table[s];
        return spriteFirst ? table[s * 256 + t] : table[t * 256 + s];
    }
};

// The frame walk the span routines share.
template <typename Paint>
void PaintRows(const CSimpleWarpEffect::SPaintSpan& span, std::uint32_t bytes, const Paint& paint)
{
    // The source is a copy of the destination taken before painting, so one offset is valid in
    // both. Control bytes are read from the copy and only pixel values are written, which leaves
    // the frame's run structure as it was.
    const auto& [source, destination, rowTable, width, height, x0, y0, texture] = span;
    if (!source || !destination || !rowTable) return;
    const std::uint32_t size = RunLengthBlockSize(source);
    // Masking replaces a modulo only because TextureFrame accepts nothing but power-of-two sizes.
    const std::uint32_t maskX = texture.GetWidth() - 1, maskY = texture.GetHeight() - 1;
    auto load = [bytes](const std::uint8_t* at) { return bytes == 2 ? LoadPixel16(at) : *at; };
    auto store = [bytes](std::uint8_t* at, std::uint32_t value) {
        if (bytes == 2) StorePixel16(at, value);
        else *at = static_cast<std::uint8_t>(value);
    };
    for (std::uint32_t r = 0; r < height; ++r) {
        std::uint32_t at = rowTable[r];
        // Negative offsets wrap correctly in unsigned arithmetic: with y0 = -96 and a texture 128
        // high, row 0 uses texture row 32.
        const std::uint32_t textureRow = static_cast<std::uint32_t>(y0 + static_cast<std::int32_t>(r)) & maskY;
        // The texture's row table counts pixels, whereas the run-length row table above is used as
        // byte offsets.
        const std::uint8_t* texels = texture.GetPixels() + std::size_t{texture.GetRowOffsets()[textureRow]} * bytes;
        std::uint32_t x = static_cast<std::uint32_t>(x0), remaining = width;
        while (remaining > 0 && at < size) {
            const std::uint8_t control = source[at++];
            const std::uint32_t n = control & ((control & RunLengthSkipBit) ? RunLengthSkipMask : RunLengthCountMask);
            // A run longer than the rest of the row would make the unsigned remaining wrap round.
            if (n == 0 || n > remaining) break;
            if (!(control & RunLengthSkipBit)) {
                // A repeat run stores a single value for all its pixels, so it takes the texel
                // under its first pixel for the whole run. Painting each pixel separately would
                // need more bytes than the stream has.
                const std::uint32_t values = (control & RunLengthLiteralBit) ? n : 1;
                // at is no greater than size here, so the subtraction cannot wrap.
                if (values * bytes > size - at) break;
                for (std::uint32_t k = 0; k < values; ++k)
                    store(destination + at + k * bytes, paint(load(source + at + k * bytes), load(texels + ((x + k) & maskX) * bytes)));
                at += values * bytes;
            }
            // Skipped pixels advance x as well, which keeps the texture in place across
            // transparent gaps.
            x += n;
            remaining -= n;
        }
    }
}

// Any other value, including both bits set, yields 0 planes, so nothing is saved or painted.
std::uint32_t ColourPlanes(std::uint32_t compression) { return compression == kBanded8 ? 5 : compression == kRunLength16 ? 2 : 0; }

// The frame's colour streams in painting order: the pixels, then plane 4 down to plane 1.
std::uint8_t* StreamOf(const CFrame& frame, std::uint32_t i)
{
    // The order must match that in RowsOf, since one index selects a stream and its row table.
    // Plane 4 comes second because the 16/24-bit form uses just the first two entries.
    std::uint8_t* const streams[5] = {frame.GetPixels(), frame.GetExtraPlane4(), frame.GetExtraPlane3(), frame.GetExtraPlane2(),
                                      frame.GetExtraPlane1()};
    return streams[i];
}

const std::uint32_t* RowsOf(const CFrame& frame, std::uint32_t i)
{
    const std::uint32_t* const rows[5] = {frame.GetRowOffsets(), frame.GetExtraPlaneRowOffsets4(), frame.GetExtraPlaneRowOffsets3(),
                                          frame.GetExtraPlaneRowOffsets2(), frame.GetExtraPlaneRowOffsets1()};
    return rows[i];
}

// Makes the warp effects that a server sends its clients.
class CSimpleWarpEffectBlockReaderObject : public CRenderEffectBlockReaderObject {
public:
    CSimpleWarpEffectBlockReaderObject() : CRenderEffectBlockReaderObject("CSimpleWarpEffectBlockReaderObject") {}

private:
    CRenderEffect* CreateEffect() const override { return new CSimpleWarpEffect; }
};

const CSimpleWarpEffectBlockReaderObject g_SimpleWarpReader;

}  // namespace

IMPLEMENT_ABSTRACT_CLASS_INFO(CWarpEffect, CRenderEffect, 1.0f)

void CWarpEffect::RegisterProperties(CClassInfo&) {}

void CWarpEffect::WriteToBlock(CMessageBlock& block, bool) const
{
    // Truncation loses a little: strength 0.5 is 127.5, sent as 127 and read back as about 0.498.
    block.WriteU8(LowByte(m_fStrength * 255.0f));
    // The virtual call makes a simple warp send its texture's rate rather than m_fRate. The byte
    // holds up to 31.875 frames per second; 32 would be 256 and wraps to 0.
    block.WriteU8(LowByte(GetFramesPerSecond() * 8.0f));
}

void CWarpEffect::ReadFromBlock(CMessageBlock& block)
{
    std::uint8_t strength = 0, rate = 0;
    block.ReadU8(strength);
    block.ReadU8(rate);
    m_fStrength = static_cast<float>(strength) * (1.0f / 255.0f);
    // CSimpleWarpEffect overrides GetFramesPerSecond, so there this value does not set the
    // animation's speed.
    m_fRate = static_cast<float>(rate) * 0.125f;
}

void CWarpEffect::BeginRender(const SEntityDrawContext& context)
{
    CFrameInterface* sprite = context.sprite ? context.sprite->GetUnderlyingFrame() : nullptr;
    // Yields null for a missing sprite or another kind of frame; PrepareFrame must still be called
    // then, because it clears the state that ApplyToFrame checks.
    auto* frame = dynamic_cast<CFrame*>(sprite);
    PrepareFrame(frame);
    ApplyToFrame(frame);
}

void CWarpEffect::EndRender(const SEntityDrawContext& context)
{
    CFrameInterface* sprite = context.sprite ? context.sprite->GetUnderlyingFrame() : nullptr;
    RestoreFrame(dynamic_cast<CFrame*>(sprite));
}

IMPLEMENT_CLASS_INFO(CSimpleWarpEffect, CWarpEffect, 1.0f)

void CSimpleWarpEffect::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CVirtualArrayItemProperty("Warp Effect", MemberOffset(&CSimpleWarpEffect::m_nWarpEffect), 4, 1,
                                                   &GetAnimatedTextureList(), nullptr, nullptr));
}

void CSimpleWarpEffect::WriteToBlock(CMessageBlock& block, bool ownBlock) const
{
    // A block that cannot name the reader would leave fields nobody reads.
    if (ownBlock && !block.BeginBlock(g_SimpleWarpReader, CRenderEffectBlockReaderObject::kKind)) return;
    // The block, if one was wanted, is already open. Base fields go first, as ReadFromBlock
    // expects them.
    CWarpEffect::WriteToBlock(block, false);
    block.WriteListIndex8(m_nWarpEffect, GetAnimatedTextureList());
}

void CSimpleWarpEffect::ReadFromBlock(CMessageBlock& block)
{
    CWarpEffect::ReadFromBlock(block);
    std::uint8_t index = 0;
    block.ReadListIndex8(index, GetAnimatedTextureList());
    m_nWarpEffect = index;
}

float CSimpleWarpEffect::GetFramesPerSecond() const
{
    const CSequence* texture = GetAnimatedTextureList().GetCount() ? GetAnimatedTextureList().GetAt(m_nWarpEffect) : nullptr;
    return texture ? texture->GetFramesPerSecond() : 0.0f;
}

void CSimpleWarpEffect::PrepareFrame(CFrame* frame)
{
    // Cleared before the early returns, so that a frame which cannot be saved makes ApplyToFrame
    // and RestoreFrame do nothing. This also forgets any earlier save, which is why RestoreFrame
    // has to run first.
    m_nSaved = 0;
    m_bApplied = false;
    if (!frame || !frame->GetPixels()) return;
    const std::uint32_t compression = frame->GetFormatFlags() & kCompressionBits;
    std::uint32_t total = 0;
    if (compression == kUncompressed) {
        // The rows of a plain frame, sized by its bytes per pixel (its row table counts pixels).
        if (frame->GetWidth() == 0 || frame->GetHeight() == 0) return;
        // The last row's start plus one width: a 64 x 96 frame with rows 64 apart has 95 * 64 + 64
        // = 6144 pixels, or 12288 bytes at 16 bits.
        const std::uint32_t pixels = frame->GetRowOffsets()[frame->GetHeight() - 1] + frame->GetWidth();
        m_Saved[m_nSaved++] = {frame->GetPixels(), frame->GetRowOffsets(), 0, pixels * frame->GetBytesPerPixel()};
        total = m_Saved[0].length;
    }
    const std::uint32_t planes = ColourPlanes(compression);
    for (std::uint32_t i = 0; i < planes; ++i) {
        std::uint8_t* buffer = StreamOf(*frame, i);
        // Absent planes leave no gap in m_Saved, so its index is not the plane's index; each entry
        // therefore keeps its own row table.
        if (!buffer) continue;
        SSaved& saved = m_Saved[m_nSaved++];
        // Streams of 300 and 120 bytes get offsets 0 and 300, with a total of 420.
        saved = {buffer, RowsOf(*frame, i), total, RunLengthBlockSize(buffer)};
        total += saved.length;
    }
    // The shared scratch memory when no other effect holds it; otherwise this effect's own.
    m_bSharedScratch = !IsScratchInUse();
    if (m_bSharedScratch) {
        m_pCopy = GetScratchBuffer(total);
    } else {
        if (m_Scratch.size() < total) m_Scratch.resize(total);
        // Taken after the resize, which may move the vector's storage.
        m_pCopy = m_Scratch.data();
    }
    for (std::uint32_t i = 0; i < m_nSaved; ++i) std::memcpy(m_pCopy + m_Saved[i].offset, m_Saved[i].buffer, m_Saved[i].length);
    m_bApplied = true;
}

const CFrame* CSimpleWarpEffect::TextureFrame(std::uint32_t bitsPerPixel) const
{
    const CSequence* texture = GetAnimatedTextureList().GetCount() ? GetAnimatedTextureList().GetAt(m_nWarpEffect) : nullptr;
    const std::uint32_t frames = texture ? texture->GetFrameCount() : 0;
    if (frames == 0) return nullptr;
    const float fps = texture->GetFramesPerSecond();
    std::uint32_t index = 0;
    // A texture without a rate is posed by the strength instead of the clock: with 9 frames,
    // strength 0.5 gives 4.5 and so frame 4, and strength 1 gives the last, frame 8.
    if (fps == 0.0f) {
        const double position = static_cast<double>(frames - 1) * m_fStrength + 0.5;
        index = std::isfinite(position) && position > 0.0 ? static_cast<std::uint32_t>(std::fmod(position, 4294967296.0)) % frames : 0;
    } else {
        // Game time drives the animation, so effects with the same texture stay in step. A time of
        // 2.3 at 10 frames per second is position 23, which is frame 7 of 8.
        const float position = static_cast<float>(CLayerHolder::GetGameTime() * fps);
        index = std::isfinite(position) ? static_cast<std::uint32_t>(static_cast<std::int64_t>(std::nearbyint(position))) % frames : 0;
    }
    const CFrame* frame = texture->GetFrame(index);
    // w & (w - 1) is 0 for powers of two (64 & 63) but not for others (96 & 95 is 64). Zero would
    // pass that test too, hence its own check.
    const bool usable = frame && frame->GetPixels() && frame->GetBitsPerPixel() == bitsPerPixel &&
                        !(frame->GetFormatFlags() & kCompressionBits) && frame->GetWidth() != 0 && frame->GetHeight() != 0 &&
                        (frame->GetWidth() & (frame->GetWidth() - 1)) == 0 && (frame->GetHeight() & (frame->GetHeight() - 1)) == 0;
    return usable ? frame : nullptr;
}

void CSimpleWarpEffect::PaintSpan16Blend(const SPaintSpan& span, std::uint32_t level)
{
    // Capped because SPaint16 treats 255 as a full replacement.
    PaintRows(span, 2, SPaint16{std::min(level, 254u)});
}

void CSimpleWarpEffect::PaintSpan16Replace(const SPaintSpan& span) { PaintRows(span, 2, SPaint16{255u}); }

void CSimpleWarpEffect::PaintSpan8Replace(const SPaintSpan& span) { PaintRows(span, 1, SPaint8{nullptr, true, false}); }

// The 8-bit bands need the palette's mix tables; without them they paint nothing.
void CSimpleWarpEffect::PaintSpan8Band70(const SPaintSpan& span)
{
    if (const std::uint8_t* b = Blend20Table.GetData()) PaintRows(span, 1, SPaint8{b, true, false});
}

void CSimpleWarpEffect::PaintSpan8Band50(const SPaintSpan& span)
{
    if (const std::uint8_t* a = Blend40Table.GetData()) PaintRows(span, 1, SPaint8{a, true, false});
}

void CSimpleWarpEffect::PaintSpan8Band30(const SPaintSpan& span)
{
    // The same table as the 50 band with row and column exchanged, so the two colours trade
    // shares; bands 70 and 10 pair up likewise.
    if (const std::uint8_t* a = Blend40Table.GetData()) PaintRows(span, 1, SPaint8{a, false, false});
}

void CSimpleWarpEffect::PaintSpan8Band10(const SPaintSpan& span)
{
    if (const std::uint8_t* b = Blend20Table.GetData()) PaintRows(span, 1, SPaint8{b, false, false});
}

void CSimpleWarpEffect::PaintSpan8Band0(const SPaintSpan& span)
{
    // Reads only row 0 by the sprite's pixel, so the texel has no influence on the result.
    if (const std::uint8_t* b = Blend20Table.GetData()) PaintRows(span, 1, SPaint8{b, true, true});
}

void CSimpleWarpEffect::PaintBuffer(const SPaintSpan& span, std::uint32_t bitsPerPixel, float strength)
{
    if (bitsPerPixel == 16) {
        if (strength >= 1.0f) return PaintSpan16Replace(span);
        const float level = std::nearbyint(strength * 255.0f);
        // Strength 0.5 rounds to level 128, and 0.999 is held at 254. NaN is replaced first, since
        // clamp would let it through to the integer conversion.
        return PaintSpan16Blend(span, static_cast<std::uint32_t>(std::clamp(std::isnan(level) ? 0.0f : level, 0.0f, 254.0f)));
    }
    if (bitsPerPixel != 8) return;
    // Each test relies on the ones before it having failed: 0.65 lands in the 50 band. NaN fails
    // them all and gets the weakest band.
    if (strength >= 0.9f) PaintSpan8Replace(span);
    else if (strength >= 0.7f) PaintSpan8Band70(span);
    else if (strength >= 0.5f) PaintSpan8Band50(span);
    else if (strength >= 0.3f) PaintSpan8Band30(span);
    else if (strength >= 0.1f) PaintSpan8Band10(span);
    else PaintSpan8Band0(span);
}

void CSimpleWarpEffect::ApplyToFrame(CFrame* frame)
{
    if (!m_bApplied || !frame) return;
    if ((frame->GetFormatFlags() & kCompressionBits) == kUncompressed) {
        // A plain 8-bit frame is darkened through the palette's 40/60 table, whatever the strength.
        if (frame->GetBitsPerPixel() != 8) return;
        const std::uint8_t* darken = Blend40Table.GetData();
        const std::uint32_t* rows = frame->GetRowOffsets();
        for (std::uint32_t r = 0; r < frame->GetHeight(); ++r)
            for (std::uint32_t x = 0; x < frame->GetWidth(); ++x) m_Saved[0].buffer[rows[r] + x] = darken[m_pCopy[rows[r] + x]];
        return;
    }
    const CFrame* texture = TextureFrame(frame->GetBitsPerPixel());
    if (!texture) return;
    // Every stream gets the same size and anchor, so the texture lines up across the planes.
    for (std::uint32_t i = 0; i < m_nSaved; ++i)
        PaintBuffer({m_pCopy + m_Saved[i].offset, m_Saved[i].buffer, m_Saved[i].rowTable, frame->GetWidth(), frame->GetHeight(),
                     frame->GetXOffset(), frame->GetYOffset(), *texture},
                    frame->GetBitsPerPixel(), m_fStrength);
}

// Works from the pointers recorded by PrepareFrame and ignores its argument, so the frame's
// buffers must stay alive and in place between the two calls.
void CSimpleWarpEffect::RestoreFrame(CFrame*)
{
    for (std::uint32_t i = 0; m_bApplied && i < m_nSaved; ++i)
        std::memcpy(m_Saved[i].buffer, m_pCopy + m_Saved[i].offset, m_Saved[i].length);
    // Released only after the copying, as another effect may claim the memory from then on.
    // Clearing the flags below makes a second call harmless.
    if (m_bApplied && m_bSharedScratch) ReleaseScratchBuffer();
    m_nSaved = 0;
    m_bApplied = false;
    m_bSharedScratch = false;
    m_pCopy = nullptr;
}
