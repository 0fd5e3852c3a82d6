#pragma once
// Effects tests that draw: the memory device with a 640 x 480 perspective view, the camera on
// the z axis looking down -z at the origin with the facing quads' basis taken from it, and the
// frame clock stepped at a fixed rate.

#include "racing/zel/src/camera/Facing.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/gfx/Transform.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/Viewport.h"
#include "racing/zel/src/gfx/tests/GfxTestSupport.h"
#include "racing/zel/src/math/Matrix34.h"

class EffectsViewTest : public GfxTest {
protected:
    void StartView(float cameraZ)
    {
        Start("memory");
        vglEndFrame();
        gfxViewport* view = gfxCreateViewport();
        view->SetWindow(0, 0, 640, 480, 0.0f, 1.0f);
        view->SetPerspective(60.0f, 4.0f / 3.0f, 0.1f, 1000.0f);
        gfxSetViewport(view);
        Matrix34 camera;
        camera.Identity();
        camera.d.Set(0.0f, 0.0f, cameraZ);
        gfxSetCameraMatrix(camera);
        fxBillboardBasis();
    }
    // One frame of 1/framesPerSecond from a reset clock.
    static void Step(float framesPerSecond)
    {
        datFrameTimer::Reset();
        datFrameTimer::FixedStep(framesPerSecond, 1);
        datFrameTimer::Update();
    }
};
