/*
 * Sizes each of the race's two trigger lists by a checked count, then fills it entry by entry in
 * file order; Reset only switches the set off and leaves both lists as they are.
 */
#include "racing/vlrace/race/RaceTriggerSet.h"

#include "racing/vlrace/race/RaceBase.h"
#include "racing/vlrace/race/RaceFileCount.h"

void vlRaceTriggerSet::Reset() { mEnabled = false; }

void vlRaceTriggerSet::ReadTriggers(datAsciiTokenizer& t)
{
    mTriggers.resize(static_cast<std::size_t>(vlReadRaceCount(t, vlRaceFileLimits::kBlocks)));
    for (Trigger& trigger : mTriggers) {
        t.MatchIVector3("Trigger", trigger.position);
        trigger.radius = t.GetFloat();
        trigger.action = t.GetInt();
        trigger.index = t.GetInt();
    }
}

void vlRaceTriggerSet::ReadTimerTriggers(datAsciiTokenizer& t)
{
    mTimerTriggers.resize(static_cast<std::size_t>(vlReadRaceCount(t, vlRaceFileLimits::kBlocks)));
    // The text carries no position or radius here, so a new entry keeps both at zero.
    for (Trigger& trigger : mTimerTriggers) {
        trigger.time = t.MatchIFloat("TimerTrigger");
        trigger.action = t.GetInt();
        trigger.index = t.GetInt();
    }
}
