/*
 * Draws buttons and framed windows from tiled textures, pictures and bevels, with sizes derived
 * from the window's font. The theme object only hands out painters and passes fonts down; each
 * painter asks its window for the current state at every draw. BlitTexture() does all the tiling,
 * for backgrounds and title bars alike.
 */
#include "rpg/windows/themes/ClassicTheme.h"

#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/blits/WrapBlitTypes.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/themes/Bevel.h"

IMPLEMENT_CLASS_INFO(CJWindowClassicTheme, CSkinTheme, 0.0f)

void CJWindowClassicTheme::RegisterProperties(CClassInfo&) {}

CBlitType* GetTextureBlitType() { return GetWrapBlitType(); }

void CJWindowClassicTheme::ApplyToWindow(CJWindow& window, CJWindow* parent)
{
    // Fonts pass from parent to child, so the parent needs its font first. A window without a
    // parent keeps the font it has.
    if (parent) window.SetFont(parent->GetFont());
}

CJButtonPainter* CJWindowClassicTheme::CreateButtonPainter(CJButton& button) { return new CClassicButtonPainter(button); }

CJStaticTextPainter* CJWindowClassicTheme::CreateTextPainter(CJStaticText& text) { return new CClassicTextPainter(text); }

CJFramePainter* CJWindowClassicTheme::CreateFramePainter(CJWindow& window) { return new CClassicFramePainter(window); }

void BlitTexture(CFrameInterface& frame, CFrame* texture, std::int32_t sourceLeft, std::int32_t sourceTop,
                 const RECT& destination)
{
    if (!texture) return;
    // The source has the destination's size, so nothing is scaled. It may run past the texture,
    // because the blit type wraps: left 30 with a destination from 10 to 110 reads 30 to 130.
    RECT source{sourceLeft, sourceTop, sourceLeft + destination.right - destination.left,
                sourceTop + destination.bottom - destination.top};
    RECT dest = destination;
    frame.Blit(texture, &source, &dest, GetTextureBlitType());
}

void CClassicButtonPainter::Draw(CFrameInterface& frame)
{
    CJButton& b = m_button;
    const std::int32_t w = b.GetContentWidth(), h = b.GetContentHeight();
    const std::int32_t m = b.GetSmallSpacing();
    const std::int32_t p = (b.IsPressed() && b.IsPointerInside()) || b.IsFlashing() || b.GetChecked() != 0 ? 1 : 0;
    CFrame* picture = b.GetPicture();
    CFrame* pressedPicture = b.GetPressedPicture();

    // A picture with no spacing around it makes the background needless. The source starts at the
    // button's own position, so neighbouring buttons continue one pattern.
    if ((!picture || m != 0) && !b.IsTransparent())
        BlitTexture(frame, b.GetBackgroundTexture(), b.GetRect().left, b.GetRect().top, RECT{p, p, w, h});

    CNormalBlitType* normal = GetNormalBlitType();
    if (picture || pressedPicture) {
        if (!b.IsEnabledWithParent()) {
            if (CFrame* disabled = b.GetDisabledPicture()) frame.BlitAt(disabled, m, m, normal);
            // Comes after the disabled picture, so just the pictures drawn below are faint.
            normal->SetOpacity(0.4f);
        }
        // A button with a pressed picture shows it while p is 1 and does not draw the normal one.
        // The branches below can therefore rely on picture not being null.
        if (pressedPicture) {
            if (p) frame.BlitAt(pressedPicture, m, m, normal);
        } else if (b.IsPictureCentred()) {
            frame.BlitAt(picture, w / 2 + p, h / 2 + p, normal);
        } else {
            frame.BlitAt(picture, m + p, m + p, normal);
        }
        // The background picture below uses the same blit type and needs full opacity.
        normal->SetOpacity(1.0f);
    }

    if ((!picture || b.DrawsCaptionWithPicture()) && b.GetFont()) {
        // Centres by a single line height: h = 30 and a line of 14 give y = 8, or 9 when pressed.
        const std::int32_t y = (h - b.GetFont()->GetLineHeight()) / 2 + p;
        switch (b.GetCaptionAlignment()) {
        case 0: b.DrawCaption(frame, m + p + 1, y, 0); break;
        case 1: b.DrawCaption(frame, w / 2 + p, y, 1); break;
        case 2: b.DrawCaption(frame, w - m + p - 1, y, 2); break;
        default: break;
        }
    }

    // A pressed picture replaces the bevel in both states, and so does a background picture; other
    // buttons get a bevel that sinks while p is 1.
    if (pressedPicture) return;
    if (CFrame* background = b.GetBackgroundPicture()) {
        frame.BlitAt(background, m, m, normal);
        return;
    }
    DrawBevel(b.GetFont(), frame, RECT{0, 0, w, h}, p == 0, kBevelAllEdges, false);
}

void CClassicButtonPainter::FitToCaption()
{
    CJButton& b = m_button;
    CFont* font = b.GetFont();
    if (!font) return;
    // An empty caption is measured as three letters, so the button does not shrink to its margins.
    const std::int32_t width  = font->GetMultiLineTextWidth(b.GetCaption().IsEmpty() ? CStr("XXX") : b.GetCaption());
    const std::int32_t height = font->GetLineHeight();
    const std::int32_t m = b.GetSmallSpacing();
    b.SetSize(width + 2 * m + 2, height + 2 * m + 2);
}

void CClassicFramePainter::DrawFrame(CFrameInterface& frame)
{
    CJWindow& window = m_window;
    const std::int32_t w = window.GetContentWidth(), h = window.GetContentHeight();
    if (!window.IsTransparent()) BlitTexture(frame, window.GetBackgroundTexture(), 0, 0, RECT{0, 0, w, h});
    DrawBevel(window.GetFont(), frame, RECT{0, 0, w, h}, true, kBevelAllEdges, false);
    if (window.GetCaption().IsEmpty() || !window.GetFont()) return;
    const std::int32_t bh = window.GetFont()->GetBaseHeight();
    // bh / 5 is also the bevel's ring count. A base height of 12 gives t = 12 + 4 * 2 = 20.
    const std::int32_t t  = bh + 4 * (bh / 5);
    const RECT title{3, 3, w - 3, t};
    // A very small window has no room for a title: w = 5 puts the right edge at 2, left of 3.
    // Transparent windows skip the tile but still get caption and groove.
    if (title.right > title.left && title.bottom > title.top && !window.IsTransparent()) {
        if (CFrame* tile = GetSkinTile(window.LooksActive() ? kTileTitle : kTileInactiveTitle))
            BlitTexture(frame, tile, 0, 0, title);
    }
    // The text is left-aligned at a computed start: a window 200 wide with a caption of 80 starts
    // at 60. For a base height of 12, y is 5, below the two bevel rings.
    window.GetFont()->DrawMultiLineText(&frame, window.GetWidth() / 2 - window.GetFont()->GetMultiLineTextWidth(window.GetCaption()) / 2,
                                        2 * (bh / 5) + 1, window.GetCaption(), 0, 0, nullptr);
    // A dark line with a light one right below it reads as a groove; with t = 20 they start at y =
    // 21 and 22.
    frame.FillRectXY(1, t + 1, w, t + 2, &GetShadeColour(kShadeShadow));
    frame.FillRectXY(1, t + 2, w, t + 3, &GetShadeColour(kShadeLight));
}
