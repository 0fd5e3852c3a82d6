/*
 * Draws the backdrop behind a framed window: a tinted picture, a title bar with outline and logo,
 * and a one-pixel border. BuildContents fetches the textures, DoRendering reads them together with
 * the window rectangle and colours set beforehand, and all pieces go through DrawFrame. Pieces are
 * painted in call order, so later ones lie over earlier ones. The picture is skipped when the
 * window would cover all of it that shows.
 */
#include "racing/uikit/frame/Backdrop.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "racing/uikit/Pixel.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/gfx/view/Viewport.h"
#include "racing/zel/src/parse/Parser.h"

namespace {
// Indexed by the Colour enum, so the order must match it. A new colour without a name here would
// leave a null pointer for the field name's formatting.
const char* const kColourNames[vlUiBackground::kColours] = {
    "background", "window_border", "title_upper_left", "title_upper_right", "title_lower_left", "title_lower_right"};
constexpr int kTitleBarScreenHeight = 600;   // lower screens get no title bar
}  // namespace

// Binds the default viewport and an identity world matrix so that vertices are taken as given,
// then puts back the caller's viewport if there was one. The world matrix, the texture and, for a
// filled frame, the cull mode stay as set here.
void DrawFrame(int x, int y, int width, int height, const gfxTexture* texture, const float topLeft[4],
               const float topRight[4], const float bottomLeft[4], const float bottomRight[4])
{
    gfxViewport* previous = gfxGetCurrentViewport();
    gfxSetViewport(PIPE.DefaultViewport());
    Matrix44 identity;
    identity.Identity();
    gfxSetWorldMatrix44(identity);
    gfxSetTexture(texture);
    const float left = static_cast<float>(x), top = static_cast<float>(y);
    // The far corner is inclusive: x 5 with width 10 runs from 5 to 14.
    const float right = static_cast<float>(x + width - 1), bottom = static_cast<float>(y + height - 1);
    auto corner = [](const float colour[4], float u, float v, float cx, float cy) {
        vglColor4fv(colour);
        vglTexCoord2f(u, v);
        vglVertex(cx, cy, 0.0f);
    };
    if (!texture) {
        // Five vertices for four corners: the first is repeated to close the line. The count must
        // match the corner calls that follow.
        vglBegin(D3DPT_LINESTRIP, 5);
        corner(topLeft, 0.0f, 0.0f, left, top);
        corner(topRight, 0.0f, 0.0f, right, top);
        corner(bottomRight, 0.0f, 0.0f, right, bottom);
        corner(bottomLeft, 0.0f, 0.0f, left, bottom);
        corner(topLeft, 0.0f, 0.0f, left, top);
    } else {
        gfxSetCullMode(D3DCULL_NONE);
        // A strip needs the corners in zigzag order, top pair and then bottom pair; going round
        // the edge as the outline does would leave part of the rectangle unfilled.
        vglBegin(D3DPT_TRIANGLESTRIP, 4);
        corner(topLeft, 0.0f, 1.0f, left, top);
        corner(topRight, 1.0f, 1.0f, right, top);
        corner(bottomLeft, 0.0f, 0.0f, left, bottom);
        corner(bottomRight, 1.0f, 0.0f, right, bottom);
    }
    vglEnd();
    if (previous)
        gfxSetViewport(previous);
}

void DrawSolidFrame(int x, int y, int width, int height, float red, float green, float blue, float alpha,
                    const gfxTexture* texture)
{
    const float colour[4] = {red, green, blue, alpha};
    DrawFrame(x, y, width, height, texture, colour, colour, colour, colour);
}

vlUiBackground::vlUiBackground(const char* name, int priority, uiMaster* parent) : uiGroup(name, priority, parent)
{
    // White leaves the textures untinted until the tune file or SetColor supplies other colours.
    for (auto& colour : m_colours)
        std::fill(colour, colour + 4, 1.0f);
}

vlUiBackground::~vlUiBackground() { ReleaseTextures(); }

bool vlUiBackground::IsA(const char* name) const
{
    return std::strcmp(name, "vlUiBackground") == 0 || uiGroup::IsA(name);
}

void vlUiBackground::SetColor(int index, const float colour[4])
{
    if (index >= 0 && index < kColours)
        std::copy_n(colour, 4, m_colours[index]);
}

// Offers each colour to the parser as a four-float field bound to the member array itself, with
// names such as "Color.window_border" for index 1.
void vlUiBackground::RegisterTuneFields(datParser& parser)
{
    uiGroup::RegisterTuneFields(parser);
    if (!m_colourFieldsEnabled)
        return;
    for (int i = 0; i < kColours; ++i) {
        char name[datParser::kNameSize];
        std::snprintf(name, sizeof name, "Color.%s", kColourNames[i]);
        parser.AddField(parVector4, name, m_colours[i]);
    }
}

void vlUiBackground::BuildContents()
{
    // Drops the references of an earlier build, so building twice does not leak them.
    ReleaseTextures();
    m_titleBar = gfxGetTexture("ui_pc_titlebar", false, false);
    m_titleBarOutline = gfxGetTexture("ui_pc_titlebaroutline", false, false);
    m_titleBarLogo = gfxGetTexture("ui_pc_titlebar_logo", false, false);
    m_image = gfxGetTexture("ui_pc_bkgimage", false, false);
}

void vlUiBackground::UnbuildContents() { ReleaseTextures(); }

void vlUiBackground::ReleaseTextures()
{
    // The loop goes over the members' addresses so that each pointer is also cleared, which makes
    // a repeated call, as from UnbuildContents and then the destructor, harmless to the counts.
    for (gfxTexture** texture : {&m_titleBar, &m_titleBarOutline, &m_titleBarLogo, &m_image}) {
        gfxReleaseTexture(*texture);
        *texture = nullptr;
    }
}

void vlUiBackground::CoverSize(int screenWidth, int screenHeight, int* width, int* height)
{
    // Cross-multiplied test for a screen at least as wide as 4:3. 1920 x 1080 gives 5760 >= 4320,
    // so the picture is 1920 x 1440 and runs off the bottom; 1280 x 1024 gives 3840 < 4096, so it
    // is 1365 x 1024 and runs off the right.
    if (3 * screenWidth >= 4 * screenHeight) {
        *width = screenWidth;
        *height = 3 * screenWidth / 4;
    } else {
        *width = 4 * screenHeight / 3;
        *height = screenHeight;
    }
}

void vlUiBackground::DoRendering()
{
    // The base pass comes before the enabled test, so it also runs for a disabled group.
    uiGroup::DoRendering();
    if (!IsEnabled())
        return;
    const gfxDisplayOptions& screen = gfxGetDisplayOptions();
    int width, height;
    CoverSize(screen.width, screen.height, &width, &height);
    const float* border = m_colours[kWindowBorder];
    if (m_image && !WindowHidesPicture(width, height)) {
        const float* c = m_colours[kBackground];
        DrawSolidFrame(0, 0, width, height, c[0], c[1], c[2], c[3], m_image);
    }
    if (m_titleBar && screen.height >= kTitleBarScreenHeight && m_titleBar->width > 0) {
        // Keeps the texture's proportions at the window's width; the cast avoids integer division.
        // A 1024 x 64 texture over a 512-pixel window gives a bar 32 high, and with the window at
        // y 100 its top is 63, leaving five rows between bar and window.
        const int bar = vlUiPixel(static_cast<float>(m_windowWidth) / m_titleBar->width * m_titleBar->height);
        const int top = m_windowY - bar - 5;
        if (m_titleBarOutline)
            DrawSolidFrame(m_windowX - 1, top - 1, m_windowWidth + 2, bar + 2, border[0], border[1], border[2],
                           border[3], m_titleBarOutline);
        DrawFrame(m_windowX, top, m_windowWidth, bar, m_titleBar, m_colours[kTitleUpperLeft],
                  m_colours[kTitleUpperRight], m_colours[kTitleLowerLeft], m_colours[kTitleLowerRight]);
        if (m_titleBarLogo)
            DrawSolidFrame(m_windowX, top, m_windowWidth, bar, 1.0f, 1.0f, 1.0f, 1.0f, m_titleBarLogo);
    }
    // Grown by one pixel on each side, so the line runs just outside the window: for x 0 and width
    // 512 it lies at -1 and 512.
    DrawSolidFrame(m_windowX - 1, m_windowY - 1, m_windowWidth + 2, m_windowHeight + 2, border[0], border[1], border[2],
                   border[3], nullptr);
}

bool vlUiBackground::WindowHidesPicture(int width, int height) const
{
    const gfxDisplayOptions& screen = gfxGetDisplayOptions();
    // Only the visible part counts: with a 1920 x 1440 picture on a 1920 x 1080 screen the window
    // has to reach 1920 and 1080. A window starting right of or below the corner never hides it.
    return m_windowX <= 0 && m_windowY <= 0 && m_windowX + m_windowWidth >= std::min(width, screen.width) &&
           m_windowY + m_windowHeight >= std::min(height, screen.height);
}

void vlUiBackground::SetWindowRect(int x, int y, int width, int height)
{
    m_windowX = x;
    m_windowY = y;
    m_windowWidth = width;
    m_windowHeight = height;
}
