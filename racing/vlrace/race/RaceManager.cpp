#include "racing/vlrace/race/RaceManager.h"

#include "racing/vleffects/weather/ParticleFog.h"
#include "racing/vlgame/frontend/loading/LoadTransition.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/world/props/BangerManager.h"
#include "racing/vlhud/Hud.h"
#include "racing/vlhud/Popup.h"
#include "racing/vlrace/input/Control.h"
#include "racing/vlrace/input/VehInput.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/PauseMenu.h"
#include "racing/vlrace/race/RaceState.h"
#include "racing/vlrace/race/types/BattleRace.h"
#include "racing/vlrace/race/types/CheckpointRace.h"
#include "racing/zel/src/input/Input.h"

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/editor/RaceEditor.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/zel/src/core/Output.h"

namespace {

vlRaceManager* g_instance = nullptr;

constexpr int kEscapeKey = 1;

bool Connected()
{
    const vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    return net && net->InNetworkGame();
}

// The pause key of the player who opened the menu, while paused: on the pause page it resumes;
// on a page opened from it (options, audio, vehicles) it goes back to the pause page, as the back
// key does.
void PauseKeyOnThePage(vlPauseMenu& menu, int player)
{
    if (menu.GetOpener() != player)
        return;
    if (menu.IsPausePopupUp())
        menu.Continue();
    else if (menu.IsOptionPageUp())
        menu.Back();
}

} // namespace

vlRaceManager* vlRaceManager::Create()
{
    Destroy();
    g_instance = new vlRaceManager;
    return g_instance;
}

void vlRaceManager::Destroy()
{
    delete g_instance;
    g_instance = nullptr;
}

vlRaceManager* vlRaceManager::GetInstance() { return g_instance; }

vlRaceManager::vlRaceManager()
{
    const int type = VLCONFIG.mRaceConfig.mRaceType;
    if (vlCheckpointRace::IsCheckpointType(type))
        m_race = std::make_unique<vlCheckpointRace>();
    else if (vlBattleRace::IsBattleType(type))
        m_race = std::make_unique<vlBattleRace>();
    else if (type >= 0 && type < vlRaceBase::kRaceTypeCount)
        m_race = std::make_unique<vlRaceBase>();
    else
        coreErrorf("vlRaceManager - race type %d is not a race", type);
}

vlRaceManager::~vlRaceManager()
{
    if (g_instance == this)
        g_instance = nullptr;
    vlParticleFog::DeleteAll();
    if (vlBangerManager* bangers = vlBangerManager::GetInstance())
        bangers->FreeRaceBangers();
    vlWorldPresent().raceName.clear();
}

bool vlRaceManager::Load()
{
    const vlRaceConfig& config = VLCONFIG.mRaceConfig;
    if (!m_race)
        return false;
    m_race->LoadResetPositions();
    // The hookman cruise has no race file of its own: it runs in the city as it is.
    if (config.mRaceType == kRaceFindHook && !config.mCustomRace && !config.mRaceName[0]) {
        m_loaded = true;
        return true;
    }
    if (!config.mCustomRace && !config.mRaceName[0]) {
        coreWarningf("vlRaceManager::Load - no race is named");
        return false;
    }
    const char* city = vlNameOf(vlCityNames, config.mCity);
    if (config.mCustomRace ? !m_race->LoadFromEditor() : !m_race->Load(city, config.mRaceName, nullptr))
        return false;
    m_race->LoadPathFindingShortcuts(city, city);
    m_race->CreateFogs();
    m_race->SetRainZones();
    m_race->PlaceBangers();
    vlWorldPresent().raceName = config.mRaceName;
    if (vlRaceStateDerived* state = vlRaceStateDerived::GetInstance())
        state->TakeTimings(*m_race);
    m_loaded = true;
    return true;
}

void vlRaceManager::PlaceParticipants()
{
    if (!m_race)
        return;
    m_race->PlaceParticipants();
    Restart();
}

void vlRaceManager::Restart()
{
    if (m_race)
        m_race->Reset();
}

void vlRaceManager::Update()
{
    vlTraceWorldCall("vlRaceManager::Update");
    if (!m_race)
        return;
    const bool paused = vlIsSimPaused();
    if (!paused)
        m_race->Update();
    UpdatePauseInput();
    if (paused)
        return;
    m_race->UpdateRules();
    const int state = vlRaceStateNow().state;
    if (m_race->mTimeLimitActive && (state == vlRaceStateDerived::kRacing || state == vlRaceStateDerived::kFirstFinished))
        m_race->UpdateTimeLimits(vlRaceStateNow().frameTime, [](int player, int seconds) {
            if (vlAudioManager* audio = vlAudioManager::GetInstance())
                audio->TimeRemaining(player, seconds);
        });
}

bool vlRaceManager::PauseKeyPressed(vlPlayer& player)
{
    vehInput* input = player.GetInput();
    return (ioKeyDown(kEscapeKey) && !ioKeyWasDown(kEscapeKey)) || (input && input->Control().IsNewlyPressed(vlControl::PAUSE));
}

bool vlRaceManager::PausePressed(int player)
{
    vlPlayer* p = vlGetPlayer(player);
    if (!p || (p->GetCarState() != 0 && p->GetCarState() != 1))
        return false;
    return PauseKeyPressed(*p);
}

bool vlRaceManager::LeaveResults(int player)
{
    vlPlayer*           p = vlGetPlayer(player);
    vlRaceStateDerived* state = vlRaceStateDerived::GetInstance();
    if (!p || !state || vlRaceStateNow().state != vlRaceStateDerived::kResults)
        return false;
    if (PauseKeyPressed(*p) && !vlGetTransitionState().active)
        state->Request(vlRaceStateDerived::kRaceOver);
    return true;
}

void vlRaceManager::UpdatePauseInput()
{
    vlPauseMenu*     menu = vlPauseMenu::GetInstance();
    vlGameStateBase* game = vlGameState::GetBase();
    const vlRaceConfig& config = VLCONFIG.mRaceConfig;
    if (!menu || !game || (config.mNetworkRace && config.mLocalNetworkSlot < 0))
        return;
    const bool paused = game->IsSimPaused();
    const bool pausedLocally = game->IsLocallyPaused();
    const int  player = config.mNetworkRace ? config.mLocalNetworkSlot : 0;
    // The cars' inputs do not run while the simulation is paused, nor while the player's car reads
    // no device: past an offline race's results, where the cars stand, or under a page that took
    // the players' control (a lost peer's message, also while the game is paused locally). The
    // player's control is then read here, once a frame, so that neither the pause key nor the
    // pause menu's keys are judged on the state of the last running frame.
    const bool standing = !config.mNetworkRace && vlRaceStateNow().state >= vlRaceStateDerived::kResults;
    const bool pageUp = menu->GetOpener() >= 0;
    if (vlPlayer* p = vlGetPlayer(player); p && p->GetInput())
        if ((paused && !pausedLocally) || ((standing || pageUp) && !p->GetInput()->ReadsDevices()))
            p->GetInput()->Control().Update();
    if (config.mNetworkRace && (Connected() || pausedLocally)) {
        UpdateNetworkPauseInput(*game, *menu, player);
        return;
    }
    if (pausedLocally)
        return;
    // A page over the pause page (the confirmation) takes the keys while paused.
    if (paused && menu->GetConfirmPopup() && menu->GetConfirmPopup()->IsOpen())
        return;
    if (!paused && !config.mNetworkRace && LeaveResults(player))
        return;
    if (!PausePressed(player) || vlGetTransitionState().active)
        return;
    if (!paused) {
        if (vlRaceStateNow().state >= vlRaceStateDerived::kAllFinished)
            return;
        game->PostRequest(kRequestPause);
        menu->Open(player);
        return;
    }
    PauseKeyOnThePage(*menu, player);
}

void vlRaceManager::UpdateNetworkPauseInput(vlGameStateBase& game, vlPauseMenu& menu, int player)
{
    if (!PausePressed(player) || vlGetTransitionState().active)
        return;
    coreDisplayf("UpdatePauseUnpauseLocally() - pressed by player %d", player);
    const vlPlayer* p = vlGetPlayer(player);
    const hudHud*   hud = p ? p->GetHud() : nullptr;
    const bool      finished = player < m_race->GetParticipantCount() && m_race->GetProgress(player).finished;
    if ((hud && hud->IsKeyboardActive()) || finished)
        return;
    if (!game.IsLocallyPaused()) {
        if (vlRaceStateNow().state < vlRaceStateDerived::kAllFinished) {
            game.PostRequest(kRequestPauseLocal);
            menu.Open(player);
        }
        return;
    }
    // The confirmation over the pause page takes the keys.
    if (menu.GetConfirmPopup() && menu.GetConfirmPopup()->IsOpen())
        return;
    PauseKeyOnThePage(menu, player);
}
