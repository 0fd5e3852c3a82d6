// The race layer: the race's resources, sounds, texts and fonts, and the race's own objects
// (race manager, opponents, players with their cars and displays, pause menu, replay manager
// and the load transition). Each group starts a shiplist section.

#include "racing/vlai/OpponentManager.h"
#include "racing/vlai/police/CopMgr.h"
#include "racing/vlcar/icons/CarModelShared.h"
#include "racing/vlcar/icons/IconGlobal.h"
#include "racing/vleffects/car/HandOfGod.h"
#include "racing/vleffects/impacts/Sparks.h"
#include "racing/vleffects/lights/Spotlight.h"
#include "racing/vleffects/shadows/Shadow.h"
#include "racing/vleffects/weather/Lightning.h"
#include "racing/vleffects/weather/ParticleFog.h"
#include "racing/vleffects/weather/Rain.h"
#include "racing/vleffects/weather/SkyLightning.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/loading/LoadTransition.h"
#include "racing/vlgame/game/Game.h"
#include "racing/vlgame/layers/Layers.h"
#include "racing/vlgame/replay/ReplayManager.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/world/city/CityWorld.h"
#include "racing/vlhud/Popup.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/players/Racer.h"
#include "racing/vlrace/powerups/PickUpTypes.h"
#include "racing/vlrace/powerups/PowerUpMgr.h"
#include "racing/vlrace/race/PauseMenu.h"
#include "racing/vlrace/race/RaceManager.h"
#include "racing/vlrace/race/RaceState.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/Shiplist.h"
#include "racing/zel/src/memory/MemoryAllocator.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/phcore/ArchetypeMgr.h"
#include "racing/zel/src/text/FontTex.h"
#include "racing/zel/src/text/StringTable.h"

#include <cstdio>

namespace {

constexpr const char* kResourceFolder = "resource_x";
constexpr const char* kFirstCityNetRace = "kerbish_arcade_net";
// Same order as m_fonts. A fifth name would not compile; a missing one would leave a null name.
constexpr const char* kFonts[vlLayerRace::kFontCount] = {"criminal", "digital", "crystalclear", "popup"};

// vlGameState::LoadRace commits the wanted configuration into this one after the old layers are
// unloaded and before the new ones load, so Load sees the new race here.
const vlRaceConfig& Loaded() { return VLCONFIG.mLoadedRaceConfig; }
const char*         CityName() { return vlNameOf(vlCityNames, Loaded().mCity); }

} // namespace

// Tries the race's own file first and falls back to one shared by the city's races. A network race
// goes straight to the shared file. When the race asks for no resources, or noraceresources is
// set, m_resources stays unloaded and the opponents are told so in Load.
void vlLayerRace::LoadResources()
{
    const vlRaceConfig& race = Loaded();
    if (!race.mResources || argIsSet("noraceresources"))
        return;
    char name[256];
    if (!race.mNetworkRace) {
        if (race.mCity == 0) {
            std::snprintf(name, sizeof name, "%s/%s/race/%s", kResourceFolder, CityName(), kFirstCityNetRace);
            // The shared file is logged even when the race's own file then loads, because the
            // fallback below may need it on another run.
            LogResourceForShiplist(name);
        }
        std::snprintf(name, sizeof name, "%s/%s/race/%s", kResourceFolder, CityName(), race.mRaceName);
        m_resources.Load(name, 3, name);
    }
    // True only when the race's own file was loaded just above; otherwise the shared file is still
    // to be found.
    if (m_resources.IsLoaded())
        return;
    // City 0 has a fixed shared file; any other city uses a file named after itself, as in
    // resource_x/<city>/race/<city>.
    if (race.mCity != 0) {
        coreWarningf("No '_net' race resource file for %s", CityName());
        std::snprintf(name, sizeof name, "%s/%s/race/%s", kResourceFolder, CityName(), CityName());
    } else {
        std::snprintf(name, sizeof name, "%s/%s/race/%s", kResourceFolder, CityName(), kFirstCityNetRace);
    }
    m_resources.Load(name, 3, name);
}

// There is no early return: a race whose file fails to load still gets its players, menus and
// managers, so Unload meets the same kind of set either way. Later steps fetch the managers made
// by earlier ones through GetInstance, which fixes much of the order.
void vlLayerRace::Load()
{
    datShiplist::Section(":RL_RESOURCES");
    LoadResources();
    datShiplist::Section(":RL_AUDIO");
    if (vlAudioManager* audio = vlAudioManager::GetInstance())
        audio->CreateRaceStreamBank();
    datShiplist::Section(":RL_STRINGTABLE");
    // WaitForStart in the game state repeats this font name and string table load to bring the
    // race's texts back after the start prompt, so the two places must stay alike.
    txtTemporaryFontName = "popup";
    STRINGTABLE.Load("vlstrings", VLCONFIG.mLanguage, 2, false);
    for (int i = 0; i < kFontCount; ++i)
        m_fonts[i] = txtGetFontTex(kFonts[i], false);
    datShiplist::Section(":RL_COPMGR");
    aiCopMgr::Reset();
    datShiplist::Section(":RL_RACEMANAGER");
    // Raised before the manager is created and lowered in Unload after it is destroyed, so the
    // flag covers the manager's whole life.
    vlWorldPresent().raceManager = true;
    // A race that cannot load (no race file: no start, no checkpoints) would finish at once;
    // the game state refuses it once the layers are in.
    if (!vlRaceManager::Create()->Load())
        coreErrorf("vlLayerRace - the race '%s' of %s cannot be loaded and is refused", Loaded().mRaceName, CityName());
    datShiplist::Section(":RL_OPPONENTS");
    // Needs the result of LoadResources, which therefore has to run earlier.
    aiOpponentManager::Create()->Init(m_resources.IsLoaded());
    datShiplist::Section(":RL_PAUSEMENU");
    vlPopupMgr::Create();
    vlPauseMenu::Create();
    // Drops only the index, once the race manager and opponents are set up; the block itself is
    // held until Free in Unload.
    m_resources.UnloadIndex();
    vlLoadFlashTexture();
    vlSparks::Init();
    vlLightning::LoadTexture();
    // Made for rainy races only, while Unload calls Destroy whatever the weather was.
    if (Loaded().mWeather == kWeatherRainy)
        vlSkyLightning::Create();
    vlRain::LoadSprayTexture();
    vlParticleFog::UpdateAllLighting();
    vlShadow::LoadModels();
    vlPickUpTypes::LoadIcons();
    datShiplist::Section(":RL_PLAYERMANAGER");
    vlPowerUpMgr::Create();
    vlIconGlobal::Create();
    vlCarModelLoadShared();
    vlPlayerManager* players = vlPlayerManager::CreateInstance();
    // Displays are made only when a city level exists; the players themselves are made either way.
    if (vlCityLevel::GetInstance())
        players->CreateHuds();
    vlRacerList::CreateInstance()->Build();
    if (aiOpponentManager* opponents = aiOpponentManager::GetInstance())
        opponents->AddToRacerList(*vlRacerList::GetInstance());
    // Comes after the opponents have joined the racer list, so that the list is complete when the
    // participants are placed.
    vlRaceManager::GetInstance()->PlaceParticipants();
    // The opening state; entering the game or a replay later asks for kBeforeCountdown.
    if (vlRaceStateDerived* state = vlRaceStateDerived::GetInstance())
        state->Request(vlRaceStateDerived::kFlythrough);
    datShiplist::Section(":RL_POSTLOADAUDIO");
    if (vlAudioManager* audio = vlAudioManager::GetInstance())
        audio->OnRaceLoaded();
    vlReplayManager::Create();
    // The game holds the transition, but this layer deletes it in Unload. Without a game none is
    // made.
    if (vlGame* game = vlGame::GetInstance())
        game->SetLoadTransition(new ("vlLayerRace", 1) loadTransition);
    vlLayer::Load();
}

// Takes down the objects that use the race first and frees the resource block near the end. It is
// not a strict reverse of Load.
void vlLayerRace::Unload()
{
    vlReplayManager::Destroy();
    vlPauseMenu::Destroy();
    vlPopupMgr::Destroy();
    vlCityWorldCall("vlCityLevel::ResetRaceState");
    if (vlAudioManager* audio = vlAudioManager::GetInstance())
        audio->UnloadRace();
    vlRaceManager::Destroy();
    vlWorldPresent().raceManager = false;
    // The list goes before ReleaseOpponents below, so it never holds opponents that have been
    // released.
    vlRacerList::DestroyInstance();
    vlPlayerManager::DestroyInstance();
    vlSpotlight::ReleaseHeadlightPatterns();
    vlPowerUpMgr::Destroy();
    vlIconGlobal::Destroy();
    vlCarModelFreeShared();
    vlShadow::ReleaseModels();
    vlPickUpTypes::ReleaseIcons();
    vlSparks::Release();
    vlSkyLightning::Destroy();
    vlLightning::ReleaseTexture();
    vlRain::ReleaseSprayTexture();
    vlReleaseFlashTexture();
    if (aiOpponentManager* opponents = aiOpponentManager::GetInstance())
        opponents->ReleaseOpponents();
    aiOpponentManager::Destroy();
    // Without a city there is no manager to trim: one made here would outlive the layer.
    if (phArchetypeMgr::Instance)
        phArchetypeMgr::Instance->Unload(false);
    for (txtFontTex*& font : m_fonts) {
        txtFreeFontTex(font);
        font = nullptr;
    }
    STRINGTABLE.Unload();
    m_resources.Free();
    // Written after the race's resources are freed, so the summary shows what remains; the load
    // transition still exists at this point.
    if (argIsSet("memsummary"))
        if (memMemoryAllocator* heap = memMemoryAllocator::GetCurrent())
            heap->WriteSummary(nullptr);
    vlLayer::Unload();
    if (vlGame* game = vlGame::GetInstance()) {
        // Deleting a null transition does nothing. The pointer is cleared at once because
        // StartLoadTransition tests it before use.
        delete game->GetLoadTransition();
        game->SetLoadTransition(nullptr);
    }
    // Undoes the enabling in EnterStateGame, and also runs for a refused race that never got that
    // far.
    vlConfig::DisableFullScreenEffects();
}
