/*
 * Holds the configured race from creation to unloading and watches for the pause key. The race
 * type is read in the constructor, so the configuration must be set before Create. Load comes
 * next, then PlaceParticipants, which builds the table and ends in Restart. Without a race object
 * these calls do nothing, and Load returns false.
 */
#include "racing/vlrace/RaceManager.h"

#include "racing/vlrace/CheckpointRace.h"
#include "racing/vlrace/Control.h"
#include "racing/vlrace/PauseMenu.h"
#include "racing/vlrace/Player.h"
#include "racing/vlrace/PlayerManager.h"
#include "racing/vlrace/VehInput.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlrace/RaceState.h"

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/zel/src/core/Output.h"

namespace {

vlRaceManager* g_instance = nullptr;

} // namespace

vlRaceManager* vlRaceManager::Create()
{
    // The old manager goes first, because its destructor clears the published race name and must
    // not do so after the new race has set it.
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
    if (type >= 0 && type < vlRaceBase::kRaceTypeCount)
        m_race = vlCheckpointRace::IsCheckpointType(type) ? std::make_unique<vlCheckpointRace>() : std::make_unique<vlRaceBase>();
    else
        coreErrorf("vlRaceManager - race type %d is not a race", type);
}

vlRaceManager::~vlRaceManager()
{
    if (g_instance == this)
        g_instance = nullptr;
    vlWorldPresent().raceName.clear();
}

bool vlRaceManager::Load()
{
    const vlRaceConfig& config = VLCONFIG.mRaceConfig;
    if (!m_race)
        return false;
    // Reset positions are loaded before the course is checked, so they are read even when Load
    // then returns false.
    m_race->LoadResetPositions();
    if (config.mCustomRace || !config.mRaceName[0]) {
        coreWarningf("vlRaceManager::Load - the race editor's course cannot be loaded");
        return false;
    }
    const char* city = vlNameOf(vlCityNames, config.mCity);
    if (!m_race->Load(city, config.mRaceName, nullptr))
        return false;
    // The shortcuts, the published name and the state's timings follow only a successful race
    // load, so a failure publishes nothing.
    m_race->LoadPathFindingShortcuts(city, city);
    vlWorldPresent().raceName = config.mRaceName;
    if (vlRaceStateDerived* state = vlRaceStateDerived::GetInstance())
        state->TakeTimings(*m_race);
    return true;
}

void vlRaceManager::PlaceParticipants()
{
    if (!m_race)
        return;
    const vlRaceConfig& config = VLCONFIG.mRaceConfig;
    m_race->BuildParticipants(config.mNumPlayers);
    // A slot is present when it lies below the player count and has a car. With 2 players, slots 2
    // and up are false without their car being looked at.
    for (int i = 0; i < vlRaceBase::kMaxPlayers; ++i)
        m_race->mPlayerPresent[i] = i < config.mNumPlayers && config.mPlayers[i].mCar != kNoCar;
    Restart();
}

void vlRaceManager::Restart()
{
    if (!m_race)
        return;
    for (int i = 0; i < m_race->GetParticipantCount(); ++i) {
        vlRaceProgress& progress = m_race->GetProgress(i);
        // The record is reset first, then given the values that come from the race definition.
        progress.Reset();
        progress.remainingTime = m_race->mRaceStartTime;
        progress.seenThisFrame = 1;
        progress.laps = m_race->GetNumLaps();
    }
    for (vlRaceTeam& team : m_race->mTeams)
        team.Reset();
    m_race->mFinishCount = 0;
}

void vlRaceManager::Update()
{
    vlPauseMenu*              menu = vlPauseMenu::GetInstance();
    const vlRaceStateDerived* state = vlRaceStateDerived::GetInstance();
    vlPlayerManager*          players = vlPlayerManager::GetInstance();
    // An opener of 0 or more means a popup is open, so a further pause press cannot reopen the
    // menu or pass it to another player.
    if (!menu || !state || !players || menu->GetOpener() >= 0)
        return;
    // This range test relies on the order of the race state values.
    if (state->GetState() < vlRaceStateDerived::kBeforeCountdown || state->GetState() > vlRaceStateDerived::kResults)
        return;
    for (int i = 0; i < vlPlayerManager::kMaxPlayers; ++i) {
        vlPlayer* player = players->GetPlayer(i);
        vehInput* input = player ? player->GetInput() : nullptr;
        if (input && input->Control().IsNewlyPressed(vlControl::PAUSE)) {
            // Pause is requested before the menu opens. If several players press in the same
            // frame, the lowest slot wins, because the loop ends here.
            if (vlGameStateBase* game = vlGameState::GetBase())
                game->PostRequest(kRequestPause);
            menu->Open(i);
            return;
        }
    }
}
