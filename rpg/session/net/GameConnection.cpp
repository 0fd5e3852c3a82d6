/*
 * Builds a separate reader list for each direction's block when a record is made, and finds a
 * record's player index by looking its address up in the current session.
 */
#include "rpg/session/net/GameConnection.h"

#include "rpg/session/net/GameSessionCallbacks.h"

CGameConnection::CGameConnection()
{
    m_ToClient.ResetListTables();
    m_ToClient.BuildReaderList(CFunctionBlockReader::kClientCallKind);
    m_ToServer.ResetListTables();
    m_ToServer.BuildReaderList(CFunctionBlockReader::kServerCallKind);
}

void CGameConnection::Update(float) {}

std::int32_t CKivConnection::GetPlayerIndex() const
{
    const CGameSessionCallbacks* callbacks = CGameSessionCallbacks::GetCurrent();
    const CNetSession* session = callbacks ? callbacks->GetSession() : nullptr;
    return session ? session->FindConnection(this) : -1;
}
