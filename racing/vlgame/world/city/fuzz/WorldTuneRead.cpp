// The tune files of the world layers read from the input: the first byte picks the city's
// octree limits ("bndmax") or the city world file. Malformed numbers end in the
// tokenizer's caught fatal report; every value kept must lie in its range.
// Inputs up to 256 KiB: tune files of the world layers.

#include "platform/win32/files/paths/WindowsPath.h"
#include "racing/vlgame/layers/Layers.h"
#include "racing/vlgame/world/city/CityWorld.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"

#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool sound)
{
    if (!sound)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    FuzzConsoleCapture console;
    static datAssetManagerFlat assets;
    FuzzServeFile(data + 1, size - 1);
    CatchProcessExit([&] {
        switch (data[0] % 2) {
        case 0: {
            const vlOctreeLimits limits = vlLayerCity::LoadOctreeLimits("fuzz");
            for (int value : {limits.vertices, limits.polygons, limits.edges})
                Check(value >= 0 && value <= vlOctreeLimits::kMax);
            break;
        }
        default: {
            vlCityLevel level;
            level.Load("fuzz");
            const vlCityWorldFile& world = level.World();
            Check(world.worldMin.x < world.worldMax.x && world.worldMax.x - world.worldMin.x <= vlCityWorldFile::kMaxSide);
            Check(world.worldMin.z < world.worldMax.z && world.worldMax.z - world.worldMin.z <= vlCityWorldFile::kMaxSide);
            Check(world.worldMin.x >= -vlCityWorldFile::kMaxReach && world.worldMax.x <= vlCityWorldFile::kMaxReach &&
                  world.worldMin.z >= -vlCityWorldFile::kMaxReach && world.worldMax.z <= vlCityWorldFile::kMaxReach);
            for (int count : {world.fixedProps, world.staticProps, world.rails, world.pickups})
                Check(count >= 0 && count <= vlCityWorldFile::kMaxCount);
            Check(world.model[0] == '\0' || IsPlainFileName(world.model));
            break;
        }
        }
    });
    return 0;
}
