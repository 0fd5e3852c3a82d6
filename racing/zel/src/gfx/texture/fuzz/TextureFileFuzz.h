#pragma once
// Shared by the texture-file fuzz targets: the input's first byte chooses paletted textures
// and mip levels, the rest becomes "texture/t.<extension>" in a private folder, which the
// loader reads; every pixel of every level is then touched (FuzzTouchAndRelease, which the
// preloaded texture target shares).

#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/gfx/image/Image.h"
#include "racing/zel/src/gfx/texture/TextureLoaders.h"

#include "platform/win32/files/private/PrivateScratchFolder.h"

#include <cstdint>
#include <filesystem>
#include <string>

// Reads every pixel of every level of the image, then gives its reference back; null is ignored.
inline void FuzzTouchAndRelease(gfxImage* image)
{
    if (!image)
        return;
    unsigned sum = 0;
    for (const gfxImage* level = image; level; level = level->next)
        for (std::size_t i = 0; i < std::size_t(level->stride) * level->height; ++i)
            sum += level->pixels[i];
    volatile unsigned sink = sum;
    (void)sink;
    image->Release();
}

inline int FuzzTextureFile(const std::uint8_t* data, std::size_t size, const char* extension,
                           gfxImage* (*load)(const char*, bool))
{
    if (size < 1)
        return 0;
    static const PrivateScratchFolder folder("zel-texture-fuzz");
    static datAssetManagerTree        assets;
    static const bool made = std::filesystem::create_directories(folder.Path() / "texture");
    (void)made;
    datAssetManager::SetBasePath((folder.Path().string() + "/").c_str());
    gfxSetTextureFolder("texture");
    folder.WriteFile(std::string("texture/t.") + extension, data + 1, size - 1);
    gfxForcePalettedTextures(data[0] & 1);
    FuzzTouchAndRelease(load("t", (data[0] & 2) != 0));
    return 0;
}
