#pragma once
// CMenuHoverBlitType: the blit type of the main menu's hovered captions. It draws run-length
// glyphs (8-bit banded onto 8-bit frames, 16-bit translucent onto 16-bit frames) with the
// blit's opacity, painted by a simple warp effect at full strength with the animated texture of
// the current hover effect index (as they are without such a texture). The 16-bit span
// has a four-pixel (MMX) and a plain form, chosen when the blit type is built by
// CCpuFeatures::HasMMX. Other pairs have no span. One instance serves the program, made on
// first use.

#include "rpg/graphics2d/blits/BlitType.h"

#include <cstdint>
#include <memory>

class CSimpleWarpEffect;

class CMenuHoverBlitType : public CBlitType {
public:
    CMenuHoverBlitType();
    ~CMenuHoverBlitType() override;

    // The effect that paints the glyph of the span being drawn.
    CSimpleWarpEffect& GetWarpEffect() { return *m_pWarp; }

private:
    std::unique_ptr<CSimpleWarpEffect> m_pWarp;
};

CMenuHoverBlitType* GetMenuHoverBlitType();

// The hover effect that the next hovered caption is drawn with (set by the menu's painter).
void          SetMenuHoverEffect(std::uint32_t effectIndex);
std::uint32_t GetMenuHoverEffect();
