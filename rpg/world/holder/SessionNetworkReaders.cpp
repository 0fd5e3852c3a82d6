// The session's own block readers: readiness, synchronisation and frame acknowledgements.
#include "rpg/world/holder/SessionNetworkReaders.h"

#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"
#include "rpg/world/replication/LayerNetworkViewQueues.h"
#include "rpg/world/replication/ScoreboardData.h"
#include "rpg/world/sorting/SortList2D.h"

namespace {

// Each reader's constructor hands one of these to its base to name the reading side: 1 for what
// clients report, 2 for what the server sends out.
constexpr std::uint32_t kReadOnServer = 1;
constexpr std::uint32_t kReadOnClients = 2;

// Made at start-up, so that every player block lists them.
CClientReadyBlockReader            g_ClientReady;
CClientSyncBlockReader             g_ClientSync;
CRequestSyncFromClientsBlockReader g_RequestSync;
CClientFrameRecievedBlockReader    g_FrameReceived;
CClientInvalidateRectBlockReader   g_InvalidateRect;
CClientSetLayerPartFlagBlockReader g_SetPartFlags;
CServerToClientScoreboardUpdateBlockReader g_ScoreboardUpdate;

// The player whose blocks are being read, on the server; null without a session.
CGameConnection* Sender()
{
    // Either step can yield null, so each server-side reader tests the result before touching the
    // player record.
    CLayerHolder* session = CLayerHolder::GetSession();
    return session ? session->GetSessionCallbacks().GetCurrentSenderConnection() : nullptr;
}

// Dereferences the session without a test, so call it only after Sender() has returned a player,
// which proves that the session exists.
std::uint32_t SenderIndex() { return CLayerHolder::GetSession()->GetSessionCallbacks().GetCurrentSender(); }

// The map a client shows; null without a session or map.
CLayer* CurrentMap()
{
    CLayerHolder* session = CLayerHolder::GetSession();
    return session ? session->GetCurrentActiveLayer() : nullptr;
}

}  // namespace

CClientReadyBlockReader::CClientReadyBlockReader() : CBlockReader("CClientReadyBlockReader", kReadOnServer) {}

CClientReadyBlockReader& CClientReadyBlockReader::Get() { return g_ClientReady; }

// The block carries no data: its arrival is the message, and who sent it comes from the session
// callbacks.
void CClientReadyBlockReader::Read(CMessageBlock&)
{
    CGameConnection* sender = Sender();
    if (!sender) return;
    sender->m_bReady = true;
    // Only the reporting player's state is requested here, whereas a sync block goes through
    // RequestFullStateForAll.
    CLayerHolder::GetSession()->RequestFullState(SenderIndex());
}

CClientSyncBlockReader::CClientSyncBlockReader() : CBlockReader("CClientSyncBlockReader", kReadOnServer) {}

CClientSyncBlockReader& CClientSyncBlockReader::Get() { return g_ClientSync; }

void CClientSyncBlockReader::Read(CMessageBlock&)
{
    CGameConnection* sender = Sender();
    if (!sender) return;
    // A sync also counts as ready, so a client that answers a resynchronisation needs no separate
    // ready block to be marked.
    sender->m_bReady = true;
    CLayerHolder::GetSession()->RequestFullStateForAll(SenderIndex());
}

CRequestSyncFromClientsBlockReader::CRequestSyncFromClientsBlockReader()
    : CBlockReader("CRequestSyncFromClientsBlockReader", kReadOnClients)
{
}

CRequestSyncFromClientsBlockReader& CRequestSyncFromClientsBlockReader::Get() { return g_RequestSync; }

// The client answers with an empty sync block of its own. On the server that lands in
// CClientSyncBlockReader::Read, so one request leads to one sync from each client that reads it.
void CRequestSyncFromClientsBlockReader::Read(CMessageBlock&) { g_ClientSync.BeginBlockToServer(); }

CClientFrameRecievedBlockReader::CClientFrameRecievedBlockReader()
    : CBlockReader("CClientFrameRecievedBlockReader", kReadOnServer)
{
}

CClientFrameRecievedBlockReader& CClientFrameRecievedBlockReader::Get() { return g_FrameReceived; }

void CClientFrameRecievedBlockReader::Read(CMessageBlock&)
{
    CGameConnection* sender = Sender();
    // Credit grows by one per acknowledgement and stops at kMaxFrameCredit, so surplus
    // acknowledgements cannot pile up into a long run of unanswered frames. With the credit one
    // below the limit, two blocks in a row raise it once.
    if (sender && sender->m_nFrameCredit < CNetPlayerInfo::kMaxFrameCredit) ++sender->m_nFrameCredit;
}

CClientInvalidateRectBlockReader::CClientInvalidateRectBlockReader()
    : CBlockReader(LayerViewQueues::kInvalidateRectReader, kReadOnClients)
{
}

CClientInvalidateRectBlockReader& CClientInvalidateRectBlockReader::Get() { return g_InvalidateRect; }

void CClientInvalidateRectBlockReader::Read(CMessageBlock& block)
{
    RECT rect;
    // The rectangle is read before the map is looked up, so its bytes are consumed even when no
    // map or terrain is there to use it.
    if (!block.ReadRect(rect)) return;
    CLayer* map = CurrentMap();
    if (CPlasmaTileMap* terrain = map ? map->GetSaveData().GetTerrain() : nullptr)
        terrain->InvalidateRect(rect);
}

CClientSetLayerPartFlagBlockReader::CClientSetLayerPartFlagBlockReader()
    : CBlockReader(LayerViewQueues::kSetPartFlagReader, kReadOnClients)
{
}

CClientSetLayerPartFlagBlockReader& CClientSetLayerPartFlagBlockReader::Get() { return g_SetPartFlags; }

void CClientSetLayerPartFlagBlockReader::Read(CMessageBlock& block)
{
    std::uint16_t serial = 0;
    SFloatPoint   position{};
    std::uint32_t flags = 0;
    // The fields come in a fixed order: serial number, position, flags. The sending side must
    // write them the same way, because nothing in the block labels them.
    if (!block.ReadU16(serial)) return;
    block.ReadFloatPair(position.x, position.y);
    if (!block.ReadU32(flags)) return;
    CLayer* map = CurrentMap();
    // The lookup needs both the position and the number. A part that is not found here, or a
    // missing map, makes the update a silent no-op.
    if (CLayerPart* part = map ? map->GetSortList().FindBySerialNumber(position, serial) : nullptr)
        part->SetFlags(flags);
}

CServerToClientScoreboardUpdateBlockReader::CServerToClientScoreboardUpdateBlockReader()
    : CBlockReader("CServerToClientScoreboardUpdateBlockReader", kReadOnClients)
{
}

CServerToClientScoreboardUpdateBlockReader& CServerToClientScoreboardUpdateBlockReader::Get()
{
    return g_ScoreboardUpdate;
}

// Parsing is left to the scoreboard data, so this reader needs neither a session nor a current
// map.
void CServerToClientScoreboardUpdateBlockReader::Read(CMessageBlock& block) { GetScoreboardData().ReadUpdate(block); }
