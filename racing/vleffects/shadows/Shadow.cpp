/*
 * Draws a body's shadow from shared edge models by subtracting a grey level from the picture. Draw
 * works out the light's direction and the grey, the latter through Fade, and hands both to the
 * models in g_models. Without a rider the volume is drawn directly; with one, the volumes mark the
 * stencil first and DarkenStencilled then does the darkening. Until LoadModels has run the table
 * is null and no volume is drawn.
 */
#include "racing/vleffects/shadows/Shadow.h"

#include "racing/zel/src/creature/Skeleton.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/edgemodel/EdgeModel.h"
#include "racing/zel/src/gfx/pipeline/Clear.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/gfx/view/Viewport.h"
#include "racing/zel/src/math/Matrix34.h"

#include <cmath>

namespace {

// The order must match kCar, kMotorbike and kRider, which index g_models directly.
constexpr const char* kModelNames[3] = {"model/carshadow_x", "model/bikeshadow_x", "model/ridershadow_x"};
constexpr int         kRider = 2;
constexpr int         kMaxBones = 256;

gfxEdgeModel* g_models[3] = {};
// The rider's bone matrices while its volume draws.
Matrix34 g_riderMatrices[kMaxBones];

// Takes every stencilled pixel down by the grey level, over the current viewport.
void DarkenStencilled(D3DCOLOR colour)
{
    gfxSetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    // The test passes where 1 <= stencil, so a pixel counted once and a pixel counted twice both
    // darken by one step.
    gfxSetRenderState(D3DRS_STENCILFUNC, D3DCMP_LESSEQUAL);
    gfxSetRenderState(D3DRS_STENCILREF, 1);
    gfxSetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
    gfxSetZFunc(D3DCMP_ALWAYS);
    gfxSetCullMode(D3DCULL_NONE);
    gfxSetAlphaBlend(true);
    gfxSetBlendMode(gfxBlendAdditive, 0);
    // Reverse subtract gives picture minus source: with additive factors, grey 102 over a channel
    // of 150 leaves 48.
    gfxSetBlendOp(D3DBLENDOP_REVSUBTRACT);
    gfxSetTintColor(0);
    // With no viewport the rectangle has zero size and covers nothing.
    const gfxViewport* viewport = gfxGetCurrentViewport();
    const float x = viewport ? static_cast<float>(viewport->x) : 0.0f;
    const float y = viewport ? static_cast<float>(viewport->y) : 0.0f;
    const float w = viewport ? static_cast<float>(viewport->width) : 0.0f;
    const float h = viewport ? static_cast<float>(viewport->height) : 0.0f;
    vglUseDefaultViewport(true);
    vglBegin(D3DPT_TRIANGLESTRIP, 4);
    vglCurrentColor(colour);
    vglVertex(x, y, 0.0f);
    vglVertex(x + w, y, 0.0f);
    vglVertex(x, y + h, 0.0f);
    vglVertex(x + w, y + h, 0.0f);
    vglEnd();
    vglUseDefaultViewport(false);
    // What later drawing finds: the stencil stays on and is zeroed by whatever draws next.
    gfxSetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    gfxSetZFunc(D3DCMP_LESSEQUAL);
    gfxSetCullMode(D3DCULL_CW);
    gfxSetAlphaBlend(false);
    gfxSetBlendOp(D3DBLENDOP_ADD);
    gfxSetRenderState(D3DRS_STENCILENABLE, 1);
    gfxSetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    gfxSetRenderState(D3DRS_STENCILWRITEMASK, 0xFF);
    gfxSetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_ZERO);
}

} // namespace

void vlShadow::LoadModels()
{
    // Frees the earlier set first, so loading twice does not leak.
    ReleaseModels();
    for (int i = 0; i < 3; ++i)
        g_models[i] = gfxEdgeModel::CreateByName(kModelNames[i]);
}

void vlShadow::ReleaseModels()
{
    for (gfxEdgeModel*& model : g_models) {
        delete model;
        model = nullptr;
    }
}

const gfxEdgeModel* vlShadow::Model(int which)
{
    return which >= 0 && which < 3 ? g_models[which] : nullptr;
}

void vlShadow::DrawForLight(int, int, int, const Matrix34& world, int, const Vector3& light, float strength,
                            float length, bool withRider)
{
    Draw(world, light, strength, length, withRider);
}

// Falls linearly with distance from the light but with the square of the distance from the camera
// (5625 is 75 squared). At 22.5 units from the light and 37.5 from the camera it is 0.5 x 0.75 =
// 0.375.
float vlShadow::Fade(const Vector3& position, const Vector3& light, const Vector3& camera)
{
    const float distance = (position - light).Mag();
    const float lightFade = distance <= 15.0f ? 0.0f : std::fmin((distance - 15.0f) * (1.0f / 15.0f), 1.0f);
    const float cameraFade = std::fmin(std::fmax(1.0f - (camera - position).Mag2() * (1.0f / 5625.0f), 0.0f), 1.0f);
    return cameraFade * (1.0f - lightFade);
}

void vlShadow::Draw(const Matrix34& world, const Vector3& light, float strength, float length, bool withRider)
{
    gfxSetWorldMatrix(world);
    const Vector3 d = world.d - light;
    const float distance = d.Mag();
    // A body exactly at the light has no direction; straight down stands in and avoids a division
    // by zero.
    const Vector3 u = distance > 0.0f ? d * (1.0f / distance) : Vector3{0, -1, 0};
    const float s = Fade(world.d, light, gfxCameraPosition()) * strength;
    // Strength 8 with no fade gives 8 x 12.75 = 102, or 0x66 in each channel. One byte holds the
    // result for s up to 20 (255).
    const std::uint32_t g = static_cast<std::uint32_t>(static_cast<int>(s * 12.75f)) & 0xFF;
    const D3DCOLOR colour = 0xFF000000u | g << 16 | g << 8 | g;
    const D3DCOLOR colours[4] = {colour, colour, colour, colour};
    const gfxShadowLight record{u, true};
    gfxSetStageTexture(0, nullptr);
    gfxSetColorWrite(true, false);
    // The state calls above have already taken effect when a faint shadow returns here.
    if (s < 0.003f)
        return;
    const bool stencil = kind != kCar && withRider;
    if (stencil)
        gfxClear(D3DCLEAR_STENCIL, 0, 1.0f, 0);
    if (const gfxEdgeModel* model = g_models[kind == kCar ? kCar : kMotorbike])
        model->DrawShadowVolume(record, length, &world, 1, colours, true, stencil);
    if (kind != kCar && rider && g_models[kRider] && withRider) {
        Matrix44 identity;
        identity.Identity();
        // The rider's placement comes from its bone matrices, so the body's world matrix is
        // replaced first.
        gfxSetWorldMatrix44(identity);
        const int bones = rider->GetBoneCount() < kMaxBones ? rider->GetBoneCount() : kMaxBones;
        rider->CopyMatrices(g_riderMatrices);
        g_models[kRider]->DrawShadowVolume(record, length, g_riderMatrices, bones, colours, true, stencil);
    }
    if (stencil)
        DarkenStencilled(colour);
    gfxSetColorWrite(true, false);
}
