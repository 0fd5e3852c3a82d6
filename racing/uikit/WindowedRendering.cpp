/*
 * Draws a group of UI children at their own resolution and stretches the result over a rectangle
 * of the screen. Build makes the textures from the render size, so that size has to be set before
 * it. Each frame Update and DoRendering run the base class inside a MouseMapping, and DoRendering
 * either renders into the texture and copies it or, for a full-screen window at render size, draws
 * directly. Both drawing paths share DrawChildren, which sets the default viewport's window to the
 * render size.
 */
#include "racing/uikit/WindowedRendering.h"

#include <cstring>

#include "racing/uikit/TargetScope.h"
#include "racing/uikit/menus/FlowControl.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/draw2d/Rect2D.h"
#include "racing/zel/src/gfx/pipeline/Clear.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Viewport.h"

namespace {

// Doubles from 1 until the value is reached: 640 gives 1024, 512 stays 512, and anything below 2
// gives 1. Build's size limit keeps the doubling far from overflow.
int NextPowerOfTwo(int value)
{
    int power = 1;
    while (power < value)
        power *= 2;
    return power;
}

}  // namespace

class uiWindowedRendering::MouseMapping {
public:
    explicit MouseMapping(const uiWindowedRendering& renderer) : m_mouse(vlUiMouse::GetInstance())
    {
        // A null m_mouse doubles as the mark that nothing was changed, so the destructor restores
        // nothing. The size test also keeps the divisions below from dividing by zero.
        if (!m_mouse || renderer.m_screenWidth <= 0 || renderer.m_screenHeight <= 0) {
            m_mouse = nullptr;
            return;
        }
        // The old values are read before they are replaced, so nested mappings unwind to the outer
        // one.
        m_mouse->GetOrigin(&m_originX, &m_originY);
        m_mouse->GetScale(&m_scaleX, &m_scaleY);
        m_mouse->SetOrigin(renderer.m_screenX, renderer.m_screenY);
        // A 640-wide render shown 1280 wide gives a scale of 0.5.
        m_mouse->SetScale(static_cast<float>(renderer.m_renderWidth) / static_cast<float>(renderer.m_screenWidth),
                          static_cast<float>(renderer.m_renderHeight) / static_cast<float>(renderer.m_screenHeight));
    }
    ~MouseMapping()
    {
        if (!m_mouse)
            return;
        m_mouse->SetOrigin(m_originX, m_originY);
        m_mouse->SetScale(m_scaleX, m_scaleY);
    }
    MouseMapping(const MouseMapping&) = delete;
    MouseMapping& operator=(const MouseMapping&) = delete;

private:
    vlUiMouse* m_mouse;   // borrowed: the hub's
    int        m_originX = 0, m_originY = 0;
    float      m_scaleX = 1.0f, m_scaleY = 1.0f;
};

uiWindowedRendering::uiWindowedRendering(const char* name, int priority, uiMaster* parent) : uiMaster(name, parent, true)
{
    AttachToParent(priority);
    EnableTune(false);
    SetTuneInMaster(true);
}

uiWindowedRendering::~uiWindowedRendering() { ReleaseTextures(); }

bool uiWindowedRendering::IsA(const char* name) const
{
    return std::strcmp(name, "uiWindowedRendering") == 0 || uiMaster::IsA(name);
}

void uiWindowedRendering::SetScreenPosition(int x, int y)
{
    m_screenX = x;
    m_screenY = y;
}

void uiWindowedRendering::SetScreenSize(int width, int height)
{
    m_screenWidth = width;
    m_screenHeight = height;
}

void uiWindowedRendering::SetRenderSize(int width, int height)
{
    m_renderWidth = width;
    m_renderHeight = height;
}

void uiWindowedRendering::ReleaseTextures()
{
    // Clearing the pointers afterwards lets Build and the destructor both call this without
    // releasing a reference twice.
    gfxReleaseTexture(m_texture);
    gfxReleaseTexture(m_depth);
    m_texture = m_depth = nullptr;
}

void uiWindowedRendering::Build()
{
    // Releasing first keeps a rebuild from leaking, and leaves m_texture null when the size is
    // refused, which DoRendering takes as nothing to draw.
    ReleaseTextures();
    if (m_renderWidth < 1 || m_renderHeight < 1 || m_renderWidth > kMaxRenderSize || m_renderHeight > kMaxRenderSize) {
        coreErrorf("uiWindowedRendering::Build - '%s' has a render size of %d x %d", GetName(), m_renderWidth,
                   m_renderHeight);
    } else {
        const int width = NextPowerOfTwo(m_renderWidth), height = NextPowerOfTwo(m_renderHeight);
        m_texture = gfxCreateTexture(width, height, 5);
        // The rounded sizes are compared, not the render size: 640 x 480 on a 640 x 480 screen
        // makes a 1024 x 512 texture and so gets its own depth texture.
        const gfxDisplayOptions& screen = gfxGetDisplayOptions();
        // The screen's depth buffer does not cover a larger target.
        if (m_texture && (width > screen.width || height > screen.height))
            m_depth = gfxCreateTexture(width, height, 20);
    }
    uiMaster::Build();
}

void uiWindowedRendering::Update()
{
    MouseMapping mapping(*this);
    uiMaster::Update();
}

bool uiWindowedRendering::DrawsStraightToTheScreen() const
{
    const gfxDisplayOptions& screen = gfxGetDisplayOptions();
    return m_screenX == 0 && m_screenY == 0 && m_screenWidth == screen.width && m_screenHeight == screen.height &&
           m_renderWidth == m_screenWidth && m_renderHeight == m_screenHeight;
}

void uiWindowedRendering::DoRendering()
{
    // The texture is required even for the direct path, which does not draw into it.
    if (!IsEnabled() || !m_texture)
        return;
    MouseMapping mapping(*this);
    if (DrawsStraightToTheScreen()) {
        // The texture's copy would cover the whole screen pixel for pixel: the children draw
        // into the screen itself, over the same black.
        gfxViewport* previous = gfxGetCurrentViewport();
        gfxSetViewport(PIPE.DefaultViewport());
        DrawChildren();
        if (previous)
            gfxSetViewport(previous);
        return;
    }
    {
        // The inner block ends the scope before the copy, so the screen is the target again when
        // the texture is read.
        vlUiTargetScope scope(PIPE.DefaultViewport(), m_texture, m_depth);
        DrawChildren();
    }
    const gfxDisplayOptions& screen = gfxGetDisplayOptions();
    // DrawChildren left this viewport at the render size; the rectangle below is given in screen
    // pixels.
    PIPE.DefaultViewport()->SetWindow(0, 0, screen.width, screen.height, 0.0f, 1.0f);
    const int blend = gfxState().blendMode;
    gfxSetBlendMode(gfxBlendOpaque, 0);
    gfxSetTexture(m_texture);
    const float x = static_cast<float>(m_screenX), y = static_cast<float>(m_screenY);
    // The source corner is the render size, not the texture's, so the unused padding from rounding
    // up stays out of the picture.
    gfxDrawRect2D(x, y, x + static_cast<float>(m_screenWidth), y + static_cast<float>(m_screenHeight), 0.0f, 0.0f,
                  static_cast<float>(m_renderWidth), static_cast<float>(m_renderHeight), 0xFFFFFFFFu, 0.0f);
    gfxSetTexture(nullptr);
    gfxSetBlendMode(blend, 0);
}

void uiWindowedRendering::DrawChildren()
{
    PIPE.DefaultViewport()->SetWindow(0, 0, m_renderWidth, m_renderHeight, 0.0f, 1.0f);
    // With the depth test always passing and no depth writes, children cover one another in
    // drawing order, and the depth buffer needs no clear.
    gfxSetZFunc(D3DCMP_ALWAYS);
    gfxSetZWrite(false);
    gfxClear(D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    // The qualified call matters: a plain DoRendering would dispatch back to this class and
    // recurse.
    uiMaster::DoRendering();
}
