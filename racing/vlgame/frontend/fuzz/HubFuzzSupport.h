#pragma once
// Shared by the hub's fuzz targets: the memory renderer started once for the process with every
// picture a small blank one, and a private scratch folder as the flat asset base. Its smoke tune
// runs no simulation step a frame: the flow (fuzzed by the kit's own smoke targets) would cost
// the hub targets two thirds of every frame and checks nothing they look at. The default font is
// there too (a font of one glyph), so that every text the hub lays out does not look for it in
// vain; and the targets take libFuzzer's plain schedule (PlainSchedule.h). A target that builds
// its front end once keeps every picture made so far (HubFuzzKeepPictures), so that what it
// builds again finds them made.

#include <string>
#include <vector>

#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "racing/uikit/fuzz/FuzzRenderer.h"
#include "racing/zel/src/core/fuzz/PlainSchedule.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/gfx/image/Image.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/texture/TextureLoaders.h"

// The names of the pictures made since they were last kept, once a target keeps them.
struct HubFuzzPictureNames {
    bool                     recording = false;
    std::vector<std::string> names;
};

inline HubFuzzPictureNames& HubFuzzMadePictures()
{
    static HubFuzzPictureNames made;
    return made;
}

inline gfxImage* HubFuzzPicture(const char* name, bool, bool)
{
    if (HubFuzzMadePictures().recording)
        HubFuzzMadePictures().names.emplace_back(name);
    return gfxImage::Create(16, 16, gfxImage::kRGBA32, 0);
}

// Holds a reference, for the rest of the process, to each picture made since the last call;
// the first call starts noting them.
inline void HubFuzzKeepPictures()
{
    static std::vector<gfxTexture*> kept;
    HubFuzzPictureNames&     made = HubFuzzMadePictures();
    std::vector<std::string> names;
    names.swap(made.names);
    made.recording = true;
    for (const std::string& name : names)
        if (gfxTexture* texture = gfxGetTexture(name.c_str(), false, true))
            kept.push_back(texture);
}

// Starts the renderer once and points the flat asset manager at the target's scratch folder.
inline const PrivateScratchFolder& HubFuzzSetUp(const char* name)
{
    static const PrivateScratchFolder folder(name);
    static datAssetManagerFlat        assets;
    static const bool                 started = [] {
        argParseString("vl2 -window");
        StartFuzzRenderer();
        gfxLoadImage = HubFuzzPicture;
        static constexpr char kStillSmoke[] = "type: a\nui {\nSmoke.NumberOfSimulationIterationsPerFrame 0\n}\n";
        folder.WriteFile("Smoke.ui", kStillSmoke, sizeof kStillSmoke - 1);
        static constexpr unsigned char kFont[] = {
            0x00, 0x00, 0x80, 0x3f, 0x10, 0, 0, 0, 0, 0, 0, 0, 0x05, 0, 0, 0, 0x01, 0, 0, 0, 0x41, 0, 0, 0,
            0, 0, 0x05, 0x05, 0, 0, 0x02, 0, 0, 0, 0x01, 0, 0, 0, 0x01, 0, 0, 0};
        folder.WriteFile("arial12.fonttex", kFont, sizeof kFont);
        return true;
    }();
    (void)started;
    datAssetManager::SetBasePath((folder.Path().string() + "/").c_str());
    return folder;
}
