/*
 * Converts frames in place to a lower pixel depth, as a load step or by a direct call to one of
 * the three converters. Apply picks the converter by target depth; the converter sends unpacked
 * pixels through RewritePixels and run-length data through RewriteStreams, and changes the depth
 * flags last. Conversion to 8 bits also reads the shared screen palette and its inverse table,
 * which must be filled beforehand. A converter that returns false has changed neither pixels nor
 * flags.
 */
#include "rpg/graphics2d/loading/ConvertDepthFrameFilter.h"

#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/loading/ErrorDiffusionDither.h"
#include "rpg/graphics2d/loading/FrameFilterSteps.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"
#include "rpg/graphics2d/runlength/RunLengthRewrite.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>

namespace {

constexpr float ByteToUnit = 1.0f / 255.0f;
// Unpacked 32-bit frames with an alpha below this keep their alpha rather than become 24-bit.
constexpr std::uint8_t OpaqueAlpha = 250;

struct Rgb {
    std::uint8_t m_red, m_green, m_blue;
};

// Gives 8-bit channels for a 16-, 24- or 32-bit pixel. A 16-bit value lies low byte first with red
// on top: bytes 00 F8 make 0xF800, so red is entry 31 of the 5-bit table, green and blue entry 0.
// The other depths hold blue, green, red, and an alpha byte is dropped.
Rgb ReadRgb(const std::uint8_t* p, std::uint32_t bits)
{
    if (bits == 16) {
        const std::uint32_t v = p[0] | (p[1] << 8);
        return {static_cast<std::uint8_t>(Expand5To8[v >> 11]), static_cast<std::uint8_t>(Expand6To8[(v >> 5) & 63]),
                static_cast<std::uint8_t>(Expand5To8[v & 31])};
    }
    return {p[2], p[1], p[0]};
}

// Rewrites every unpacked pixel in place, in row order, into outBytes at the same pixel index:
// writes never overtake reads because the new pixels are narrower.
template <class PixelFunction>
void RewritePixels(CFrame* frame, std::uint32_t outBytes, PixelFunction convert)
{
    const std::uint32_t bits  = frame->GetBitsPerPixel();
    const std::uint32_t bytes = bits / 8;
    std::uint8_t*       data  = frame->GetPixels();
    for (std::uint32_t y = 0; y < frame->GetHeight(); ++y) {
        // Row offsets count pixels, not bytes, so one table serves both depths: from 32 to 16
        // bits, pixel 5 is read at byte 20 and written at byte 10.
        const std::size_t row = frame->GetRowOffsets()[y];
        for (std::uint32_t x = 0; x < frame->GetWidth(); ++x)
            convert(data + (row + x) * bytes, data + (row + x) * outBytes);
    }
}

bool HasScreenPaletteTables()
{
    // The inverse table turns a colour into a palette index; the dither also needs the palette, to
    // learn the colour that index really shows and so the error to spread.
    return GetScreenPalette()->GetData() != nullptr && ScreenInverseColorTable.GetData() != nullptr;
}

// A plane's stream of the frame: data and row table.
struct Stream {
    std::uint8_t*  m_pBlock;
    std::uint32_t* m_pRows;
};

Stream MainStream(const CFrame& f) { return {f.GetPixels(), f.GetRowOffsets()}; }
Stream PlaneStream(const CFrame& f, int n)
{
    switch (n) {
    case 1: return {f.GetExtraPlane1(), f.GetExtraPlaneRowOffsets1()};
    case 2: return {f.GetExtraPlane2(), f.GetExtraPlaneRowOffsets2()};
    case 3: return {f.GetExtraPlane3(), f.GetExtraPlaneRowOffsets3()};
    default: return {f.GetExtraPlane4(), f.GetExtraPlaneRowOffsets4()};
    }
}

// Rewrites each present stream; the frame's layers are only changed when every one of them
// checks out, so a corrupt plane leaves the frame as it was.
struct StreamJob {
    Stream           m_stream;
    RunLengthRewrite m_rewrite;
};

// inBytes is the size of a value before the rewrite and holds for all jobs. Absent planes are
// skipped and do not make the result false. The two loops must stay apart: rewriting is in place,
// so a bad stream found halfway would leave the frame with values of two sizes.
bool RewriteStreams(const CFrame& frame, std::uint32_t inBytes, std::initializer_list<StreamJob> jobs)
{
    for (const StreamJob& job : jobs)
        if (job.m_stream.m_pBlock != nullptr &&
            !CheckRunLengthStream(job.m_stream.m_pBlock, job.m_stream.m_pRows, frame.GetWidth(), frame.GetHeight(),
                                  inBytes))
            return false;
    for (const StreamJob& job : jobs)
        if (job.m_stream.m_pBlock != nullptr)
            RewriteRunLengthStream(job.m_stream.m_pBlock, job.m_stream.m_pRows, frame.GetWidth(), frame.GetHeight(),
                                   inBytes, job.m_rewrite);
    return true;
}

bool IsBanded(const CFrame& frame) { return (frame.GetFormatFlags() & FrameBandedRunLength) != 0; }
bool IsAlphaStream(const CFrame& frame) { return (frame.GetFormatFlags() & FrameAlphaRunLength) != 0; }

}  // namespace

bool ConvertFrameTo8(CFrame* frame, bool dither)
{
    const std::uint32_t bits = frame->GetBitsPerPixel();
    // 8-bit frames are refused because ReadRgb would take palette indices for colour bytes.
    if (frame->GetPixels() == nullptr || !HasScreenPaletteTables() || bits == 8)
        return false;
    bool converted = false;
    if (!IsRunLengthFrame(frame)) {
        if (dither) {
            // One ditherer serves the whole frame, since its ring carries errors from each row
            // into the next; it relies on getting every pixel once, in row order. When the chosen
            // colour lies more than 0.5 from the wanted one, the carried error is dropped and the
            // plain colour is matched instead.
            CErrorDiffusionDither ditherer(frame->GetWidth(), 0.5f, GetScreenPalette(), &ScreenInverseColorTable);
            RewritePixels(frame, 1, [&](const std::uint8_t* in, std::uint8_t* out) {
                const Rgb c = ReadRgb(in, bits);
                *out = ditherer.Quantize(c.m_red * ByteToUnit, c.m_green * ByteToUnit, c.m_blue * ByteToUnit);
            });
        } else {
            RewritePixels(frame, 1, [bits](const std::uint8_t* in, std::uint8_t* out) {
                const Rgb c = ReadRgb(in, bits);
                *out        = ScreenInverseColorTable.FindNearestIndex(c.m_red, c.m_green, c.m_blue, 0, 256);
            });
        }
        converted = true;
    } else if (IsBanded(*frame) && bits == 32) {
        converted = RewriteStreams(*frame, 4,
                                   {{MainStream(*frame), RunLengthRewrite::ToIndex},
                                    {PlaneStream(*frame, 4), RunLengthRewrite::ToIndex},
                                    {PlaneStream(*frame, 3), RunLengthRewrite::ToIndex},
                                    {PlaneStream(*frame, 2), RunLengthRewrite::ToIndex},
                                    {PlaneStream(*frame, 1), RunLengthRewrite::ToIndex}});
    } else if (IsBanded(*frame) && bits == 24) {
        converted = RewriteStreams(*frame, 3, {{MainStream(*frame), RunLengthRewrite::ToIndex}});
    } else if (IsAlphaStream(*frame) && bits == 32) {
        // Palette colours for the opaque and translucent layers, the alpha bytes beside them.
        converted = RewriteStreams(*frame, 4,
                                   {{MainStream(*frame), RunLengthRewrite::ToIndex},
                                    {PlaneStream(*frame, 4), RunLengthRewrite::ToIndex},
                                    {PlaneStream(*frame, 3), RunLengthRewrite::ToAlpha}});
    }
    // The flags follow the pixels: the code above still needs the old depth to read them, and
    // after a failure it still describes them.
    if (converted)
        frame->SetBitsPerPixelFlags(8);
    return converted;
}

bool ConvertFrameTo16(CFrame* frame, bool dither)
{
    const std::uint32_t bits = frame->GetBitsPerPixel();
    bool                converted = false;
    if (frame->GetPixels() == nullptr)
        return false;
    if (!IsRunLengthFrame(frame) && (bits == 24 || bits == 32)) {
        // The null tables are fine for TakeError and SpreadError, which never use them; Quantize
        // would.
        CErrorDiffusionDither ditherer(frame->GetWidth(), 0.5f, nullptr, nullptr);
        RewritePixels(frame, 2, [&](const std::uint8_t* in, std::uint8_t* out) {
            const Rgb     c = ReadRgb(in, bits);
            std::uint16_t packed;
            if (dither) {
                float r = c.m_red * ByteToUnit, g = c.m_green * ByteToUnit, b = c.m_blue * ByteToUnit;
                ditherer.TakeError(&r, &g, &b);
                // Runs at most twice per pixel. SpreadError returns true only on its first
                // refusal, having put the wanted colour back into r, g and b for another
                // truncation; the second time it spreads the error and returns false.
                do {
                    r = std::trunc(r * 31.0f) * (1.0f / 31.0f);
                    g = std::trunc(g * 31.0f) * (1.0f / 31.0f);
                    b = std::trunc(b * 31.0f) * (1.0f / 31.0f);
                } while (ditherer.SpreadError(&r, &g, &b));
                // Back to bytes, as PackRGB565 gets them in the plain case. Red 128 is 0.502 of
                // full; times 31 that is 15.56, cut to 15, and 15/31 gives byte 123.
                packed = PackRGB565(static_cast<std::uint32_t>(std::lround(r * 255.0f)),
                                    static_cast<std::uint32_t>(std::lround(g * 255.0f)),
                                    static_cast<std::uint32_t>(std::lround(b * 255.0f)));
            } else {
                packed = PackRGB565(c.m_red, c.m_green, c.m_blue);
            }
            // Input and output overlap in the first pixels, so the pixel has been read completely
            // before this write.
            std::memcpy(out, &packed, 2);
        });
        converted = true;
    } else if (IsAlphaStream(*frame) && bits == 32) {
        converted = RewriteStreams(*frame, 4,
                                   {{MainStream(*frame), RunLengthRewrite::To16},
                                    {PlaneStream(*frame, 4), RunLengthRewrite::To16},
                                    {PlaneStream(*frame, 3), RunLengthRewrite::ToAlpha}});
    } else if (IsAlphaStream(*frame) && bits == 24) {
        converted = RewriteStreams(*frame, 3,
                                   {{PlaneStream(*frame, 3), RunLengthRewrite::To16},
                                    {PlaneStream(*frame, 4), RunLengthRewrite::To16},
                                    {MainStream(*frame), RunLengthRewrite::To16}});
    }
    if (converted)
        frame->SetBitsPerPixelFlags(16);
    return converted;
}

bool ConvertFrameTo24(CFrame* frame)
{
    if (frame->GetBitsPerPixel() != 32 || frame->GetPixels() == nullptr)
        return false;
    bool converted = false;
    if (!IsRunLengthFrame(frame)) {
        bool translucent = false;
        // With an output size of 4 this pass only reads. It must finish before the next pass,
        // which overwrites alpha bytes: a single alpha of 249 keeps the whole frame at 32 bits,
        // while 250 counts as opaque.
        RewritePixels(frame, 4, [&](const std::uint8_t* in, std::uint8_t*) { translucent |= in[3] < OpaqueAlpha; });
        if (translucent)
            return false;
        // memmove, because the ranges overlap: pixel 1 moves from bytes 4 to 6 to bytes 3 to 5.
        RewritePixels(frame, 3, [](const std::uint8_t* in, std::uint8_t* out) { std::memmove(out, in, 3); });
        converted = true;
    } else if (IsAlphaStream(*frame)) {
        converted = RewriteStreams(*frame, 4,
                                   {{MainStream(*frame), RunLengthRewrite::To24},
                                    {PlaneStream(*frame, 4), RunLengthRewrite::To24},
                                    {PlaneStream(*frame, 3), RunLengthRewrite::ToAlpha}});
    }
    if (converted)
        frame->SetBitsPerPixelFlags(24);
    return converted;
}

bool CConvertDepthFrameFilter::Apply(CFrameInterface* target, const RECT*) const
{
    CFrame* frame = target->AsFrame();
    if (frame == nullptr)
        return true;
    // Tested before the depth, as the converters refuse a frame without pixels and would leave its
    // flags unchanged.
    if (frame->GetPixels() == nullptr) {
        frame->SetBitsPerPixelFlags(m_targetBits);
        return true;
    }
    if (frame->GetBitsPerPixel() == m_targetBits)
        return true;
    // The converters' results are dropped on purpose of the contract: a frame with no conversion
    // passes on at its old depth, so later code must read the depth from the frame. A target of 32
    // changes nothing.
    switch (m_targetBits) {
    case 8: ConvertFrameTo8(frame, Dithers()); break;
    case 16: ConvertFrameTo16(frame, Dithers()); break;
    case 24: ConvertFrameTo24(frame); break;
    default: break;
    }
    return true;
}
