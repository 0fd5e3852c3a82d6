/*
 * Shows one preview picture and slides it against the one it replaces. StartSlide moves the
 * current picture into the outgoing slot, SetImage then fills the empty slot, and Update advances
 * one progress value from 0 to 1. Both drawing positions are computed from that progress and the
 * window's present width, so no position is stored between frames.
 */
#include "rpg/windows/views/BrowsableImageView.h"

#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/blits/TransparentMaskBlitType.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"

#include <cmath>

namespace {

constexpr float kHalfPi = 1.57079632679f;

} // namespace

CWindowedBrowsableImage::CWindowedBrowsableImage(CJWindow* parent) : CJWindow(parent, "~CWindowedBrowsableImage")
{
    SetBackgroundColour(CColor(0, 0, 0, 0));
}

CWindowedBrowsableImage::CWindowedBrowsableImage(CJWindow* parent, CVirtualArrayBase* list, ResourcePreviewFactory factory,
                                                 std::uint32_t index)
    : CWindowedBrowsableImage(parent)
{
    MakeImage(list, factory, index);
}

CWindowedBrowsableImage::CWindowedBrowsableImage(CJWindow* parent, CVirtualArrayBase* list, ResourcePreviewFactory factory,
                                                 const char* name)
    : CWindowedBrowsableImage(parent)
{
    if (list && name) MakeImage(list, factory, list->FindIndexByName(name, 0));
}

// A missing list or factory, or an index at or past the count, leaves the window as it was,
// without a picture when called from a constructor.
void CWindowedBrowsableImage::MakeImage(CVirtualArrayBase* list, ResourcePreviewFactory factory, std::uint32_t index)
{
    if (list && factory && index < list->GetCount()) SetImage(factory(list, index));
}

void CWindowedBrowsableImage::SetImage(CResourcePreview* image)
{
    m_pImage.reset(image);
    // Cleared first, so that a null picture gives a window of size 0 x 0.
    m_bounds = RECT{};
    if (image) image->GetRect(&m_bounds);
    SetSize(m_bounds.right - m_bounds.left, m_bounds.bottom - m_bounds.top);
    // Bounds starting at (-10, -5) give an offset of (10, 5), which puts the picture's top left
    // pixel at the window's corner.
    m_imageOffset = POINT{-m_bounds.left, -m_bounds.top};
}

void CWindowedBrowsableImage::StartSlide(float duration, std::int32_t direction)
{
    // Moving the pointer leaves m_pImage null, so the following SetImage does not destroy the
    // outgoing picture. If a slide is still running, its outgoing picture is destroyed here.
    m_pPrevious = std::move(m_pImage);
    // Saved now because SetImage overwrites m_imageOffset.
    m_previousOffset = m_imageOffset;
    m_fProgress = 0.0f;
    m_nDirection = direction;
    m_fSpeed = duration > 0.0f ? 1.0f / duration : 0.0f;
    // A duration so small that its reciprocal overflows counts as no duration.
    if (!std::isfinite(m_fSpeed)) m_fSpeed = 0.0f;
}

void CWindowedBrowsableImage::SetFixedPosition(std::int32_t x, std::int32_t y)
{
    m_fixedPosition = POINT{x, y};
    m_bUseFixedPosition = true;
}

void CWindowedBrowsableImage::SetHoverText(const char* text, bool floating)
{
    m_hoverText = text;
    m_bHoverFloating = floating;
}

void CWindowedBrowsableImage::SetCentring(bool horizontally, bool vertically)
{
    m_bCentreHorizontally = horizontally;
    m_bCentreVertically = vertically;
}

void CWindowedBrowsableImage::Update(float elapsed)
{
    if (m_pImage) m_pImage->Update(elapsed);
    if (m_pPrevious) m_pPrevious->Update(elapsed);
    if (m_fProgress >= 1.0f) return;
    m_fProgress = m_fSpeed > 0.0f ? m_fProgress + elapsed * m_fSpeed : 1.0f;
    // NaN fails every comparison, so without the finite check such a slide would never end and the
    // old picture would never be released.
    if (m_fProgress >= 1.0f || !std::isfinite(m_fProgress)) {
        m_pPrevious.reset();
        m_fProgress = 1.0f;
    }
}

std::int32_t CWindowedBrowsableImage::SlideDistance() const
{
    // At progress 0.5 a window 100 wide gives 100 x 0.707, truncated to 70.
    return static_cast<std::int32_t>(static_cast<float>(GetWidth()) * std::sin(m_fProgress * kHalfPi));
}

POINT CWindowedBrowsableImage::GetImagePosition() const
{
    POINT base = m_fixedPosition;
    if (!m_bUseFixedPosition) {
        const std::int32_t w = m_bounds.right - m_bounds.left, h = m_bounds.bottom - m_bounds.top;
        base.x = m_imageOffset.x + (m_bCentreHorizontally ? (GetWidth() - w) / 2 : 0);
        base.y = m_imageOffset.y + (m_bCentreVertically ? (GetHeight() - h) / 2 : 0);
    }
    // The slide term is 0 at rest. With width 100 and distance 70 it is -30 for direction 1 and
    // +30 for direction -1; it applies to a fixed position too.
    return POINT{base.x + (SlideDistance() - GetWidth()) * m_nDirection, base.y};
}

POINT CWindowedBrowsableImage::GetPreviousPosition() const
{
    return POINT{m_previousOffset.x + m_nDirection * SlideDistance(), m_previousOffset.y};
}

void CWindowedBrowsableImage::Draw(COffsetClippedProxyFrame& frame)
{
    if (GetBackgroundColour().GetAlpha() != 0) frame.FillRectXY(0, 0, GetWidth(), GetHeight(), &GetBackgroundColour());
    if (m_pImage) {
        const POINT at = GetImagePosition();
        m_pImage->Draw(&frame, &at);
    }
    if (m_pPrevious) {
        const POINT at = GetPreviousPosition();
        m_pPrevious->Draw(&frame, &at);
    }
    GetNormalBlitType()->SetOpacity(1.0f);  // pictures may change them
    GetTransparentMaskBlitType()->SetOpacity(1.0f);
}

bool CWindowedBrowsableImage::MouseDown(std::int32_t button, POINT point)
{
    // The base class has the first say; a press it handles sends no click notice.
    if (CJWindow::MouseDown(button, point)) return true;
    if (!m_bClickable || button != 0) return false;
    Notify(kNotifyClicked);
    return true;
}

bool CWindowedBrowsableImage::OnHover(POINT point)
{
    if (m_hoverText.IsEmpty()) return CJWindow::OnHover(point);
    ShowHoverTextEx(m_bHoverFloating, -1, m_hoverText.GetCString(), -1, -1, 0);  // at the pointer, below its cursor
    return true;
}
