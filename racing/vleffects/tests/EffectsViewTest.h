#pragma once
// Effects tests that draw: the memory device with a 640 x 480 perspective view, the camera on
// the z axis looking down -z at the origin with the facing quads' basis taken from it, and the
// frame clock stepped at a fixed rate.

#include "racing/vleffects/tests/EffectsView.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/tests/GfxTestSupport.h"

class EffectsViewTest : public GfxTest {
protected:
    void StartView(float cameraZ)
    {
        Start("memory");
        vglEndFrame();
        SetEffectsView(640, 480, {0.0f, 0.0f, cameraZ});
    }
    // One frame of 1/framesPerSecond from a reset clock.
    static void Step(float framesPerSecond)
    {
        datFrameTimer::Reset();
        datFrameTimer::FixedStep(framesPerSecond, 1);
        datFrameTimer::Update();
    }
};
