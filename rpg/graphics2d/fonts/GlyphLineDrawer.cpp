#include "rpg/graphics2d/fonts/GlyphLineDrawer.h"

#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/runlength/RunLengthBlits.h"
#include "rpg/graphics2d/runlength/RunLengthMask.h"

CGlyphLineDrawer::CGlyphLineDrawer(CFrameInterface* frame, CBlitType* blitType) : m_frame(frame), m_blitType(blitType)
{
    // Below opacity 1 and for scaling types every glyph goes through the blit type's own path.
    m_resolved = blitType->GetOpacity() == 1.0f && blitType->IsSameSize() && frame->GetBlitTarget(&m_target);
    if (m_resolved) {
        m_frameX = m_target.frame->GetXOffset();
        m_frameY = m_target.frame->GetYOffset();
    }
}

void CGlyphLineDrawer::Draw(const CFrame* glyph, std::int32_t x, std::int32_t y)
{
    const CRunLengthMask* mask = m_resolved ? glyph->GetRunLengthMask() : nullptr;
    if (mask == nullptr || !DrawFromMask(*mask, glyph, x, y))
        m_frame->BlitAt(glyph, x, y, m_blitType);
}

bool CGlyphLineDrawer::DrawFromMask(const CRunLengthMask& mask, const CFrame* glyph, std::int32_t x, std::int32_t y)
{
    const std::uint32_t flags = mask.GetFrameFormatFlags();
    if (!m_routineKnown || flags != m_routineFlags) {
        m_routine      = m_blitType->FindSpanFunction(glyph, m_target.frame);
        m_routineFlags = flags;
        m_routineKnown = true;
    }
    const bool useMmx = m_routine == BlitRle16To16Mmx;
    if (!useMmx && m_routine != BlitRle16To16)
        return false;

    // The steps of BlitAt through the proxies and CFrame::Blit: the glyph's rectangle placed at
    // (x, y) and moved to the target frame, the source in the glyph's pixel coordinates, both cut
    // to the clip, then the destination in the target frame's pixel coordinates.
    const RECT& at = mask.GetFrameRect();
    const std::int32_t dx = x + m_target.dx, dy = y + m_target.dy;
    RECT destRect{at.left + dx, at.top + dy, at.right + dx, at.bottom + dy};
    RECT sourceRect{0, 0, at.right - at.left, at.bottom - at.top};
    if (!ClipBlitRects(&m_target.clip, &sourceRect, &destRect))
        return true;
    destRect = {destRect.left - m_frameX, destRect.top - m_frameY, destRect.right - m_frameX,
                destRect.bottom - m_frameY};
    if (!m_blitType->FitToSource(glyph, &sourceRect, &destRect))
        return true;
    if (mask.Covers(sourceRect))
        DrawRunLengthMask(mask, sourceRect, m_target.frame, destRect, useMmx);
    else
        m_routine(glyph, &sourceRect, m_target.frame, &destRect, m_blitType);
    return true;
}
