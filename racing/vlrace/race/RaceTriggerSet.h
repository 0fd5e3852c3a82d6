#pragma once
// vlRaceTriggerSet: the race's trigger set, embedded in the race. This least form reads and
// keeps the trigger bodies of a race file; the events they start are not run yet.
//
// "NumTriggers" n, then n lines "Trigger" position(3 floats) radius action index;
// "NumTimerTriggers" n, then n lines "TimerTrigger" seconds action index. Action 0 starts the
// race's sound area of that index, 1 sends out its helicopter of that index; a player entering
// a trigger of action 2 sends the police opponent of that index along its route, of action 3
// back on its patrol route, and the last player leaving it idles the car (the opponent manager
// runs these). Counts are
// checked before allocation; malformed text is the tokenizer's fatal report. Main thread only.

#include "racing/zel/src/math/Vector.h"

#include <cstdint>
#include <vector>

class datAsciiTokenizer;

class vlRaceTriggerSet {
public:
    enum Action : std::int32_t { kSoundArea, kHelicopter, kOpponentRoute, kOpponentPatrol };

    struct Trigger {
        Vector3      position{};
        float        radius = 0.0f;   // 0 for a timer trigger
        float        time = 0.0f;     // seconds after the start, timer triggers only
        std::int32_t action = 0;
        std::int32_t index = 0;
    };

    void Reset();
    void Clear() { mTriggers.clear(); mTimerTriggers.clear(); }
    void ReadTriggers(datAsciiTokenizer& t);
    void ReadTimerTriggers(datAsciiTokenizer& t);
    // Called once the race file has been read.
    void FinishSetup() { mEnabled = true; }

    const std::vector<Trigger>& GetTriggers() const { return mTriggers; }
    const std::vector<Trigger>& GetTimerTriggers() const { return mTimerTriggers; }
    bool mEnabled = false;

private:
    std::vector<Trigger> mTriggers;
    std::vector<Trigger> mTimerTriggers;
};
