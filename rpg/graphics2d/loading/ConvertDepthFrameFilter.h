#pragma once
// The depth-conversion step of the load-processing chain: brings a frame to the pixel format of
// the screen it was made for (palette indices, 5-6-5, blue-green-red bytes; 32-bit frames stay
// as they are), unpacked pixels in place and run-length streams by rewriting their values. With
// dithering on, unpacked pixels are reduced by error diffusion.
//
// Conversions: unpacked 16/24/32-bit to 8; unpacked 24/32-bit to 16; unpacked 32-bit to 24 when
// no pixel is translucent (alpha below 250); banded streams of 3- or 4-byte values to 8; alpha
// streams of 4-byte values to 8, 16 or 24 (the translucent plane 3 becoming its alpha bytes)
// and of 3-byte values to 16. Any other pair, and streams that do not check out, keep their
// pixels and depth. Main thread only (reads the screen's palette tables).

#include "rpg/graphics2d/loading/FrameFilter.h"

#include <cstdint>

class CFrame;

class CConvertDepthFrameFilter : public CFrameFilter {
public:
    CConvertDepthFrameFilter(std::uint32_t targetBits, bool dither)
        : CFrameFilter(FrameFilterConvertDepth), m_targetBits(targetBits), m_dither(dither ? 1 : 0) {}
    CFrameFilter* Clone() const override { return new CConvertDepthFrameFilter(m_targetBits, m_dither != 0); }
    // Always true; frames without pixels only take the target's depth flags.
    bool          Apply(CFrameInterface* frame, const RECT* context) const override;

    std::uint32_t GetTargetBits() const { return m_targetBits; }
    bool          Dithers() const { return m_dither != 0; }

private:
    std::uint32_t m_targetBits;
    std::uint8_t  m_dither;
};

// Whole-frame conversions; false when the frame has no pixels or its format has no conversion to
// the depth.
bool ConvertFrameTo8(CFrame* frame, bool dither);
bool ConvertFrameTo16(CFrame* frame, bool dither);
bool ConvertFrameTo24(CFrame* frame);
