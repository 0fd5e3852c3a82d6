#pragma once
// netPlayerSlot: what the game's network manager keeps about one peer index: its heartbeat
// clocks, the measured round trips and the members that complained about it.

#include "racing/vlgame/services/NetSmoothing.h"

#include <cstdint>

struct netPlayerSlot {
    std::int32_t          index = 0;
    std::uint32_t         sessionStart = 0;   // the peer's session-start clock, from its replies
    std::uint32_t         roundTrip = 0;      // ms, the last measured
    std::uint32_t         lastSent = 0;       // game clock of the last heartbeat request to it
    std::uint32_t         lastHeard = 0;      // game clock of its last heartbeat reply
    float                 smoothedRoundTrip[4] = {};   // time constants 1, 5, 10 and 60 s
    const vlNetSmoothing* smoothing = nullptr;         // borrowed: the manager's
    std::uint32_t         complaintMask = 0;  // members that complained about it
};
