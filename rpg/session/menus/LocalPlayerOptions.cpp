#include "rpg/session/menus/LocalPlayerOptions.h"

#include "rpg/core/shell/ConfigFile.h"
#include "rpg/core/shell/OptionsServices.h"
#include "rpg/core/text/LocalizedCaption.h"

#include <cstdio>

CPlayerOptions LoadLocalPlayerOptions()
{
    static const CLocalizedCaption s_Unnamed("Unnamed Player");
    char name[CPlayerOptions::kMaxNameLength + 1] = {};
    std::snprintf(name, sizeof name, "%s", s_Unnamed.GetCString());
    IniGetString(ConfigFileName, "Net Game", "Player Name", name, sizeof name);
    CPlayerOptions options;
    options.m_Name = name;
    return options;
}
