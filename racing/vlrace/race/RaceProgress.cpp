/*
 * Puts progress records back to their start values and marks checkpoint hits as single bits.
 */
#include "racing/vlrace/race/RaceProgress.h"

void vlRaceProgress::Reset()
{
    finished = busted = timedOut = seenThisFrame = 0;
    remainingTime = -1.0f;
    finishTime = 0.0f;
    place = 0;
    laps = 0;
    remainingDistance = -1.0f;
    score = 0;
    checkpointsHit = 0;
    std::memset(hitBits, 0, sizeof hitBits);
}

void vlRaceProgress::SetHit(int i)
{
    // Checkpoint 10 sets bit 2 of byte 1; an index outside 0..127 changes nothing.
    if (i >= 0 && i < kCheckpointBits)
        hitBits[i >> 3] = static_cast<std::uint8_t>(hitBits[i >> 3] | 1u << (i & 7));
}

void vlPlayerRaceProgress::Reset()
{
    vlRaceProgress::Reset();
    winner = 0;
}
