// Feeds arbitrary bytes to the terrain's synch reader (a client's copy of its server's fog, light
// and elevation rows) on a terrain of 40 x 24 vertices, then draws a tile of the result.
// Inputs up to 16 KiB: a packed block of the 4,800 row bytes with its header, as the size check below.
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 14)) return 0;
    static CPlasmaTileMap* terrain = [] {
        auto* made = new CPlasmaTileMap;
        made->SetSize(39 * 64, 23 * 64);
        return made;
    }();
    CMessageBlock block;
    block.WriteBytes(data, static_cast<std::uint32_t>(size));
    terrain->ReadSynch(block);
    terrain->SetFogPusherPosition(0, 300, 300);
    terrain->SetFogPusherRange(0, 150.0f, 0.75f);
    terrain->PushFog();
    std::vector<std::uint8_t> pixels(64 * 64 * 2);
    terrain->BuildTileGround(4, 4, pixels.data(), 128, 16);
    terrain->ShadeDirtyCells(nullptr, RECT{});
    return 0;
}
