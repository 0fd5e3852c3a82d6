/*
 * Plays the transport for the session from plain containers. Remote messages wait in m_Inbox until
 * Poll hands them to the callbacks, and Send copies outgoing blocks into m_Sent for the test to
 * read. A player's number is its position in m_Connections, and ResetPlayers puts the local
 * connection at 0.
 */
#include "rpg/world/holder/tests/ScriptedNetSession.h"

#include "rpg/session/net/connections/GameConnection.h"

void CScriptedNetSession::ResetPlayers()
{
    DeleteConnections();
    CNetConnection* local = m_Callbacks.CreateConnection(true);
    local->m_bLocal = true;
    local->m_bRemote = false;
    m_Connections.push_back(local);
}

std::uint32_t CScriptedNetSession::AddRemotePlayer()
{
    CNetConnection* connection = m_Callbacks.CreateConnection(false);
    // A scripted player has passed the join checks.
    if (auto* record = dynamic_cast<CGameConnection*>(connection)) record->m_bAdmitted = true;
    m_Connections.push_back(connection);
    // The new connection is the last one: the first remote player after a reset gets 2 - 1 = 1.
    const auto player = static_cast<std::uint32_t>(m_Connections.size() - 1);
    m_Callbacks.OnPlayerJoined(player);
    // The player joined before the script starts: what the join sent the players (the start-game
    // information, the notices) is not the script's.
    for (std::uint32_t i = 1; i <= player; ++i) {
        if (auto* record = dynamic_cast<CGameConnection*>(m_Connections[i])) {
            record->GetServerToClientBlock().Reset();
            record->GetServerToClientBlock().ResetListTables();
        }
    }
    return player;
}

void CScriptedNetSession::Queue(std::uint32_t player, const CMessageBlock& message)
{
    QueueBytes(player, std::vector<std::uint8_t>(message.GetData(), message.GetData() + message.GetSize()));
}

void CScriptedNetSession::Close()
{
    m_bActive = false;
    m_bHost = true;
    m_Inbox.clear();
    // The list is rebuilt before the callback, so OnSessionClosed finds an inactive host with one
    // connection.
    ResetPlayers();
    m_Callbacks.OnSessionClosed();
}

void CScriptedNetSession::Send(std::uint32_t player, CMessageBlock& block)
{
    if (block.GetSize() > 0) m_Sent.push_back({player, std::vector<std::uint8_t>(block.GetData(), block.GetData() + block.GetSize())});
    block.SkipToEnd();
}

void CScriptedNetSession::Poll()
{
    std::vector<SNetMessage> arrived;
    // Emptying the inbox first leaves messages queued during the loop for the next Poll, and lets
    // Close clear m_Inbox while this list is walked.
    arrived.swap(m_Inbox);
    for (const SNetMessage& message : arrived) {
        const CNetConnection* sender = GetConnection(message.player);
        if (!sender) continue;  // dropped meanwhile
        if (m_Callbacks.OnReceive(message.player, message.bytes.data(), static_cast<std::uint32_t>(message.bytes.size())))
            continue;
        m_Dropped.push_back(message.player);
        if (!m_bHost) {
            Close();
            return;
        }
        // The callback comes first, while the connection still exists at its index.
        m_Callbacks.OnPlayerLeft(message.player);
        delete sender;
        m_Connections.erase(m_Connections.begin() + message.player);
    }
}
