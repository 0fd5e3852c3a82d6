#pragma once
// Shared by the effects benchmarks: the renderer started once, on the memory driver, with a
// 640 x 480 windowed back buffer; later calls do nothing. Main thread only.

#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"

#include "platform/direct3d9/Control.h"

inline void StartMemoryPipeline()
{
    static const bool started = [] {
        argParseString("vl2 -window");
        d3dSelectDriver("memory");
        gfxSetDisplayOptions(640, 480, 32, 32);
        PIPE.Init();
        PIPE.Begin();
        argFreeAll();
        return true;
    }();
    (void)started;
}
