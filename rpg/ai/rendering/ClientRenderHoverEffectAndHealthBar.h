#pragma once
// CClientRenderHoverEffectAndHealthBar
//
// Drawn over a part on every machine from the part's synced-to-client data: the hover highlight
// (the part's sprites drawn once more through the brighten blit type, pulsing once a second),
// the part's name while the HUD's quick status is shown, and a 50-pixel health bar. The server
// fills the properties (the part's interaction specifier and character profile); the highlight
// level lives only on the drawing side: it rises by 0.08 per draw to 0.83 while "Draw Highlight"
// is set and falls by 0.08 per draw after.
//
// Render takes the frame as the context's argument and draws in map coordinates. Bad input:
// "Health Percent" is clamped to its range when read; a null frame draws nothing. Main thread
// only: the two render lists and the font are shared by every draw.

#include "rpg/ai/base/ClientRenderAI.h"
#include "rpg/core/text/Str.h"
#include "rpg/graphics2d/Color.h"

#include <cstdint>

class CFrameInterface;

class CClientRenderHoverEffectAndHealthBar : public CClientRenderAI {
    DECLARE_CLASS_INFO(CClientRenderHoverEffectAndHealthBar)

public:
    static constexpr float kHighlightStep = 0.08f;
    static constexpr float kMaxHighlight = 0.83f;

    ~CClientRenderHoverEffectAndHealthBar() override { DestroyOwnFields(); }

    // The health bar, then the hover effect with the name over it, so that the glowing sprite
    // and the name stay readable where the bar meets them.
    void Render(const SClientRenderContext& context) override;

    // The fill colour of a bar at the fraction h (0..1): red to yellow up to 0.75, yellow to green
    // above; alpha 255.
    static CColor GetHealthBarColor(float h);
    // The brighten intensity at the game clock: a 0..45..0 triangle once a second.
    static std::int32_t GetPulseIntensity(double seconds);

    float GetHighlightLevel() const { return m_fHighlight; }

    CStr         m_DisplayName;            // "Display Name"
    std::int32_t m_nHealthPercent = 0;     // "Health Percent", -1 for no bar
    std::uint8_t m_bDrawHighlight = 0;     // "Draw Highlight"
    std::uint8_t m_bMayShowHealthBar = 0;  // "WasAttackedByPlayerOrIsPlayerFriend"
    std::uint8_t m_bIsSelf = 0;            // "IsSelf"
    std::uint8_t m_bIsEnemy = 0;           // "IsEnemy"
    std::uint8_t m_bIsPlayerOrFriend = 0;  // "IsPlayerOrFriend"
    float        m_fHealthBarOffset = 0;   // "HealthBarOffset"

private:
    void DrawHoverEffect(CLayerPart& part, CFrameInterface& frame);
    void DrawName(CLayerPart& part, CFrameInterface& frame);
    void DrawHealthBar(CLayerPart& part, CFrameInterface& frame) const;

    float m_fHighlight = 0.0f;  // drawing side only
};
