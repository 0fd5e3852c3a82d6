#pragma once
// CGlyphLineDrawer
//
// Draws the glyphs of one text line into a frame through a blit type, with the pixels that
// BlitAt gives glyph by glyph, but with the work that is the same for every glyph done once:
// where the frame and its proxies send a blit (CFrameInterface::GetBlitTarget) and which routine
// the blit type picks. While that is the 16-bit run-length routine at opacity 1, a glyph that
// keeps its pixels decoded (CRunLengthMask) is moved, clipped and blended straight from them;
// any other glyph, frame or blit type is drawn through BlitAt.
//
// Lives for one line: nothing may change the frame, its proxies or the blit type while it draws.
// Main thread only.

#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/graphics2d/blits/BlitType.h"

#include <cstdint>

class CFrame;
class CRunLengthMask;

class CGlyphLineDrawer {
public:
    CGlyphLineDrawer(CFrameInterface* frame, CBlitType* blitType);

    // As frame->BlitAt(glyph, x, y, blitType).
    void Draw(const CFrame* glyph, std::int32_t x, std::int32_t y);

private:
    // Draws the glyph from its mask; false (nothing drawn) when the blit type's routine for it
    // does not draw masks.
    bool DrawFromMask(const CRunLengthMask& mask, const CFrame* glyph, std::int32_t x, std::int32_t y);

    CFrameInterface* m_frame;     // borrowed
    CBlitType*       m_blitType;  // borrowed
    SBlitTarget      m_target;
    bool             m_resolved = false;  // m_target holds where blits land, at opacity 1
    std::int32_t     m_frameX = 0, m_frameY = 0;  // the target frame's drawing offsets

    // The routine the blit type picks for glyphs of m_routineFlags, once a glyph asked.
    bool          m_routineKnown = false;
    std::uint32_t m_routineFlags = 0;
    SpanFunction  m_routine = nullptr;
};
