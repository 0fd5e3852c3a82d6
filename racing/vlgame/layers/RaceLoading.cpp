// Entering the game and the replay states: loading the race's layers, reloading only those
// that the new race touches, and starting the race or its replay.

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/loading/LoadTransition.h"
#include "racing/vlgame/frontend/loading/LoadingScreen.h"
#include "racing/vlgame/game/Game.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/game/Keys.h"
#include "racing/vlgame/layers/LayerManager.h"
#include "racing/vlgame/layers/LoadTimings.h"
#include "racing/vlgame/layers/RaceReload.h"
#include "racing/vlgame/replay/ReplayManager.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/RaceManager.h"
#include "racing/vlrace/race/RaceState.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/Shiplist.h"
#include "racing/zel/src/gfx/NameTables.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/text/StringTable.h"

#include "platform/win32/system/Clock.h"

#include <strings.h>

namespace {

using Layers = vlLayerManager;

// Unload order of the race's layers: the race first, the conditions before the ambients.
constexpr int kUnloadOrder[] = {Layers::kRace, Layers::kConditions, Layers::kAmbients, Layers::kCpvs, Layers::kCity};

// A network race loads the places up to the last one a session member holds, not every place
// the match offers.
void LoadOnlyJoinedPlaces(vlRaceConfig& race)
{
    const vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    if (race.mNetworkRace && net && net->InNetworkGame())
        race.KeepJoinedPlaces(net->GetValidMask());
}

struct LayerLoad {
    int         layer;
    const char* section;
};
// Load order, each after its shiplist section: the ambients before the conditions.
constexpr LayerLoad kLoadOrder[] = {{Layers::kCity, "LAYER_CITY"},
                                    {Layers::kCpvs, "LAYER_CPVS"},
                                    {Layers::kAmbients, "LAYER_AMBIENTS"},
                                    {Layers::kConditions, "LAYER_CONDITIONS"},
                                    {Layers::kRace, "LAYER_RACE"}};

// The text a race in the career shows before it starts: 1 the tutorial, 2 a police race, 0 none.
int StartPromptText()
{
    const std::string& name = vlWorldPresent().raceName;
    if (name.empty() || VLCONFIG.mGameMode != kModeAdventure)
        return 0;
    if (strcasecmp(name.c_str(), "Tutorial") == 0)
        return 1;
    if (strcasecmp(name.c_str(), "coprace") == 0)
        return 2;
    return 0;
}

// The start action of the players' controls, or Escape, was just pressed.
bool StartPressed() { return vlWorldPresent().startPressed || vlKeys::Current().Pressed(vlKey::kEscape); }

// Shows the tutorial or police-race texts and waits for the start key unless the race goes on
// by itself.
void WaitForStart(int text, vlLayer& race, const vlRaceConfig& loaded)
{
    STRINGTABLE.Unload();
    race.LoadStrings(text);
    bool pressed = StartPressed();
    coreDisplayf("Waiting for you to press start in EnterStateGame-gamestate, %d", pressed ? 2048 : 0);
    if (vlPlayerManager* players = vlPlayerManager::GetInstance())
        players->SetControlAll(true, true);
    if (!loaded.mAutoProgress && !loaded.mCycleFrontEnd) {
        while (!pressed) {
            ioUpdate();
            pressed = StartPressed();
            Sleep(33);
            if (vlAudioManager* audio = vlAudioManager::GetInstance())
                audio->Update();
        }
    }
    txtTemporaryFontName = "popup";
    STRINGTABLE.Load("vlstrings", VLCONFIG.mLanguage, 2, false);
}

// Ends the animated loading screen unless the network code holds it.
void EndLoadingScreen(bool clearBand)
{
    if (vlLoadingScreen::IsActive() && !vlLoadingScreen::Held())
        vlLoadingScreen::End(clearBand);
}

// Restarts the veil that fades the race in, tuned for the named race when there is one.
void StartLoadTransition(const vlRaceConfig& wanted, const vlRaceConfig& loaded)
{
    if (loaded.mCustomRace)
        return;
    vlGetTransitionState().restart = true;
    vlGame* game = vlGame::GetInstance();
    if (loadTransition* transition = game ? game->GetLoadTransition() : nullptr) {
        if (wanted.mRaceName[0] != '\0')
            transition->SetName(wanted.mRaceName);
        transition->Load();
    }
    vlGetTransitionState().active = true;
}

void ResetRace(bool replay)
{
    if (vlGame* game = vlGame::GetInstance())
        game->ResetRace(replay);
}

void WaitForSync(int point)
{
    if (vlNetManagerDerived* net = vlNetManagerDerived::GetInstance())
        net->WaitForSync(point);
}

void RequestRaceState(int state)
{
    if (vlRaceStateDerived* race = vlRaceStateDerived::GetInstance())
        race->Request(state);
}

} // namespace

void vlGameState::LoadRace(bool commit)
{
    const DWORD start = GetTickCount();
    vlLayerManager* manager = vlLayerManager::GetInstance();
    if (!manager)
        return;
    vlLayerManager& layers = *manager;
    if (argIsSet("leaktest"))
        layers.RunLeakTest();

    vlRaceConfig&       wanted = commit ? VLCONFIG.mRaceConfig : VLCONFIG.mLoadedRaceConfig;
    const vlRaceConfig& loaded = VLCONFIG.mLoadedRaceConfig;
    if (wanted.mStartedFromMenu || loaded.mNetworkRace)
        wanted.ChooseLoadingScreen();

    bool loadedNow[vlRaceReloads::kLayers];
    for (int i = 0; i < vlRaceReloads::kLayers; ++i)
        loadedNow[i] = layers.IsLoaded(i);
    // Compared as it will load, so that a restart with the same members keeps its race loaded.
    vlRaceConfig wantedPlaces = wanted;
    LoadOnlyJoinedPlaces(wantedPlaces);
    const vlRaceReloads reloads = vlDecideRaceReloads(wantedPlaces, loaded, loadedNow, m_state == kStateFrontEnd,
                                                      argIsSet("forceunloadambients"));
    const bool anyReload = reloads.Any();
    if (anyReload)
        layers.GetLayer(Layers::kRace)->DisplayLoadingScreen(0, commit);

    for (int layer : {Layers::kFrontEnd, Layers::kRaceEditor, Layers::kCarViewer})
        if (layers.IsLoaded(layer))
            layers.UnloadLayer(layer);
    for (int layer : kUnloadOrder)
        if (reloads.layer[layer] && layers.IsLoaded(layer))
            layers.UnloadLayer(layer);
    if (commit) {
        vlConfig::CommitRaceConfig();
        LoadOnlyJoinedPlaces(VLCONFIG.mLoadedRaceConfig);
    }
    UseGameFrameSettings();
    datShiplist::Section("LOADING_SCREENS");

    const bool animated = anyReload && !argIsSet("noloadthread");
    if (animated)
        vlLoadingScreen::Begin();
    if (vlNetManagerDerived* net = vlNetManagerDerived::GetInstance())
        net->SetLoading(animated);
    gfxPruneNameTables();

    for (const LayerLoad& load : kLoadOrder) {
        if (layers.IsLoaded(load.layer))
            continue;
        datShiplist::Section(load.section);
        layers.LoadLayer(load.layer);
    }

    const vlLoadTimings& timings = vlRaceLoadTimings().Add(static_cast<int>(GetTickCount() - start));
    coreDisplayf("*** END LOAD - %d ms (%d avg, %d worst, %d best)", timings.last, timings.Average(), timings.worst,
                 timings.best);
    VLCONFIG.mLoadedRaceConfig.Dump();
    datShiplist::Section("GAMEPLAY");
}

bool vlGameState::RefuseUnloadedRace()
{
    const vlRaceManager* races = vlRaceManager::GetInstance();
    if (!races || races->IsLoaded())
        return false;
    EndLoadingScreen(true);
    PostRequest(kRequestFrontEnd);
    return true;
}

void vlGameState::EnterStateGame()
{
    LoadRace(true);
    m_state = kStateGame;
    if (RefuseUnloadedRace())
        return;
    WaitForSync(3);
    if (vlReplayManager* replays = vlReplayManager::GetInstance())
        replays->StartRecording();
    ResetRace(false);
    // A restarted race still shows the state the last run ended in.
    const int stateAtReset = vlRaceStateNow().state;
    StartLoadTransition(VLCONFIG.mRaceConfig, VLCONFIG.mLoadedRaceConfig);
    if (argIsSet("quitonload"))
        PostRequest(kRequestQuit);
    WaitForSync(5);

    EndLoadingScreen(true);
    if (const int text = StartPromptText(); text && vlLayerManager::GetInstance())
        WaitForStart(text, *vlLayerManager::GetInstance()->GetLayer(Layers::kRace), VLCONFIG.mLoadedRaceConfig);
    vlConfig::EnableFullScreenEffects();
    // A network member may have had the host's countdown while it waited for its peers or its
    // loading screen ended: it keeps that state instead of going back to wait for an announcement
    // that has already come. Any other race, a restarted one too, waits before its countdown.
    const int state = vlRaceStateNow().state;
    if (state < vlRaceStateDerived::kBeforeCountdown || state == stateAtReset)
        RequestRaceState(vlRaceStateDerived::kBeforeCountdown);
}

void vlGameState::EnterStateReplay()
{
    datShiplist::Section("REPLAY");
    LoadRace(false);
    m_state = kStateReplay;
    if (RefuseUnloadedRace())
        return;
    RequestRaceState(vlRaceStateDerived::kBeforeCountdown);
    if (vlReplayManager* replays = vlReplayManager::GetInstance())
        replays->StartPlayback();
    ResetRace(true);
    StartLoadTransition(VLCONFIG.mLoadedRaceConfig, VLCONFIG.mLoadedRaceConfig);
    EndLoadingScreen(false);
}
