#pragma once
// vlAdditiveWorldPass: for its life, geometry given in world coordinates is added over the picture:
// the world matrix is the identity, depth is tested (less or equal) but not written, blending is
// additive, and lighting and culling are off. The states it changes are put back when it ends.
// Glows of light (a lamp's projected spots, a searchlight's beam) draw inside one.

#include "racing/zel/src/gfx/pipeline/RenderState.h"

class vlAdditiveWorldPass {
public:
    vlAdditiveWorldPass();
    ~vlAdditiveWorldPass();
    vlAdditiveWorldPass(const vlAdditiveWorldPass&) = delete;
    vlAdditiveWorldPass& operator=(const vlAdditiveWorldPass&) = delete;

private:
    const gfxRenderStateRecord m_saved;
};
