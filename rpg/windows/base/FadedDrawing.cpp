/*
 * Dims two shared blit types for the object's lifetime. Both opacities are saved before they are
 * lowered, so overlapping fading objects must end in the reverse order of their creation.
 */
#include "rpg/windows/base/FadedDrawing.h"

#include "rpg/graphics2d/blends/PaletteBlendBlitType.h"
#include "rpg/graphics2d/blits/TransparentMaskBlitType.h"

CFadedDrawing::CFadedDrawing(bool fade) : m_bFade(fade)
{
    if (!fade) return;
    m_maskOpacity = GetTransparentMaskBlitType()->GetOpacity();
    m_biasOpacity = GetBlendBlackBiasBlitType()->GetOpacity();
    GetTransparentMaskBlitType()->SetOpacity(0.4f);
    GetBlendBlackBiasBlitType()->SetOpacity(0.6f);
}

CFadedDrawing::~CFadedDrawing()
{
    if (!m_bFade) return;
    GetTransparentMaskBlitType()->SetOpacity(m_maskOpacity);
    GetBlendBlackBiasBlitType()->SetOpacity(m_biasOpacity);
}
