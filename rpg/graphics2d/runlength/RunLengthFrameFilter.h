#pragma once
// The run-length step of the load-processing chain: encodes an unpacked frame in place into the
// stream format of RunLengthStream.h. 8-bit frames become banded frames and 16-bit frames alpha
// frames with only their main stream. 24-bit images (widened to 32 bits first) and 32-bit images
// are split into layers by alpha:
//   banded (variant 0, for the palette screen): main 229 < a, plane 4 178 < a <= 229,
//     plane 3 127 < a <= 178, plane 2 76 < a <= 127, plane 1 25 < a <= 76;
//   alpha (variant 1): main 250 < a, planes 4 and 3 the translucent pixels 5 < a <= 250, plane 3
//     becoming their alpha values when the frame is converted to the screen's format.
// Pixels at or below the lowest bound are dropped. An empty layer leaves its plane null.
// The step keeps the frame's offsets. Main thread only.

#include "rpg/graphics2d/loading/FrameFilter.h"

#include <cstdint>

class CFrame;

class CRunLengthFrameFilter : public CFrameFilter {
public:
    static constexpr std::uint32_t Banded = 0;
    static constexpr std::uint32_t Alpha  = 1;

    explicit CRunLengthFrameFilter(std::uint32_t variant) : CFrameFilter(FrameFilterRunLength), m_variant(variant) {}
    CFrameFilter* Clone() const override { return new CRunLengthFrameFilter(m_variant); }
    // True when done or nothing was to be done (no CFrame, no pixels); false for a frame that is
    // already run-length and for images the chain's depth has no encoding for.
    bool          Apply(CFrameInterface* frame, const RECT* context) const override;
    std::uint32_t GetVariant() const { return m_variant; }

private:
    std::uint32_t m_variant;
};

// Encode a 32-bit image into a banded or an alpha frame for a target depth (8 or 16 for alpha
// frames), dithering the opaque layer first when asked; the offsets stay. False, frame unchanged,
// for a frame that is not unpacked 32-bit or an alpha target other than 8 or 16.
bool EncodeBandedRunLength(CFrame* frame, bool dither);
bool EncodeAlphaRunLength(CFrame* frame, std::uint32_t targetBits, bool dither);

// Makes dest a copy of a 32-bit source with only the pixels low < alpha <= high kept (others all
// zero); dest may be the frame the source was copied from.
void ExtractAlphaBand(CFrame* dest, const CFrame& source, std::uint32_t low, std::uint32_t high);
