/*
 * Sends calls through one installed session pointer and fixes a call's direction from its name at
 * construction. Starting a block needs the session, while looking a call up needs only the
 * registry that all block readers share.
 */
#include "rpg/session/net/messages/RemoteCall.h"

#include <cstring>

namespace {

CRemoteCallSession* g_pSession = nullptr;

// "Server_" calls go from a client to the server; every other call from the server to clients.
std::uint32_t KindOfCall(const char* name)
{
    // The first "::" decides: "CFoo::Server_Bar" matches "Server_" two characters further on,
    // while a name without "::" counts as a client call.
    const char* handler = std::strstr(name, "::");
    return handler && std::strncmp(handler + 2, "Server_", 7) == 0 ? CFunctionBlockReader::kServerCallKind
                                                                    : CFunctionBlockReader::kClientCallKind;
}

} // namespace

void SetRemoteCallSession(CRemoteCallSession* session) { g_pSession = session; }

CRemoteCallSession* GetRemoteCallSession() { return g_pSession; }

bool IsSessionServer() { return g_pSession && g_pSession->IsServer(); }

std::uint32_t GetSessionPlayerCount() { return g_pSession ? g_pSession->GetPlayerCount() : 0; }

CFunctionBlockReader::CFunctionBlockReader(const char* name, Handler handler, std::uint32_t deliveryMode)
    : CBlockReader(name, KindOfCall(name)), m_pHandler(handler), m_nDeliveryMode(deliveryMode)
{
}

CMessageBlock* CBlockReader::BeginBlockToClient(std::uint32_t player) const
{
    return g_pSession ? g_pSession->BeginBlockToClient(*this, player) : nullptr;
}

void CBlockReader::BeginBlockToAllClients() const
{
    // The returned blocks are dropped, so no arguments can be written through them, and a null for
    // one player does not stop the loop.
    for (std::uint32_t player = 0; player < GetSessionPlayerCount(); ++player) BeginBlockToClient(player);
}

CFunctionBlockReader* CFunctionBlockReader::Find(const char* name)
{
    // The registry also holds readers that are not calls, so a name match that fails the cast lets
    // the search go on.
    for (CBlockReader* reader : GetRegistry())
        if (std::strcmp(reader->GetName(), name) == 0)
            if (auto* call = dynamic_cast<CFunctionBlockReader*>(reader)) return call;
    return nullptr;
}
