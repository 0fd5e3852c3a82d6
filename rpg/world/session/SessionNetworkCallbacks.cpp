// What the network session reports to the game session: player records, received messages,
// players joining and leaving; and the blocks remote calls are written into.
#include "rpg/session/GameNetwork.h"
#include "rpg/session/NetPlayerInfo.h"
#include "rpg/session/net/PeerMessage.h"
#include "rpg/world/LayerHolder.h"
#include "rpg/world/LayerPart.h"
#include "rpg/world/session/SessionNetwork.h"

#include <vector>

namespace {

constexpr std::uint32_t kServerReads = 1;  // blocks that clients send
constexpr std::uint32_t kClientReads = 2;  // blocks that the server sends

std::vector<CBlockReader*>& SessionBlockReaders()
{
    static std::vector<CBlockReader*> s_Readers;
    return s_Readers;
}

}  // namespace

void AddSessionBlockReader(CBlockReader& reader) { SessionBlockReaders().push_back(&reader); }

std::uint32_t CSessionCallbacks::GetPlayerCount() const
{
    return GetSession() ? GetSession()->GetConnectionCount() : 0;
}

CNetPlayerInfo* CSessionCallbacks::GetPlayerInfo(std::uint32_t player) const
{
    return GetSession() ? dynamic_cast<CNetPlayerInfo*>(GetSession()->GetConnection(player)) : nullptr;
}

CMessageBlock* CSessionCallbacks::GetToServerBlock() const
{
    CNetPlayerInfo* server = GetPlayerInfo(0);
    return server ? &server->m_FromPlayer : nullptr;
}

void CSessionCallbacks::FlushToServer()
{
    CMessageBlock* block = GetToServerBlock();
    if (block && block->GetSize() > 0) GetSession()->SendAndReset(0, *block);
}

bool CSessionCallbacks::IsServer() const { return !GetSession() || GetSession()->IsHost(); }

bool CSessionCallbacks::OnReceive(std::uint32_t player, const std::uint8_t* data, std::uint32_t length)
{
    CNetPlayerInfo* record = GetPlayerInfo(player);
    if (!record) return false;
    if (!IsServer()) {
        // The server's frame updates draw the map: they are read at the next draw.
        if (player != 0) return false;
        record->m_ToPlayer.AppendBytes(data, length);
        return true;
    }
    if (player == 0) return false;  // the server's own player sends nothing over the network
    const std::uint32_t current = m_nCurrentPlayer;
    m_nCurrentPlayer = player;
    const bool sound = ReadPeerMessage(record->m_FromPlayer, data, length);
    m_nCurrentPlayer = current;
    return sound;
}

void CSessionCallbacks::OnSessionTerminated(const char*, const char*) { m_Session.EndGame(); }

void CSessionCallbacks::OnSessionClosed() { SetGameNetworkState(false, true); }

void CSessionCallbacks::OnPlayerJoined(std::uint32_t player)
{
    // Character i belongs to player i: a joining player gets an empty entry until it spawns.
    CCharacterListHolder& characters = m_Session.GetPlayerCharacters();
    while (characters.GetCount() <= player) characters.Add(nullptr);
}

void CSessionCallbacks::OnPlayerLeft(std::uint32_t player)
{
    CCharacterListHolder& characters = m_Session.GetPlayerCharacters();
    if (player >= characters.GetCount()) return;
    CLayerPart* character = characters.GetAt(player);
    characters.RemoveAt(player);
    if (!character) return;
    m_Session.RemovePartFromLayer(character, character->GetMap());
    delete character;
}

CNetConnection* CSessionCallbacks::CreateConnection(bool local)
{
    auto* record = new CNetPlayerInfo;
    std::vector<CBlockReader*>& readers = SessionBlockReaders();
    const auto count = static_cast<std::uint32_t>(readers.size());
    record->m_ToPlayer.BuildReaderList(kClientReads, readers.data(), count);
    record->m_FromPlayer.BuildReaderList(kServerReads, readers.data(), count);
    record->m_pControls.reset(m_Session.CreatePlayerControls(local));
    return record;
}

CMessageBlock* CSessionCallbacks::BeginBlockToClient(const CBlockReader& call, std::uint32_t player)
{
    CNetPlayerInfo* record = GetPlayerInfo(player);
    if (!record) return nullptr;
    record->m_ToPlayer.BeginBlock(call, call.GetDeliveryMode());
    return &record->m_ToPlayer;
}
