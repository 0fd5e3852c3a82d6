#include "racing/vlai/OpponentManager.h"
#include "racing/vlai/police/CopMgr.h"
#include "racing/vlgame/frontend/network/internet/FeInternet.h"
#include "racing/vlgame/frontend/network/internet/FeInternetLobby.h"
#include "racing/vlgame/game/Game.h"
#include "racing/vlgame/replay/ReplayManager.h"

#include "racing/vlcar/CarManager.h"
#include "racing/vleffects/SwPtxManager.h"
#include "racing/vleffects/impacts/Chunks.h"
#include "racing/vleffects/impacts/Explosions.h"
#include "racing/vleffects/impacts/Sparks.h"
#include "racing/vleffects/weather/SkyLightning.h"
#include "racing/vlgame/career/MemCard.h"
#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/config/CityData.h"
#include "racing/vlgame/editor/RaceEditor.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlgame/services/Renderer.h"
#include "racing/vlgame/services/ResourceLoader.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/world/physics/PhysWorld.h"
#include "racing/vlgame/world/props/BangerManager.h"
#include "racing/vlhud/Popup.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/powerups/ForceFieldManager.h"
#include "racing/vlrace/race/PauseMenu.h"
#include "racing/vlrace/race/RaceManager.h"
#include "racing/vlrace/race/RaceState.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/Random.h"
#include "racing/zel/src/creature/RagdollMgr.h"
#include "racing/zel/src/creature/ResourceHandlers.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/Callback.h"
#include "racing/zel/src/gfx/material/TextureMovie.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/texture/PreloadedTexture.h"
#include "racing/zel/src/memory/MemoryAllocator.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/particles/Particles.h"
#include "racing/zel/src/particles/PtxBirthRule.h"
#include "racing/zel/src/phcore/materials/MaterialResource.h"
#include "racing/zel/src/snd_control/controls/Control3D.h"
#include "racing/zel/src/text/StringTable.h"
#include "racing/zel/src/vehicle/AutoMgr.h"
#include "racing/zel/src/vehicle/ResourceHandlers.h"
#include "racing/zel/src/vehicle/wheels/WheelPtx.h"

namespace {

constexpr int kRaceVehicles = 19;
constexpr int kParticleRuleSlots = 211;

vlGame* g_game = nullptr;
bool    g_drawNothing = false;

// The frame's sounds are mixed for the listeners the players placed; the next frame places
// its own.
void AudioUpdate()
{
    if (vlAudioManager* audio = vlAudioManager::GetInstance())
        audio->Update();
    sndEndListenerFrame();
}

bool SimPaused()
{
    const vlGameState* state = vlGameState::GetInstance();
    return state && state->IsSimPaused();
}

void HeapSanityCheck(int above, const char* label)
{
    int level = 0;
    if (!argGetInt("layerHeapSanity", 0, &level) || level <= above)
        return;
    corePrintf("vlGame:Update - %s heap sanity check...", label);
    if (memMemoryAllocator* heap = memMemoryAllocator::GetCurrent())
        heap->Check();
    coreDisplayf("done");
}

bool WorldRuns()
{
    const vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    const bool networkReady = !net || !net->InNetworkGame() || net->GetPhase() == PHASE_PLAYING;
    return !SimPaused() && vlWorldPresent().raceManager && networkReady;
}

void UpdateWholeWorld()
{
    vlPhysWorld::Step();
    if (vlBangerManager* bangers = vlBangerManager::GetInstance())
        bangers->Update();
    if (vlForceFieldManager* fields = vlForceFieldManager::GetInstance())
        fields->Update();
    if (vlPlayerManager* players = vlPlayerManager::GetInstance())
        players->Update();
    if (vehAutoMgr* vehicles = vehAutoMgr::GetInstance())
        vehicles->UpdateAll();
    if (vlChunks* chunks = vlChunks::GetInstance())
        chunks->Update(datFrameTimer::Seconds());
    vlExplosions::UpdateAll();
    for (const char* operation : {"aiRailNetwork::Update", "aiAmbientTraffic::Update", "vlTrainManager::Update"})
        vlCityWorldCall(operation);
    if (vlWorldPresent().pedManager)
        vlCityWorldCall("vlPedManager::Update");
    if (aiOpponentManager* opponents = aiOpponentManager::GetInstance())
        opponents->Update();
    aiCopMgr::UpdateHelicopters();
    vlCityWorldCall("vlCityLevel::Update");
    if (fxParticlesManager* particles = fxParticlesManager::GetInstance())
        particles->UpdateAll();
    if (vlSwPtxManager* particles = vlSwPtxManager::GetInstance())
        particles->Update();
    if (!g_drawNothing)
        vlSparks::Update();
    if (vlSkyLightning* storm = vlSkyLightning::GetInstance())
        storm->Update(datFrameTimer::Seconds());
}

} // namespace

void vlGame::Create() { g_game = new ("vlGame", 1) vlGame; }

void vlGame::Destroy()
{
    delete g_game;
    g_game = nullptr;
}

vlGame* vlGame::GetInstance() { return g_game; }

void vlGame::Init()
{
    vlCityData::LoadAllCityData();
    vlProgressManager::Create();
    vlMemCard::Create();
    g_drawNothing = argIsSet("drawnothing");
    vlAudioManager::Create(!argIsSet("noaudio"));
    PIPE.AfterPresent().AddUnique(datCallback(AudioUpdate));
    vlNetManagerDerived::Create();
    // Internet play's lobby, made when the front end loads; a lobby set before the start (a
    // test's) stays.
    if (!vlFeInternet::GetLobbyMaker())
        vlFeInternet::SetLobbyMaker(&vlFeInternetLobby::Make);
    swPtxBirthRule::SizeCache(kParticleRuleSlots);
    vlCarManager::Create(kRaceVehicles);
    vehRegisterResourceHandlers();
    phRegisterMaterialResources();
    crRegisterResourceHandlers();
    gfxRegisterTextureResources();
    vehWheelPtx::LoadRules(nullptr);
    vlResourceLoader::Create();
    vlBangerManager::CreateInstance();
    vlForceFieldManager::CreateInstance();
    vlRaceStateDerived::Create();
    vlRaceEditor::InitRaceSlots();
    txtTemporaryFontName = "popup";
    crRagdollMgr::Create();
    gfxSetTextureMovieFolder("tune/texmovie");
    // The movies' random modes draw from the game's shared generator.
    gfxSetTextureMovieRandom(coreRand);
}

vlGame::~vlGame()
{
    vehWheelPtx::FreeRules();
    vlRaceStateDerived::Destroy();
    crRagdollMgr::Destroy();
    vlCarManager::Destroy();
    vlResourceLoader::Destroy();
    vlBangerManager::DestroyInstance();
    vlForceFieldManager::DestroyInstance();
    vlAudioManager::Destroy();
    PIPE.AfterPresent().Clear();   // the audio update was its only entry
    vlProgressManager::Destroy();
    vlNetManagerDerived::Destroy();
    if (vlFeInternet::GetLobbyMaker() == &vlFeInternetLobby::Make)
        vlFeInternet::SetLobbyMaker(nullptr);
    vlMemCard::Destroy();
    // Init loaded the city data into the game heap, which is reset after the game ends; a
    // table left behind would be a dangling one for the next start.
    vlCityData::Destroy();
}

void vlGame::PreUpdate()
{
    vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    if (net && net->InNetworkGame())
        net->Update();
    // The race state runs while a race is loaded.
    if (vlRaceStateDerived* race = vlRaceStateDerived::GetInstance(); race && vlRaceManager::GetInstance())
        race->Update();
    vlReplayManager::PreUpdate();
}

void vlGame::Update()
{
    HeapSanityCheck(2, "pre-update");
    const bool paused = SimPaused();
    // The engine clock and the frame timer, whose step and game time the world's parts read.
    if (!paused) {
        datClock::Update();
        datFrameTimer::Update();
    }
    // The game's sounds stay paused for as long as the game is, by the pause menu or locally.
    if (vlAudioManager* audio = vlAudioManager::GetInstance(); audio && (paused || vlIsLocallyPaused()))
        audio->RequestPause();
    // The race state's frame time, offline: the engine's step, nothing while paused.
    vlRaceStateNow().frameTime = paused ? 0.0f : datFrameTimer::Seconds();
    gfxUpdateTextureMovies(paused ? 0.0f : datClock::GetFrameTime());
    if (WorldRuns()) {
        UpdateWholeWorld();
    } else {
        if (vlPlayerManager* players = vlPlayerManager::GetInstance())
            players->Update();
    }
    // The race's rules judge the world once all of it has stepped: the opponents, the traffic
    // and the effects of this frame.
    if (vlRaceManager* race = vlRaceManager::GetInstance())
        race->Update();
    // The open menu page reads its owner's menu keys.
    if (vlPauseMenu* menu = vlPauseMenu::GetInstance())
        menu->Update();
    if (vlPopupMgr* popups = vlPopupMgr::GetInstance())
        popups->Update();
    vlFeInternetUpdate();
    HeapSanityCheck(3, "post-update");
}

void vlGame::PostUpdate() { vlReplayManager::PostUpdate(); }
