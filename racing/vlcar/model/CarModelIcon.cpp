// The icon floating over a car and the name label under it.

#include "racing/vlcar/icons/CarLabel.h"
#include "racing/vlcar/icons/CarModelShared.h"
#include "racing/vlcar/icons/IconGlobal.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/vleffects/PackColor.h"
#include "racing/vleffects/Random.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/text/FontTex.h"
#include "racing/zel/src/text/GfxText.h"

#include <algorithm>
#include <cmath>

namespace {

// The icon floats this far above the car's origin, besides its tuned height.
constexpr float kIconLift = 1.0f;
// The label hangs from this far above the car.
constexpr float kLabelLift = 2.2f;
// The background texture scrolls a fifth of its width a second and repeats every 4 m.
constexpr float kNoiseScroll = 0.2f, kNoiseScale = 0.25f;
// The icon fades into the distance: fully at 150 m, within 1% of either end.
constexpr float kFadePerMetre = 0.0066666668f, kLeastFade = 0.01f, kMostFade = 0.99f;
constexpr DWORD kTwoCoordinates = 2;

Vector4 Scaled(const Vector4& colour, float s) { return {colour.x * s, colour.y * s, colour.z * s, colour.w * s}; }

void Colour(const Vector4& colour, float alpha) { vglColor4f(colour.x, colour.y, colour.z, alpha); }

// The rays of the opponent sign: from the apex to a random point of each outline edge, and a
// faint fan from the apex over the edge, each edge's texture row by its place among all edges.
void DrawRays(const vlShadowMesh& outline, const Matrix34& frame, const Vector3& apex, const Vector4& from,
              const Vector4& to)
{
    vlRandom& random = vlEffectsRandom();
    const float edges = static_cast<float>(outline.edgeCount);
    for (int i = 0; i < outline.edgeCount; ++i) {
        const vlShadowMesh::Edge& edge = outline.edges[i];
        if (!edge.silhouette)
            continue;
        Vector3 a, b;
        frame.Transform(outline.vertices[edge.vertex[0]], a);
        frame.Transform(outline.vertices[edge.vertex[1]], b);
        const float   row = static_cast<float>(i) / edges;
        const Vector3 point = a + (b - a) * (static_cast<float>(random.Next()) / 32768.0f);
        vglBegin(D3DPT_LINELIST, 2);
        Colour(from, from.w);
        vglTexCoord2f(0.0f, row);
        vglVertex(apex.x, apex.y, apex.z);
        Colour(to, to.w);
        vglTexCoord2f(1.0f, row);
        vglVertex(point.x, point.y, point.z);
        vglEnd();

        const float width = 0.25f + static_cast<float>(random.Next()) / 131072.0f;
        vglBegin(D3DPT_TRIANGLELIST, 3);
        Colour(from, width);
        vglTexCoord2f(0.0f, 0.0f);
        vglVertex(apex.x, apex.y, apex.z);
        Colour(to, width);
        vglTexCoord2f(width, 1.0f);
        vglVertex(a.x, a.y, a.z);
        vglTexCoord2f(1.0f, 1.0f);
        vglVertex(b.x, b.y, b.z);
        vglEnd();
    }
}

// The icon's colour at time t: the base, pulsing towards the flag colour or, flashing, from dark
// to the base (a flash stops the pulse).
Vector4 IconColour(const vlIconGlobal& icons, const Vector4& base, bool pulse, bool flash, float t)
{
    Vector4 colour = base;
    if (pulse && !flash) {
        const float p = (std::sin(2.0f * t * icons.m_flagFlashRate) + 1.0f) * 0.5f;
        colour.x += (icons.m_flagFlashColor.x - base.x) * p;
        colour.y += (icons.m_flagFlashColor.y - base.y) * p;
        colour.z += (icons.m_flagFlashColor.z - base.z) * p;
    }
    if (flash) {
        const float f = (std::sin(t * icons.m_flagImmuneFlashRate) + 1.0f) * 0.5f;
        colour.x *= f;
        colour.y *= f;
        colour.z *= f;
    }
    colour.w = 1.0f;
    return colour;
}

} // namespace

void vlCarModel::DrawIcon(int entry, int kind, const std::uint16_t* label, bool pulse, bool flash, bool /*force*/)
{
    vlCarModelSharedIcons& shared = vlCarModelShared();
    const vlIconGlobal*    icons = vlIconGlobal::GetInstance();
    if (!m_sim || !iconVisible || !icons || entry < 0 || entry >= vlIconGlobal::kColours || kind < 0 ||
        kind >= kIconKinds)
        return;
    vlShadowMesh& outline = shared.outlines[kind];
    gfxModel*     icon = shared.models[kind];
    if (!icon || outline.edgeCount == 0)
        return;
    const float t = datFrameTimer::ElapsedTime();
    gfxSetTexture(shared.textures[vlCarModelSharedIcons::kIconNoise]);

    Vector3 above = GetPosition();
    above.y += kIconLift;
    Matrix34 frame;
    frame.MakeRotateY(-t);
    frame.a = frame.a * m_iconScale;
    frame.b = frame.b * m_iconScale;
    frame.c = frame.c * m_iconScale;
    frame.d = {above.x, above.y + m_iconHeight, above.z};

    const gfxRenderStateRecord saved = gfxState();
    outline.world = frame;
    gfxSetBlendMode(gfxBlendAdd, 0);
    Matrix34 identity;
    identity.Identity();
    gfxSetWorldMatrix(identity);
    gfxSetFog(false);
    // The outline is found once, from above a car, and kept for every later frame and car.
    if (outline.silhouetteCount == 0)
        outline.FindSilhouette(above);
    if (outline.silhouetteCount == 0) {
        gfxSetBlendMode(saved.blendMode, saved.blendValue);
        gfxSetFog(saved.fog);
        return;
    }
    const Vector4& base = icons->icon[entry];
    if (kind == kIconOpponent)
        DrawRays(outline, frame, {above.x, above.y + m_iconStartHeight, above.z}, icons->laserStart[entry],
                 icons->laserEnd[entry]);

    const Vector4 opaque{base.x, base.y, base.z, 1.0f};
    gfxSetTintColor(PackColorARGB(&opaque.x));
    gfxSetTextureCoordGen(0, kTwoCoordinates, false, 0, D3DTSS_TCI_CAMERASPACEPOSITION);
    Matrix44 scroll;
    scroll.Identity();
    scroll.m[0][0] = scroll.m[1][1] = kNoiseScale;
    scroll.m[3][0] = kNoiseScale * std::fmod(t * kNoiseScroll, 1.0f);
    gfxSetTextureMatrix(0, scroll);
    gfxSetBlendMode(gfxBlendAdditive, 0);
    gfxSetWorldMatrix(frame);

    const Vector4 colour = IconColour(*icons, base, pulse, flash, t);
    const float   fade = std::clamp(std::sqrt(gfxCameraPosition().Dist2(frame.d)) * kFadePerMetre, kLeastFade, kMostFade);
    const Vector4 tint = Scaled(colour, 1.0f - fade);
    gfxSetTintColor(PackColorARGB(&tint.x));
    icon->Draw(icon->shaders);

    vglColor4f(base.x, base.y, base.z, 1.0f);
    if (kind == kIconOpponent)
        outline.DrawSilhouette();
    if (label && vlPlayerManager::GetInstance())
        DrawLabel(entry, GetPosition(), label);

    scroll.Identity();
    gfxSetTextureMatrix(0, scroll);
    gfxSetTextureCoordGen(0, 0, false, 0, 0);
    gfxSetTintColor(0);
    gfxSetWorldMatrix(identity);
    gfxSetBlendMode(saved.blendMode, saved.blendValue);
    gfxSetFog(saved.fog);
}

void vlCarModel::DrawLabel(int entry, const Vector3& position, const std::uint16_t* label)
{
    const vlIconGlobal* icons = vlIconGlobal::GetInstance();
    if (!label || !m_labelFont || !icons || entry < 0 || entry >= vlIconGlobal::kColours)
        return;
    const float point[4] = {position.x, position.y + kLabelLift, position.z, 1.0f};
    float       projected[4];
    // The projection goes through the world matrix in force: the point is in the world's frame,
    // not in the icon's that the sign was drawn in.
    Matrix34 identity;
    identity.Identity();
    gfxSetWorldMatrix(identity);
    gfxProjectPoint(projected, point);
    int width = 0, height = 0;
    gfxText().GetScreenSize(&width, &height);
    const vlCarLabelLook look = vlCarLabelLookFor(projected, width, height);
    if (!look.shown)
        return;
    const gfxRenderStateRecord saved = gfxState();
    const Vector4&             base = icons->icon[entry];
    const Vector4              colour{base.x, base.y, base.z, look.alpha};
    gfxSetLighting(false);
    gfxSetAlphaBlend(true);
    gfxSetBlendMode(gfxBlendAlpha, 0);
    gfxSetColorWrite(true, true);
    txtDrawParams params;
    params.colour = PackColorARGB(&colour.x);
    m_labelFont->Draw(look.x, look.y, label, look.scale, look.scale, &params, false, nullptr);
    gfxSetLighting(saved.lighting);
    gfxSetAlphaBlend(saved.alphaBlend);
    gfxSetBlendMode(saved.blendMode, saved.blendValue);
}
