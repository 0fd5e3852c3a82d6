/*
 * Passes the array's four floats to the four-argument overload, which does the packing.
 */
#include "racing/vleffects/PackColor.h"

#include "racing/vlgame/game/Game.h"

std::uint32_t PackColorARGB(const float colour[4]) { return PackColorARGB(colour[0], colour[1], colour[2], colour[3]); }
