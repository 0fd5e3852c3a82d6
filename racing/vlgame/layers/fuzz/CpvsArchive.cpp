// The cpvs file as read from disk: the archive's directory must check out against the buffer
// before the city level reads its colours through it; anything else leaves the default
// colours.
// Inputs up to 1 MiB: an archive of per-vertex colour files.

#include "racing/vlgame/layers/Layers.h"
#include "racing/vlgame/world/city/CityWorld.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"

#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsoleCapture console;
    static vlCityLevel* level = vlCityLevel::Create();
    // The archive reads from a buffer of exactly the file's size.
    const std::vector<std::uint8_t> bytes(data, data + size);
    CatchProcessExit([&] {
        vlLayerCpvs::LoadColours(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "fuzz");
        level->DropVertexColours();
    });
    return 0;
}
