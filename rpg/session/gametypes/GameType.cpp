/*
 * Keeps the chosen game-type index and a names table, which is built on first use.
 */
#include "rpg/session/gametypes/GameType.h"

CStringList& GetGameTypeTable()
{
    static CStringList names;
    return names;
}

namespace {
std::int32_t g_nChosenGameType = -1;
}

std::int32_t GetChosenGameType() { return g_nChosenGameType; }

void SetChosenGameType(std::int32_t index) { g_nChosenGameType = index; }
