// WaitForSync: the game-state machine's wait, at its synchronisation points, until every member
// has reached a phase. The host starts the phase; every side reports ready when it starts and
// pumps the network every 33 ms, showing the loading band while the busy indicator is set.

#include "racing/vlnet/NetManager.h"

#include "racing/vlgame/frontend/loading/LoadingScreen.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"

#include "platform/win32/system/Clock.h"

namespace {

constexpr std::uint32_t kPassMs = 33;
constexpr std::uint32_t kGoTimeoutMs = 5000;
constexpr int           kPassesPerReport = 100;

bool SlowLoad() { return argIsSet("slowload") || argIsSet("slowloads"); }

std::uint32_t ReadyTimeout(int phase)
{
    if (phase == PHASE_LOADING_GAME)
        return 5000;
    if (phase == PHASE_PLAYING)
        return SlowLoad() ? 210000 : 35000;
    return 10000;
}

} // namespace

void vlNetManager::WaitForSync(int phase)
{
    if (m_MyIndex < 0)
        return;
    coreDisplayf("Inside vlNetManager::WaitForSync(%s) - CurrentPhase is %s, StartingPhase is %s", GetPhaseName(phase),
                 GetPhaseName(m_CurrentPhase), GetPhaseName(m_StartingPhase));
    Update();
    if (m_MyIndex < 0 || m_CurrentPhase == phase)
        return;
    if (m_MyIndex == 0 && m_StartingPhase != phase)
        StartPhase(phase, ReadyTimeout(phase), kGoTimeoutMs);

    const std::uint32_t limit = (SlowLoad() ? 200000u : 25000u) + (m_BusyIndicator ? 10000u : 0u);
    const bool          ownsIndicator = m_BusyIndicator && !vlLoadingScreen::IsActive();
    if (ownsIndicator)
        vlLoadingScreen::Begin();
    const std::uint32_t start = GetTickCount();
    bool                reported = false;
    for (int pass = 0;; ++pass) {
        if (m_StartingPhase != PHASE_INVALID && m_StartingPhase != phase)
            coreErrorf("\n\n\nExpected starting %s, got %s\n\n\n", GetPhaseName(phase), GetPhaseName(m_StartingPhase));
        if (m_StartingPhase != PHASE_INVALID && !reported) {
            PhaseReady(phase);
            reported = true;
        }
        // Reached, or the session is gone (nobody is left to wait for).
        if (m_CurrentPhase == phase || m_MyIndex < 0)
            break;
        if (m_MyIndex != 0 && phase == PHASE_PLAYING && m_CurrentPhase == PHASE_LOADING_GAME &&
            (GetTickCount() - start > limit || !m_LinkUp)) {
            coreErrorf("The host hasn't started PHASE_LOADING_GAME yet so I'm quitting");
            Quit(netReasonConnectionLost);
            break;
        }
        if (pass % kPassesPerReport == 0)
            coreDisplayf("Waiting for peers...");
        Sleep(kPassMs);
        Update();
        if (vlLoadingScreen::IsActive())
            vlLoadingScreen::Draw();
    }
    if (ownsIndicator)
        vlLoadingScreen::End(false);
}
