// Feeds arbitrary bytes to the landscape AI's client call, one call after another, on a terrain
// of 40 x 24 points, as a client applies the server's ground changes.
// Inputs up to 4 KiB: a message holds many calls of at most 3 bytes each.
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/entities/ai/LandscapeAI.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 12)) return 0;
    static CPlasmaTileMap* terrain = [] {
        auto* made = new CPlasmaTileMap;
        made->SetSize(39 * 64, 23 * 64);
        return made;
    }();
    CMessageBlock block;
    block.WriteBytes(data, static_cast<std::uint32_t>(size));
    for (std::size_t call = 0; call < size && block.HasMoreData(); ++call) CLandscapeAI::ApplyAdjustment(block, *terrain);
    return 0;
}
