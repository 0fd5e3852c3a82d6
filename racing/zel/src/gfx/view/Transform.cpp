/*
 * Keeps the current world and camera matrices, sends them to the device and derives the combined
 * matrices from them and the current viewport. A camera change recomputes the combined matrices at
 * once, while a world change only raises a flag, so readers must call gfxUpdateMatrices first when
 * it is up. Lights go to the device and the shader registers together.
 */
#include "racing/zel/src/gfx/view/Transform.h"

#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/view/Viewport.h"
#include "racing/zel/src/math/Matrix34.h"

#include <cstring>
#include <initializer_list>

namespace {

gfxTransformState g_transforms = [] {
    gfxTransformState state;
    for (Matrix44* m : {&state.world, &state.camera, &state.view, &state.worldView, &state.worldViewProjection,
                        &state.toScreen, &state.shaderMatrix})
        m->Identity();
    return state;
}();

const D3DMATRIX* AsDevice(const Matrix44& matrix) { return reinterpret_cast<const D3DMATRIX*>(&matrix); }

} // namespace

const gfxTransformState& gfxTransforms() { return g_transforms; }

// Changing the returned light has no effect on the device until it is passed to gfxSetLight.
gfxLight& gfxDefaultLight()
{
    static gfxLight light;
    return light;
}

void gfxSetWorldMatrix44(const Matrix44& matrix)
{
    g_transforms.world = matrix;
    PIPE.Device()->SetTransform(D3DTS_WORLD, AsDevice(matrix));
    // Deferred because the world may change many times between uses of the combined matrices.
    gfxState().worldChanged = true;
}

void gfxSetWorldMatrix(const Matrix34& matrix)
{
    Matrix44 full;
    full.FromMatrix34(matrix);
    gfxSetWorldMatrix44(full);
}

void gfxSetCameraMatrix44(const Matrix44& matrix)
{
    g_transforms.camera = matrix;
    // The fast inverse holds only for rotation plus translation, so the camera must carry no
    // scale.
    g_transforms.view.FastInverse(matrix);
    gfxUpdateMatrices();
    PIPE.Device()->SetTransform(D3DTS_VIEW, AsDevice(g_transforms.view));
}

void gfxSetCameraMatrix(const Matrix34& matrix)
{
    Matrix44 full;
    full.FromMatrix34(matrix);
    gfxSetCameraMatrix44(full);
}

// Without a current viewport there is no projection, and the later matrices all stay equal to
// world × view.
void gfxUpdateMatrices()
{
    gfxState().worldChanged = false;
    gfxTransformState& t = g_transforms;
    t.worldView = t.world;
    t.worldView.Multiply(t.view);
    t.worldViewProjection = t.worldView;
    t.toScreen = t.worldView;
    if (const gfxViewport* viewport = gfxGetCurrentViewport()) {
        t.worldViewProjection.Multiply(viewport->projection);
        t.toScreen = t.worldViewProjection;
        t.toScreen.Multiply(viewport->screen);
    }
    t.shaderMatrix = t.worldViewProjection;
    t.shaderMatrix.Transpose();
}

void gfxSetTextureMatrix(int stage, const Matrix44& matrix)
{
    PIPE.Device()->SetTransform(D3DTRANSFORMSTATETYPE(D3DTS_TEXTURE0 + stage), AsDevice(matrix));
}

void gfxSetLight(int index, const gfxLight& light)
{
    gfxLight copy = light;
    // Cleared in the device's copy only; the caller's light keeps its ambient.
    copy.ambient = {0, 0, 0, 0};
    D3DLIGHT9 device;
    std::memcpy(&device, &copy, sizeof device);
    PIPE.Device()->SetLight(DWORD(index), &device);
    PIPE.Device()->SetVertexShaderConstantF(UINT(index), &light.diffuse.r, 1);
    // Index 3 is the ambient colour and has no direction. For the others the vector points towards
    // the light: (0, -1, 0) is loaded as (0, 1, 0, 1).
    if (index != 3) {
        const float direction[4] = {-light.direction.x, -light.direction.y, -light.direction.z, 1.0f};
        PIPE.Device()->SetVertexShaderConstantF(UINT(12 + index), direction, 1);
    }
}

void gfxEnableLight(int index, bool on)
{
    if (on)
        gfxState().lights |= 1u << index;
    else
        gfxState().lights &= ~(1u << index);
    PIPE.Device()->LightEnable(DWORD(index), on);
}

void gfxDisableLights()
{
    // Stops at 2, leaving index 3 as it is.
    for (int i = 0; i < 3; ++i)
        gfxEnableLight(i, false);
}

Vector3 gfxCameraPosition()
{
    const Matrix44& camera = gfxTransforms().camera;
    return {camera.m[3][0], camera.m[3][1], camera.m[3][2]};
}
