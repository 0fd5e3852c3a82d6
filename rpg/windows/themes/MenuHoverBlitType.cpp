#include "rpg/windows/themes/MenuHoverBlitType.h"

#include "rpg/core/shell/system/CpuInfo.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/graphics2d/runlength/RunLengthBlits.h"
#include "rpg/world/render/WarpEffect.h"

namespace {

std::uint32_t g_nHoverEffect = 0;

// The glyph is painted with the hover effect's texture at full strength for the span's blit
// and put back after it: glyphs are shared by every caption of the font.
template <SpanFunction Blit>
void BlitWarped(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest, const RECT* destRect,
                CBlitType* type)
{
    // Only the hover blit type registers these spans.
    CSimpleWarpEffect& warp = static_cast<CMenuHoverBlitType*>(type)->GetWarpEffect();
    warp.SetTexture(g_nHoverEffect);
    warp.SetStrength(1.0f);
    auto* glyph = dynamic_cast<CFrame*>(const_cast<CFrameInterface*>(source)->GetUnderlyingFrame());
    warp.PrepareFrame(glyph);
    warp.ApplyToFrame(glyph);
    Blit(source, sourceRect, dest, destRect, type);
    warp.RestoreFrame(glyph);
}

} // namespace

CMenuHoverBlitType::CMenuHoverBlitType() : m_pWarp(std::make_unique<CSimpleWarpEffect>())
{
    RegisterSpanFunction(8, FrameBandedRunLength, 8, 0, BlitWarped<BlitRleBanded8To8>);
    RegisterSpanFunction(16, FrameAlphaRunLength, 16, 0,
                         CCpuFeatures::HasMMX() ? BlitWarped<BlitRle16To16Mmx> : BlitWarped<BlitRle16To16>);
}

CMenuHoverBlitType::~CMenuHoverBlitType() = default;

CMenuHoverBlitType* GetMenuHoverBlitType() { return BlitTypeObject<CMenuHoverBlitType>(); }

void SetMenuHoverEffect(std::uint32_t effectIndex) { g_nHoverEffect = effectIndex; }

std::uint32_t GetMenuHoverEffect() { return g_nHoverEffect; }
