// Pausing and resuming the simulation, for everyone or for the local player only. A double
// pause or resume is warned about and leaves the flags as requested.

#include "racing/vlgame/replay/ReplayManager.h"
#include "racing/vlgame/game/GameState.h"

#include "racing/vlcar/Car.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/input/ForceFeedback.h"

namespace {

// The first player's controller is the current device; each of its effects stops.
void StopDeviceEffects()
{
    constexpr int kChannel = 0;
    if (!FORCEFEEDBACK || !FORCEFEEDBACK->HasDevice(kChannel))
        return;
    FORCEFEEDBACK->StopSpring(kChannel);
    FORCEFEEDBACK->StopConstant(kChannel);
    FORCEFEEDBACK->StopDamper(kChannel);
    FORCEFEEDBACK->StopSurface(kChannel);
    FORCEFEEDBACK->StopAirborne(kChannel);
}

// The players' cars stop their vibration patterns and quieten the motors.
void PausePlayerCarsForceFeedback()
{
    for (int slot = 0; slot < vlPlayerManager::kMaxPlayers; ++slot) {
        const vlPlayer* player = vlGetPlayer(slot);
        if (vehFeedback* feedback = player && player->GetCar() ? player->GetCar()->GetFeedback() : nullptr)
            feedback->Stop(true);
    }
}

} // namespace

void vlGameState::DoPauseSimulation()
{
    if (m_simPaused)
        coreWarningf("DoPauseSimulation() - simulation already paused");
    StopDeviceEffects();
    PausePlayerCarsForceFeedback();
    m_fastForward = false;
    m_simPaused = true;
    if (vlRaceStateNow().pauseMenuFirstPage && m_state == kStateReplay)
        vlReplayManager::SetMenuPause();
}

void vlGameState::DoResumeSimulation()
{
    if (!m_simPaused)
        coreWarningf("DoResumeSimulation() - simulation not paused");
    m_fastForward = false;
    m_simPaused = false;
}

void vlGameState::DoPauseLocally()
{
    StopDeviceEffects();
    if (m_localPaused)
        coreWarningf("DoPauseLocally() - already paused locally");
    PausePlayerCarsForceFeedback();
    m_fastForward = false;
    m_localPaused = true;
}

void vlGameState::DoResume()
{
    if (!m_localPaused)
        coreWarningf("DoResume() - not paused locally");
    m_fastForward = false;
    m_localPaused = false;
}
