/*
 * Draws a part's health bar, then its glow and name, into the frame passed through the context.
 * Drawing only reads the properties; the one value carried from draw to draw is m_fHighlight,
 * which DrawHoverEffect steps and which sets the opacity of both glow and name. The blit types and
 * the font are shared objects, so sprites and the font get their own blit types back after use.
 */
#include "rpg/ai/rendering/ClientRenderHoverEffectAndHealthBar.h"

#include "rpg/ai/rendering/showthrough/PartRenderObjects.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/graphics2d/blits/ColorMaskBlitType.h"
#include "rpg/graphics2d/brightness/BrightenBlitType.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/parts/LayerPart.h"
#include "rpg/world/render/EntityRenderObject.h"
#include "rpg/world/render/RenderObject.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t kBarWidth = 50;

CFont* NameFont()
{
    // The index is looked up on the first call and kept for the rest of the run. The bounds check
    // turns an index outside the list into null, which DrawName takes as no name to draw.
    static const std::uint32_t index = GetFontList()->FindIndexByName("Small Dialog", 0);
    return index < GetFontList()->GetCount() ? GetFontList()->GetAt(index) : nullptr;
}

bool QuickStatusShown()
{
    const CQurnStatBar* bar = CQurnStatBar::GetInstance();
    return bar && bar->IsQuickStatusShown();
}

float PartOpacity(CLayerPart& part)
{
    const CEntityAnimated* entity = AsAnimatedEntity(&part);
    return entity ? entity->GetOpacity() : 1.0f;
}

std::uint8_t Channel(float from, float to, float t)
{
    return static_cast<std::uint8_t>(std::clamp(from + (to - from) * t, 0.0f, 255.0f));
}

std::uint8_t AlphaOf(float opacity, float full)
{
    return static_cast<std::uint8_t>(std::clamp(opacity * full, 0.0f, 255.0f));
}

// Each object once more over itself: sprites through the brighten blit type (shadows keep theirs),
// other objects with the brighten blit type as their drawing mode.
void DrawBrightened(const CRenderList& list, CFrameInterface& frame, CBrightenBlitType& brighten, float opacity)
{
    for (std::uint32_t i = 0; i < list.GetCount(); ++i) {
        CRenderObjectBase* object = list.GetAt(i);
        if (auto* sprite = dynamic_cast<CEntityRenderObject*>(object)) {
            if (sprite->IsShadow()) continue;
            // The sprite draws from its own fields, so type and opacity are swapped for one Draw
            // and put back; otherwise it would keep the brighten type after this pass.
            CBlitType* const ownType = sprite->m_pBlitType;
            const float      ownOpacity = sprite->m_fOpacity;
            sprite->m_pBlitType = &brighten;
            sprite->m_fOpacity = opacity;
            sprite->Draw(&frame);
            sprite->m_pBlitType = ownType;
            sprite->m_fOpacity = ownOpacity;
        } else {
            // Here the shared blit type carries the opacity itself, for one call. It goes back to
            // 1 so that the value does not stay for the next user.
            brighten.SetOpacity(opacity);
            object->DrawWithMode(&frame, &brighten);
            brighten.SetOpacity(1.0f);
        }
    }
}

}  // namespace

IMPLEMENT_CLASS_INFO(CClientRenderHoverEffectAndHealthBar, CClientRenderAI, 1.0f)

void CClientRenderHoverEffectAndHealthBar::RegisterProperties(CClassInfo& info)
{
    using C = CClientRenderHoverEffectAndHealthBar;
    info.AddProperty(new CStringProperty("Display Name", MemberOffset(&C::m_DisplayName), sizeof(CStr), 1, "", nullptr));
    info.AddProperty(new CIntProperty("Health Percent", MemberOffset(&C::m_nHealthPercent), 4, 1, 0, nullptr, -1, 101));
    info.AddProperty(new CBoolProperty("Draw Highlight", MemberOffset(&C::m_bDrawHighlight), 1, 1, false, nullptr));
    info.AddProperty(new CBoolProperty("WasAttackedByPlayerOrIsPlayerFriend", MemberOffset(&C::m_bMayShowHealthBar), 1,
                                       1, false, nullptr));
    info.AddProperty(new CBoolProperty("IsSelf", MemberOffset(&C::m_bIsSelf), 1, 1, false, nullptr));
    info.AddProperty(new CBoolProperty("IsEnemy", MemberOffset(&C::m_bIsEnemy), 1, 1, false, nullptr));
    info.AddProperty(new CBoolProperty("IsPlayerOrFriend", MemberOffset(&C::m_bIsPlayerOrFriend), 1, 1, false, nullptr));
    info.AddProperty(new CFloatProperty("HealthBarOffset", MemberOffset(&C::m_fHealthBarOffset), 4, 1, 0.0f, nullptr,
                                        0.0f, 0.0f));
}

CColor CClientRenderHoverEffectAndHealthBar::GetHealthBarColor(float h)
{
    if (h <= 0.75f) {
        // Example: h = 0.375 gives t = 0.5 and the colour (235, 127, 12), halfway from red to
        // yellow. Both branches give (245, 253, 0) at 0.75, so the colour does not jump there.
        const float t = h / 0.75f;
        return CColor(Channel(225, 245, t), Channel(2, 253, t), Channel(25, 0, t), 255);
    }
    const float t = (h - 0.75f) / 0.25f;
    return CColor(Channel(245, 18, t), Channel(253, 189, t), 0, 255);
}

std::int32_t CClientRenderHoverEffectAndHealthBar::GetPulseIntensity(double seconds)
{
    const auto milliseconds = static_cast<std::int64_t>(seconds * 1000.0);
    // The phase runs from 0 to 89 each second; adding 90 before the second modulo keeps it in that
    // range for a negative clock too. Example: 0.25 s gives phase 22 and intensity 22, 0.75 s
    // gives phase 67 and intensity 23.
    const auto phase = static_cast<std::int32_t>(((milliseconds * 90 / 1000) % 90 + 90) % 90);
    return phase > 45 ? 90 - phase : phase;
}

void CClientRenderHoverEffectAndHealthBar::Render(const SClientRenderContext& context)
{
    auto* frame = static_cast<CFrameInterface*>(context.argument);
    if (!context.part || !frame) return;
    DrawHealthBar(*context.part, *frame);
    DrawHoverEffect(*context.part, *frame);
}

void CClientRenderHoverEffectAndHealthBar::DrawHoverEffect(CLayerPart& part, CFrameInterface& frame)
{
    // The rise comes before drawing, so the first highlighted draw already shows 0.08. Ten steps
    // reach 0.80 and the eleventh stops at 0.83.
    if (m_bDrawHighlight) m_fHighlight = std::min(m_fHighlight + kHighlightStep, kMaxHighlight);
    if (m_fHighlight > 0.0f) {
        CBrightenBlitType& brighten = *GetBrightenBlitType();
        brighten.SetIntensity(GetPulseIntensity(CLayerHolder::GetGameTime()));
        // The level is scaled by the maximum a second time, so the glow peaks at 0.83 * 0.83,
        // about 0.69.
        DrawBrightened(CollectPartRenderObjects(part), frame, brighten, m_fHighlight * kMaxHighlight);
        DrawName(part, frame);
    }
    // The fall comes after drawing, so the first draw without the flag still shows the last level.
    if (!m_bDrawHighlight) m_fHighlight = std::max(m_fHighlight - kHighlightStep, 0.0f);
}

void CClientRenderHoverEffectAndHealthBar::DrawName(CLayerPart& part, CFrameInterface& frame)
{
    CFont* font = m_DisplayName.IsEmpty() || !QuickStatusShown() ? nullptr : NameFont();
    if (!font) return;
    CColor color(172, 172, 106, 255);
    // Enemy wins when both flags are set.
    if (m_bIsEnemy)
        color = CColor(194, 80, 80, 255);
    else if (m_bIsPlayerOrFriend)
        color = CColor(82, 192, 144, 255);
    CColorMaskBlitType& mask = *GetColorMaskBlitType();
    CBlitType* const    ownType = font->GetDrawBlitType();
    const float         ownOpacity = mask.GetOpacity();
    mask.SetColor(color);
    // The name fades in faster than the glow: level 0.08 gives opacity 0.13, and from 0.64, the
    // eighth step, it is fully opaque.
    mask.SetOpacity(std::min(m_fHighlight * 1.66f, 1.0f));
    font->SetDrawBlitType(&mask);
    font->DrawText(&frame, static_cast<std::int32_t>(part.GetX()),
                   static_cast<std::int32_t>(std::lround(part.GetY() + m_fHealthBarOffset + 5.0f)), m_DisplayName, 1, 0);
    font->SetDrawBlitType(ownType);
    mask.SetOpacity(ownOpacity);
}

void CClientRenderHoverEffectAndHealthBar::DrawHealthBar(CLayerPart& part, CFrameInterface& frame) const
{
    // Only -1 hides the bar by value; 0 percent still draws the border, around a fill of zero
    // width.
    if (!QuickStatusShown() || m_bIsSelf || !m_bMayShowHealthBar || m_nHealthPercent == -1) return;
    const float h = static_cast<float>(std::clamp(m_nHealthPercent, 0, 101)) * 0.01f;
    const float opacity = PartOpacity(part);
    // Example: a part at x = 100 has its bar from 75 to 125, with the border one pixel outside at
    // 74 and 126. The four rows are centred on the part's y plus the offset.
    const auto  x0 = static_cast<std::int32_t>(std::lround(part.GetX())) - kBarWidth / 2;
    const auto  top = static_cast<std::int32_t>(std::lround(part.GetY() + m_fHealthBarOffset)) - 2;
    const std::int32_t bottom = top + 4;

    const CColor border(16, 70, 112, AlphaOf(opacity, 255.0f));
    if (opacity >= 1.0f) {
        frame.DrawRectXY(x0 - 1, top - 1, x0 + kBarWidth + 1, bottom + 1, &border);
    } else {  // strips, so that no corner is blended twice
        frame.FillRectXY(x0 - 1, top - 1, x0 + kBarWidth + 1, top, &border);
        frame.FillRectXY(x0 - 1, bottom, x0 + kBarWidth + 1, bottom + 1, &border);
        frame.FillRectXY(x0 - 1, top, x0, bottom, &border);
        frame.FillRectXY(x0 + kBarWidth, top, x0 + kBarWidth + 1, bottom, &border);
    }
    // Example: 50 percent gives h = 0.5 and a fill 25 pixels wide.
    const auto right = x0 + static_cast<std::int32_t>(std::lround(h * kBarWidth));
    CColor     fill = GetHealthBarColor(h);
    // Even on an opaque part the fill has alpha 150, so the map shows through it; a part at
    // opacity 0.5 gets 75.
    fill.SetRGBA(fill.GetRed(), fill.GetGreen(), fill.GetBlue(), AlphaOf(opacity, 150.0f));
    frame.FillRectXY(x0, top, right, bottom, &fill);
    // A light top row and a dark bottom row shade the fill; both end at its right edge, not at the
    // bar's.
    const CColor light(255, 255, 255, AlphaOf(opacity, 45.0f)), dark(0, 0, 0, AlphaOf(opacity, 45.0f));
    frame.FillRectXY(x0, top, right, top + 1, &light);
    frame.FillRectXY(x0, bottom - 1, right, bottom, &dark);
}
