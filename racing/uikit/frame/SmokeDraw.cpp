// The smoke's drawing passes: clearing both pictures once, redrawing the picture through the
// grid's mesh into the other render texture, the background and the picture on the screen,
// and the tinted copy for the vehicle views.

#include "racing/uikit/frame/Smoke.h"

#include <cmath>

#include "racing/uikit/TargetScope.h"
#include "racing/vleffects/PackColor.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/draw2d/Rect2D.h"
#include "racing/zel/src/gfx/pipeline/Clear.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"

namespace {

// Components above 1 are acceptable, since packing saturates them.
std::uint32_t Opaque(float red, float green, float blue)
{
    const float colour[4] = {red, green, blue, 1.0f};
    return PackColorARGB(colour);
}

}  // namespace

// Without a view nothing is cleared, and the picture and parity stay as they are.
void vlUiSmoke::ResetPictures()
{
    if (!m_view)
        return;
    for (gfxTexture* target : m_targets) {
        if (!target)
            continue;
        vlUiTargetScope scope(m_view, target);
        gfxClear(D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    }
    // A fixed starting picture and parity make every run after a reset alternate the textures in
    // the same order.
    m_picture = m_targets[0];
    m_parity = 1;
}

void vlUiSmoke::AdvectPicture()
{
    // The redraw samples one texture while drawing into the other, as a texture cannot be read
    // reliably while it is the render target.
    gfxTexture* other = OtherPicture();
    if (!m_view || !other || !m_picture)
        return;
    const int blend = gfxState().blendMode;
    {
        vlUiTargetScope scope(m_view, other);
        gfxSetCullMode(D3DCULL_NONE);
        gfxSetZWrite(false);
        gfxSetZFunc(D3DCMP_ALWAYS);
        gfxSetAlphaFunc(D3DCMP_ALWAYS);
        // The mesh covers the whole target and must replace what is there, which may be an older
        // picture or a tinted copy.
        gfxSetBlendMode(gfxBlendOpaque, 0);
        gfxSetTexture(m_picture);
        // The grey depends on which texture is being read, so the two offsets take turns from one
        // redraw to the next.
        const float grey = m_picture == m_targets[0] ? NonPSXColorOffset2 : NonPSXColorOffset1;
        vglCurrentColor(Opaque(grey, grey, grey));
        constexpr float kLastColumn = kColumns - 1, kLastRow = kRows - 1;
        // Thirteen strips of 36 vertices, an upper and a lower one for each column. The vertices
        // stay on a regular lattice, with i = 17 at x = 1 and row 0 from y = 0 to 1/13; the flow
        // shows only in the texture coordinates, which pull the old picture along.
        for (int j = 0; j + 1 < kRows; ++j) {
            vglBegin(D3DPT_TRIANGLESTRIP, 2 * kColumns);
            for (int i = 0; i < kColumns; ++i) {
                const Cell& above = GetCell(i, j + 1);
                const Cell& cell = GetCell(i, j);
                vglTexCoord2f(above.s, above.t);
                vglVertex(static_cast<float>(i) / kLastColumn, static_cast<float>(j) / kLastRow + 1.0f / kLastRow, 0.0f);
                vglTexCoord2f(cell.s, cell.t);
                vglVertex(static_cast<float>(i) / kLastColumn, static_cast<float>(j) / kLastRow, 0.0f);
            }
            vglEnd();
        }
        // The sources are plain coloured rectangles. Painted after the mesh, they lie on top of
        // the moved smoke and start to drift at the next redraw.
        gfxSetTexture(nullptr);
        for (const Source& source : m_sources) {
            // The position is the centre: PosX 0.5 with a width of 0.05 covers 0.475 to 0.525.
            const float x0 = source.PosX - source.Widht / 2.0f, x1 = source.PosX + source.Widht / 2.0f;
            const float y0 = source.PosY - source.Height / 2.0f, y1 = source.PosY + source.Height / 2.0f;
            // A rectangle that is not finite or lies wholly off the picture is ignored.
            if (!source.EnableColor || !std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) ||
                !std::isfinite(y1) || x1 < 0.0f || x0 > 1.0f || y1 < 0.0f || y0 > 1.0f)
                continue;
            const float m = mColorMultiplier;
            vglCurrentColor(Opaque(source.Color[0] * m, source.Color[1] * m, source.Color[2] * m));
            vglBegin(D3DPT_TRIANGLEFAN, 4);
            vglVertex(x0, y0, 0.0f);
            vglVertex(x1, y0, 0.0f);
            vglVertex(x1, y1, 0.0f);
            vglVertex(x0, y1, 0.0f);
            vglEnd();
        }
        // Switched only once the drawing is done, because the mesh's texture and the choice of
        // grey both depend on the old value.
        m_picture = other;
    }
    gfxSetTexture(nullptr);
    gfxSetBlendMode(blend, 0);
    // The next redraw moves the picture only by the flow since this one.
    ResetPictureCoordinates();
}

void vlUiSmoke::DrawBackground()
{
    const float x = static_cast<float>(GetX()), y = static_cast<float>(GetY());
    gfxSetTexture(m_background);
    // The vertical texture coordinate runs from 128 down to 0, the same flip as DrawPicture uses,
    // so background and smoke share one orientation.
    gfxDrawRect2D(x, y, x + static_cast<float>(DisplayWidth), y + static_cast<float>(DisplayHeight), 0.0f,
                  static_cast<float>(kPictureHeight), static_cast<float>(kPictureWidth), 0.0f,
                  Opaque(BackgroundBlendColor[0], BackgroundBlendColor[1], BackgroundBlendColor[2]), 0.0f);
}

// Relies on the alpha blending that DoRendering set, through which the alpha of BlendColor fades
// the smoke against the background.
void vlUiSmoke::DrawPicture()
{
    if (!m_picture)
        return;
    const float x = static_cast<float>(GetX()), y = static_cast<float>(GetY());
    gfxSetTexture(m_picture);
    // Shown mirrored: the picture's row 0 is the bottom of the smoke.
    gfxDrawRect2D(x, y, x + static_cast<float>(DisplayWidth), y + static_cast<float>(DisplayHeight), 0.0f,
                  static_cast<float>(m_picture->height), static_cast<float>(m_picture->width), 0.0f,
                  PackColorARGB(BlendColor), 0.0f);
}

gfxTexture* vlUiSmoke::GetTintedPicture(const float colour[4])
{
    gfxTexture* other = OtherPicture();
    if (!m_view || !other || !m_picture)
        return nullptr;
    // Taken by value, so that the calls below cannot alter the saved state.
    const gfxRenderStateRecord saved = gfxState();
    gfxSetBlendMode(3, 0);   // source alpha, zero
    gfxSetZWrite(false);
    gfxSetZFunc(D3DCMP_ALWAYS);
    gfxSetAlphaFunc(D3DCMP_ALWAYS);
    // The colour is multiplied by BlendColor, 0.5 * 0.8 giving 0.4, but the alpha comes from the
    // argument alone.
    const float tint[4] = {BlendColor[0] * colour[0], BlendColor[1] * colour[1], BlendColor[2] * colour[2], colour[3]};
    {
        vlUiTargetScope scope(m_view, other);
        gfxSetTexture(m_picture);
        const float w = static_cast<float>(other->width), h = static_cast<float>(other->height);
        const float zx = static_cast<float>(SourceZoneX), zy = static_cast<float>(SourceZoneY);
        // The source zone trims every side before stretching to the full target: zones of 16 and 8
        // read 16..240 by 8..120 of a 256 x 128 picture.
        gfxDrawRect2D(0.0f, 0.0f, w, h, zx, zy, static_cast<float>(m_picture->width) - zx,
                      static_cast<float>(m_picture->height) - zy, PackColorARGB(tint), 0.0f);
    }
    gfxSetZFunc(saved.zFunc == D3DCMP_ALWAYS ? D3DCMP_ALWAYS : D3DCMP_LESSEQUAL);
    gfxSetBlendMode(saved.blendMode, 0);
    gfxSetAlphaFunc(saved.alphaFunc);
    // Still owned by the widget, with no reference added for the caller. m_picture is unchanged,
    // so the smoke itself goes on untinted.
    return other;
}
