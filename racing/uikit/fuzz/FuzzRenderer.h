#pragma once
// Shared by the widget kit's fuzz targets: the memory renderer at 640 x 480 started and begun,
// with the texture table ready. Call once per process, from the target's own one-time start,
// which adds what the target needs besides.

#include "platform/direct3d9/Control.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/texture/Texture.h"

inline void StartFuzzRenderer()
{
    gfxSetDisplayOptions(640, 480, 32, 32);
    d3dSelectDriver("memory");
    PIPE.Init();
    PIPE.Begin();
    gfxInitTextureTable();
}
