/*
 * Shows a text in a framed box on the map until its time is up. ShowDialogBalloon fills an AI and
 * hands it to a marker entity; from then on Update counts the time down and DrawOnMap paints the
 * box. The first draw with a font wraps and measures the text through WrapInFont, and later draws
 * reuse that result, so the text and font must be set before it.
 */
#include "rpg/content/dialog/DrawDialogBaloonAI.h"

#include "rpg/ai/rendering/markers/ClientSideMarker.h"
#include "rpg/content/dialog/DialogTreeDisplayOptions.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/world/parts/LayerPart.h"

#include <cmath>

IMPLEMENT_CLASS_INFO(CDrawDialogBaloonAI, CLayerPartAI, 1.0f)

namespace {

constexpr float kRaise = 3.0f;  // the balloon stands this much above the position it is given

// Counts the line breaks plus one: "a\nb" gives 2, and an empty text gives 1.
std::int32_t LineCount(const CStr& text)
{
    std::int32_t lines = 1;
    for (const char* c = text.GetCString(); *c; ++c) lines += *c == '\n';
    return lines;
}

}  // namespace

void CDrawDialogBaloonAI::RegisterProperties(CClassInfo& info)
{
    using C = CDrawDialogBaloonAI;
    info.AddProperty(new CStringProperty("Text", MemberOffset(&C::m_Text), sizeof(CStr), 1, "", nullptr));
    info.AddProperty(new CFloatProperty("Seconds Left", MemberOffset(&C::m_fSecondsLeft), 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CVirtualArrayItemProperty("Font", MemberOffset(&C::m_nFont), 4, 1, GetFontList(), nullptr, nullptr));
}

void CDrawDialogBaloonAI::Update(CLayerPart* part, float timeStep)
{
    m_fSecondsLeft -= timeStep;
    // Written as a negated test so that a NaN time also ends the balloon; a plain "<= 0" would be
    // false for NaN and leave it standing.
    if (!(m_fSecondsLeft > 0.0f) && part) part->FlagForDeletion();
}

void CDrawDialogBaloonAI::WrapInFont(CFont& font)
{
    if (m_Wrapped.IsNotEmpty() || m_Text.IsEmpty()) return;
    std::int32_t width = kFirstWrapWidth;
    m_Wrapped = font.WrapText(m_Text, static_cast<std::uint32_t>(width));
    // The width is tested before it grows, so at 600 one more step to 620 is taken and the loop
    // ends there. A text that needs more than four lines even then keeps them.
    while (LineCount(m_Wrapped) > kMaxLines && width <= kLastWrapWidth) {
        width += kWrapStep;
        m_Wrapped = font.WrapText(m_Text, static_cast<std::uint32_t>(width));
    }
    m_nWidth = font.GetMultiLineTextWidth(m_Wrapped);
    m_nHeight = font.GetTextHeight(m_Wrapped, kLineGap);
}

void CDrawDialogBaloonAI::DrawOnMap(CLayerPart* part, CFrameInterface* frame)
{
    CFont* font = m_nFont < GetFontList()->GetCount() ? GetFontList()->GetAt(m_nFont) : nullptr;
    if (!part || !frame || !font) return;
    WrapInFont(*font);
    const std::int32_t x = RoundHalfAwayToInt32(part->GetX()), y = RoundHalfAwayToInt32(part->GetY());
    const std::int32_t w = m_nWidth, h = m_nHeight;
    // For x 300, y 200 and a text of 101 by 30, the text spans 250 to 351 and 170 to 200, and the
    // box 248 to 353 and 168 to 202. Adding w after the halved width is taken off keeps the odd
    // pixel that x + w / 2 would lose.
    const std::int32_t left = x - w / 2 - 2, top = y - h - 2, right = x - w / 2 + w + 2, bottom = y + 2;
    static const CColor s_Black(0, 0, 0, 255), s_White(255, 255, 255, 255);
    frame->FillRectXY(left, top, right, bottom, &s_Black);
    frame->DrawRectXY(left - 1, top - 1, right + 1, bottom + 1, &s_White);
    font->DrawMultiLineText(frame, x - w / 2, y - h, m_Wrapped, kLineGap, 0, nullptr);
}

void ShowDialogBalloon(CLayer* map, const float* position, const CStr& text, float seconds)
{
    const float x = position ? position[0] : 0.0f, y = (position ? position[1] : 0.0f) - kRaise;
    auto* ai = new CDrawDialogBaloonAI;
    // Must come before the assignments below, which the registered defaults would otherwise
    // overwrite.
    ai->ResetToDefaults();
    ai->m_fSecondsLeft = std::isnan(seconds) ? 0.0f : seconds;
    ai->m_nFont = GetDialogTreeDisplayOptions().GetBalloonFont();
    ai->m_Text = text;
    AddClientSideMarker(map, x, y, ai);
}
