/*
 * Saves the render state, sets up additive drawing in world space, and puts the depth, blend,
 * lighting and cull states back on destruction.
 */
#include "racing/vleffects/lights/AdditiveWorldPass.h"

#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/math/Matrix34.h"

// The state is copied in the initializer, before the first setter runs; copied later, it would
// hold the pass's own values.
vlAdditiveWorldPass::vlAdditiveWorldPass() : m_saved(gfxState())
{
    gfxSetZWrite(false);
    gfxSetZFunc(D3DCMP_LESSEQUAL);
    gfxSetAlphaBlend(true);
    gfxSetBlendMode(gfxBlendAdditive, 0);
    gfxSetLighting(false);
    gfxSetCullMode(D3DCULL_NONE);
    Matrix34 identity;
    identity.Identity();
    gfxSetWorldMatrix(identity);
}

vlAdditiveWorldPass::~vlAdditiveWorldPass()
{
    gfxSetCullMode(m_saved.cullMode);
    gfxSetLighting(m_saved.lighting);
    gfxSetBlendMode(m_saved.blendMode, m_saved.blendValue);
    gfxSetAlphaBlend(m_saved.alphaBlend);
    gfxSetZFunc(m_saved.zFunc);
    gfxSetZWrite(m_saved.zWrite);
}
