#pragma once
// netPhase: the phases that all members of a session pass together, led by the host.

enum netPhase : int {
    PHASE_INVALID = 0,
    PHASE_STAGING = 1,
    PHASE_DONE_STAGING = 2,
    PHASE_LOADING_GAME = 3,
    PHASE_SYNCING = 4,
    PHASE_PLAYING = 5,
    PHASE_DONE_PLAYING = 6,
    PHASE_LOADING_FRONTEND = 7,
};

// The phase's name ("STAGING", ...); an empty text for a value that names no phase.
const char* netPhaseName(int phase);
