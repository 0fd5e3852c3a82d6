// The race's finished counts, its pre-race camera flight and its results.

#include "racing/vlrace/RaceBase.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/StringUtil.h"

#include <cstring>

int vlRaceBase::GetFinishedCount() const
{
    int n = 0;
    for (int i = 0; i < GetRacingCount(); ++i)
        n += mParticipants[static_cast<std::size_t>(i)]->finished ? 1 : 0;
    return n;
}

// Adds the participants that are not players to the player slots marked present, so the entry of
// an absent player adds nothing: five opponents and two present players give 7.
int vlRaceBase::GetRacingCount() const
{
    int n = 0;
    for (const vlRaceProgress* p : mParticipants)
        n += p->IsPlayer() ? 0 : 1;
    for (bool present : mPlayerPresent)
        n += present ? 1 : 0;
    return n;
}

// Measures on a local flight, which leaves the running mPreRaceCam untouched.
float vlRaceBase::GetPreRaceCameraLength() const
{
    vlPreRaceCam flight;
    flight.SetShots(static_cast<int>(mPreRaceCameras.size()));
    return flight.GetLength();
}

void vlRaceBase::StartPreRaceCameras()
{
    mPreRaceCam.SetShots(static_cast<int>(mPreRaceCameras.size()));
    mPreRaceCam.Start();
}

void vlRaceBase::FinishRace(int show)
{
    BuildFinishOrder(false);
    if (!show)
        return;
    // Four characters a racer cover a comma, a space and a two-digit index; the 2 extra hold the
    // opening bracket and the terminator.
    char order[kMaxParticipants * 4 + 2] = "[";
    for (int k = 0; k < mFinishCount; ++k) {
        const std::size_t used = std::strlen(order);
        coreFormatf(order + used, sizeof order - used, k ? ", %d" : "%d", mFinishOrder[k]);
    }
    coreDisplayf("Finish order %s]", order);
    // Places are stored from 0 and shown from 1.
    for (int k = 0; k < mFinishCount; ++k) {
        const vlRaceProgress& p = GetProgress(mFinishOrder[k]);
        char time[16];
        FormatRaceTime(p.finishTime, time, sizeof time);
        coreDisplayf("Result %d: racer %d, time %s%s", k + 1, mFinishOrder[k], time, IsPlayerWinner(mFinishOrder[k]) ? ", winner" : "");
    }
    coreDisplayf("Result line: %s", IsPlayerWinner(0) ? "hud_you_win" : "hud_you_lose");
}

// The flag is raised at the first report, so later calls do nothing. A value of 2 means a cruise,
// other nonzero values a loss, 0 a win.
void vlRaceBase::ReportResultOnce(int lost)
{
    if (mResultReported)
        return;
    mResultReported = true;
    coreDisplayf("Race result reported: %s", lost == 2 ? "cruise" : lost ? "lost" : "won");
}
