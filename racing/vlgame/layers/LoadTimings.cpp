/*
 * Folds each race load's time into running figures kept in one process-wide object.
 */
#include "racing/vlgame/layers/LoadTimings.h"

const vlLoadTimings& vlLoadTimings::Add(int milliseconds)
{
    last = milliseconds;
    total += milliseconds;
    ++count;
    if (milliseconds > worst)
        worst = milliseconds;
    // Tested separately from the worst, because a first load of 8000 ms sets both.
    if (milliseconds < best)
        best = milliseconds;
    return *this;
}

vlLoadTimings& vlRaceLoadTimings()
{
    static vlLoadTimings timings;
    return timings;
}
