/*
 * Makes the role-playing game's connection records and clears the local event log and quick bar
 * when a connection to a server is made.
 */
#include "rpg/session/net/connections/QURNSessionCallbacks.h"

#include "rpg/content/log/GameEventLog.h"
#include "rpg/screens/hud/quickbar/QuickItemBarConfiguration.h"
#include "rpg/session/net/connections/NetPlayerInfoQURN.h"
#include "rpg/world/holder/LayerHolder.h"

#include <new>

CGameConnection* CQURNSessionCallbacks::CreateConnection(bool local)
{
    CGameConnection* record = new (std::nothrow) CNetPlayerInfoQURN(local);
    const CLayerHolder* game = CLayerHolder::GetSession();
    // GetConnection(0) still has to return the earlier record here. A local record created during
    // a game takes over its map and view; otherwise it keeps its initial ones.
    if (const CGameConnection* previous = record && local && game && game->IsInGame() ? GetConnection(0) : nullptr)
        record->TakeOverView(*previous);
    return record;
}

void CQURNSessionCallbacks::OnConnected()
{
    CKivSessionCallbacks::OnConnected();
    if (CGameCharacterEventLog* log = GetLocalEventLog()) log->Clear(true);
    if (CQuickItemBarConfiguration* quickBar = GetQuickItemBarConfiguration()) quickBar->Reset();
}
