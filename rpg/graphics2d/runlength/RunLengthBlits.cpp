/*
 * Draws run-length sources onto frames by pairing each stream of runs with the span routines for
 * the two pixel formats and the opacity. An entry point picks its spans, and the shared helpers
 * check the rectangles, build the row description and hand it to the row loops. Banded frames are
 * drawn layer by layer over the whole rectangle, alpha frames in one pass that takes both streams
 * together. Opaque 16-bit blits can bypass the streams when the source keeps a decoded mask. The
 * routines do no clipping of their own, so both rectangles must already be fitted to their frames.
 */
#include "rpg/graphics2d/runlength/RunLengthBlits.h"

#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"
#include "rpg/graphics2d/runlength/RunLengthMask.h"
#include "rpg/graphics2d/spans/ConversionSpans.h"

#include <algorithm>

namespace {

// The set-up of a run-length blit, written once for any two frames. Called with CFrames (see
// WithFrames) it reads their fields without a call each, which counts for the many small blits of
// sprite slices.
template <class Source>
RunLengthStream MainStreamOf(const Source* source)
{
    return {source->GetPixels(), source->GetRowOffsets()};
}

template <class Source>
RunLengthStream TranslucentStreamOf(const Source* source)
{
    return {source->GetExtraPlane4(), source->GetExtraPlaneRowOffsets4()};
}

// These values belong to the runs of the translucent stream, so they are of use only together with
// TranslucentStreamOf for the same frame.
template <class Source>
RunLengthStream TranslucentAlphaOf(const Source* source)
{
    return {source->GetExtraPlane3(), source->GetExtraPlaneRowOffsets3()};
}

template <class Source, class Dest>
[[gnu::always_inline]] inline std::optional<RunLengthSpanRect> RowsOf(const Source* source, const RECT* sourceRect,
                                                                      Dest* dest, const RECT* destRect,
                                                                      std::uint32_t valueBytes)
{
    // The row count comes from the destination alone, and the columns to draw come from the
    // source. The two rectangles must therefore have equal sizes; a difference is not noticed
    // here.
    const std::int32_t height = destRect->bottom - destRect->top;
    std::uint8_t*      pixels = dest->GetPixels();
    if (destRect->right <= destRect->left || height <= 0 || pixels == nullptr)
        return std::nullopt;
    // The source edges are cast to unsigned, so a negative left or top would become a huge column
    // or row number. valueBytes is the size of one value in the source stream, while the
    // destination's pixel size is asked from the frame: a 16-bit source on a 24-bit frame gives 2
    // and 3.
    return RunLengthSpanRect{{source->GetWidth(), static_cast<std::uint32_t>(sourceRect->top), valueBytes,
                              static_cast<std::uint32_t>(sourceRect->left),
                              static_cast<std::uint32_t>(sourceRect->right), nullptr, dest->GetBytesPerPixel()},
                             height,
                             SpanRowAddresser<std::uint8_t>(dest, pixels, destRect)};
}

// Calls draw(source, dest) with both frames as CFrames when both are, else as they are.
template <class Draw>
[[gnu::always_inline]] inline void WithFrames(const CFrameInterface* source, CFrameInterface* dest, const Draw& draw)
{
    // One frame of another class is enough to send both through the interface. The callback is
    // thus compiled for two pairs of types, and must work with either.
    const CFrame* sourceFrame = source->AsFrame();
    CFrame*       destFrame   = dest->AsFrame();
    if (sourceFrame != nullptr && destFrame != nullptr)
        draw(sourceFrame, destFrame);
    else
        draw(source, dest);
}

// DrawRunLengthAlphaFrame for two frames of known classes; inlined into the 16-bit routines that
// sprite slices take, so that a slice makes one call less on its way to the row loop.
template <class Source, class Dest>
[[gnu::always_inline]] inline void DrawAlphaFrameOf(const Source* source, const RECT* sourceRect, Dest* dest,
                                                    const RECT* destRect, std::uint32_t valueBytes,
                                                    const PlainSpanPair& main, const AlphaSpanPair& translucent)
{
    // An absent stream shows as a null block. With both absent there is nothing to draw, and the
    // rows are not even set up.
    const RunLengthStream mainStream = MainStreamOf(source);
    const RunLengthStream colours    = TranslucentStreamOf(source);
    if (mainStream.m_pBlock == nullptr && colours.m_pBlock == nullptr)
        return;
    // Most frames have no translucent colours, and then no alpha stream to look up.
    const RunLengthStream alpha = colours.m_pBlock != nullptr ? TranslucentAlphaOf(source) : RunLengthStream{};
    if (const std::optional<RunLengthSpanRect> rect = RowsOf(source, sourceRect, dest, destRect, valueBytes))
        DrawRunLengthAlphaSpans(mainStream, colours, alpha, *rect, main, translucent);
}

}  // namespace

// Gives callers outside this file the same set-up through the interface, without the direct field
// access that WithFrames offers.
std::optional<RunLengthSpanRect> RunLengthRowsOf(const CFrameInterface* source, const RECT* sourceRect,
                                                 CFrameInterface* dest, const RECT* destRect,
                                                 std::uint32_t valueBytes)
{
    return RowsOf(source, sourceRect, dest, destRect, valueBytes);
}

void DrawRunLengthStream(const RunLengthStream& stream, const CFrameInterface* source, const RECT* sourceRect,
                         CFrameInterface* dest, const RECT* destRect, std::uint32_t valueBytes,
                         const PlainSpanPair& spans)
{
    // Frames need not have every layer, so an absent stream is a normal case and is left before
    // any frame is asked for its size.
    if (stream.m_pBlock == nullptr)
        return;
    WithFrames(source, dest, [&](const auto* from, auto* to) {
        if (const std::optional<RunLengthSpanRect> rect = RowsOf(from, sourceRect, to, destRect, valueBytes))
            DrawRunLengthSpans(stream, *rect, spans);
    });
}

void DrawRunLengthAlphaFrame(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                             const RECT* destRect, std::uint32_t valueBytes, const PlainSpanPair& main,
                             const AlphaSpanPair& translucent)
{
    WithFrames(source, dest, [&](const auto* from, auto* to) {
        DrawAlphaFrameOf(from, sourceRect, to, destRect, valueBytes, main, translucent);
    });
}

// The caller must have checked that the mask covers sourceRect and that the opacity is 1; neither
// is tested here.
void DrawRunLengthMask(const CRunLengthMask& mask, const RECT& sourceRect, CFrameInterface* dest,
                       const RECT& destRect, bool useMmx)
{
    const std::int32_t width = destRect.right - destRect.left, rows = destRect.bottom - destRect.top;
    std::uint8_t*      pixels = dest->GetPixels();
    if (width <= 0 || rows <= 0 || pixels == nullptr)
        return;
    // The mask may read and write back the undrawn pixels up to the end of the frame's row.
    const std::int32_t rowRoom = std::max(static_cast<std::int32_t>(dest->GetWidth()) - destRect.left, width);
    // The room is measured from the left edge of the destination: in a frame 100 wide, a blit of 8
    // columns at 90 passes 10. It is never less than the width being drawn.
    mask.Draw(sourceRect, SpanRowAddresser<std::uint8_t>(dest, pixels, &destRect), rows, rowRoom, useMmx);
}

namespace {

void DrawAlpha16To16(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                     const RECT* destRect, CBlitType* blitType, bool useMmx)
{
    // This has to come before any drawing, since the blending spans depend on the blend state
    // prepared for the current opacity. The result also rules out the mask below opacity 1,
    // because the mask is drawn opaque.
    const bool opaque = !BeginOpacity(blitType);
    // A frame that keeps its pixels decoded is drawn from them while no run is cut.
    const CRunLengthMask* mask = opaque ? source->GetRunLengthMask() : nullptr;
    // A mask that does not cover the rectangle is no failure; the blit falls through to the
    // streams, whose runs can be cut at any column.
    if (mask != nullptr && mask->Covers(*sourceRect)) {
        DrawRunLengthMask(*mask, *sourceRect, dest, *destRect, useMmx);
        return;
    }
    const RunLengthSpans16 spans = SelectRunLengthSpans16(useMmx, opaque);
    WithFrames(source, dest, [&](const auto* from, auto* to) {
        DrawAlphaFrameOf(from, sourceRect, to, destRect, 2, *spans.m_main, *spans.m_translucent);
    });
}

}  // namespace

// Any number above 3 yields plane 1, so callers have to keep layer below BandedRunLengthLayers
// themselves. Plane 3 is a layer of pixels here, whereas in an alpha frame it carries the alpha
// bytes.
RunLengthStream BandedRunLengthLayer(const CFrameInterface* source, std::uint32_t layer)
{
    switch (layer) {
    case 0: return MainRunLengthStream(source);
    case 1: return TranslucentRunLengthStream(source);
    case 2: return {source->GetExtraPlane3(), source->GetExtraPlaneRowOffsets3()};
    case 3: return {source->GetExtraPlane2(), source->GetExtraPlaneRowOffsets2()};
    default: return {source->GetExtraPlane1(), source->GetExtraPlaneRowOffsets1()};
    }
}

RunLengthStream MainRunLengthStream(const CFrameInterface* source)
{
    return MainStreamOf(source);
}

RunLengthStream TranslucentRunLengthStream(const CFrameInterface* source)
{
    return TranslucentStreamOf(source);
}

RunLengthStream TranslucentAlphaStream(const CFrameInterface* source)
{
    return TranslucentAlphaOf(source);
}

void BlitRleBanded8To8(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                       const RECT* destRect, CBlitType* blitType)
{
    // Layers moved below the copy rung blend through the 8-bit mix tables, which only an 8-bit
    // screen builds; without them those layers are not drawn.
    const bool mixTables = Blend20Table.GetData() != nullptr && Blend40Table.GetData() != nullptr;
    for (std::uint32_t layer = 0; layer < BandedRunLengthLayers; ++layer) {
        // The spans depend on both the layer and the opacity level. A null result ends the blit,
        // so the layers after it are left out too.
        const PlainSpanPair* spans = SelectBandedSpans8(layer, blitType->GetOpacityLevel());
        if (spans == nullptr)
            return;
        // The comparison is by address: the first rung of the ladder copies and needs no mix
        // tables. Any other rung without the tables skips just its own layer, and the loop goes
        // on.
        if (spans == &SpanTables.m_ladder8[0] || mixTables)
            DrawRunLengthStream(BandedRunLengthLayer(source, layer), source, sourceRect, dest, destRect, 1, *spans);
    }
}

void BlitRleBanded8To16(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                        const RECT* destRect, CBlitType*)
{
    // The order matters, as a later layer overwrites an earlier one where both have pixels. Every
    // layer goes through the same palette spans, and the blit type's opacity is not used.
    for (std::uint32_t layer = 0; layer < BandedRunLengthLayers; ++layer)
        DrawRunLengthStream(BandedRunLengthLayer(source, layer), source, sourceRect, dest, destRect, 1, PaletteSpans16);
}

void BlitRle16To16(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                   const RECT* destRect, CBlitType* blitType)
{
    DrawAlpha16To16(source, sourceRect, dest, destRect, blitType, false);
}

// Differs from BlitRle16To16 only in the flag, which reaches both the mask and the choice of
// spans.
void BlitRle16To16Mmx(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                      const RECT* destRect, CBlitType* blitType)
{
    DrawAlpha16To16(source, sourceRect, dest, destRect, blitType, true);
}

// The 2 is the size of a source value; the three bytes of a destination pixel come from the frame.
void BlitRle16To24(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                   const RECT* destRect, CBlitType*)
{
    DrawRunLengthAlphaFrame(source, sourceRect, dest, destRect, 2, Expand565Spans24, Expand565AlphaSpans24);
}

void BlitRle16To32(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                   const RECT* destRect, CBlitType*)
{
    DrawRunLengthAlphaFrame(source, sourceRect, dest, destRect, 2, Expand565Spans32, Expand565AlphaSpans32);
}

void BlitRle24To24(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                   const RECT* destRect, CBlitType* blitType)
{
    // As in the 16-bit blit, the opacity is prepared before the spans are chosen. There is no mask
    // path here, so the streams are read at every opacity.
    const RunLengthSpans24 spans = SelectRunLengthSpans24(!BeginOpacity(blitType));
    DrawRunLengthAlphaFrame(source, sourceRect, dest, destRect, 3, *spans.m_main, *spans.m_translucent);
}
