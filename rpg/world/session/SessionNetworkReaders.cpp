// The session's own block readers: readiness, synchronisation and frame acknowledgements.
#include "rpg/session/NetPlayerInfo.h"
#include "rpg/world/LayerHolder.h"
#include "rpg/world/session/SessionNetwork.h"
#include "rpg/world/session/SessionNetworkReaders.h"

namespace {

constexpr std::uint32_t kReadOnServer = 1;
constexpr std::uint32_t kReadOnClients = 2;

// The sending player's record on the server; null without a session or past the players.
CNetPlayerInfo* Sender()
{
    CLayerHolder* session = CLayerHolder::GetSession();
    return session ? session->GetNetSessionCallbacks().GetCurrentPlayerInfo() : nullptr;
}

// Made at start-up, so that every player block knows them.
struct SRegistration {
    SRegistration()
    {
        AddSessionBlockReader(CClientReadyBlockReader::Get());
        AddSessionBlockReader(CClientSyncBlockReader::Get());
        AddSessionBlockReader(CRequestSyncFromClientsBlockReader::Get());
        AddSessionBlockReader(CClientFrameRecievedBlockReader::Get());
    }
} g_Registration;

}  // namespace

CClientReadyBlockReader::CClientReadyBlockReader() : CBlockReader("CClientReadyBlockReader", kReadOnServer) {}

CClientReadyBlockReader& CClientReadyBlockReader::Get()
{
    static CClientReadyBlockReader s_Reader;
    return s_Reader;
}

void CClientReadyBlockReader::Read(CMessageBlock&)
{
    CNetPlayerInfo* sender = Sender();
    if (!sender) return;
    sender->m_bReady = true;
    CLayerHolder::GetSession()->RequestFullState(CLayerHolder::GetSession()->GetNetSessionCallbacks().GetCurrentPlayer());
}

CClientSyncBlockReader::CClientSyncBlockReader() : CBlockReader("CClientSyncBlockReader", kReadOnServer) {}

CClientSyncBlockReader& CClientSyncBlockReader::Get()
{
    static CClientSyncBlockReader s_Reader;
    return s_Reader;
}

void CClientSyncBlockReader::Read(CMessageBlock&)
{
    CNetPlayerInfo* sender = Sender();
    if (!sender) return;
    sender->m_bReady = true;
    CLayerHolder::GetSession()->RequestFullStateForAll(CLayerHolder::GetSession()->GetNetSessionCallbacks().GetCurrentPlayer());
}

CRequestSyncFromClientsBlockReader::CRequestSyncFromClientsBlockReader()
    : CBlockReader("CRequestSyncFromClientsBlockReader", kReadOnClients)
{
}

CRequestSyncFromClientsBlockReader& CRequestSyncFromClientsBlockReader::Get()
{
    static CRequestSyncFromClientsBlockReader s_Reader;
    return s_Reader;
}

void CRequestSyncFromClientsBlockReader::Read(CMessageBlock&) { CClientSyncBlockReader::Get().BeginBlockToServer(); }

CClientFrameRecievedBlockReader::CClientFrameRecievedBlockReader()
    : CBlockReader("CClientFrameRecievedBlockReader", kReadOnServer)
{
}

CClientFrameRecievedBlockReader& CClientFrameRecievedBlockReader::Get()
{
    static CClientFrameRecievedBlockReader s_Reader;
    return s_Reader;
}

void CClientFrameRecievedBlockReader::Read(CMessageBlock&)
{
    CNetPlayerInfo* sender = Sender();
    if (sender && sender->m_nFrameCredit < CNetPlayerInfo::kMaxFrameCredit) ++sender->m_nFrameCredit;
}
