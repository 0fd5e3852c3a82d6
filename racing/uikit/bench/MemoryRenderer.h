#pragma once
// Shared by the widget kit's benchmarks: the memory renderer started and begun for the life of
// the object, every texture a 20 x 20 picture and text going into the text recorder.

#include "platform/direct3d9/Control.h"
#include "platform/direct3d9/Recorder.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/gfx/image/Image.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/texture/TextureLoaders.h"
#include "racing/zel/src/text/FontTex.h"
#include "racing/zel/src/text/GfxText.h"

struct MemoryRenderer {
    static gfxImage* Picture(const char*, bool, bool) { return gfxImage::Create(20, 20, gfxImage::kRGBA32, 0); }

    MemoryRenderer()
    {
        coreSetOutputMask(0);
        argParseString("vl2 -window");
        gfxSetDisplayOptions(640, 480, 32, 32);
        d3dSelectDriver("memory");
        PIPE.Init();
        PIPE.Begin();
        gfxSetTextServices(nullptr);   // text into the text recorder
        gfxLoadImage = Picture;
    }
    ~MemoryRenderer()
    {
        d3dGetRecorder().Stop();
        txtFreeAllFontTex();
        gfxLoadImage = gfxLoadTexture;
        PIPE.End();
        PIPE.Shutdown();
        argFreeAll();
    }
};
