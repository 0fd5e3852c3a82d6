// The terrain synch: a server sends a client its fog, light and elevation rows in one packed
// remote call; the client copies them into the terrain of the map its player is on.

#include "rpg/world/map/terrain/PlasmaTileMap.h"

#include "rpg/core/files/devices/CompressionHelper.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/LayerSaveData.h"

#include <cstring>
#include <memory>

namespace {

constexpr int kSynchLevel = 6;

void ReceiveSynch(CMessageBlock& block)
{
    // A synch that arrives while the local player has no session, map or terrain is dropped.
    if (CPlasmaTileMap* terrain = CPlasmaTileMap::GetLocalPlayerTerrain()) terrain->ReadSynch(block);
}

const CFunctionBlockReader g_ReceiveSynch("CPlasmaTileMap::Client_RecieveSynch", &ReceiveSynch);

// The packing helpers hand their buffer back through a raw pointer; this deleter frees it with the
// matching ::operator delete on each way out.
struct SDeleteBytes {
    void operator()(std::uint8_t* bytes) const { ::operator delete(bytes); }
};
using PackedBytes = std::unique_ptr<std::uint8_t, SDeleteBytes>;

}  // namespace

CPlasmaTileMap* CPlasmaTileMap::GetLocalPlayerTerrain()
{
    CLayerHolder* session = CLayerHolder::GetSession();
    CLayer* map = session ? session->GetCurrentActiveLayer() : nullptr;
    return map ? map->GetSaveData().GetTerrain() : nullptr;
}

void CPlasmaTileMap::SendSynch(std::uint32_t player) const
{
    if (CMessageBlock* block = g_ReceiveSynch.BeginBlockToClient(player)) WriteSynch(*block);
}

void CPlasmaTileMap::WriteSynch(CMessageBlock& block) const
{
    std::vector<std::uint8_t> rows;
    rows.reserve(m_Fog.size() + m_Light.size() + m_Elevations.size());
    // ReadSynch splits the bytes by position alone, so both sides must keep the order fog, light,
    // elevation.
    for (const auto* map : {&m_Fog, &m_Light, &m_Elevations}) rows.insert(rows.end(), map->begin(), map->end());
    std::uint8_t* out = nullptr;
    const std::uint32_t packed = CompressBuffer(out, rows.data(), static_cast<std::uint32_t>(rows.size()), kSynchLevel);
    const PackedBytes owned(out);
    block.WriteU32(kSynchFormat);
    block.WriteU32(packed);
    block.WriteU32(static_cast<std::uint32_t>(rows.size()));
    block.WriteBytes(out, packed);
}

bool CPlasmaTileMap::ReadSynch(CMessageBlock& block)
{
    std::uint32_t format = 0, packed = 0, unpacked = 0;
    if (!block.ReadU32(format) || format != kSynchFormat || !block.ReadU32(packed) || !block.ReadU32(unpacked))
        return false;
    const std::uint8_t* source = block.ReadBytes(packed);
    // The size must be exactly 5 bytes per vertex, 125 for a 5 x 5 grid, because the copies below
    // take their lengths from the local maps and not from the message.
    if (source == nullptr || std::size_t{unpacked} != std::size_t{m_nColumns} * m_nRows * 5 || unpacked == 0) return false;
    std::uint8_t* out = nullptr;
    const bool unpackedWhole = UncompressBuffer(out, unpacked, source, packed);
    // Taken over before the result is tested, so a buffer from a failed unpacking is freed too.
    const PackedBytes owned(out);
    if (!unpackedWhole) return false;
    const std::uint8_t* at = out;
    for (auto* map : {&m_Fog, &m_Light, &m_Elevations}) {
        std::memcpy(map->data(), at, map->size());
        at += map->size();
    }
    // New elevations make the ground images wrong as well as the shading, so all the tiles are
    // dropped and start stale.
    m_Tiles.SetSize(m_nWidth, m_nHeight, m_nColumns, m_nRows);
    return true;
}
