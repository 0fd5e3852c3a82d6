// The server side of the map's network view: the view block, the parts in it, the catching up
// of a joining client and the queueing of flag changes.
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/session/multiplayer/GameNetwork.h"
#include "rpg/session/multiplayer/SyncedDataPackage.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"
#include "rpg/world/replication/EntityBlockFields.h"
#include "rpg/world/replication/LayerNetworkView.h"
#include "rpg/world/replication/LayerNetworkViewPartBlocks.h"
#include "rpg/world/replication/LayerNetworkViewQueues.h"
#include "rpg/world/sorting/SortList2D.h"

using namespace LayerPartFlags;

namespace {

constexpr std::uint32_t kShownFlags = kActive | kVisible | kMarkedForDeletion;
constexpr std::uint16_t kMaxPartBlocks = 0xFFFF;

// Sends the player what changed in the synced data of the part and of the children that were
// written with it (the shown ones), each filled as it was written.
void SendSyncedDataOf(CLayerPart& part, std::uint32_t player)
{
    for (std::uint32_t i = 0; i < part.GetNumChildren(); ++i)
        if (CLayerPart* child = part.GetChild(i); child && child->HasFlags(kVisible | kActive))
            SendSyncedDataOf(*child, player);
    if (CSyncedToClientDataPackage* package = part.GetSyncedToClientDataPackage()) package->SendChanges(player);
}

}  // namespace

RECT SnapViewToTiles(const RECT& view)
{
    constexpr std::int32_t tile = CPlasmaTileMap::kTileSize;
    return RECT{view.left & ~(tile - 1), view.top & ~(tile - 1), (view.right & ~(tile - 1)) + tile,
                (view.bottom & ~(tile - 1)) + tile};
}

bool CLayer::WriteClientView(CMessageBlock& message, std::uint32_t player, const RECT& view)
{
    LayerViewQueues::FlushQueuedBlocks(message, player);
    if (!message.BeginBlock(CLayerBlockReader::Get(), CLayerBlockReader::kKind)) return false;
    const std::uint32_t lengthAt = message.GetSize();
    message.WriteU32(0);
    for (const LONG edge : {view.left, view.top, view.right, view.bottom})
        message.WriteU16(static_cast<std::uint16_t>(edge));
    CObjectList* written = IsNetworkGame() ? AcquireTempObjectList() : nullptr;
    if (written) {
        written->Clear();  // a list handed back may still hold its last parts
        SetNetworkViewOrigin(POINT{view.left, view.top});
        m_SaveData.WriteVisibleParts(message, view, *written);
    }
    message.PatchU32(message.GetSize() - lengthAt - 4, lengthAt);
    if (!written) return true;
    // After the view block, whose length is patched: the client attaches the data to the parts of
    // its next view.
    for (std::uint32_t i = 0; i < written->GetCount(); ++i) SendSyncedDataOf(*static_cast<CLayerPart*>((*written)[i]), player);
    written->Clear();
    ReleaseTempObjectList(written);
    return true;
}

std::uint32_t CLayerSaveData::WriteVisibleParts(CMessageBlock& message, const RECT& view, CObjectList& written)
{
    const RECT area = SnapViewToTiles(view);
    CObjectList* parts = AcquireTempObjectList();
    m_pTree->AreaQuery(*parts, &area, RectKind::kDrawn, kVisible | kActive, kClientSideData | kMarkedForDeletion, 0);
    const std::uint32_t countAt = message.GetSize();
    message.WriteU16(0);
    std::uint32_t blocks = 0;
    // The count is 16 bits: parts past it stay off this view.
    for (std::uint32_t i = 0; i < parts->GetCount() && blocks < kMaxPartBlocks; ++i) {
        auto* part = static_cast<CLayerPart*>((*parts)[i]);
        const std::uint32_t count = part->WriteToBlock(message, true);
        blocks += count ? count : CSimplePartBlockReader::WriteBlockOf(message, *part);
        written.Append(part);
    }
    message.PatchU16(static_cast<std::uint16_t>(blocks), countAt);
    parts->Clear();
    ReleaseTempObjectList(parts);
    return blocks;
}

void CLayerSaveData::WriteClientSideState(CMessageBlock& toPlayer)
{
    CObjectList* parts = AcquireTempObjectList();
    m_pTree->AreaQuery(*parts, nullptr, RectKind::kDrawn, kClientSideData, kUpdatesOnClient, 0);
    for (std::uint32_t i = 0; i < parts->GetCount(); ++i) {
        const auto* part = static_cast<const CLayerPart*>((*parts)[i]);
        if (part->GetSerialNumber() != 0 && !part->FlagsMatchCopy(kActive | kVisible | kStationary))
            LayerViewQueues::WritePartFlagBlock(toPlayer, LayerViewQueues::MakePartFlagRecord(*part));
    }
    parts->Clear();
    ReleaseTempObjectList(parts);
}

void CLayer::OnPartAdded(CLayerPart& part)
{
    if (part.GetFlags() & kClientSideData) return;
    RECT rect;
    if (part.GetScreenRect(rect, RectKind::kDrawn, nullptr)) LayerViewQueues::QueueRedrawRectForRemotePlayers(rect);
}

void CLayer::OnPartFlagsChanged(CLayerPart& part, std::uint32_t oldFlags, std::uint32_t changed)
{
    if (!IsGameHost() && !part.GetMap()) return;
    const std::uint32_t flags = part.GetFlags();
    if (flags & kClientSideData) {
        if (!(flags & kUpdatesOnClient) && (changed & kShownFlags))
            LayerViewQueues::QueuePartFlagsForRemotePlayers(LayerViewQueues::MakePartFlagRecord(part));
        return;
    }
    // A still part is baked into the clients' terrain tiles: they redraw where it was or is.
    if (((changed & kShownFlags) && (oldFlags & kStationary)) || (changed & (kStationary | kMarker))) {
        RECT rect;
        if (part.GetScreenRect(rect, RectKind::kDrawn, nullptr)) LayerViewQueues::QueueRedrawRectForRemotePlayers(rect);
    }
}
