/*
 * Keeps a process-wide list that each call object joins when constructed and that Find searches by
 * name. The session is one plain pointer; while it is null the queries answer false or 0 and no
 * block is begun.
 */
#include "rpg/session/RemoteCall.h"

#include <cstring>
#include <vector>

namespace {

CRemoteCallSession* g_pSession = nullptr;

// Made at first use, so that calls constructed at static initialisation find it.
std::vector<CFunctionBlockReader*>& Registry()
{
    static std::vector<CFunctionBlockReader*> registry;
    return registry;
}

} // namespace

void SetRemoteCallSession(CRemoteCallSession* session) { g_pSession = session; }

bool IsSessionServer() { return g_pSession && g_pSession->IsServer(); }

std::uint32_t GetSessionPlayerCount() { return g_pSession ? g_pSession->GetPlayerCount() : 0; }

CFunctionBlockReader::CFunctionBlockReader(const char* name, Handler handler)
    : CBlockReader(name, kRemoteCallKind), m_pHandler(handler)
{
    // Stores the bare address, so the object must outlive later searches.
    Registry().push_back(this);
}

CMessageBlock* CFunctionBlockReader::BeginBlockToClient(std::uint32_t player) const
{
    return g_pSession ? g_pSession->BeginBlockToClient(*this, player) : nullptr;
}

CFunctionBlockReader* CFunctionBlockReader::Find(const char* name)
{
    // When two calls share a name, the one registered first is found.
    for (CFunctionBlockReader* call : Registry())
        if (std::strcmp(call->GetName(), name) == 0) return call;
    return nullptr;
}
