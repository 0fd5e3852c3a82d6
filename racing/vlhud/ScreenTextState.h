#pragma once
// hudScreenTextState: for its life, text and boxes drawn in screen pixels go over the picture:
// depth is neither tested nor written, lighting and fog are off, and blending follows alpha.
// The states it changes are put back, and no texture is left current, when it ends.

#include "racing/zel/src/gfx/pipeline/RenderState.h"

class hudScreenTextState {
public:
    hudScreenTextState();
    ~hudScreenTextState();
    hudScreenTextState(const hudScreenTextState&) = delete;
    hudScreenTextState& operator=(const hudScreenTextState&) = delete;

private:
    const gfxRenderStateRecord m_saved;
};
