#pragma once
// The engine's one world matrix and camera, the matrices derived from them, and up to three
// lights loaded into both the device and the vertex-shader constant registers (0 to 2 the light
// colours, 3 the ambient colour, 12 to 14 the negated light directions). Matrices use row
// vectors: A × B applies A first. Main thread only.

#include "platform/direct3d9/Direct3D9.h"
#include "racing/zel/src/math/Matrix44.h"

class Matrix34;
struct Vector3;

// One light in Direct3D's layout (26 words).
struct gfxLight {
    DWORD         type = D3DLIGHT_DIRECTIONAL;
    D3DCOLORVALUE diffuse = {1, 1, 1, 1};
    D3DCOLORVALUE specular = {0, 0, 0, 0};
    D3DCOLORVALUE ambient = {0.25f, 0.25f, 0.25f, 0.25f};
    D3DVECTOR     position = {0, 0, 0};
    D3DVECTOR     direction = {0, -1, 0};
    float         range = 100.0f;
    float         falloff = 1.0f;
    float         attenuation0 = 0, attenuation1 = 0, attenuation2 = 0;
    float         theta = 0, phi = 0;
};
static_assert(sizeof(gfxLight) == sizeof(D3DLIGHT9));

struct gfxTransformState {
    Matrix44 world;
    Matrix44 camera;                   // camera to world
    Matrix44 view;                     // world to camera: the camera's rigid inverse
    Matrix44 worldView;
    Matrix44 worldViewProjection;
    Matrix44 toScreen;                 // world × view × projection × the viewport's screen matrix
    Matrix44 shaderMatrix;             // the transpose of world × view × projection
};
const gfxTransformState& gfxTransforms();
// Where the camera is in the world (the position row of the camera matrix).
Vector3 gfxCameraPosition();

// The engine's default light.
gfxLight& gfxDefaultLight();

void gfxSetWorldMatrix44(const Matrix44& matrix);
void gfxSetWorldMatrix(const Matrix34& matrix);
void gfxSetCameraMatrix44(const Matrix44& matrix);
void gfxSetCameraMatrix(const Matrix34& matrix);
// Clears the world-changed flag and recomputes the combined matrices.
void gfxUpdateMatrices();
void gfxSetTextureMatrix(int stage, const Matrix44& matrix);
void gfxSetLight(int index, const gfxLight& light);
void gfxEnableLight(int index, bool on);
void gfxDisableLights();
