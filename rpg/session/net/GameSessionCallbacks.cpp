/*
 * Routes received bytes to the block of the sender's direction, and outgoing blocks to the
 * session, by player index. OnReceive picks the block, records the sender and hands the bytes to
 * ReadPeerMessage; BeginBlockToClient opens a block that a later flush sends. The connections are
 * reached through GetSession, which is null until a CNetSession is built on this object, so most
 * lookups pass that null on.
 */
#include "rpg/session/net/GameSessionCallbacks.h"

#include "rpg/core/text/LocalizedStrings.h"
#include "rpg/session/GameNetwork.h"
#include "rpg/session/net/PeerMessage.h"
#include "rpg/session/net/QueryAnswers.h"
#include "rpg/world/Layer.h"
#include "rpg/world/holder/LayerHolder.h"

#include <cstring>
#include <new>

namespace {

CGameSessionCallbacks* g_pCurrent = nullptr;

}  // namespace

CGameSessionCallbacks::CGameSessionCallbacks()
{
    g_pCurrent = this;
    SetRemoteCallSession(this);
}

CGameSessionCallbacks::~CGameSessionCallbacks()
{
    // Each registration is cleared only while it still names this object, so one taken over by
    // another object stays in place.
    if (g_pCurrent == this) g_pCurrent = nullptr;
    if (GetRemoteCallSession() == this) SetRemoteCallSession(nullptr);
}

CGameSessionCallbacks* CGameSessionCallbacks::GetCurrent() { return g_pCurrent; }

bool CGameSessionCallbacks::OnReceive(std::uint32_t player, const std::uint8_t* data, std::uint32_t length)
{
    CMessageBlock* block = player == 0 ? GetServerToClientBlock(0) : GetClientToServerBlock(player);
    // An index without a connection is reported like a malformed message, for which the session
    // drops the player.
    if (!block) return false;
    // Set before the read, because the readers that ask for the sender run inside ReadPeerMessage.
    SetCurrentSender(player);
    return ReadPeerMessage(*block, data, length);
}

void CGameSessionCallbacks::OnSessionClosed() { SetGameNetworkState(false, true); }

CGameConnection* CGameSessionCallbacks::GetConnection(std::uint32_t player) const
{
    const CNetSession* session = GetSession();
    // Every connection of the session was made by CreateConnection.
    return session ? static_cast<CGameConnection*>(session->GetConnection(player)) : nullptr;
}

CMessageBlock* CGameSessionCallbacks::GetServerToClientBlock(std::uint32_t player) const
{
    CGameConnection* connection = GetConnection(player);
    return connection ? &connection->GetServerToClientBlock() : nullptr;
}

CMessageBlock* CGameSessionCallbacks::GetClientToServerBlock(std::uint32_t player) const
{
    CGameConnection* connection = GetConnection(player);
    return connection ? &connection->GetClientToServerBlock() : nullptr;
}

void CGameSessionCallbacks::ResetAllBlocks()
{
    for (std::uint32_t player = 0; player < GetPlayerCount(); ++player) {
        // The bound is the session's own connection count, so each index lies inside its array and
        // the blocks are used without a null check.
        GetServerToClientBlock(player)->Reset();
        GetClientToServerBlock(player)->Reset();
    }
}

void CGameSessionCallbacks::FlushToServer() { Flush(0, GetToServerBlock()); }

void CGameSessionCallbacks::FlushToClient(std::uint32_t player) { Flush(player, GetServerToClientBlock(player)); }

void CGameSessionCallbacks::Flush(std::uint32_t player, CMessageBlock* block)
{
    // A non-null block was reached through the session, so GetSession() needs no check of its own
    // here.
    if (block && block->GetSize() > 0) GetSession()->SendAndReset(player, *block);
}

bool CGameSessionCallbacks::IsServer() const { return GetSession() && GetSession()->IsHost(); }

std::uint32_t CGameSessionCallbacks::GetPlayerCount() const
{
    return GetSession() ? GetSession()->GetConnectionCount() : 0;
}

CMessageBlock* CGameSessionCallbacks::BeginBlockToClient(const CBlockReader& call, std::uint32_t player)
{
    CMessageBlock* block = GetServerToClientBlock(player);
    // Null means that no block was begun: the player has no connection, or BeginBlock answered
    // false.
    return block && block->BeginBlock(call, call.GetDeliveryMode()) ? block : nullptr;
}

// The nothrow form turns exhausted memory into the null that CNetSessionCallbacks allows. The
// record must derive from CGameConnection, since GetConnection casts to it unchecked.
CGameConnection* CKivSessionCallbacks::CreateConnection(bool) { return new (std::nothrow) CKivConnection; }

void CKivSessionCallbacks::AddBasicInfo(CStr& text)
{
    AppendQueryKey(text, "gamename", "kiv");
    CStr build("Build");
    GetLocalizedStringTable().Translate(build, nullptr);
    CStr version;
    // If the table leaves "Build" as it is, the text is "1.0 Build 2993".
    version.Format("%s %s %d", "1.0", build.GetCString(), kNetworkBuild);
    AppendQueryKey(text, "gamever", version.GetCString());
    AppendQueryKey(text, "gamebuild", kNetworkBuild);
}

void CKivSessionCallbacks::AddInfo(CStr& text)
{
    const CLayerHolder* game = CLayerHolder::GetSession();
    const CLayer* map = game ? game->GetCurrentActiveLayer() : nullptr;
    if (!map) return;
    const char* path = map->GetName();
    // Moves the start past the last separator of either kind: "maps/town\a.map" gives "a.map".
    for (const char* at = path; *at; ++at)
        if (*at == '/' || *at == '\\') path = at + 1;
    AppendQueryKey(text, "mapname", path);
}
