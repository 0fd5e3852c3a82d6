// The headlight projection of vlSpotlight: the viewed player's first headlight projected as
// textures onto what is drawn between BeginProjection and EndProjection. Stage 2 carries the
// mask (an affine square around the lamp), stage 3 the headlight pattern (a perspective
// projection from the lamp); both take camera-space positions through their texture matrices.
#include "racing/vleffects/lights/Spotlight.h"

#include "racing/vlcar/Car.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/image/MipChain.h"
#include "racing/zel/src/gfx/model/ShaderRecord.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/pipeline/Shaders.h"
#include "racing/zel/src/gfx/texture/Palette.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/CubeMapReflection.h"
#include "racing/zel/src/gfx/view/Transform.h"

#include <cmath>
#include <cstring>

namespace {

// In radians; UpdateProjection turns it into about 39.8 degrees, the unit MakePerspective takes.
constexpr float kFieldOfView = 0.695f;
constexpr float kAspect = 2.2f;
// With the near plane at 0, the pattern's third coordinate after the bias equals its fourth. For a
// point 10 in front of the lamp (z = -10), the perspective gives depth 10 and w 10, and the bias
// makes 0.5 x 10 + 0.5 x 10 = 10. Dividing by either one gives the same texture coordinates;
// another near distance would break that.
constexpr float kNear = 0.0f;
constexpr float kFar = 200.0f;
constexpr float kDetailBias = -2.0f;
constexpr float kDetailScale = 0.9f;
constexpr float kMaskSize = 50.0f;
constexpr float kHighBeamMaskSize = 100.0f;

enum PixelShader : int { kMask, kMaskWindows, kMaskCar, kMaskDetail, kPixelShaders };

// The one record shared by all the static methods. UpdateProjection writes the slot and the two
// matrices, and BeginProjection only reads them, so the update has to come first for a pass to
// follow the current camera and car.
struct Projection {
    bool                    shaders = false;
    IDirect3DVertexShader9* vertexShader = nullptr;   // owned
    IDirect3DPixelShader9*  pixel[kPixelShaders] = {};   // owned
    gfxTexture*             mask = nullptr;   // one reference
    gfxTexture*             detail = nullptr;   // one reference
    gfxTexture*             pattern[vlSpotlight::kMaxSlots] = {};   // one reference each
    int                     slot = 0;   // the viewed player's
    Matrix44                maskMatrix{};
    Matrix44                patternMatrix{};
    int                     mode = vlSpotlight::kModeNone;
    bool                    hook = false;
    // What mode 1 bound on stages 0 and 1, so that repeated binds are skipped.
    const gfxTexture*       stageTexture[2] = {};
    // Unbinding a texture leaves its flags here, so a later texture with the same flags skips the
    // sampler calls.
    std::uint32_t           stageFlags[2] = {};
};
Projection g_projection;

Matrix44 Identity44()
{
    Matrix44 m;
    m.Identity();
    return m;
}

// Maps clip coordinates from -1..1 to texture coordinates 0..1. The 0.5 in the last row is
// multiplied by w, so the map also holds before the divide: with w = 2, x = -2 gives 0 and x = 2
// gives 2, which is 1 after dividing.
Matrix44 Bias()
{
    Matrix44 m;
    m.Zero();
    m.m[0][0] = m.m[1][1] = m.m[2][2] = 0.5f;
    m.SetRow(3, {0.5f, 0.5f, 0.5f, 1.0f});
    return m;
}

// The sampler state takes a float's bit pattern in a DWORD. A plain conversion would change the
// value; the copy turns -2.0 into 0xC0000000.
DWORD FloatBits(float value)
{
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void StageOps(DWORD stage, DWORD colour, DWORD alpha)
{
    gfxSetTextureStageState(stage, D3DTSS_COLOROP, colour);
    gfxSetTextureStageState(stage, D3DTSS_ALPHAOP, alpha);
}

// The same two arguments for the stage's colour and alpha.
void StageArgs(DWORD stage, DWORD first, DWORD second)
{
    gfxSetTextureStageState(stage, D3DTSS_COLORARG1, first);
    gfxSetTextureStageState(stage, D3DTSS_COLORARG2, second);
    gfxSetTextureStageState(stage, D3DTSS_ALPHAARG1, first);
    gfxSetTextureStageState(stage, D3DTSS_ALPHAARG2, second);
}

// Binds through the stage cache of mode 1; the sampler states follow the texture's flags when
// they differ from the last bound texture's.
void BindCached(int stage, const gfxTexture* texture)
{
    Projection& p = g_projection;
    // Only binds made through this function are known to the cache. That is why BeginProjection
    // clears the device's stages 0 and 1 together with the cached pointers; a stale pointer here
    // would skip a bind that is needed.
    if (texture == p.stageTexture[stage])
        return;
    p.stageTexture[stage] = texture;
    IDirect3DDevice9* device = PIPE.Device();
    if (!texture) {
        device->SetTexture(DWORD(stage), static_cast<IDirect3DTexture9*>(nullptr));
        return;
    }
    device->SetTexture(DWORD(stage), texture->image ? texture->image->texture : nullptr);
    if (texture->palette)
        device->SetCurrentTexturePalette(UINT(texture->palette->number));
    if (texture->flags != p.stageFlags[stage]) {
        gfxSetStageSampling(stage, texture->flags);
        p.stageFlags[stage] = texture->flags;
    }
}

void SetPixelShader(int which)
{
    if (g_projection.shaders)
        gfxSetPixelShader(g_projection.pixel[which]);
}

// Stage 2 the mask, stage 3 the viewed player's pattern, both from camera-space positions.
void ProjectedStages(DWORD generation, bool transformed)
{
    const Projection& p = g_projection;
    gfxSetStageTexture(2, p.mask);
    gfxSetTextureMatrix(2, p.maskMatrix);
    gfxSetTextureCoordGen(2, transformed ? D3DTTFF_COUNT3 : D3DTTFF_DISABLE, false, 2, generation);
    gfxSetStageTexture(3, p.pattern[p.slot]);
    gfxSetTextureMatrix(3, p.patternMatrix);
    gfxSetTextureCoordGen(3, transformed ? D3DTTFF_COUNT3 : D3DTTFF_DISABLE, transformed, 3, generation);
}

void DetailMap()
{
    const Projection& p = g_projection;
    gfxSetSamplerState(1, D3DSAMP_MIPMAPLODBIAS, FloatBits(kDetailBias));
    BindCached(1, p.detail);
    Matrix44 detail;
    // The camera matrix takes camera space to world space, and the quarter turn about x then
    // brings world z into the second coordinate. The detail texture is thus laid over the ground
    // plane and stays put as the camera moves. At a scale of 0.9 it repeats about every 1.11
    // units.
    detail.MakeRotateX(1.5707964f);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            detail.m[row][column] *= kDetailScale;
    Matrix44 matrix = gfxTransforms().camera;
    matrix.Multiply(detail);
    gfxSetTextureMatrix(1, matrix);
    // With shaders the pixel shader combines the stages. Without them, stage 1 multiplies the
    // detail into the colour so far and stage 2 is switched off to end the chain.
    if (!p.shaders) {
        gfxSetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        gfxSetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
        StageOps(1, D3DTOP_MODULATE, D3DTOP_DISABLE);
        gfxSetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
    }
    gfxSetTextureCoordGen(1, D3DTTFF_COUNT2, false, 1, D3DTSS_TCI_CAMERASPACEPOSITION);
}

void CreatePixelShader(int which, DWORD program, const char* name)
{
    const DWORD code[] = {D3DPS_VERSION(1, 1), program, D3DSIO_END};
    if (gfxCreatePixelShader(code, &g_projection.pixel[which]) != D3D_OK)
        coreDisplayf("Failed to create %s Pixel Shader", name);
}

void ClearStage(DWORD stage)
{
    PIPE.Device()->SetTexture(stage, static_cast<IDirect3DTexture9*>(nullptr));
    gfxSetTextureMatrix(int(stage), Identity44());
    StageOps(stage, D3DTOP_DISABLE, D3DTOP_DISABLE);
    gfxSetTextureCoordGen(stage, D3DTTFF_DISABLE, false, 1, 0);
}

} // namespace

// Builds a matrix for row vectors looking down -z, with w = -z. The constant is pi / 360, which
// halves the angle and turns it into radians: 90 degrees gives tan 45 = 1 and a scale of 1. The
// angle is the vertical one, and the horizontal scale is divided by the aspect. The near and far
// distances must differ.
void vlSpotlight::MakePerspective(float fovDegrees, float aspect, float nearZ, float farZ, Matrix44& out)
{
    out.Zero();
    const float c = 1.0f / std::tan(fovDegrees * 0.008726646f);
    out.m[1][1] = c;
    out.m[0][0] = c / aspect;
    out.m[2][3] = -1.0f;
    out.m[2][2] = -(nearZ + farZ) / (farZ - nearZ);
    out.m[3][2] = -2.0f * nearZ * farZ / (farZ - nearZ);
}

void vlSpotlight::CreateProjectionResources()
{
    Projection& p = g_projection;
    // Four textures are needed at once: stages 0 and 1 carry the material, and stages 2 and 3 the
    // mask and pattern.
    p.shaders = PIPE.PixelShader11() && PIPE.SimultaneousTextures() >= 4;
    if (p.shaders) {
        const DWORD vertex[] = {D3DVS_VERSION(1, 1), d3dProgramFresnelHeadlights, D3DSIO_END};
        if (gfxCreateVertexShader(vertex, &p.vertexShader) != D3D_OK)
            coreDisplayf("Failed to create fresnel headlights Vertex Shader");
        CreatePixelShader(kMask, d3dProgramProjectedMask, "projectedmask");
        CreatePixelShader(kMaskWindows, d3dProgramProjectedMaskWindows, "projectedmaskwindows");
        CreatePixelShader(kMaskCar, d3dProgramProjectedMaskCar, "projectedmaskcar");
        CreatePixelShader(kMaskDetail, d3dProgramProjectedMaskDetail, "projectedmaskdetailmap");
    }
    // Loaded only when absent, so a repeated call doesn't take a second reference. Clamping
    // stretches the edge texels outward; otherwise the mask would repeat across the world beyond
    // its square.
    if (!p.mask) {
        p.mask = gfxGetTexture("fx_headlight_mask", false, false);
        if (p.mask)
            p.mask->flags |= gfxTexture::kClampU | gfxTexture::kClampV;
    }
    if (!p.detail)
        p.detail = gfxGetTexture("fx_detail_map", true, false);
}

void vlSpotlight::ReleaseProjectionResources()
{
    Projection& p = g_projection;
    // Ends an open projection first, so that its shaders and stages are unbound before they are
    // released.
    EndProjection();
    gfxReleaseTexture(p.mask);
    p.mask = nullptr;
    gfxReleaseTexture(p.detail);
    p.detail = nullptr;
    ReleaseHeadlightPatterns();
    gfxReleaseInterface(p.vertexShader);
    p.vertexShader = nullptr;
    for (IDirect3DPixelShader9*& shader : p.pixel) {
        gfxReleaseInterface(shader);
        shader = nullptr;
    }
}

// Takes over one reference to `texture` from the caller, even when the slot is out of range, where
// it is released at once. Setting the texture a slot already holds drops the extra reference, so
// the count goes from 2 back to 1.
void vlSpotlight::SetHeadlightPattern(int slot, gfxTexture* texture)
{
    if (slot < 0 || slot >= kMaxSlots) {
        gfxReleaseTexture(texture);
        return;
    }
    // The slot holds one reference whichever texture it keeps.
    gfxReleaseTexture(g_projection.pattern[slot] == texture ? texture : g_projection.pattern[slot]);
    g_projection.pattern[slot] = texture;
}

void vlSpotlight::ReleaseHeadlightPatterns()
{
    for (gfxTexture*& pattern : g_projection.pattern) {
        gfxReleaseTexture(pattern);
        pattern = nullptr;
    }
}

void vlSpotlight::UpdateProjection()
{
    Projection&            p = g_projection;
    const vlPlayerManager* players = vlPlayerManager::GetInstance();
    const int              current = players ? players->CurrentPlayer() : -1;
    const vlPlayer*        player = players ? players->GetPlayer(current) : nullptr;
    vlCar*                 car = player ? player->GetCar() : nullptr;
    const vlCarModel*      model = car ? car->GetCarModel() : nullptr;
    // Without a player, car or model, the slot and both matrices keep their last values.
    if (!model)
        return;
    p.slot = current;
    const vlSpotlight& lamp = model->Headlight(0);

    const Matrix44& camera = gfxTransforms().camera;
    Matrix34 world;
    lamp.GetAimedFrame(world);
    world.Multiply(*car->GetMatrix());
    Matrix44 toLamp;
    toLamp.FromMatrix34(world);
    toLamp.Invert();
    Matrix44 perspective;
    MakePerspective(kFieldOfView * 57.2957763671875f, kAspect, kNear, kFar, perspective);
    // Row vectors read from left to right: camera space to world, to the lamp's frame, through the
    // perspective, then to 0..1. The camera is baked in at this moment, so this must run after the
    // camera is set for the view being drawn.
    p.patternMatrix = camera;
    p.patternMatrix.Multiply(toLamp);
    p.patternMatrix.Multiply(perspective);
    p.patternMatrix.Multiply(Bias());

    Matrix34 square = world;
    square.Rotate(square.b, -1.5707964f);
    const float size = lamp.HighBeam() ? kHighBeamMaskSize : kMaskSize;
    // Inverting the scaled frame divides distances by the size, and the bias then halves them
    // around 0.5. With a size of 50, a point 25 along an axis gives 0.5 and then 0.75, so the mask
    // reaches 50 to each side, or 100 with the high beam.
    square.ScaleXYZ(size, size, size);
    // The axis is already scaled here, so the shift grows with the mask: 0.03 x 50 = 1.5 for a
    // unit axis, and 3 with the high beam.
    square.d = square.d - square.a * 0.03f;
    Matrix44 toSquare;
    toSquare.FromMatrix34(square);
    toSquare.Invert();
    p.maskMatrix = camera;
    p.maskMatrix.Multiply(toSquare);
    p.maskMatrix.Multiply(Bias());
}

void vlSpotlight::BeginProjection(int mode)
{
    Projection& p = g_projection;
    // Projections don't nest: an open one is undone before the new mode sets its own states.
    EndProjection();
    gfxSetNextStageDisable(false);
    switch (mode) {
    case kModeWorld:
    case kModeDetail:
        p.stageTexture[0] = p.stageTexture[1] = nullptr;
        p.stageFlags[0] = p.stageFlags[1] = 0;
        PIPE.Device()->SetTexture(0, static_cast<IDirect3DTexture9*>(nullptr));
        PIPE.Device()->SetTexture(1, static_cast<IDirect3DTexture9*>(nullptr));
        gfxSetTextureCoordGen(0, D3DTTFF_DISABLE, false, 0, 0);
        gfxSetTextureCoordGen(1, D3DTTFF_DISABLE, false, 1, 0);
        gfxSetTextureMatrix(1, Identity44());
        gfxSetSamplerState(1, D3DSAMP_MIPMAPLODBIAS, FloatBits(0.0f));
        if (mode == kModeWorld) {
            // The hook lets each material choose between the one-texture and two-texture setups as
            // it is bound. The detail mode installs none, since it keeps its own texture on stage
            // 1.
            gfxSetShaderBindHook(BindWorldMaterial);
            p.hook = true;
            SetPixelShader(kMask);
        } else {
            DetailMap();
            SetPixelShader(kMaskDetail);
        }
        if (p.shaders)
            ProjectedStages(D3DTSS_TCI_CAMERASPACEPOSITION, true);
        break;
    case kModeCar:
        if (p.shaders) {
            gfxSetReflectionVertexShader(p.vertexShader);
            gfxSetReflectionPixelShader(p.pixel[kMaskCar]);
            Matrix44 mask = p.maskMatrix, pattern = p.patternMatrix;
            // Transposing puts the four factors of each output coordinate into one constant
            // register. The mask fills registers 23 to 26 and the pattern 27 to 30.
            mask.Transpose();
            pattern.Transpose();
            IDirect3DDevice9* device = PIPE.Device();
            device->SetVertexShaderConstantF(23, &mask.m[0][0], 4);
            device->SetVertexShaderConstantF(27, &pattern.m[0][0], 4);
            ProjectedStages(0, false);
        }
        break;
    default:
        return;
    }
    p.mode = mode;
}

void vlSpotlight::EndProjection()
{
    Projection& p = g_projection;
    // Makes a repeated call do nothing, which BeginProjection and ReleaseProjectionResources rely
    // on when they call it unconditionally.
    if (p.mode == kModeNone)
        return;
    if (p.mode == kModeCar) {
        // The car mode is undone too, so that later reflections draw with their own shaders.
        gfxSetReflectionVertexShader(nullptr);
        gfxSetReflectionPixelShader(nullptr);
    } else {
        BindCached(1, nullptr);
        gfxSetTextureMatrix(1, Identity44());
        StageOps(1, D3DTOP_DISABLE, D3DTOP_DISABLE);
        gfxSetTextureCoordGen(1, p.mode == kModeDetail ? D3DTTFF_COUNT2 : D3DTTFF_DISABLE, false, 1, 0);
        if (p.hook) {
            gfxSetShaderBindHook(nullptr);
            p.hook = false;
        }
    }
    if (p.shaders) {
        gfxSetPixelShader(nullptr);
        ClearStage(2);
        ClearStage(3);
    }
    gfxSetNextStageDisable(true);
    p.mode = kModeNone;
}

void vlSpotlight::BindWorldMaterial(const gfxMaterial*, const gfxTexture* base, const gfxTexture* second)
{
    Projection& p = g_projection;
    BindCached(0, base);
    if (second && second != p.stageTexture[1]) {
        // An empty stage 1 in the cache means the one-texture setup is active, so the switch to
        // two textures is made only then. This has to be tested before the bind below fills the
        // cache. Going from one second texture to another changes just the texture.
        if (!p.stageTexture[1]) {
            if (p.shaders) {
                SetPixelShader(kMaskWindows);
            } else {
                StageArgs(0, D3DTA_TEXTURE, D3DTA_DIFFUSE);
                StageOps(0, D3DTOP_MODULATE, D3DTOP_MODULATE);
                gfxSetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
                StageArgs(1, D3DTA_CURRENT, D3DTA_TEXTURE);
                // The colour shows the base where its alpha is 1 and the second texture where it
                // is 0. The alphas are joined as a + b - ab, so 0.5 and 0.5 give 0.75.
                StageOps(1, D3DTOP_BLENDCURRENTALPHA, D3DTOP_ADDSMOOTH);
                gfxSetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
                StageOps(2, D3DTOP_DISABLE, D3DTOP_DISABLE);
            }
        }
        BindCached(1, second);
    } else if (!second) {
        if (p.shaders) {
            SetPixelShader(kMask);
        } else {
            StageArgs(0, D3DTA_TEXTURE, D3DTA_CURRENT);
            StageOps(0, D3DTOP_MODULATE, D3DTOP_MODULATE);
            StageOps(1, D3DTOP_DISABLE, D3DTOP_DISABLE);
        }
        BindCached(1, nullptr);
    }
}

int vlSpotlight::ProjectionMode() { return g_projection.mode; }
// False until CreateProjectionResources has checked the device.
bool vlSpotlight::ShadersAvailable() { return g_projection.shaders; }
const Matrix44& vlSpotlight::MaskMatrix() { return g_projection.maskMatrix; }
const Matrix44& vlSpotlight::PatternMatrix() { return g_projection.patternMatrix; }
const gfxTexture* vlSpotlight::MaskTexture() { return g_projection.mask; }
