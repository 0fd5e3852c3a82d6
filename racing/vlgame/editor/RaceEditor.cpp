// The race editor's life: the one instance, building its map from the city's files at start
// and releasing what it made at the end.

#include "racing/vlgame/editor/RaceEditor.h"

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/world/roads/RailNetwork.h"
#include "racing/vlrace/race/RaceBase.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include <cstdio>

namespace {

// Owned here: Create and Destroy replace or delete it, so a pointer from GetInstance is good only
// until the next call of either.
vlRaceEditor* g_raceEditor = nullptr;

constexpr const char* kShortcutFile = "lashortcuts_RaceEditor_PlayerSpecific";

// Opens an asset of the current archive, null when there is none; `read` gets a tokenizer over it.
template <typename Read>
bool ReadAsset(const char* folder, const char* name, const char* extension, Read read)
{
    // False means either that the asset could not be opened or that `read` refused it; callers
    // that must tell the two apart cannot do so from the result.
    datAssetManager* assets = datAssetManager::GetCurrent();
    Stream*          stream = assets ? assets->Open(folder, name, extension) : nullptr;
    if (!stream)
        return false;
    datAsciiTokenizer tokenizer(name, stream);
    const bool        taken = read(tokenizer);
    stream->Close();
    return taken;
}

} // namespace

vlRaceEditor* vlRaceEditor::Create()
{
    // An editor still alive is deleted first, so there is never more than one behind g_raceEditor.
    // The new one has no map until Init has run.
    delete g_raceEditor;
    g_raceEditor = new vlRaceEditor;
    return g_raceEditor;
}

void vlRaceEditor::Destroy()
{
    delete g_raceEditor;
    g_raceEditor = nullptr;
}

vlRaceEditor* vlRaceEditor::GetInstance() { return g_raceEditor; }

vlRaceEditor::~vlRaceEditor()
{
    gfxReleaseTexture(m_target);
    gfxReleaseTexture(m_depth);
    for (gfxTexture* image : m_images)
        gfxReleaseTexture(image);
    delete m_ownRoads;
}

void vlRaceEditor::BuildWidgets()
{
    // The widgets hold on to the menus' car flow, so BuildMenus has to come first; without menus
    // no widgets are made, and m_widgets stays null.
    if (m_options)
        m_widgets = std::make_unique<vlRaceEditorWidgets>(m_options->CarFlow());
}

bool vlRaceEditor::Init()
{
    const int   city = VLCONFIG.mRaceConfig.mCity;
    const char* cityName = vlNameOf(vlCityNames, city);
    if (!cityName) {
        coreErrorf("vlRaceEditor::Init - city %d has no map", city);
        return false;
    }
    m_parameters.Load();
    m_zoom = m_parameters.zoom;
    char folder[64];
    std::snprintf(folder, sizeof folder, "city/%s", cityName);
    m_ownRoads = new aiRailNetwork;
    // The result is not looked at here: a map that ends up without nodes is turned down by the
    // m_nodes check further down.
    ReadAsset(folder, cityName, "roads", [this](datAsciiTokenizer& t) {
        m_ownRoads->Read(t);
        return true;
    });
    // Road nodes go in before any shortcuts, because shortcut vertices and shortcut points are
    // numbered after the roads.
    BuildNodes(*m_ownRoads, city);
    vlRaceBase shortcuts;
    // This race object is only a loader for the shortcut list and is gone when Init returns.
    shortcuts.LoadPathFindingShortcuts(cityName, cityName);
    AddCityShortcuts(shortcuts.GetPathFindingShortcuts());
    if (city == kCityLosAngeles) {
        std::snprintf(folder, sizeof folder, "tune/race/%s", cityName);
        ReadAsset(folder, kShortcutFile, "rac", [this](datAsciiTokenizer& t) {
            ReadShortcutFile(t);
            return true;
        });
    }
    char dimName[64];
    std::snprintf(dimName, sizeof dimName, "%s_dim", cityName);
    // Unlike the shortcut file, the bounds are required, since nodes cannot be placed on the map
    // image without them.
    if (!ReadAsset("tune/raceed", dimName, "dim", [this](datAsciiTokenizer& t) { return ReadCityBounds(t); }) ||
        m_nodes.empty()) {
        coreErrorf("vlRaceEditor::Init - '%s' gives no usable map of %s", dimName, cityName);
        return false;
    }
    PlaceNodesOnMap(m_parameters.losAngelesOffset);
    BuildMenus();
    BuildWidgets();
    // A record that LoadRace does not take leaves the editor open with an empty race instead of
    // failing Init.
    if (!LoadRace(vlRaceSlots().Current()))
        ClearRace();
    // Comes after the menus exist and the race is loaded, so that the menus show that race's
    // settings.
    ShowSettings();
    LoadImages();
    const gfxDisplayOptions& screen = gfxGetDisplayOptions();
    m_layout = ComputeLayout(screen.width, screen.height);
    m_mouseMapper = std::make_unique<vlUiMouse>();
    m_mouseMapper->SetOrigin(m_layout.x, m_layout.y);
    // The scale turns screen pixels into layout units: a layout 1280 pixels wide gives 640 / 1280
    // = 0.5, so 200 pixels from its left edge is 100 units. The test keeps a layout of no size
    // from dividing by zero.
    if (m_layout.width > 0 && m_layout.height > 0)
        m_mouseMapper->SetScale(static_cast<float>(kVirtualWidth) / static_cast<float>(m_layout.width),
                                static_cast<float>(kVirtualHeight) / static_cast<float>(m_layout.height));
    CreateRenderTargets();
    return true;
}
