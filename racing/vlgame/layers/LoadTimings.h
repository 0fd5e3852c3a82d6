#pragma once
// The times the race loads took over the whole run, in milliseconds: the total and number of
// loads, the worst and the best (which starts above any real load, so the first one replaces it).
// Main thread only.

struct vlLoadTimings {
    int total = 0;
    int count = 0;
    int worst = 0;
    int best = 99999;
    int last = 0;

    // Adds a load's time and answers the updated figures.
    const vlLoadTimings& Add(int milliseconds);
    int                  Average() const { return count ? total / count : 0; }
};
vlLoadTimings& vlRaceLoadTimings();
