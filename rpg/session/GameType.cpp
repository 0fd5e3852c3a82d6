/*
 * Holds one program-wide list, created empty on the first call.
 */
#include "rpg/session/GameType.h"

CStringList& GetGameTypeTable()
{
    static CStringList names;
    return names;
}
