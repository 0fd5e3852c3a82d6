/*
 * Keeps one program-wide record, made with zeroed indices on the first call.
 */
#include "rpg/session/MainMenuDisplayOptions.h"

CMainMenuDisplayOptions& GetMainMenuDisplayOptions()
{
    static CMainMenuDisplayOptions options;
    return options;
}
