/*
 * Brackets a particle draw: a swPtxSavedStates object copies the current states,
 * swPtxSetDrawStates replaces them, quads collect in a swPtxQuadBatch, and Restore puts the copy
 * back. The copy must be made before any state is changed, and the batch flushed before the states
 * are restored.
 */
#include "racing/zel/src/particles/PtxDraw.h"

#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/math/Matrix44.h"

#include <algorithm>

swPtxSavedStates::swPtxSavedStates()
{
    const gfxRenderStateRecord& s = gfxState();
    m_zFunc = s.zFunc;
    m_cull = s.cullMode;
    m_alphaFunc = s.alphaFunc;
    m_blendMode = s.blendMode;
    m_blendValue = s.blendValue;
    m_alphaRef = s.alphaRef;
    m_zWrite = s.zWrite;
    m_lighting = s.lighting;
    m_alphaBlend = s.alphaBlend;
    m_fog = s.fog;
}

void swPtxSavedStates::Restore(bool all) const
{
    gfxSetZFunc(static_cast<DWORD>(m_zFunc));
    gfxSetZWrite(m_zWrite);
    gfxSetLighting(m_lighting);
    gfxSetCullMode(static_cast<DWORD>(m_cull));
    gfxSetAlphaBlend(m_alphaBlend);
    gfxSetAlphaFunc(static_cast<DWORD>(m_alphaFunc));
    gfxSetAlphaRef(m_alphaRef);
    if (all) {
        gfxSetFog(m_fog);
        gfxSetBlendMode(m_blendMode, m_blendValue);
    }
}

void swPtxSetDrawStates(const gfxTexture* texture, int columns)
{
    gfxSetZFunc(D3DCMP_LESSEQUAL);
    gfxSetZWrite(false);
    gfxSetLighting(false);
    gfxSetCullMode(D3DCULL_NONE);
    gfxSetAlphaBlend(true);
    gfxSetAlphaFunc(D3DCMP_GREATER);
    gfxSetAlphaRef(0);
    Matrix44 identity;
    identity.Identity();
    // Particle centres are already in world space, hence the identity. The world matrix, texture
    // and frame table are not part of swPtxSavedStates, so they stay set after Restore.
    gfxSetWorldMatrix44(identity);
    gfxSetTexture(texture);
    fxBillboardSetFrames(std::clamp(columns, 1, 8));
}

void swPtxQuadBatch::Quad(int frame, float angle, const Vector3& centre, float halfWidth, float halfHeight,
                          std::uint32_t colour)
{
    // Flushing a full batch first keeps the write index below kFacingBatch.
    if (m_count == kFacingBatch)
        Flush();
    m_pending[m_count++] = {frame, angle, centre, halfWidth, halfHeight, colour};
}

void swPtxQuadBatch::Flush()
{
    if (m_count == 0)
        return;
    // The quad count is passed before the first quad, which is why quads are held back until now.
    fxBillboardBegin(m_count);
    for (int i = 0; i < m_count; ++i) {
        const Pending& q = m_pending[i];
        fxBillboardQuad(q.frame, q.angle, q.centre.x, q.centre.y, q.centre.z, q.halfWidth, q.halfHeight, q.colour);
    }
    fxBillboardEnd();
    // Resetting the count lets the destructor's Flush do nothing after an explicit one.
    m_count = 0;
}
