/*
 * Saves the render state, sets it up for screen text, and writes the saved depth, lighting, fog
 * and blend values back on destruction.
 */
#include "racing/vlhud/ScreenTextState.h"

#include "racing/zel/src/gfx/texture/Texture.h"

hudScreenTextState::hudScreenTextState() : m_saved(gfxState())
{
    gfxSetZFunc(D3DCMP_ALWAYS);
    gfxSetZWrite(false);
    gfxSetLighting(false);
    gfxSetFog(false);
    gfxSetAlphaBlend(true);
    gfxSetBlendMode(gfxBlendAlpha, 0);
    gfxSetColorWrite(true, true);
}

hudScreenTextState::~hudScreenTextState()
{
    // The texture is cleared, not restored, so later drawing must set its own.
    gfxSetTexture(nullptr);
    gfxSetZFunc(m_saved.zFunc);
    gfxSetZWrite(m_saved.zWrite);
    gfxSetLighting(m_saved.lighting);
    gfxSetFog(m_saved.fog);
    gfxSetAlphaBlend(m_saved.alphaBlend);
    gfxSetBlendMode(m_saved.blendMode, m_saved.blendValue);
}
