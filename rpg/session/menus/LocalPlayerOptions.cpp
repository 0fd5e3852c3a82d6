/*
 * Loads the network options anew on each call, so callers get the currently stored values.
 */
#include "rpg/session/menus/LocalPlayerOptions.h"

#include "rpg/screens/options/NetGameOptions.h"

CPlayerOptions LoadLocalPlayerOptions()
{
    CNetGameOptions& options = GetNetGameOptions();
    options.Load();
    CPlayerOptions player;
    options.ToPlayerOptions(player);
    return player;
}
