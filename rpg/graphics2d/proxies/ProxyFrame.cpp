/*
 * Implements four frames that hand their work to m_pTarget. The clipping ones first cut the
 * rectangle, line or point and skip the target when nothing is left; the offset ones subtract
 * their offset from coordinates going in and add it to the rectangle GetRect gives back.
 * COffsetClippedProxyFrame draws straight into its target and uses its two member proxies as
 * holders of the offset and the clip. GetBlitTarget takes another path: the innermost frame fills
 * in a clip and a shift, and the proxies adjust them on the way back out. A target must be set
 * first, because the forwarding calls use m_pTarget unchecked.
 */
#include "rpg/graphics2d/proxies/ProxyFrame.h"

#include "rpg/graphics2d/Color.h"

#include <typeinfo>

namespace {

// Shifts all four edges, so the size stays the same: (10, 20, 30, 40) moved by (-5, 0) is (5, 20,
// 25, 40).
RECT Moved(const RECT& r, std::int32_t dx, std::int32_t dy)
{
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// Right and bottom are exclusive: with a clip of (0, 0, 10, 10), x = 9 is inside and x = 10 is
// outside. A zero-size clip has every point outside.
bool IsOutside(const RECT& clip, std::int32_t x, std::int32_t y)
{
    return x < clip.left || y < clip.top || x >= clip.right || y >= clip.bottom;
}

// Narrows a resolved target by a clip given in the coordinates the target's shift applies to.
void NarrowBlitTarget(SBlitTarget* target, const RECT& clip)
{
    // The target's clip is already in final coordinates, so the new clip gets the same shift
    // before the two are intersected. With dx = -5, a clip of (10, 0, 30, 20) becomes (5, 0, 25,
    // 20), and a target clip of (0, 0, 20, 20) narrows to (5, 0, 20, 20).
    const RECT moved = Moved(clip, target->dx, target->dy);
    // When nothing is left, the clip is set to an empty rectangle explicitly, so the result does
    // not depend on what the failed intersection wrote.
    if (!ClipRect(&moved, &target->clip))
        target->clip = RECT{0, 0, 0, 0};
}

FloatRect ToFloatRect(const RECT& r)
{
    return {static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right),
            static_cast<float>(r.bottom)};
}

}  // namespace

// ---- CProxyFrame: everything goes to the target unchanged ----

IMPLEMENT_CLASS_INFO(CProxyFrame, CFrameInterface, 1.0f)
void CProxyFrame::RegisterProperties(CClassInfo&) {}

void CProxyFrame::SetTargetFrame(CFrameInterface* frame)
{
    m_pTarget = frame;
}

std::uint32_t CProxyFrame::GetMemorySize() const
{
    return m_pTarget->GetMemorySize() + 4;
}

bool CProxyFrame::Blit(const CFrameInterface* source, RECT* sourceRect, RECT* destRect, CBlitType* blitType)
{
    return m_pTarget->Blit(source, sourceRect, destRect, blitType);
}

bool CProxyFrame::GetBlitTarget(SBlitTarget* out)
{
    // Only an object of exactly this class may answer. A derived class that inherits this method,
    // such as CBatchedProxyFrame, has a Blit of its own, and drawing straight into the resolved
    // target would bypass it. The type test comes first, so in that case the target is not asked
    // and out is not written.
    return typeid(*this) == typeid(CProxyFrame) && m_pTarget->GetBlitTarget(out);
}

// The caller's own rectangle is passed on, so a target that clips in place changes it.
void CProxyFrame::ClearRect(RECT* rect) { m_pTarget->ClearRect(rect); }
void CProxyFrame::Clear() { m_pTarget->Clear(); }
void CProxyFrame::Fill(const CColor* color) { m_pTarget->Fill(color); }
void CProxyFrame::FillBytes(std::uint8_t value) { m_pTarget->FillBytes(value); }
void CProxyFrame::FillRect(RECT* rect, const CColor* color) { m_pTarget->FillRect(rect, color); }

std::uint32_t    CProxyFrame::GetBitsPerPixel() const { return m_pTarget->GetBitsPerPixel(); }
std::uint32_t    CProxyFrame::GetBytesPerPixel() const { return m_pTarget->GetBytesPerPixel(); }
std::uint8_t*    CProxyFrame::GetPixels() const { return m_pTarget->GetPixels(); }
std::uint8_t*    CProxyFrame::GetPixelsForRect(const RECT* rect) { return m_pTarget->GetPixelsForRect(rect); }
std::uint8_t*    CProxyFrame::GetExtraPlane1() const { return m_pTarget->GetExtraPlane1(); }
std::uint8_t*    CProxyFrame::GetExtraPlane2() const { return m_pTarget->GetExtraPlane2(); }
std::uint8_t*    CProxyFrame::GetExtraPlane3() const { return m_pTarget->GetExtraPlane3(); }
std::uint8_t*    CProxyFrame::GetExtraPlane4() const { return m_pTarget->GetExtraPlane4(); }
void             CProxyFrame::GetRect(RECT* out) const { m_pTarget->GetRect(out); }
CFrameInterface* CProxyFrame::GetUnderlyingFrame() { return m_pTarget->GetUnderlyingFrame(); }
std::uint32_t    CProxyFrame::GetFormatFlags() const { return m_pTarget->GetFormatFlags(); }
std::uint32_t    CProxyFrame::GetHeight() const { return m_pTarget->GetHeight(); }
std::uint32_t    CProxyFrame::GetPitch() const { return m_pTarget->GetPitch(); }
std::uint32_t    CProxyFrame::GetWidthLog2() const { return m_pTarget->GetWidthLog2(); }
std::uint32_t    CProxyFrame::GetHeightLog2() const { return m_pTarget->GetHeightLog2(); }
std::int32_t     CProxyFrame::GetXOffset() const { return m_pTarget->GetXOffset(); }
std::int32_t     CProxyFrame::GetYOffset() const { return m_pTarget->GetYOffset(); }
std::uint32_t    CProxyFrame::GetWidth() const { return m_pTarget->GetWidth(); }
std::uint32_t*   CProxyFrame::GetRowOffsets() const { return m_pTarget->GetRowOffsets(); }
std::uint32_t*   CProxyFrame::GetExtraPlaneRowOffsets1() const { return m_pTarget->GetExtraPlaneRowOffsets1(); }
std::uint32_t*   CProxyFrame::GetExtraPlaneRowOffsets2() const { return m_pTarget->GetExtraPlaneRowOffsets2(); }
std::uint32_t*   CProxyFrame::GetExtraPlaneRowOffsets3() const { return m_pTarget->GetExtraPlaneRowOffsets3(); }
std::uint32_t*   CProxyFrame::GetExtraPlaneRowOffsets4() const { return m_pTarget->GetExtraPlaneRowOffsets4(); }

void CProxyFrame::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const CColor* color)
{
    m_pTarget->DrawLine(x1, y1, x2, y2, color);
}

void CProxyFrame::DrawLineFloat(float x1, float y1, float x2, float y2, const CColor* color)
{
    m_pTarget->DrawLineFloat(x1, y1, x2, y2, color);
}

bool CProxyFrame::GetPixelColor(std::int32_t x, std::int32_t y, CColor* out) const
{
    return m_pTarget->GetPixelColor(x, y, out);
}

std::uint32_t CProxyFrame::GetPixel(std::int32_t x, std::int32_t y) const { return m_pTarget->GetPixel(x, y); }
void CProxyFrame::SetPixel(std::int32_t x, std::int32_t y, const CColor* color) { m_pTarget->SetPixel(x, y, color); }
bool CProxyFrame::IsPixelSet(std::int32_t x, std::int32_t y) const { return m_pTarget->IsPixelSet(x, y); }
void CProxyFrame::RemapRect(RECT* rect, const CPalette* remap) { m_pTarget->RemapRect(rect, remap); }

// ---- CClippedProxyFrame ----

IMPLEMENT_CLASS_INFO(CClippedProxyFrame, CProxyFrame, 0.0f)
void CClippedProxyFrame::RegisterProperties(CClassInfo&) {}

void CClippedProxyFrame::SetTargetFrame(CFrameInterface* frame)
{
    // Replaces any earlier clip, so SetClipRect has to come after this call. The rectangle is a
    // snapshot, not updated when the target's changes later. The frame is used at once and must
    // not be null here.
    frame->GetRect(&m_clip);
    m_pTarget = frame;
}

bool CClippedProxyFrame::Blit(const CFrameInterface* source, RECT* sourceRect, RECT* destRect, CBlitType* blitType)
{
    // Both rectangles are the caller's and go on to the target as the clipping left them. False
    // here means that nothing was left to draw and the target was not called.
    if (!ClipBlitRects(&m_clip, sourceRect, destRect))
        return false;
    return m_pTarget->Blit(source, sourceRect, destRect, blitType);
}

bool CClippedProxyFrame::GetBlitTarget(SBlitTarget* out)
{
    if (typeid(*this) != typeid(CClippedProxyFrame) || !m_pTarget->GetBlitTarget(out))
        return false;
    // The target has to be resolved first: m_clip is in the target's coordinates, and only the
    // shift it filled in leads from there to the final frame.
    NarrowBlitTarget(out, m_clip);
    return true;
}

void CClippedProxyFrame::ClearRect(RECT* rect)
{
    // Clips the caller's rectangle itself; FillRect and RemapRect work on a copy.
    if (ClipRect(&m_clip, rect))
        m_pTarget->ClearRect(rect);
}

void CClippedProxyFrame::FillRect(RECT* rect, const CColor* color)
{
    RECT area = *rect;
    if (ClipRect(&m_clip, &area))
        m_pTarget->FillRect(&area, color);
}

void CClippedProxyFrame::GetRect(RECT* out) const
{
    RECT target;
    m_pTarget->GetRect(&target);
    *out = m_clip;
    // The size tests also catch an intersection that is reported as successful but is empty or
    // inverted. The result then keeps the clip's top left corner with no size: a clip of (50, 50,
    // 80, 80) on a target of (0, 0, 40, 40) gives (50, 50, 50, 50).
    if (!ClipRect(&target, out) || out->right <= out->left || out->bottom <= out->top) {
        *out = m_clip;
        out->right  = out->left;
        out->bottom = out->top;
    }
}

std::uint32_t CClippedProxyFrame::GetHeight() const
{
    // Measures the clip as it was set, without the intersection GetRect makes: a clip from 0 to
    // 120 on a target 100 high gives 120 here, while GetRect spans 100. GetWidth does the same.
    return static_cast<std::uint32_t>(m_clip.bottom - m_clip.top);
}

std::uint32_t CClippedProxyFrame::GetWidth() const
{
    return static_cast<std::uint32_t>(m_clip.right - m_clip.left);
}

void CClippedProxyFrame::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                  const CColor* color)
{
    // The ends are by-value parameters, so clipping them leaves the caller's values alone.
    if (ClipLine(&m_clip, &x1, &y1, &x2, &y2))
        m_pTarget->DrawLine(x1, y1, x2, y2, color);
}

void CClippedProxyFrame::DrawLineFloat(float x1, float y1, float x2, float y2, const CColor* color)
{
    const FloatRect clip = ToFloatRect(m_clip);
    if (ClipLineFloat(&clip, &x1, &y1, &x2, &y2))
        m_pTarget->DrawLineFloat(x1, y1, x2, y2, color);
}

bool CClippedProxyFrame::GetPixelColor(std::int32_t x, std::int32_t y, CColor* out) const
{
    // For a point outside, the target is not asked and out keeps its old contents.
    return !IsOutside(m_clip, x, y) && m_pTarget->GetPixelColor(x, y, out);
}

std::uint32_t CClippedProxyFrame::GetPixel(std::int32_t x, std::int32_t y) const
{
    // A 0 may also be the value of a pixel inside, so it does not prove that the point was
    // clipped.
    return IsOutside(m_clip, x, y) ? 0 : m_pTarget->GetPixel(x, y);
}

void CClippedProxyFrame::SetPixel(std::int32_t x, std::int32_t y, const CColor* color)
{
    if (!IsOutside(m_clip, x, y))
        m_pTarget->SetPixel(x, y, color);
}

bool CClippedProxyFrame::IsPixelSet(std::int32_t x, std::int32_t y) const
{
    return !IsOutside(m_clip, x, y) && m_pTarget->IsPixelSet(x, y);
}

void CClippedProxyFrame::RemapRect(RECT* rect, const CPalette* remap)
{
    RECT area = *rect;
    if (ClipRect(&m_clip, &area))
        m_pTarget->RemapRect(&area, remap);
}

// ---- COffsetProxyFrame ----

IMPLEMENT_CLASS_INFO(COffsetProxyFrame, CProxyFrame, 0.0f)
void COffsetProxyFrame::RegisterProperties(CClassInfo&) {}

void COffsetProxyFrame::SetOffset(std::int32_t x, std::int32_t y)
{
    // Applies from the next call on; a blit target resolved earlier keeps the shift it was given.
    m_offsetX = x;
    m_offsetY = y;
}

bool COffsetProxyFrame::Blit(const CFrameInterface* source, RECT* sourceRect, RECT* destRect, CBlitType* blitType)
{
    *destRect = Moved(*destRect, -m_offsetX, -m_offsetY);
    // destRect was moved in the caller's own rectangle, so it does not come back in drawing
    // coordinates. The source rectangle is not affected by the offset. With an offset of (100,
    // 50), a destination starting at (110, 60) starts at (10, 10) on the target.
    return m_pTarget->Blit(source, sourceRect, destRect, blitType);
}

bool COffsetProxyFrame::GetBlitTarget(SBlitTarget* out)
{
    if (typeid(*this) != typeid(COffsetProxyFrame) || !m_pTarget->GetBlitTarget(out))
        return false;
    // Subtracting from the shift already there lets stacked offsets add up: 10 over 5 gives dx =
    // -15. The clip stays as it is, because it is in final coordinates.
    out->dx -= m_offsetX;
    out->dy -= m_offsetY;
    return true;
}

void COffsetProxyFrame::ClearRect(RECT* rect)
{
    RECT area = Moved(*rect, -m_offsetX, -m_offsetY);
    m_pTarget->ClearRect(&area);
}

void COffsetProxyFrame::FillRect(RECT* rect, const CColor* color)
{
    RECT area = Moved(*rect, -m_offsetX, -m_offsetY);
    m_pTarget->FillRect(&area, color);
}

void COffsetProxyFrame::GetRect(RECT* out) const
{
    // The opposite direction to drawing: the offset is added, which gives the target's area in
    // drawing coordinates. A target of (0, 0, 200, 100) with an offset of (100, 50) answers (100,
    // 50, 300, 150).
    m_pTarget->GetRect(out);
    *out = Moved(*out, m_offsetX, m_offsetY);
}

void COffsetProxyFrame::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                 const CColor* color)
{
    m_pTarget->DrawLine(x1 - m_offsetX, y1 - m_offsetY, x2 - m_offsetX, y2 - m_offsetY, color);
}

void COffsetProxyFrame::DrawLineFloat(float x1, float y1, float x2, float y2, const CColor* color)
{
    const float dx = static_cast<float>(m_offsetX), dy = static_cast<float>(m_offsetY);
    m_pTarget->DrawLineFloat(x1 - dx, y1 - dy, x2 - dx, y2 - dy, color);
}

bool COffsetProxyFrame::GetPixelColor(std::int32_t x, std::int32_t y, CColor* out) const
{
    return m_pTarget->GetPixelColor(x - m_offsetX, y - m_offsetY, out);
}

std::uint32_t COffsetProxyFrame::GetPixel(std::int32_t x, std::int32_t y) const
{
    return m_pTarget->GetPixel(x - m_offsetX, y - m_offsetY);
}

void COffsetProxyFrame::SetPixel(std::int32_t x, std::int32_t y, const CColor* color)
{
    m_pTarget->SetPixel(x - m_offsetX, y - m_offsetY, color);
}

bool COffsetProxyFrame::IsPixelSet(std::int32_t x, std::int32_t y) const
{
    return m_pTarget->IsPixelSet(x - m_offsetX, y - m_offsetY);
}

void COffsetProxyFrame::RemapRect(RECT* rect, const CPalette* remap)
{
    RECT area = Moved(*rect, -m_offsetX, -m_offsetY);
    m_pTarget->RemapRect(&area, remap);
}

// ---- COffsetClippedProxyFrame ----

IMPLEMENT_CLASS_INFO(COffsetClippedProxyFrame, CProxyFrame, 1.0f)
void COffsetClippedProxyFrame::RegisterProperties(CClassInfo&) {}

// Leaves m_pTarget null, so SetTargetFrame must run before anything is drawn or asked.
COffsetClippedProxyFrame::COffsetClippedProxyFrame() = default;

COffsetClippedProxyFrame::COffsetClippedProxyFrame(CFrameInterface* target)
{
    // During construction a virtual call runs this class's version, even when a derived class
    // overrides it.
    SetTargetFrame(target);
}

void COffsetClippedProxyFrame::SetTargetFrame(CFrameInterface* frame)
{
    // Links the members as offset, then clip, then frame, though the drawing methods below read
    // only the stored numbers and call m_pTarget directly. The offset survives a change of target;
    // the clip does not.
    m_offset.SetTargetFrame(&m_clipped);
    m_clipped.SetTargetFrame(frame);
    m_pTarget = frame;
}

void COffsetClippedProxyFrame::SetClipRect(const RECT* rect)
{
    // With an offset of (100, 50), a rectangle of (100, 50, 300, 150) is stored as (0, 0, 200,
    // 100).
    const RECT clip = Moved(*rect, -m_offset.GetXOffset(), -m_offset.GetYOffset());
    m_clipped.SetClipRect(&clip);
}

void COffsetClippedProxyFrame::SetOffset(std::int32_t x, std::int32_t y)
{
    // The stored clip does not move along: it keeps covering the same target pixels, which now
    // have other drawing coordinates.
    m_offset.SetOffset(x, y);
}

RECT COffsetClippedProxyFrame::GetTargetClip() const
{
    RECT clip;
    // Intersected anew at each call, so a change of the target's rectangle counts at once. Without
    // overlap the result has zero size, and everything is clipped away.
    m_clipped.GetRect(&clip);
    return clip;
}

bool COffsetClippedProxyFrame::ToTarget(std::int32_t* x, std::int32_t* y) const
{
    *x -= m_offset.GetXOffset();
    *y -= m_offset.GetYOffset();
    // x and y have been moved even when the answer is false; callers pass their own by-value
    // parameters, so nobody else sees that.
    return !IsOutside(GetTargetClip(), *x, *y);
}

bool COffsetClippedProxyFrame::ToTargetRect(const RECT* rect, RECT* out) const
{
    *out = Moved(*rect, -m_offset.GetXOffset(), -m_offset.GetYOffset());
    const RECT clip = GetTargetClip();
    return ClipRect(&clip, out);
}

bool COffsetClippedProxyFrame::Blit(const CFrameInterface* source, RECT* sourceRect, RECT* destRect,
                                    CBlitType* blitType)
{
    *destRect       = Moved(*destRect, -m_offset.GetXOffset(), -m_offset.GetYOffset());
    // The move comes before the clipping because this clip is in target coordinates.
    const RECT clip = GetTargetClip();
    if (!ClipBlitRects(&clip, sourceRect, destRect))
        return false;
    return m_pTarget->Blit(source, sourceRect, destRect, blitType);
}

bool COffsetClippedProxyFrame::GetBlitTarget(SBlitTarget* out)
{
    if (typeid(*this) != typeid(COffsetClippedProxyFrame) || !m_pTarget->GetBlitTarget(out))
        return false;
    // Narrowing must come before the offset is subtracted, since the clip is already in target
    // coordinates. With an offset of 100, no other shift and a clip from 0 to 200, the reverse
    // order would place the clip at -100 to 100.
    NarrowBlitTarget(out, GetTargetClip());
    out->dx -= m_offset.GetXOffset();
    out->dy -= m_offset.GetYOffset();
    return true;
}

void COffsetClippedProxyFrame::ClearRect(RECT* rect)
{
    RECT area;
    if (ToTargetRect(rect, &area))
        m_pTarget->ClearRect(&area);
}

void COffsetClippedProxyFrame::FillRect(RECT* rect, const CColor* color)
{
    RECT area;
    if (ToTargetRect(rect, &area))
        m_pTarget->FillRect(&area, color);
}

void COffsetClippedProxyFrame::GetRect(RECT* out) const
{
    *out = Moved(GetTargetClip(), m_offset.GetXOffset(), m_offset.GetYOffset());
}

std::uint32_t COffsetClippedProxyFrame::GetHeight() const
{
    // The clip's height as set, not cut to the target; the offset does not change a size.
    return m_clipped.GetHeight();
}

std::uint32_t COffsetClippedProxyFrame::GetWidth() const
{
    return m_clipped.GetWidth();
}

std::int32_t COffsetClippedProxyFrame::GetXOffset() const
{
    // Adds the target's own offset, whereas COffsetProxyFrame answers with its own alone: 10 here
    // over 5 below gives 15.
    return m_pTarget->GetXOffset() + m_offset.GetXOffset();
}

std::int32_t COffsetClippedProxyFrame::GetYOffset() const
{
    return m_pTarget->GetYOffset() + m_offset.GetYOffset();
}

void COffsetClippedProxyFrame::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                        const CColor* color)
{
    const std::int32_t dx = m_offset.GetXOffset(), dy = m_offset.GetYOffset();
    x1 -= dx, x2 -= dx, y1 -= dy, y2 -= dy;
    const RECT clip = GetTargetClip();
    if (ClipLine(&clip, &x1, &y1, &x2, &y2))
        m_pTarget->DrawLine(x1, y1, x2, y2, color);
}

void COffsetClippedProxyFrame::DrawLineFloat(float x1, float y1, float x2, float y2, const CColor* color)
{
    const float dx = static_cast<float>(m_offset.GetXOffset()), dy = static_cast<float>(m_offset.GetYOffset());
    x1 -= dx, x2 -= dx, y1 -= dy, y2 -= dy;
    // Intersected in whole pixels first, then converted, so both line methods clip to the same
    // edges.
    const FloatRect clip = ToFloatRect(GetTargetClip());
    if (ClipLineFloat(&clip, &x1, &y1, &x2, &y2))
        m_pTarget->DrawLineFloat(x1, y1, x2, y2, color);
}

bool COffsetClippedProxyFrame::GetPixelColor(std::int32_t x, std::int32_t y, CColor* out) const
{
    // The left side of && runs first, so the target receives the moved x and y. The conditional in
    // GetPixel relies on the same order.
    return ToTarget(&x, &y) && m_pTarget->GetPixelColor(x, y, out);
}

std::uint32_t COffsetClippedProxyFrame::GetPixel(std::int32_t x, std::int32_t y) const
{
    return ToTarget(&x, &y) ? m_pTarget->GetPixel(x, y) : 0;
}

void COffsetClippedProxyFrame::SetPixel(std::int32_t x, std::int32_t y, const CColor* color)
{
    if (ToTarget(&x, &y))
        m_pTarget->SetPixel(x, y, color);
}

bool COffsetClippedProxyFrame::IsPixelSet(std::int32_t x, std::int32_t y) const
{
    return ToTarget(&x, &y) && m_pTarget->IsPixelSet(x, y);
}

void COffsetClippedProxyFrame::RemapRect(RECT* rect, const CPalette* remap)
{
    // Filled by ToTargetRect, so the caller's rectangle stays in drawing coordinates.
    RECT area;
    if (ToTargetRect(rect, &area))
        m_pTarget->RemapRect(&area, remap);
}
