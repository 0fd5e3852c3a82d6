/*
 * Moves the local player's network options between the game settings, one shared object and the
 * record a network session takes. The window that edits them calls Load, changes the fields in
 * place, then calls Save and ToPlayerOptions.
 */
#include "rpg/screens/options/NetGameOptions.h"

#include "rpg/core/shell/settings/SettingsLocation.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/session/net/Connection.h"

#include <cstdio>
#include <string>

namespace {

CLocalizedCaption s_UnnamedPlayer("Unnamed Player");

constexpr char kNetGame[] = "Net Game";

}  // namespace

CNetGameOptions::CNetGameOptions() : m_Name(s_UnnamedPlayer.GetCString()) {}

void CNetGameOptions::Load()
{
    char name[CSettingsLocation::kTextSize];
    // The buffer holds the default name before the read, so GetString is never handed
    // uninitialised text.
    std::snprintf(name, sizeof name, "%s", s_UnnamedPlayer.GetCString());
    g_GameSettings.GetString(kNetGame, "Player Name", name, sizeof name);
    // A stored name of 30 characters keeps its first 25; a shorter or empty one passes through
    // substr whole.
    m_Name = std::string(name).substr(0, kMaxNameLength).c_str();
    m_nColour1 = g_GameSettings.GetInt(kNetGame, "Player Color 1", m_nColour1);
    m_nColour2 = g_GameSettings.GetInt(kNetGame, "Player Color 2", m_nColour2);
    m_bWeaponAutoSwitch = g_GameSettings.GetInt(g_GameSettings.GetSection(), "Weapon AutoSwitch", 1) != 0;
}

void CNetGameOptions::Save() const
{
    g_GameSettings.WriteString(kNetGame, "Player Name", m_Name.GetCString());
    g_GameSettings.WriteInt(kNetGame, "Player Color 1", m_nColour1);
    g_GameSettings.WriteInt(kNetGame, "Player Color 2", m_nColour2);
}

void CNetGameOptions::ToPlayerOptions(CPlayerOptions& player) const
{
    player.m_Name = m_Name;
    player.m_nColour1 = static_cast<std::uint32_t>(m_nColour1);
    player.m_nColour2 = static_cast<std::uint32_t>(m_nColour2);
    // The flags are replaced as a whole, not merged: 1 with auto-switch, else 0.
    player.m_nFlags = m_bWeaponAutoSwitch ? 1 : 0;
}

CNetGameOptions& GetNetGameOptions()
{
    // Constructed on the first call, not at program start.
    static CNetGameOptions s_Options;
    return s_Options;
}
