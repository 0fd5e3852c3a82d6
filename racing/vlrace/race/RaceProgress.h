#pragma once
// vlRaceProgress: one participant's state in a race (finished, busted, timed out, remaining time,
// finish time, place, laps, remaining distance, score, checkpoint hits); vlPlayerRaceProgress
// adds a player's winner flag and display name; vlRaceTeam is one of the three teams (none, red,
// blue). Plain records owned by the race. Main thread only.

#include <cstdint>
#include <cstring>

class vlRaceProgress {
public:
    static constexpr int kCheckpointBits = 128;

    virtual ~vlRaceProgress() = default;
    virtual void Reset();
    virtual bool IsPlayer() const { return false; }

    // Checkpoint i (0..127) hit; an index outside the bits is never hit.
    bool HasHit(int i) const { return i >= 0 && i < kCheckpointBits && (hitBits[i >> 3] >> (i & 7) & 1) != 0; }
    void SetHit(int i);

    std::uint8_t finished = 0;
    std::uint8_t busted = 0;
    std::uint8_t timedOut = 0;
    std::uint8_t seenThisFrame = 0;
    float        remainingTime = -1.0f;
    float        finishTime = 0.0f;
    std::int32_t place = 0;
    std::int32_t laps = 0;
    float        remainingDistance = -1.0f;   // metres to the finish, -1 for none
    std::int32_t score = 0;
    std::uint8_t checkpointsHit = 0;
    std::uint8_t hitBits[kCheckpointBits / 8] = {};
};

class vlPlayerRaceProgress : public vlRaceProgress {
public:
    void Reset() override;
    bool IsPlayer() const override { return true; }

    std::uint8_t winner = 0;   // set for every participant that shares first place
    char         displayName[64] = {};
};

class vlRaceTeam {
public:
    virtual ~vlRaceTeam() = default;
    virtual void Reset() { place = 0; score = 0; }

    std::int32_t place = 0;   // 1 = leading
    std::int32_t score = 0;
    float        colour[4] = {0.5f, 0.5f, 0.5f, 1.0f};
};
