/*
 * Draws camera-facing glow squares. The lamp, tail lamp and flame methods turn places in the car's
 * frame into world positions and hand each one to DrawGlow, which does the checks and the drawing.
 * DrawGlow leaves the world matrix at identity and its texture bound, but puts the tint back.
 */
#include "racing/vleffects/lights/Glow.h"

#include "racing/vleffects/PackColor.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Transform.h"

#include <algorithm>
#include <cmath>

vlGlow& vlGlow::Level()
{
    static vlGlow glow;
    return glow;
}

void vlGlow::DrawGlow(const Vector3& position, const Vector4& colour, float size, gfxTexture* texture)
{
    // NaN has to be caught here, because it makes both comparisons in the next test false and
    // would pass them.
    const bool finite = std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z) &&
                        std::isfinite(size) && std::isfinite(colour.x) && std::isfinite(colour.y) &&
                        std::isfinite(colour.z) && std::isfinite(colour.w);
    if (!finite || size <= 0.0f || gfxCameraPosition().Dist2(position) > range * range)
        return;
    // The camera's right and up axes span the square.
    const Matrix44& camera = gfxTransforms().camera;
    // The corners are at plus and minus one times these half axes, so a size of 1 reaches 0.5 to
    // each side.
    const float     half = size * 0.5f;
    const Vector3   right = Vector3{camera.m[0][0], camera.m[0][1], camera.m[0][2]} * half;
    const Vector3   up = Vector3{camera.m[1][0], camera.m[1][1], camera.m[1][2]} * half;
    const float     rgba[4] = {colour.x, colour.y, colour.z, colour.w};
    Matrix34        identity;
    identity.Identity();
    gfxSetWorldMatrix(identity);
    gfxSetTexture(texture);
    // The sprite's colour, not a tint left by the last model, multiplies the texture.
    const D3DCOLOR tint = gfxState().tint;
    gfxSetTintColor(0);
    vglBegin(D3DPT_TRIANGLESTRIP, 4);
    vglCurrentColor(PackColorARGB(rgba));
    const float corners[4][2] = {{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}};
    for (const auto& corner : corners) {
        const Vector3 p = position + right * corner[0] + up * corner[1];
        // v runs against the up axis: the lower left corner gets (0, 1) and the upper right (1,
        // 0).
        vglTexCoord2f(corner[0] * 0.5f + 0.5f, 0.5f - corner[1] * 0.5f);
        vglVertex(p.x, p.y, p.z);
    }
    vglEnd();
    gfxSetTintColor(tint);
}

void vlGlow::DrawLamps(const Matrix34& car, const Matrix34* lights, int count, const Vector4* colours, float size,
                       gfxTexture* texture)
{
    for (int i = 0; i < count; ++i) {
        Vector3 at;
        car.Transform(lights[i].d, at);
        DrawGlow(at, colours[i], size, texture);
    }
}

void vlGlow::DrawTaillights(const Matrix34& car, const Vector3* points, int count, float brake, gfxTexture* texture)
{
    // std::clamp would let NaN through, so a non-finite brake counts as off. A brake of 0.5 gives
    // a red of 0.75.
    const float   lit = std::isfinite(brake) ? std::clamp(brake, 0.0f, 1.0f) : 0.0f;
    const Vector4 red{0.5f + 0.5f * lit, 0.0f, 0.0f, 1.0f};
    for (int i = 0; i < count; ++i) {
        Vector3 at;
        car.Transform(points[i], at);
        DrawGlow(at, red, kLampGlowSize, texture);
    }
}

void vlGlow::DrawFlameGlow(const Matrix34& flame, const Matrix34& car, const Vector4& colour, gfxTexture* texture)
{
    Vector3 at;
    // The offset is taken in the car's frame, before the transform, and is half a metre only while
    // the flame's c axis has unit length.
    car.Transform(flame.d - flame.c * 0.5f, at);
    DrawGlow(at, colour, kLampGlowSize, texture);
}
