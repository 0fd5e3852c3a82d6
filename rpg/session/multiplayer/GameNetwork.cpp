/*
 * Two process-wide flags answer both questions, and the host flag counts only while a network game
 * runs.
 */
#include "rpg/session/multiplayer/GameNetwork.h"

namespace {

bool g_networkGame = false;
bool g_host        = true;

}  // namespace

bool IsNetworkGame() { return g_networkGame; }

bool IsGameHost() { return !g_networkGame || g_host; }

void SetGameNetworkState(bool networkGame, bool host)
{
    g_networkGame = networkGame;
    g_host        = host;
}
