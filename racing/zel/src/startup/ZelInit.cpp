/*
 * Turns the engine options into state: an asset manager, a base path, the output mask, a remote
 * file connection and the display switches. The caller's defaults count only where no option
 * decides. The command line must be parsed beforehand, as the options are read once, during
 * zelInit. The asset manager is remembered in g_assets so that zelShutdownAssets can delete it.
 */
#include "racing/zel/src/startup/ZelInit.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/RemoteFile.h"
#include "racing/zel/src/gfx/pipeline/FrameBracket.h"
#include "racing/zel/src/memory/New.h"

namespace {
zelDisplaySwitches g_switches;
datAssetManager*   g_assets = nullptr;
}

const zelDisplaySwitches& zelGetDisplaySwitches() { return g_switches; }

void zelShutdownAssets()
{
    // Deletes the manager only while it is still the current one; the pointer is dropped in either
    // case, so a second call does nothing.
    if (g_assets && datAssetManager::GetCurrent() == g_assets)
        delete g_assets;
    g_assets = nullptr;
}

void zelInit(const char* basePath, bool flatDefault, bool addExtensionDefault)
{
    // With flatDefault true, hier alone gives false, but flat and hier together give true, since
    // flat is tested first.
    const bool flat = argIsSet("flat") || (flatDefault && !argIsSet("hier"));
    const bool addExtension = argIsSet("addext") || (addExtensionDefault && !argIsSet("noaddext"));
    if (!datAssetManager::GetCurrent()) {
        // The extension manager wins over flat when both are asked for.
        if (addExtension)
            g_assets = new ("zel.cpp", __LINE__) datAssetManagerExt;
        else if (flat)
            g_assets = new ("zel.cpp", __LINE__) datAssetManagerFlat;
        else
            g_assets = new ("zel.cpp", __LINE__) datAssetManagerTree;
    }
    const char* path = nullptr;
    datAssetManager::SetBasePath(argGetString("path", 0, &path) ? path : basePath);

    // Set before the memory-check messages, so that nowarnings silences those too.
    if (argIsSet("nowarnings"))
        coreSetOutputMask(10);
    if (argIsSet("checkmemslow"))
        coreWarningf("zelInit: Checking enabled on EVERY allocation, slow!");
    else if (argIsSet("checkmemfast")) {
        gfxGetFrameStatistics().memoryCheckMode = 2;
        coreWarningf("zelInit: Checking enabled at start and end of every frame!");
    }
    if (argIsSet("rfs")) {
        const char* host = "server";
        int port = kRemotePort;
        argGetString("rfs", 0, &host);
        argGetInt("rfs", 1, &port);
        coreRemoteInstall(host, port);
    }
    g_switches.frameTime = argIsSet("frametime");
    g_switches.miniFrameTime = argIsSet("miniframetime");
    g_switches.barFrameTime = argIsSet("barframetime");
    g_switches.frameStats = argIsSet("framestats");
}
