#pragma once
// CGlyphFrame
//
// A font's glyph: a frame drawn again and again that never changes once made, so it keeps its
// drawn pixels decoded (CRunLengthMask), and drawing it onto a 16-bit frame at opacity 1 blends
// them a row at a time instead of walking its runs. Seal decodes them once the frame holds its
// final pixels; a frame that cannot be decoded (not a 16-bit alpha run-length frame) keeps nothing
// and is drawn through its runs.
//
// Contract: owned by its font; nothing changes its pixels, size or offsets after Seal. Main
// thread only.

#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/runlength/RunLengthMask.h"

class CGlyphFrame : public CFrame {
public:
    void Seal() { m_mask.Build(*this); }
    const CRunLengthMask* GetRunLengthMask() const override { return m_mask.IsDecoded() ? &m_mask : nullptr; }

private:
    CRunLengthMask m_mask;
};
