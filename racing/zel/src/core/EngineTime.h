#pragma once
// The engine clock: seconds since the frame timer started, as a float. It is the game time the
// frame timer keeps, so a replay reads the same clock as the race it recorded. Main thread only.

#include "racing/zel/src/core/FrameTimer.h"

inline float datEngineTime() { return datFrameTimer::ElapsedTime(); }
