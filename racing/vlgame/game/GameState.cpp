// The game-state machine's object, its ring of requests and the entry into each state.

#include "racing/vlgame/replay/ReplayManager.h"
#include "racing/vlgame/game/GameState.h"

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/loading/LoadingScreen.h"
#include "racing/vlgame/layers/LayerManager.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/Shiplist.h"
#include "racing/zel/src/memory/MemoryAllocator.h"
#include "racing/zel/src/memory/New.h"

namespace {

vlGameState*     g_gameState = nullptr;
vlGameStateBase* g_gameStateBase = nullptr;
std::uint32_t    g_legalScreenTime = 0;
bool             g_attractMode = false;
float            g_gameSpeedFactor = 0.0f;

using Layers = vlLayerManager;

// Loads and unloads go through the layer manager; without one there is nothing to change.
bool IsLoaded(int layer)
{
    const vlLayerManager* manager = vlLayerManager::GetInstance();
    return manager && manager->IsLoaded(layer);
}

void Load(int layer)
{
    if (vlLayerManager* manager = vlLayerManager::GetInstance())
        manager->LoadLayer(layer);
}

// Unloads each layer of the list that is loaded, in list order.
void UnloadLoaded(std::initializer_list<int> layers)
{
    for (int layer : layers)
        if (IsLoaded(layer))
            vlLayerManager::GetInstance()->UnloadLayer(layer);
}

void UnloadAll(bool keepCity)
{
    vlLayerManager* manager = vlLayerManager::GetInstance();
    if (!manager)
        return;
    if (keepCity)
        manager->UnloadAllButCity();
    else
        manager->UnloadAll();
}

} // namespace

std::uint32_t& vlLegalScreenTime() { return g_legalScreenTime; }

bool vlIsSimPaused()
{
    const vlGameStateBase* state = vlGameState::GetBase();
    return state && state->IsSimPaused();
}

bool vlIsLocallyPaused()
{
    const vlGameStateBase* state = vlGameState::GetBase();
    return state && state->IsLocallyPaused();
}

void vlPostGameRequest(int request)
{
    if (vlGameState* state = vlGameState::GetInstance())
        state->PostRequest(request);
}
bool&          vlAttractMode() { return g_attractMode; }
float&         vlGameSpeedFactor() { return g_gameSpeedFactor; }

void vlGameState::Create()
{
    // The constructor enters the boot state before either pointer is set, so code it reaches finds
    // no machine yet. While the loading images load, GetInstance already answers but GetBase is
    // still null, and vlIsSimPaused therefore reports false.
    g_gameState = new ("vlGameState", 1) vlGameState;
    vlLoadingScreen::LoadImages();
    g_gameStateBase = g_gameState;
}

void vlGameState::Destroy()
{
    // The destructor is virtual, so deleting through the base pointer also releases the loading
    // images. Both pointers still hold the object while it runs and are cleared only afterwards.
    delete g_gameStateBase;
    g_gameStateBase = nullptr;
    g_gameState = nullptr;
}

vlGameState*     vlGameState::GetInstance() { return g_gameState; }
vlGameStateBase* vlGameState::GetBase() { return g_gameStateBase; }

vlGameState::vlGameState() { EnterState(kStateBoot); }

vlGameState::~vlGameState() { vlLoadingScreen::ReleaseImages(); }

// Advances m_head first and then writes, so from the initial zeros the first request lands in slot
// 1 and the tenth in slot 0. Head and tail are equal both when the ring is empty and when it is
// full, which is why m_count decides.
void vlGameState::PostRequest(int request)
{
    if (m_count == kRingSize)
        return;
    m_head = (m_head + 1) % kRingSize;
    m_ring[m_head] = request;
    ++m_count;
}

void vlGameState::ProcessRequests()
{
    // Requests posted while one is handled join the ring and are handled in this call too.
    while (m_count != 0) {
        m_tail = (m_tail + 1) % kRingSize;
        // The entry is given up before it is handled, so even with ten requests waiting a handler
        // has room to post one follow-up.
        --m_count;
        HandleRequest(m_ring[m_tail]);
    }
}

void vlGameState::HandleRequest(int request)
{
    // Taken from the state before the request acts. In other states a pause request is dropped
    // without a warning, while the resume requests below act in every state.
    const bool inRace = m_state == kStateGame || m_state == kStateReplay;
    switch (request) {
    case kRequestNone:
        coreFatalf("Unimplemented request -- None");
        return;
    case kRequestPause:
        if (inRace)
            DoPauseSimulation();
        return;
    case kRequestResume:
        DoResumeSimulation();
        return;
    case kRequestPauseLocal:
        if (inRace)
            DoPauseLocally();
        return;
    case kRequestResumeLocal:
        DoResume();
        return;
    case kRequestFastForward:
        if (m_state == kStateReplay)
            m_fastForward = true;
        return;
    case kRequestGame:
    case kRequestGameAgain:
        EnterState(kStateGame);
        return;
    // The new-race, new-weather, new-conditions and new-city requests differ in what they drop
    // before entering the game: the race alone, race and conditions, those and the ambients, or
    // all five layers.
    case kRequestGameNewRace:
        UnloadLoaded({Layers::kRace});
        EnterState(kStateGame);
        return;
    case kRequestGameNewConditions:
        UnloadLoaded({Layers::kRace, Layers::kConditions, Layers::kAmbients});
        EnterState(kStateGame);
        return;
    case kRequestGameNewWeather:
        UnloadLoaded({Layers::kRace, Layers::kConditions});
        EnterState(kStateGame);
        return;
    case kRequestGameReloadCity:
        // The kCpvs layer alone decides: when it is not loaded, neither layer is reloaded and the
        // request acts like kRequestGame.
        if (IsLoaded(Layers::kCpvs)) {
            vlLayerManager::GetInstance()->GetLayer(Layers::kCpvs)->Reload();
            vlLayerManager::GetInstance()->GetLayer(Layers::kCity)->Reload();
        }
        EnterState(kStateGame);
        return;
    case kRequestGameNewCity:
        UnloadLoaded({Layers::kRace, Layers::kConditions, Layers::kAmbients, Layers::kCpvs, Layers::kCity});
        EnterState(kStateGame);
        return;
    case kRequestReplay:
        EnterState(kStateReplay);
        return;
    case kRequestPauseLater:
        // Goes to the back of the ring, behind what already waits. With 14 and 6 queued, the order
        // becomes 14, 6, 1: the game is entered first, which clears the pause flags, and the pause
        // then holds.
        PostRequest(kRequestPause);
        return;
    case kRequestMovie:
        UnloadLoaded({Layers::kFrontEnd, Layers::kRace, Layers::kConditions});
        EnterState(kStateMovie);
        return;
    case kRequestEndMovie:
        DoEndMovie();
        return;
    case kRequestFrontEnd:
        EnterState(kStateFrontEnd);
        return;
    case kRequestFrontEndReload:
        UnloadLoaded({Layers::kFrontEnd});
        EnterState(kStateFrontEnd);
        return;
    case kRequestRaceEditor:
        EnterState(kStateRaceEditor);
        return;
    case kRequestCarViewer:
        EnterState(kStateCarViewer);
        return;
    case kRequestFrontEndKeepCity:
        // The layers go at once, but the front end is entered only after the requests already
        // waiting.
        UnloadAll(true);
        PostRequest(kRequestFrontEnd);
        return;
    case kRequestQuit:
        EnterState(kStateQuit);
        return;
    default:
        coreFatalf("Unrecognized request");
    }
}

void vlGameState::EnterState(int state)
{
    switch (state) {
    case kStateBoot:
        datShiplist::Section("BOOT");
        UseFrontEndFrameSettings();
        break;
    case kStateGame:
        EnterStateGame();
        break;
    case kStateReplay:
        EnterStateReplay();
        break;
    case kStateMovie:
        datShiplist::Section("MOVIE");
        UseMovieFrameSettings();
        // Does nothing after kRequestMovie, which has dropped the race already; it matters when
        // the state is entered directly.
        UnloadLoaded({Layers::kRace});
        Load(Layers::kMovie);
        break;
    case kStateFrontEnd:
        EnterFrontEnd();
        break;
    case kStateRaceEditor:
        // Stored first: the race editor's load already sees its state.
        m_state = state;
        datShiplist::Section("RACE_EDITOR");
        UseFrontEndFrameSettings();
        UnloadAll(false);
        vlConfig::CommitRaceConfig();
        Load(Layers::kRaceEditor);
        break;
    case kStateCarViewer:
        datShiplist::Section("CAR_VIEWER");
        UseFrontEndFrameSettings();
        UnloadAll(true);
        vlConfig::CommitRaceConfig();
        Load(Layers::kCarViewer);
        break;
    case kStateQuit:
        UnloadAll(false);
        break;
    default:
        coreFatalf("vlGameState::EnterState - invalid State");
        return;
    }
    // In the movie and car viewer cases the loads above still saw the previous state. The flags
    // are cleared after the loads, so a pause or fast-forward does not carry over into the new
    // state.
    m_state = state;
    m_localPaused = false;
    m_simPaused = false;
    m_fastForward = false;
}

void vlGameState::EnterFrontEnd()
{
    datShiplist::Section("FRONTEND");
    if (argIsSet("leaktest") && vlLayerManager::GetInstance())
        vlLayerManager::GetInstance()->RunLeakTest();
    UseFrontEndFrameSettings();
    // Recording ends before the race layer is unloaded below.
    if (vlReplayManager* replays = vlReplayManager::GetInstance())
        replays->StopRecording();
    if (argIsSet("preload") && !IsLoaded(Layers::kCity)) {
        Load(Layers::kCity);
        Load(Layers::kCpvs);
    }
    UnloadLoaded({Layers::kRaceEditor, Layers::kRace});
    if (IsLoaded(Layers::kConditions)) {
        coreWarningf("Unloading conditions layer so heap doesn't overflow");
        UnloadLoaded({Layers::kConditions});
    }
    // Loads and unloads the front end once between a memory checkpoint and the leak report, so the
    // report covers just that round trip. The load that stays follows below.
    if (argIsSet("loadunloadload")) {
        memSetCheckpoint();
        Load(Layers::kFrontEnd);
        UnloadLoaded({Layers::kFrontEnd});
        memReportLeaks();
    }
    Load(Layers::kFrontEnd);
}
