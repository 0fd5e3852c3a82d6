// Feeds messages to a client's explosion and play-sound readers as the server's data, through
// the real block dispatch: a run of messages on one stream, each prefixed here by a 16-bit
// length, read by a game whose player stands on a 2048 x 2048 map that is the active map (so
// positions are read through the map and sounds and explosions are made on it). Whatever
// arrives, reading ends with an answer, never with the process's exit, and nothing is read
// past a message's end.
// Inputs up to 64 KiB: a run of messages, as the size check below.
#include "rpg/graphics2d/Frame.h"
#include "rpg/session/net/messages/PeerMessage.h"
#include "rpg/session/net/readers/ExplosionReader.h"
#include "rpg/session/net/readers/SoundReaders.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/map/Layer.h"

#include "platform/win32/Backend.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    auto* game = new CTestLayerHolder(800, 600);
    auto* map = new CLayer(game->GetBackBuffer());
    map->SetSize(2048, 2048);
    game->SetPlayerLayer(map, 0);
    if (CLayer::GetActiveMap() != map) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16)) return 0;
    CBlockReader* readers[] = {&CServerTellsClientToCreateExplosionBlockReader::Get(),
                               &CClientPlaySimpleSoundBlockReader::Get(), &CClientPlaySoundBlockReader::Get(),
                               &CClientPlayVOBlockReader::Get()};
    CMessageBlock block;
    block.BuildReaderList(2, readers, 4);
    while (size >= 2) {
        const std::size_t length = std::min<std::size_t>(data[0] | data[1] << 8, size - 2);
        if (!ReadPeerMessage(block, data + 2, static_cast<std::uint32_t>(length)))
            break;  // the server would be dropped here
        if (block.GetReadPosition() > block.GetSize()) std::abort();
        data += 2 + length;
        size -= 2 + length;
    }
    CClientPlaySoundBlockReader::Get().StopAllKeyedSounds();
    return 0;
}
