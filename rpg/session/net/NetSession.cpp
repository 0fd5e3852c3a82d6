/*
 * Holds what a session needs whatever its transport: the factory that makes it, the link into its
 * callbacks, and the connection array whose positions are the player indexes. The factory starts
 * null, so SetNetSessionFactory must come before CreateNetSession.
 */
#include "rpg/session/net/NetSession.h"

#include "rpg/session/net/messages/MessageBlock.h"

#include <algorithm>

namespace {

NetSessionFactory g_Factory = nullptr;

}  // namespace

NetSessionFactory SetNetSessionFactory(NetSessionFactory factory)
{
    const NetSessionFactory previous = g_Factory;
    g_Factory = factory;
    return previous;
}

CNetSession* CreateNetSession(CNetSessionCallbacks& callbacks) { return g_Factory(callbacks); }

CNetSession::CNetSession(CNetSessionCallbacks& callbacks) : m_Callbacks(callbacks) { m_Callbacks.m_pSession = this; }

CNetSession::~CNetSession()
{
    DeleteConnections();
    while (!m_Teams.empty()) {
        delete m_Teams.back();
        m_Teams.pop_back();
    }
    // A later session on the same callbacks has already replaced the link, and must keep it.
    if (m_Callbacks.m_pSession == this)
        m_Callbacks.m_pSession = nullptr;
}

void CNetSession::DeleteConnections()
{
    while (!m_Connections.empty()) {
        delete m_Connections.back();
        m_Connections.pop_back();
    }
}

int CNetSession::FindConnection(const CNetConnection* connection) const
{
    const auto at = std::find(m_Connections.begin(), m_Connections.end(), connection);
    return at == m_Connections.end() ? -1 : static_cast<int>(at - m_Connections.begin());
}

void CNetSession::SendAndReset(std::uint32_t player, CMessageBlock& block)
{
    Send(player, block);
    // Send returns no result, so the block is reset whatever became of the message.
    block.Reset();
}
