/*
 * Carries a travel request from the server to one player's machine, that player's pick back to the
 * server, and the pick on into a map change. Each direction has a block reader that unpacks a
 * message and hands it to the single manager object. The travelling player's index ties the two
 * halves together: it is set when the request goes out and must match the sender when the pick
 * arrives.
 */
#include "rpg/world/travel/PointOfInterestManager.h"

#include "rpg/script/parts/RelocateActions.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/MapFileList.h"
#include "rpg/world/parts/LayerPart.h"
#include "rpg/world/travel/PointOfInterest.h"

namespace {

void ReadShowRequest(CMessageBlock& block)
{
    bool travel = false;
    block.ReadBool(travel);
    CPointOfInterestManager::Get().OnShowRequest(travel);
}

void ReadSelection(CMessageBlock& block)
{
    std::uint32_t point = 0;
    CLayerHolder* session = CLayerHolder::GetSession();
    // The sender is taken from the session, not from the block, which carries only the point.
    if (!session || !block.ReadU32(point)) return;
    CPointOfInterestManager::Get().OnSelectionMade(session->GetSessionCallbacks().GetCurrentSender(), point);
}

const CFunctionBlockReader g_ShowRequest("CPointOfInterestManager::Client_ShowWorldMapAtServersRequest",
                                         &ReadShowRequest);
const CFunctionBlockReader g_Selection("CWorldMapWindow::Server_SelectionMade", &ReadSelection);

}  // namespace

CPointOfInterestManager& CPointOfInterestManager::Get()
{
    static CPointOfInterestManager manager;
    return manager;
}

void CPointOfInterestManager::ShowWorldMap(bool travelMode, CLayerPart* player)
{
    if (!player) {
        OnShowRequest(travelMode);
        return;
    }
    CLayerHolder* session = CLayerHolder::GetSession();
    const std::int32_t index = session ? session->GetPlayerCharacters().IndexOf(player) : -1;
    // A part that is not a player character has no index; leaving here keeps a negative value from
    // being cast to a huge player number.
    if (index < 0) return;
    CMessageBlock* block = g_ShowRequest.BeginBlockToClient(static_cast<std::uint32_t>(index));
    if (!block) return;
    block->WriteBool(travelMode);
    if (travelMode) m_nTravelPlayer = index;
    session->Pause(false);
}

void CPointOfInterestManager::OnShowRequest(bool travelMode) { m_Request = SWorldMapRequest{true, travelMode}; }

void CPointOfInterestManager::SendSelection(std::uint32_t point)
{
    ClearWorldMapRequest();
    if (CMessageBlock* block = g_Selection.BeginBlockToServer()) block->WriteU32(point);
}

void CPointOfInterestManager::OnSelectionMade(std::uint32_t sender, std::uint32_t point)
{
    CLayerHolder* session = CLayerHolder::GetSession();
    // The negative test comes before the cast, since -1 would become 4294967295 and could equal a
    // sender. With three points, a pick of 3 is refused and the game stays held.
    if (!session || m_nTravelPlayer < 0 || sender != static_cast<std::uint32_t>(m_nTravelPlayer) ||
        point >= GetPointsOfInterest().GetCount())
        return;
    // Cleared before the move, so a repeated pick from the same player finds no open travel and
    // cannot resume the game twice.
    m_nTravelPlayer = -1;
    session->Resume(false);
    if (point != 0) GoToPointOfInterest(point);
}

void CPointOfInterestManager::GoToPointOfInterest(std::uint32_t point)
{
    const std::uint32_t current = GetCurrentPointOfInterest();
    if (point == current) return;
    CNamedResourceList<CPointOfInterest>& points = GetPointsOfInterest();
    const CPointOfInterest* destination = points.GetAt(point < points.GetCount() ? point : 0);
    CLayerHolder* session = CLayerHolder::GetSession();
    CLayerPart* player = session ? session->GetFirstPlayerCharacter() : nullptr;
    const char* mapName = destination ? GetMapFileList().GetItemName(destination->m_nMainMapFileName) : nullptr;
    if (!player || !mapName) return;
    // The spawn point depends on the point being left, so `current` is read before the relocation
    // runs.
    CRelocateAction relocation(mapName, destination->GetSpawnPointFrom(current), 0.0f, 0.0f, kMapCachingUnlikelySoon);
    relocation.Execute(player->GetMap(), nullptr, nullptr, player);
}
