#pragma once
// Shared by the renderer's fuzz targets: the pipeline started on the memory driver, with the
// reports captured (a fuzzer makes many), and a private folder for the files a target writes.
// Call once, to initialise a function-local static: the pipeline stays up for the process.

#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"

#include "platform/direct3d9/Control.h"
#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "platform/win32/system/output/Console.h"

#include <string>

inline PrivateScratchFolder StartFuzzPipeline(const char* folderName)
{
    static std::string console;
    SetConsoleCapture(&console);
    argParseString("vl2 -window");
    d3dSelectDriver("memory");
    gfxSetDisplayOptions(64, 48, 32, 32);
    PIPE.Init();
    PIPE.Begin();
    argFreeAll();
    return PrivateScratchFolder(folderName);
}
