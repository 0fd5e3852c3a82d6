#pragma once
// Shared by the effects tests and fuzz targets that draw: a perspective view of the given size
// (60 degrees, near 0.1, far 1000) made current, the camera at `eye` looking down -z, and the
// facing quads' basis taken from it. The viewport is the renderer's; the pipeline must be begun.

#include "racing/zel/src/camera/Facing.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/gfx/view/Viewport.h"
#include "racing/zel/src/math/Matrix34.h"

inline void SetEffectsView(int width, int height, const Vector3& eye)
{
    gfxViewport* view = gfxCreateViewport();
    view->SetWindow(0, 0, width, height, 0.0f, 1.0f);
    view->SetPerspective(60.0f, 4.0f / 3.0f, 0.1f, 1000.0f);
    gfxSetViewport(view);
    Matrix34 camera;
    camera.Identity();
    camera.d = eye;
    gfxSetCameraMatrix(camera);
    fxBillboardBasis();
}
