#pragma once
// vlUiTargetScope: drawing into a render texture for the length of a scope. It remembers the
// current viewport, render target and depth texture, makes the given viewport current and
// renders into the texture (with the depth texture or none); at its end the target, the depth
// texture and the viewport come back. The viewport and the textures are borrowed and must
// outlive the scope. Main thread only.

#include "racing/zel/src/gfx/draw2d/RenderTarget.h"
#include "racing/zel/src/gfx/view/Viewport.h"

class vlUiTargetScope {
public:
    vlUiTargetScope(gfxViewport* view, gfxTexture* target, gfxTexture* depth = nullptr)
        : m_view(gfxGetCurrentViewport()), m_target(gfxGetRenderTarget()), m_depth(gfxGetRenderTargetDepth())
    {
        gfxSetViewport(view);
        gfxSetRenderTarget(target, depth);
    }
    ~vlUiTargetScope()
    {
        gfxSetRenderTarget(m_target, m_depth);
        if (m_view)
            gfxSetViewport(m_view);
    }
    vlUiTargetScope(const vlUiTargetScope&) = delete;
    vlUiTargetScope& operator=(const vlUiTargetScope&) = delete;

private:
    gfxViewport* m_view;
    gfxTexture*  m_target;
    gfxTexture*  m_depth;
};
