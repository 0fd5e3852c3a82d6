// The session's own block readers: readiness, synchronisation and frame acknowledgements.
#include "rpg/world/session/SessionNetworkReaders.h"

#include "rpg/session/net/GameSessionCallbacks.h"
#include "rpg/world/LayerHolder.h"

namespace {

// Handed to the CBlockReader constructor, these pick the side on which a reader's Read is meant to
// run.
constexpr std::uint32_t kReadOnServer = 1;
constexpr std::uint32_t kReadOnClients = 2;

// Made at start-up, so that every player block lists them.
CClientReadyBlockReader            g_ClientReady;
CClientSyncBlockReader             g_ClientSync;
CRequestSyncFromClientsBlockReader g_RequestSync;
CClientFrameRecievedBlockReader    g_FrameReceived;

// The player whose blocks are being read, on the server; null without a session.
CGameConnection* Sender()
{
    CLayerHolder* session = CLayerHolder::GetSession();
    return session ? session->GetNetSessionCallbacks().GetCurrentSenderConnection() : nullptr;
}

// Has no null check of its own: call it only after Sender() has returned a connection, which
// proves that a session exists.
std::uint32_t SenderIndex() { return CLayerHolder::GetSession()->GetNetSessionCallbacks().GetCurrentSender(); }

}  // namespace

CClientReadyBlockReader::CClientReadyBlockReader() : CBlockReader("CClientReadyBlockReader", kReadOnServer) {}

CClientReadyBlockReader& CClientReadyBlockReader::Get() { return g_ClientReady; }

// Nothing is read from the block; its arrival is the message. Without a session or a current
// sender it is dropped, otherwise the full state is requested with the sender's index.
void CClientReadyBlockReader::Read(CMessageBlock&)
{
    CGameConnection* sender = Sender();
    if (!sender) return;
    sender->m_bReady = true;
    CLayerHolder::GetSession()->RequestFullState(SenderIndex());
}

CClientSyncBlockReader::CClientSyncBlockReader() : CBlockReader("CClientSyncBlockReader", kReadOnServer) {}

CClientSyncBlockReader& CClientSyncBlockReader::Get() { return g_ClientSync; }

// Differs from the ready reader in one call: the request goes through RequestFullStateForAll,
// again with the sender's index.
void CClientSyncBlockReader::Read(CMessageBlock&)
{
    CGameConnection* sender = Sender();
    if (!sender) return;
    sender->m_bReady = true;
    CLayerHolder::GetSession()->RequestFullStateForAll(SenderIndex());
}

CRequestSyncFromClientsBlockReader::CRequestSyncFromClientsBlockReader()
    : CBlockReader("CRequestSyncFromClientsBlockReader", kReadOnClients)
{
}

CRequestSyncFromClientsBlockReader& CRequestSyncFromClientsBlockReader::Get() { return g_RequestSync; }

// Runs on a client and answers with a sync block to which nothing is added;
// CClientSyncBlockReader::Read takes it up on the server.
void CRequestSyncFromClientsBlockReader::Read(CMessageBlock&) { g_ClientSync.BeginBlockToServer(); }

CClientFrameRecievedBlockReader::CClientFrameRecievedBlockReader()
    : CBlockReader("CClientFrameRecievedBlockReader", kReadOnServer)
{
}

CClientFrameRecievedBlockReader& CClientFrameRecievedBlockReader::Get() { return g_FrameReceived; }

void CClientFrameRecievedBlockReader::Read(CMessageBlock&)
{
    CGameConnection* sender = Sender();
    // Each acknowledgement gives back one frame of credit. At kMaxFrameCredit further ones change
    // nothing, so repeated blocks cannot push the credit past the limit.
    if (sender && sender->m_nFrameCredit < CNetPlayerInfo::kMaxFrameCredit) ++sender->m_nFrameCredit;
}
