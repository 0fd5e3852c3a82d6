// The overlay caption: one line across the middle of the back buffer over a dark band, fading
// out over its last second (half a second on an 8-bit screen, which also draws no band).
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/blits/TransparentMaskBlitType.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/graphics2d/screen/DirtyRectFrame.h"
#include "rpg/session/holder/KivLayerHolder.h"

namespace {

constexpr float kFadeSeconds = 1.0f;
constexpr float kFadeSeconds8Bit = 0.5f;
constexpr float kBandOpacity = 0.6f;
// Presents as many times as the screen has buffers, so each shows the caption.
constexpr int kScreenBuffers = 2;

}  // namespace

void CKivLayerHolder::ShowOverlayTextNow(bool localOnly, const char* text, float seconds, bool noShade)
{
    ShowOverlayText(localOnly, text, seconds, noShade);
    DrawOverlayText();
    for (int i = 0; i < kScreenBuffers; ++i) {
        GetDirtyRectFrame()->SetAllDirty();
        PresentBackBuffer();
    }
}

void CKivLayerHolder::DrawOverlayText()
{
    CFrame* frame = GetBackBuffer();
    if (!frame || m_OverlayText.IsEmpty()) return;
    const bool eightBit = frame->GetBitsPerPixel() == 8;
    const float fade = eightBit ? kFadeSeconds8Bit : kFadeSeconds;
    const float alpha = m_OverlayTime < fade ? m_OverlayTime / fade : 1.0f;
    CFont* font = FindListedFont("Loading Font");
    const std::int32_t height = font ? font->GetTextHeight(m_OverlayText, 0) : 0;
    const auto centreX = static_cast<std::int32_t>(frame->GetWidth() / 2);
    const auto centreY = static_cast<std::int32_t>(frame->GetHeight() / 2);
    if (!eightBit && !m_OverlayNoShade) {
        const CColor band(0, 0, 0, static_cast<std::uint8_t>(alpha * kBandOpacity * 255.0f));
        frame->FillRectXY(0, centreY - height, static_cast<std::int32_t>(frame->GetWidth()), centreY + height, &band);
    }
    if (!font) return;
    CTransparentMaskBlitType* mask = GetTransparentMaskBlitType();
    const float opacity = mask->GetOpacity();
    mask->SetOpacity(alpha);
    font->DrawText(frame, centreX, centreY - height / 2, m_OverlayText, 1, 0);
    mask->SetOpacity(opacity);
}
