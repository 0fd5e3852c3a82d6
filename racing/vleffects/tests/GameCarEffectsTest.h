#pragma once
// Shared by the tests of a car's own effects (exhaust, lamps): the game car fixture with the
// memory driver begun, a 640 x 480 view from (0, 0, 10), frames of 0.1 s, the car files of
// "vp_test", and a count of the draw calls a piece of drawing makes.

#include "racing/zel/src/gfx/tests/GfxTestSupport.h"

#include "racing/vlcar/tests/GameCarTestSupport.h"

#include "racing/vleffects/tests/EffectsView.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/gfx/Vgl.h"

#include "platform/direct3d9/Control.h"
#include "platform/direct3d9/Recorder.h"

#include <cstring>

class GameCarEffectsTest : public GameCarFixture {
protected:
    void SetUp() override
    {
        GameCarFixture::SetUp();
        ASSERT_TRUE(d3dSelectDriver("memory"));
        ASSERT_TRUE(PIPE.Init());
        ASSERT_TRUE(PIPE.Begin());
        vglEndFrame();
        SetEffectsView(640, 480, {0.0f, 0.0f, 10.0f});
        datFrameTimer::Reset();
        datFrameTimer::FixedStep(10.0f, 1);
        datFrameTimer::Update();
        WriteCar("vp_test");
    }
    void TearDown() override
    {
        d3dGetRecorder().Stop();
        gameCars.clear();
        PIPE.End();
        PIPE.Shutdown();
        d3dSelectDriver("gl");
        GameCarFixture::TearDown();
    }
    // Draw calls the drawing makes.
    template <typename Draw>
    static int Draws(Draw draw)
    {
        d3dGetRecorder().Start();
        draw();
        d3dGetRecorder().Stop();
        int draws = 0;
        for (const d3dCall& call : d3dGetRecorder().Calls())
            draws += std::strncmp(call.name, "DrawPrimitive", 13) == 0 || std::strncmp(call.name, "DrawIndexedPrimitive", 20) == 0;
        return draws;
    }
};
