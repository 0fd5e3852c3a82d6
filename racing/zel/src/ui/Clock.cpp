/*
 * Passes on the engine clock's elapsed time as the UI's time.
 */
#include "racing/zel/src/ui/Clock.h"

#include "racing/vlgame/game/Clock.h"

float uiNow() { return datClock::GetElapsed(); }
