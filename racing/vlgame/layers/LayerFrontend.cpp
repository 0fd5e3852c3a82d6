// The front end's layer: the menus' hub, texts and sounds, and the prepared resource file.

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/network/internet/FeInternet.h"
#include "racing/vlgame/game/Game.h"
#include "racing/vlgame/layers/Layers.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/zel/src/core/StringUtil.h"
#include "racing/zel/src/dat/Resource.h"
#include "racing/zel/src/gfx/material/TextureMovie.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/memory/MemoryAllocator.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/text/StringTable.h"

namespace {

constexpr const char*   kResourceFolder = "resource_x";
constexpr int           kResourceSlot = 3;
constexpr const char*   kFont = "navigator_largest";
constexpr const char*   kStrings = "vlstrings";
constexpr std::uint32_t kStringFilter = 1;

} // namespace

vlLayerFrontend::~vlLayerFrontend() { delete m_hub; }

void vlLayerFrontend::Load()
{
    // Entering the front end while it is loaded builds it afresh: the last hub, its texts and
    // the resource file go first, never left behind.
    if (IsLoaded())
        Unload();
    // The first front end loads behind the legal screen, which stays up.
    if (!vlFirstFrontEndAfterLegal())
        DisplayLoadingScreen(0, false);

    datResourceIndex* index = nullptr;
    if (vlFeHUB::UsesPackedResources()) {
        char name[256];
        coreFormatf(name, sizeof name, "%s/frontend", kResourceFolder);
        m_resources = datResourceHeader::Load(name, kResourceSlot);
        if (m_resources)
            index = datResourceIndex::Load(name, m_resources);
    }

    txtTemporaryFontName = kFont;
    STRINGTABLE.Load(kStrings, VLCONFIG.mLanguage, kStringFilter, false);
    vlFeInternet::Create();

    m_hub = new ("vlFeHUB", 1) vlFeHUB;
    m_hub->Init();

    // The hub has found what it needs by name; the header stays until the unload.
    if (index)
        index->Unload();

    gfxPruneTextureTable();
    memPrintMemUsed("front-end");
    vlLayer::Load();
}

void vlLayerFrontend::Unload()
{
    vlFeInternet::Destroy();
    if (m_hub) {
        m_hub->Shutdown();
        delete m_hub;
        m_hub = nullptr;
    }
    STRINGTABLE.Unload();
    if (m_resources) {
        // The header's load bound it to its slot; the slot must not outlive it.
        if (datResourceHeader::InSlot(kResourceSlot) == m_resources)
            datResourceHeader::Unload(kResourceSlot);
        else
            delete m_resources;
        m_resources = nullptr;
    }
    gfxInitTextureTable();
    gfxFreeTextureMovies();
    gfxPruneTextureMovieTable();
    vlLayer::Unload();
}
