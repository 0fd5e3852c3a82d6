/*
 * Turns an unpacked frame into a run-length frame in place, splitting 32-bit images by alpha into
 * layers that are encoded as separate streams. Apply picks the encoder from the frame's depth, the
 * variant and the chain's target depth. Both 32-bit encoders copy the frame first, because the
 * frame itself is overwritten with its opaque layer and becomes the main stream, while the fainter
 * layers are cut from the copy and attached as extra planes. Dithering touches the opaque layer
 * alone and has to come before its encoding.
 */
#include "rpg/graphics2d/runlength/RunLengthFrameFilter.h"

#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/loading/ConvertDepthFrameFilter.h"
#include "rpg/graphics2d/loading/ErrorDiffusionDither.h"
#include "rpg/graphics2d/loading/FrameFilterSteps.h"
#include "rpg/graphics2d/runlength/RunLengthEncode.h"

#include <algorithm>
#include <cstddef>

namespace {

// Alpha bounds of the layers, each layer holding low < alpha <= high.
struct AlphaBand {
    std::uint32_t m_low;
    std::uint32_t m_high;
};
constexpr AlphaBand BandedMain     = {229, 255};
// Entry i belongs to plane 4 - i. Neighbouring bands share a bound, excluded as a low and included
// as a high one, so no alpha lands in two layers: 178 goes to plane 3, 179 to plane 4. Moving one
// bound means moving its neighbour's too.
constexpr AlphaBand BandedPlanes[] = {{178, 229}, {127, 178}, {76, 127}, {25, 76}};  // planes 4, 3, 2, 1
constexpr AlphaBand AlphaMain      = {250, 255};
constexpr AlphaBand AlphaTranslucent = {5, 250};

// The 5-6-5 dither never reverts a pixel.
constexpr float NoRevertDistance = 100.8f;

// The depth alone is not enough: the pixel pointer of a run-length frame leads to a stream, which
// must not be read as rows of four-byte pixels.
bool IsUnpacked32(const CFrame& frame)
{
    return frame.GetBitsPerPixel() == 32 && !IsRunLengthFrame(&frame) && frame.GetPixels() != nullptr;
}

void EncodeMainStream(CFrame* frame, RunLengthMember member, std::uint32_t encodingFlag)
{
    frame->TakeRunLengthStream(EncodeRunLengthStream(*frame, member), encodingFlag);
}

void EncodeIntoPlane(CFrame* frame, std::uint32_t plane, const CFrame& band, RunLengthMember member)
{
    frame->TakeExtraPlane(plane, EncodeRunLengthStream(band, member));
}

// Planes 4 and 3 start as the same encoding of the translucent band (the depth conversion later
// keeps the colours in one and the alpha bytes in the other): it is encoded once and copied.
void EncodeIntoTranslucentPlanes(CFrame* frame, const CFrame& band, RunLengthMember member)
{
    // The copy is made before the original is handed over, and each plane gets its own stream
    // because their contents diverge later.
    const RunLengthStream stream = EncodeRunLengthStream(band, member);
    frame->TakeExtraPlane(4, CopyRunLengthStream(stream, band.GetHeight()));
    frame->TakeExtraPlane(3, stream);
}

}  // namespace

// The source must be a different frame from dest, since dest is created anew before any source
// pixel is read. A source that is not unpacked 32-bit leaves dest as it was.
void ExtractAlphaBand(CFrame* dest, const CFrame& source, std::uint32_t low, std::uint32_t high)
{
    if (!IsUnpacked32(source))
        return;
    high = std::min(high, 255u);
    dest->Create(source.GetWidth(), source.GetHeight(), 32);
    for (std::uint32_t y = 0; y < source.GetHeight(); ++y) {
        // Row offsets count pixels; the factor 4 makes them bytes.
        const std::uint8_t* from = source.GetPixels() + std::size_t{source.GetRowOffsets()[y]} * 4;
        std::uint8_t*       to   = dest->GetPixels() + std::size_t{dest->GetRowOffsets()[y]} * 4;
        for (std::uint32_t x = 0; x < source.GetWidth(); ++x, from += 4, to += 4) {
            // With bounds 229 and 255, alpha 229 is cleared and 230 is kept.
            const bool keep = from[3] > low && from[3] <= high;
            for (int i = 0; i < 4; ++i)
                to[i] = keep ? from[i] : 0;
        }
    }
}

bool EncodeBandedRunLength(CFrame* frame, bool dither)
{
    if (!IsUnpacked32(*frame))
        return false;
    CFrame source;
    // The next step discards every pixel outside the main band, so the four planes below can only
    // be cut from this copy.
    source.CopyFrom(frame);
    ExtractAlphaBand(frame, source, BandedMain.m_low, BandedMain.m_high);
    frame->SetOffset(static_cast<std::int16_t>(source.GetXOffset()), static_cast<std::int16_t>(source.GetYOffset()));
    if (dither)
        QuantizeToScreenPalette(frame);
    EncodeMainStream(frame, RunLengthMember::PaletteIndex, FrameBandedRunLength);
    for (std::uint32_t i = 0; i < 4; ++i) {
        const std::uint32_t plane = 4 - i;
        CFrame              band;
        ExtractAlphaBand(&band, source, BandedPlanes[i].m_low, BandedPlanes[i].m_high);
        if (band.HasContent())
            EncodeIntoPlane(frame, plane, band, RunLengthMember::PaletteIndex);
    }
    return true;
}

bool EncodeAlphaRunLength(CFrame* frame, std::uint32_t targetBits, bool dither)
{
    if (!IsUnpacked32(*frame) || (targetBits != 8 && targetBits != 16))
        return false;
    CFrame source;
    source.CopyFrom(frame);
    ExtractAlphaBand(frame, source, AlphaMain.m_low, AlphaMain.m_high);
    frame->SetOffset(static_cast<std::int16_t>(source.GetXOffset()), static_cast<std::int16_t>(source.GetYOffset()));
    CFrame translucent;
    ExtractAlphaBand(&translucent, source, AlphaTranslucent.m_low, AlphaTranslucent.m_high);
    if (targetBits == 16) {
        if (dither) {
            // One ditherer serves all rows from top to bottom, so what it carries over can pass
            // from row to row. The pixels stay four bytes wide, as the Packed565 member expects.
            CErrorDiffusionDither ditherer(frame->GetWidth(), NoRevertDistance, nullptr, nullptr);
            for (std::uint32_t y = 0; y < frame->GetHeight(); ++y)
                DitherRowTo565(frame->GetPixels() + std::size_t{frame->GetRowOffsets()[y]} * 4, frame->GetWidth(),
                               &ditherer);
        }
        EncodeMainStream(frame, RunLengthMember::Packed565, FrameAlphaRunLength);
    } else {
        if (dither)
            QuantizeToScreenPalette(frame);
        EncodeMainStream(frame, RunLengthMember::PaletteIndex, FrameAlphaRunLength);
    }
    if (translucent.HasContent()) {
        // A repeat run stores only its first pixel, and both planes come from this one encoding.
        // For 16 bits a run must therefore agree in colour and, to five bits, in alpha; for 8 bits
        // literal runs keep each pixel's own value.
        const RunLengthMember member = targetBits == 16 ? RunLengthMember::Packed565Alpha : RunLengthMember::LiteralOnly;
        EncodeIntoTranslucentPlanes(frame, translucent, member);
    }
    return true;
}

bool CRunLengthFrameFilter::Apply(CFrameInterface* target, const RECT*) const
{
    CFrame* frame = target->AsFrame();
    if (frame == nullptr || frame->GetPixels() == nullptr)
        return true;
    if (IsRunLengthFrame(frame))
        return false;
    // Read before the frame is widened or rebuilt, and written back at the end on success and
    // failure alike.
    const auto offsetX = static_cast<std::int16_t>(frame->GetXOffset());
    const auto offsetY = static_cast<std::int16_t>(frame->GetYOffset());
    const std::uint32_t targetBits = GetTargetBitsPerPixel();
    // A conversion step that dithers asks for the layers to be dithered as they are encoded.
    const auto* conversion = static_cast<const CConvertDepthFrameFilter*>(FindStep(FrameFilterConvertDepth));
    const bool  dither     = conversion != nullptr && conversion->Dithers();
    bool       result = true;
    switch (frame->GetBitsPerPixel()) {
    case 8: EncodeMainStream(frame, RunLengthMember::Index8, FrameBandedRunLength); break;
    case 16: EncodeMainStream(frame, RunLengthMember::Pixel16, FrameAlphaRunLength); break;
    case 24:
        WidenFrameTo32(frame);
        // Target 8 follows the variant, target 16 gives an alpha frame whatever the variant, and
        // other targets fail. The frame has already been widened by then, so it is 32-bit even
        // after a failure.
        if (targetBits == 8)
            result = m_variant == Banded ? EncodeBandedRunLength(frame, dither)
                                         : EncodeAlphaRunLength(frame, targetBits, dither);
        else
            result = targetBits == 16 && EncodeAlphaRunLength(frame, targetBits, dither);
        break;
    case 32:
        // Here the variant decides first: a banded step ignores the target depth, and an alpha
        // step fails unless it is 8 or 16.
        result = m_variant == Banded ? EncodeBandedRunLength(frame, dither)
                                     : EncodeAlphaRunLength(frame, targetBits, dither);
        break;
    default: result = false; break;
    }
    frame->SetOffset(offsetX, offsetY);
    return result;
}
