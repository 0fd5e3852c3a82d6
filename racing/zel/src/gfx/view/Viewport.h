#pragma once
// gfxViewport: a rectangle of the screen with its own projection, camera and world matrix.
// Making one current saves the current camera and world into the old one and restores the new
// one's. Viewports are reference counted and kept in one list (newest first). Main thread only.

#include "racing/zel/src/math/Matrix44.h"

class gfxViewport {
public:
    int           refCount = 1;
    gfxViewport*  next = nullptr;  // borrowed: the program-wide list
    Matrix44      projection;
    Matrix44      screen;              // after the perspective division: to pixels and depth range
    Matrix44      camera;
    Matrix44      world;
    unsigned      dirty = 0;           // bit 0: the device viewport, bit 1: the projection
    float         aspect = 1.0f;
    unsigned      flags = 2;           // bit 0: orthographic
    float         nearZ = 1.0f, farZ = 1000.0f;
    float         tanHorizontal = 0.0f, tanVertical = 0.0f;
    float         sides[8] = {};       // left, right, bottom, top: (x or y coefficient, depth coefficient)
    int           x = 0, y = 0, width = 0, height = 0;
    float         minZ = 0.0f, maxZ = 1.0f;
    float         fieldOfView = 60.0f;
    float         requestedAspect = 0.0f;

    enum : unsigned { kDirtyViewport = 1, kDirtyProjection = 2, kOrthographic = 1 };

    void SetWindow(int x, int y, int width, int height, float minZ, float maxZ);
    void SetFullScreen();
    void SetPerspective(float fieldOfView, float aspect, float nearZ, float farZ);
    void SetOrtho(float left, float right, float bottom, float top, float nearZ, float farZ);
    void Apply();
    void Unlink();
    // Drops one reference; at zero unlinks and frees it. True when it was freed.
    bool Release();
    // The point through world × view × projection × screen; x, y, z divided by w, and 1/w in w.
    void Project(float out[4], const float point[3]);
    // 0 outside, 1 wholly inside, 2 crossing a side, 3 crossing the near plane, 4 the far plane.
    int  SphereVisible(float x, float y, float z, float radius, float* depth) const;
    // Fills the two culling matrices from the view (null: the current view).
    void BuildCullMatrices(const Matrix44* view) const;
};

gfxViewport*       gfxCreateViewport();
void               gfxReleaseAllViewports();
void               gfxSetViewport(gfxViewport* viewport);
gfxViewport*       gfxGetCurrentViewport();
// No viewport is current (the end of every frame): the next frame sets its own.
void               gfxClearCurrentViewport();
// The list of viewports, newest first.
gfxViewport*       gfxFirstViewport();
// (left, right, near - depth, depth) and (bottom, top, depth - far, 0) of a world point.
const Matrix44&    gfxCullMatrix(int which);
