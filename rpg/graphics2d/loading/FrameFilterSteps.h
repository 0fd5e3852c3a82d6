#pragma once
// The clean-up steps of the load-processing chain: centring, the alpha and dark thresholds,
// luminance taken as alpha, trimming to the visible content and un-premultiplying.
//
// Steps that only work on unpacked 32-bit pixels answer false on any other frame and leave it
// unchanged; steps that need a CFrame leave other frame objects unchanged. Run-length frames
// are left alone by every step here: their pixels are streams, not rows of pixels.

#include "rpg/graphics2d/loading/FrameFilter.h"

#include <cstdint>

class CFrame;

// Moves the frame's offsets back by half the context's size, so the untrimmed image's centre
// lands on the drawing position.
class CCenterFrameFilter : public CFrameFilter {
public:
    CCenterFrameFilter() : CFrameFilter(FrameFilterCenter) {}
    CFrameFilter* Clone() const override { return new CCenterFrameFilter; }
    bool          Apply(CFrameInterface* frame, const RECT* context) const override;
};

// Clears the alpha of 32-bit pixels whose alpha is below the threshold; colours stay.
class CAlphaThresholdFrameFilter : public CFrameFilter {
public:
    explicit CAlphaThresholdFrameFilter(std::uint32_t threshold)
        : CFrameFilter(FrameFilterAlphaThreshold), m_threshold(threshold) {}
    CFrameFilter* Clone() const override { return new CAlphaThresholdFrameFilter(m_threshold); }
    bool          Apply(CFrameInterface* frame, const RECT* context) const override;
    std::uint32_t GetThreshold() const { return m_threshold; }

private:
    std::uint32_t m_threshold;
};

// Makes dark pixels transparent: for a deep target the brightest channel becomes the alpha of
// 32-bit pixels (24-bit frames are widened first); for the palette screen pixels darker than 40
// in every channel are cleared.
class CLuminanceToAlphaFrameFilter : public CFrameFilter {
public:
    CLuminanceToAlphaFrameFilter() : CFrameFilter(FrameFilterLuminanceToAlpha) {}
    CFrameFilter* Clone() const override { return new CLuminanceToAlphaFrameFilter; }
    bool          Apply(CFrameInterface* frame, const RECT* context) const override;
};

// Clears (all four bytes) the 32-bit pixels whose brightest channel is below the threshold.
class CDarkThresholdFrameFilter : public CFrameFilter {
public:
    explicit CDarkThresholdFrameFilter(std::uint32_t threshold)
        : CFrameFilter(FrameFilterDarkThreshold), m_threshold(threshold) {}
    CFrameFilter* Clone() const override { return new CDarkThresholdFrameFilter(m_threshold); }
    bool          Apply(CFrameInterface* frame, const RECT* context) const override;
    std::uint32_t GetThreshold() const { return m_threshold; }

private:
    std::uint32_t m_threshold;
};

// Cuts the frame to the bounding box of its content, moving the offsets so the visible pixels
// keep their drawing position; a frame without content loses its pixels.
class CTrimFrameFilter : public CFrameFilter {
public:
    CTrimFrameFilter() : CFrameFilter(FrameFilterTrim) {}
    CFrameFilter* Clone() const override { return new CTrimFrameFilter; }
    bool          Apply(CFrameInterface* frame, const RECT* context) const override;
};

// Divides the colours of translucent 32-bit pixels by their alpha, capped so no channel passes
// 255.
class CUnpremultiplyFrameFilter : public CFrameFilter {
public:
    CUnpremultiplyFrameFilter() : CFrameFilter(FrameFilterUnpremultiply) {}
    CFrameFilter* Clone() const override { return new CUnpremultiplyFrameFilter; }
    bool          Apply(CFrameInterface* frame, const RECT* context) const override;
};

// Replaces a 24-bit frame's pixels by their 32-bit copy (opaque), offsets kept.
void    WidenFrameTo32(CFrame* frame);
