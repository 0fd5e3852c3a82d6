// Text model files through the silhouette-mesh reader (with adjacency), then silhouettes found
// and drawn from a few points, with the tokenizer's fatal reports caught.
// Inputs up to 64 KiB: a mesh of a few thousand triangles in text.

#include "racing/vleffects/ShadowMesh.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/gfx/DisplayOptions.h"
#include "racing/zel/src/gfx/Pipeline.h"

#include "platform/direct3d9/Control.h"
#include "platform/win32/files/PrivateScratchFolder.h"
#include "platform/win32/system/Console.h"
#include "platform/win32/system/Process.h"

#include <cstdint>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static std::string console;
    static const PrivateScratchFolder folder = [] {
        SetConsoleCapture(&console);
        argParseString("vl2 -window");
        d3dSelectDriver("memory");
        gfxSetDisplayOptions(64, 48, 32, 32);
        PIPE.Init();
        PIPE.Begin();
        argFreeAll();
        return PrivateScratchFolder("vl-shadowmesh-fuzz");
    }();
    static datAssetManagerTree assets;
    static const bool made = std::filesystem::create_directories(folder.Path() / "model");
    (void)made;
    datAssetManager::SetBasePath((folder.Path().string() + "/").c_str());
    console.clear();
    folder.WriteFile("model/f.mod", data, size);
    CatchProcessExit([] {
        vlShadowMesh mesh;
        if (!mesh.Load("f", true))
            return;
        for (const Vector3& eye : {Vector3{5, 0, 0}, Vector3{-3, 4, 2}, Vector3{0, 0, 0}}) {
            mesh.FindSilhouette(eye);
            mesh.DrawSilhouette();
        }
    });
    return 0;
}
