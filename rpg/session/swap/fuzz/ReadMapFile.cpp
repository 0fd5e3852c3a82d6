// Feeds arbitrary bytes to the game object's map-file reader: a compressed object block (when
// the bytes start with 1001) or a map's object stream, in saved-game mode as the temporary
// copies are read. A block whose sizes or data are wrong is refused; a map that reads is
// updated and written again. Fatal reports of bad data end the run of one input, never the
// fuzzer.
// Inputs up to 64 KiB: a small map, plain or compressed, as the size check below.
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/session/holder/KivLayerHolder.h"
#include "rpg/session/tests/PlainCharacterGame.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/fuzz/MapFuzzSupport.h"

#include "platform/win32/system/processes/Process.h"

#include <memory>

namespace {

CPlainCharacterGame* g_pGame = nullptr;  // for the program's life

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    map_fuzz::Initialize();
    g_pGame = new CPlainCharacterGame;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16)) return 0;
    auto map = std::make_unique<CLayer>(g_pGame->GetBackBuffer());
    bool read = false;
    const auto exit = CatchProcessExit([&] {
        CObjectFileStream stream;
        stream.OpenOnBuffer(new CFileBuf(const_cast<std::uint8_t*>(data), static_cast<int>(size), false), kOpenRead,
                            false);
        read = g_pGame->ReadMapFile(map.get(), stream, false, "Fuzz");
    });
    if (read && !exit) CatchProcessExit([&] { map_fuzz::Exercise(*map); });
    return 0;
}
