/*
 * Lets the server have a client show an explosion: Send writes the description into a block, and
 * Read hands it to CreateExplosion on the client's current layer. The block does not name the
 * layer, so the position is resolved against whichever one is active on the receiver. Send and
 * Read must agree on field order and widths.
 */
#include "rpg/session/net/readers/ExplosionReader.h"

#include "rpg/models/ModelList.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/world/holder/Explosions.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

namespace {

CServerTellsClientToCreateExplosionBlockReader g_Explosion;

}  // namespace

CServerTellsClientToCreateExplosionBlockReader::CServerTellsClientToCreateExplosionBlockReader()
    : CBlockReader("CServerTellsClientToCreateExplosionBlockReader", CFunctionBlockReader::kClientCallKind)
{
}

CServerTellsClientToCreateExplosionBlockReader& CServerTellsClientToCreateExplosionBlockReader::Get()
{
    return g_Explosion;
}

bool CServerTellsClientToCreateExplosionBlockReader::Send(CMessageBlock& block, const CLayer* map, std::uint32_t model,
                                                          float x, float y, std::int32_t renderingHeight,
                                                          bool playSound, std::int32_t movingAngle)
{
    if (!block.BeginBlock(*this, GetDeliveryMode())) return false;
    block.WriteListIndex(model, GetModelList());
    const SFloatPoint at{x, y};
    // Without a map one 32-bit value still fills the position's place ahead of the height.
    if (map)
        map->WritePosition(block, &at);
    else
        block.WriteU32(0xFFFFFFFFu);
    // Keeps the low 16 bits, and Read widens them again through a signed 16-bit cast: -5 travels
    // as 65531 and returns as -5. A height outside -32768..32767 would wrap.
    block.WriteU16(static_cast<std::uint16_t>(renderingHeight));
    block.WriteBits(playSound ? 1u : 0u, 1);
    block.WriteU32(static_cast<std::uint32_t>(movingAngle));
    return true;
}

void CServerTellsClientToCreateExplosionBlockReader::Read(CMessageBlock& block)
{
    const std::uint32_t model = block.ReadListIndex(GetModelList());
    CLayerHolder*       session = CLayerHolder::GetSession();
    CLayer*             map = session ? session->GetCurrentActiveLayer() : nullptr;
    SFloatPoint         at{};
    // Called even when map is null, because the height, sound bit and angle behind the position
    // have to be read from the right place.
    const bool          present = CLayer::ReadPositionOnMap(block, map, at);
    std::uint16_t height = 0;
    block.ReadU16(height);
    const bool    playSound = block.ReadBits(1) != 0;
    std::uint32_t angle = 0;
    block.ReadU32(angle);
    if (block.WasShortRead()) block.RejectMessage();
    if (map && present)
        CreateExplosion(map, model, at.x, at.y, static_cast<std::int16_t>(height), playSound,
                        static_cast<std::int32_t>(angle), true, nullptr);
}
