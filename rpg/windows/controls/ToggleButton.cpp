/*
 * Keeps a two-state button's box, caption and checked value in step. The constructor and
 * SetCaption both size the control through FitBoxAndCaption, and Draw places the box with the same
 * CaptionWidth, so measuring and painting have to change together. Click moves the new value to
 * the bound byte, then to the base's checked state, then to Activate.
 */
#include "rpg/windows/controls/ToggleButton.h"

#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/windows/base/FadedDrawing.h"
#include "rpg/windows/themes/Bevel.h"

#include <algorithm>

CJToggleButton::CJToggleButton(CJWindow* parent, const char* name, std::uint8_t* boundValue)
    : CJButton(parent, name), m_pBoundValue(boundValue)
{
    SetOutlined(false);
    // Without a font the size is still 2, so zero marks a button whose constructor has not got
    // this far; SetCaption relies on that.
    m_nBoxSize = (GetFont() ? GetFont()->GetBaseHeight() : 0) + 2;
    FitBoxAndCaption();
    if (m_pBoundValue) SetChecked(*m_pBoundValue);
}

std::int32_t CJToggleButton::CaptionWidth() const
{
    CFont* font = GetFont();
    if (!font) return 0;
    return font->GetMultiLineTextWidth(GetCaption().IsEmpty() ? CStr("XXX") : GetCaption());
}

void CJToggleButton::FitBoxAndCaption()
{
    CFont* font = GetFont();
    const std::int32_t lineHeight = font ? font->GetLineHeight() : 0;
    SetSize(m_nBoxSize + CaptionWidth() + 1, std::max(lineHeight + 2, m_nBoxSize));
}

void CJToggleButton::SetCaption(const char* text)
{
    CJButton::SetCaption(text);
    if (m_nBoxSize != 0) FitBoxAndCaption();  // not while the base is being made
}

void CJToggleButton::Click()
{
    if (GetChecked() != 0 && IsGrouped()) return;
    const std::int32_t value = GetChecked() == 0 ? 1 : 0;
    // Written before Activate, so a click handler that reads the bound byte finds the new value.
    if (m_pBoundValue) *m_pBoundValue = static_cast<std::uint8_t>(value);
    SetChecked(value);
    Activate();
}

void CJToggleButton::PlayClickSound() { PlayInterfaceSound("UI/Button Switch.wav"); }

void CJToggleButton::Draw(COffsetClippedProxyFrame& frame)
{
    if (GetPicture() || GetPressedPicture() || GetBackgroundPicture()) {
        CJButton::Draw(frame);
        return;
    }
    {
        // The inner block ends the fade before CJWindow::Draw runs, so the base drawing is not
        // done under it.
        CFadedDrawing fade(!IsEnabledWithParent());
        DrawLabel(frame);
        // Matches FitBoxAndCaption: with a caption of 40 and a box of 12 the box spans 41 to 53,
        // and 53 is the control's width.
        const std::int32_t x = m_bBoxOnRight ? CaptionWidth() + 1 : 0;
        // The qualifier matters, since this class's own IsPressed answers the checked state.
        if (CJButton::IsPressed() && IsPointerInside())
            DrawBoxPressed(frame, x);
        else if (GetChecked() != 0) {
            DrawBox(frame, x);
            DrawCross(frame, x);
        } else if (IsPointerInside())
            DrawBoxHover(frame, x);
        else
            DrawBox(frame, x);
    }
    CJWindow::Draw(frame);
}

void CJToggleButton::DrawLabel(CFrameInterface& frame) { DrawCaption(frame, m_bBoxOnRight ? 0 : m_nBoxSize, 1, 0); }

void CJToggleButton::DrawBox(CFrameInterface& frame, std::int32_t x)
{
    DrawBevel(GetFont(), frame, RECT{x, 0, x + m_nBoxSize, m_nBoxSize}, false, kBevelAllEdges, false);
}

void CJToggleButton::DrawBoxPressed(CFrameInterface& frame, std::int32_t x) { DrawBox(frame, x); }

void CJToggleButton::DrawBoxHover(CFrameInterface& frame, std::int32_t x) { DrawBox(frame, x); }

void CJToggleButton::DrawCross(CFrameInterface& frame, std::int32_t x)
{
    const CColor& colour = GetColour(kColour1);
    const std::int32_t s = m_nBoxSize;
    frame.DrawLine(x + 1, 1, x + s - 2, s - 2, &colour);
    frame.DrawLine(x + s - 2, 1, x + 1, s - 2, &colour);
}
