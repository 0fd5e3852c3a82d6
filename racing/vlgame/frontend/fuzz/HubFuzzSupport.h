#pragma once
// Shared by the hub's fuzz targets: the memory renderer started once for the process with every
// picture a small blank one, and a private scratch folder as the flat asset base.

#include "platform/win32/files/PrivateScratchFolder.h"
#include "racing/uikit/fuzz/FuzzRenderer.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/gfx/Image.h"
#include "racing/zel/src/gfx/texture/TextureLoaders.h"

inline gfxImage* HubFuzzPicture(const char*, bool, bool) { return gfxImage::Create(16, 16, gfxImage::kRGBA32, 0); }

// Starts the renderer once and points the flat asset manager at the target's scratch folder.
inline const PrivateScratchFolder& HubFuzzSetUp(const char* name)
{
    static const PrivateScratchFolder folder(name);
    static datAssetManagerFlat        assets;
    static const bool                 started = [] {
        argParseString("vl2 -window");
        StartFuzzRenderer();
        gfxLoadImage = HubFuzzPicture;
        return true;
    }();
    (void)started;
    datAssetManager::SetBasePath((folder.Path().string() + "/").c_str());
    return folder;
}
