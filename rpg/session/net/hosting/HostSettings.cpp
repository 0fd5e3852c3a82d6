/*
 * Fills the host settings with the values a new game starts from and keeps the server name in the
 * settings file. The name is the only field stored there.
 */
#include "rpg/session/net/hosting/HostSettings.h"

#include "rpg/core/shell/settings/ConfigFile.h"
#include "rpg/core/shell/settings/OptionsServices.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/session/players/SessionPlayers.h"

#include <cstdio>

SHostSettings g_HostSettings;

namespace {

constexpr const char* kSection = "Net Game";
constexpr const char* kServerNameKey = "Multiplayer Server Name";

}  // namespace

void ResetHostSettings(SHostSettings& settings)
{
    static const CLocalizedCaption s_Unnamed("Unnamed %s[GameName] Server");
    CStr title;
    GetGameTitle(title);
    const CStr fallback = ReplaceFirstField(s_Unnamed.GetCString(), "%s[GameName]", title.GetCString());
    // The buffer goes to IniGetString as both default and target, so the fallback has to be in it
    // first; it is cut to 255 characters.
    char name[kMaxServerNameLength + 1] = {};
    std::snprintf(name, sizeof name, "%s", fallback.GetCString());
    IniGetString(ConfigFileName, kSection, kServerNameKey, name, sizeof name);
    settings.m_ServerName = name;
    settings.m_nGameType = 0;
    // Differs from the record's own initial value: a new record admits 5 players, a reset one 4.
    settings.m_nMaxPlayers = kHostDefaultMaxPlayers;
    settings.m_bPublish = false;
}

void SaveHostServerName(const SHostSettings& settings)
{
    IniWriteString(ConfigFileName, kSection, kServerNameKey, settings.m_ServerName.GetCString());
}
