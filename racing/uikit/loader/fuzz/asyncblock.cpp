// A front-end resource file as the loader meets it: paged from "ui_asyncx.dat" and decoded
// (asynchronous mode), and read from "resource_x" and decoded (synchronous mode), under a name
// index of the demo car's three files. Blocks that are not resource files of model and texture
// files are refused with a report; a model file the model reader
// refuses ends in its fatal report (caught); nothing reaches past a cache buffer.
// Inputs up to 64 KiB: the resource file (a car's is about 12 KiB; larger ones only slow the
// decoding, the bound on a cache buffer is the unit tests').

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "platform/win32/system/processes/Process.h"
#include "racing/uikit/fuzz/FuzzRenderer.h"
#include "racing/uikit/loader/AsyncArchive.h"
#include "racing/uikit/loader/AsyncIo.h"
#include "racing/vlgame/services/ResourceLoader.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/texture/Texture.h"

namespace {

const PrivateScratchFolder& Folder()
{
    static const PrivateScratchFolder folder("vl-uikit-asyncblock-fuzz");
    return folder;
}

void StartRenderer()
{
    static const bool started = [] {
        StartFuzzRenderer();
        gfxModelExtension = "xmod";
        vlResourceLoader::Create();
        for (const char* folder : {"resource/vehicle", "resource_x/vehicle"})
            std::filesystem::create_directories(Folder().Path() / folder);
        return true;
    }();
    (void)started;
}

void Run(const char* options)
{
    argParseString(options);
    // A model file the model reader refuses ends in its fatal report, caught here.
    CatchProcessExit([] {
        vlUiAsyncIo io({"vp_escort"}, true);
        for (int attempt = 0; attempt < 2 && !io.GetVehicle(0, 1); ++attempt)
            for (int poll = 0; poll < 64 && io.IsPaging(); ++poll)
                io.Update();
    });
    argFreeAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 64 * 1024)
        return 0;
    coreSetOutputMask(0);
    StartRenderer();
    static datAssetManagerTree assets;
    datAssetManager::SetBasePath((Folder().Path().string() + "/").c_str());
    const std::string image(reinterpret_cast<const char*>(data), size);
    const std::string names = vlUiResourceNames({{"vp_escort_body_ui_h", kUiModelFile, {}},
                                                 {"vp_escort_wheels_ui_h", kUiModelFile, {}},
                                                 {"vp_escort_colours", kUiTextureFile, {}}});
    const std::string archive = vlUiPackSectors({{"frontend_vp_escort.rsc", image}});
    Folder().WriteFile("ui_asyncx.dat", archive.data(), archive.size());
    for (const char* folder : {"resource", "resource_x"})
        Folder().WriteFile(std::string(folder) + "/vehicle/frontend_vp_escort.rnt", names.data(), names.size());
    Folder().WriteFile("resource_x/vehicle/frontend_vp_escort.rsc", data, size);
    Run("vl2 -window");
    Run("vl2 -window -rfs");
    gfxReleaseAllTextures();
    gfxInitTextureTable();
    gfxModelPruneTable();   // a model that failed is looked for afresh next time
    return 0;
}
