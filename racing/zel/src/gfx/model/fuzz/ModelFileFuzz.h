#pragma once
// Shared by the model-file fuzz targets: the pipeline started once on the memory driver, a
// private folder as the asset base, and a run that writes the file and reads it with the
// tokenizer's fatal reports caught (they end the process in the game).

#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/gfx/fuzz/FuzzPipeline.h"
#include "racing/zel/src/gfx/texture/TextureLoaders.h"

#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

inline const PrivateScratchFolder& FuzzModelFolder()
{
    static const PrivateScratchFolder folder = StartFuzzPipeline("zel-model-fuzz");
    static datAssetManagerTree assets;
    static const bool made = std::filesystem::create_directories(folder.Path() / "model");
    (void)made;
    datAssetManager::SetBasePath((folder.Path().string() + "/").c_str());
    gfxSetTextureFolder("texture");
    return folder;
}

// Writes "model/<file>" and runs the reader with fatal reports caught.
inline void FuzzModelFile(const std::string& file, const std::string& bytes, const std::function<void()>& read)
{
    FuzzModelFolder().WriteFile("model/" + file, bytes.data(), bytes.size());
    CatchProcessExit(read);
}
