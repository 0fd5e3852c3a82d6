/*
 * Holds the session's clock, default font and players in file-level variables behind static
 * accessors, so callers need no session object.
 */
#include "rpg/world/LayerHolder.h"

namespace {

double g_GameTime = 0.0;
CFont* g_pDefaultFont = nullptr;
std::uint32_t            g_nPlayers = 0;
std::vector<CLayerPart*> g_PlayerCharacters;

}  // namespace

double CLayerHolder::GetGameTime() { return g_GameTime; }

void CLayerHolder::SetGameTime(double seconds) { g_GameTime = seconds; }

CFont* CLayerHolder::GetDefaultFont() { return g_pDefaultFont; }

void CLayerHolder::SetDefaultFont(CFont* font) { g_pDefaultFont = font; }

std::uint32_t CLayerHolder::GetNumPlayers() { return g_nPlayers; }

CLayerPart* CLayerHolder::GetPlayerCharacter(std::uint32_t index)
{
    // The character list may be shorter than the player count, so a loop up to GetNumPlayers must
    // be ready for null.
    return index < g_PlayerCharacters.size() ? g_PlayerCharacters[index] : nullptr;
}

void CLayerHolder::SetPlayers(std::uint32_t count, const std::vector<CLayerPart*>& characters)
{
    g_nPlayers = count;
    // Copies the pointers, not the characters, which must outlive their stay in this list.
    g_PlayerCharacters = characters;
}
