// The tune files of the world layers read from the input: the first byte picks the city's
// octree limits ("bndmax"), the city world file or the car's tune. Malformed numbers end in the
// tokenizer's caught fatal report; every value kept must lie in its range.

#include "racing/vlgame/Layers.h"
#include "racing/vlgame/world/CityWorld.h"
#include "racing/vlgame/world/StubCar.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"

#include "platform/win32/system/Console.h"
#include "platform/win32/system/Process.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The device callbacks receive no context, so the file and its position are globals.
std::vector<std::uint8_t> g_file;
int                       g_position = 0;

// The name is ignored: whatever path a loader asks for, it gets the input from its start. The
// comma rewinds and then returns 1 as the handle.
int Open(const char*, bool) { return g_position = 0, 1; }
int Read(int, void* buffer, int count)
{
    // Held to the bytes left; a position past the end gives a count of 0, not a negative one.
    const int n = std::max(0, std::min(count, static_cast<int>(g_file.size()) - g_position));
    if (n > 0)   // an empty file has no data pointer to copy from
        std::memcpy(buffer, g_file.data() + g_position, n);
    g_position += n;
    return n;
}
int Seek(int, int position, int origin)
{
    // Origin 2 counts from the end, 1 from the current position, anything else from the start.
    g_position = origin == 2 ? static_cast<int>(g_file.size()) + position : origin == 1 ? g_position + position : position;
    return g_position;
}
int Close(int) { return 0; }
int Size(int) { return static_cast<int>(g_file.size()); }

const FileDevice kDevice = {Open, nullptr, Read, nullptr, Seek, Close, nullptr, Size, nullptr, nullptr};

void Check(bool sound)
{
    // An abort is a crash to libFuzzer, which then reports the input.
    if (!sound)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte is the selector, so an empty input has nothing to choose by.
    if (size < 1)
        return 0;
    static std::string console;
    SetConsoleCapture(&console);
    console.clear();
    static datAssetManagerFlat assets;
    Stream::SetReadOnlyDevice(&kDevice);
    g_file.assign(data + 1, data + size);
    // The checks sit inside the call, so a fatal report skips them: nothing was kept to check.
    CatchProcessExit([&] {
        // A first byte of 7 gives 7 % 3 = 1, the city world file.
        switch (data[0] % 3) {
        case 0: {
            const vlOctreeLimits limits = vlLayerCity::LoadOctreeLimits("fuzz");
            for (int value : {limits.vertices, limits.polygons, limits.edges})
                Check(value >= 0 && value <= vlOctreeLimits::kMax);
            break;
        }
        case 1: {
            vlCityLevel level;
            level.Load("fuzz");
            const vlCityWorldFile& world = level.World();
            // The strict comparison also refuses a world of no width; the side may equal kMaxSide.
            Check(world.worldMin.x < world.worldMax.x && world.worldMax.x - world.worldMin.x <= vlCityWorldFile::kMaxSide);
            Check(world.worldMin.z < world.worldMax.z && world.worldMax.z - world.worldMin.z <= vlCityWorldFile::kMaxSide);
            for (int count : {world.fixedProps, world.staticProps, world.rails, world.pickups})
                Check(count >= 0 && count <= vlCityWorldFile::kMaxCount);
            Check(world.crateCount >= 0 && world.crateCount <= vlCityWorldFile::kMaxCrates);
            break;
        }
        default: {
            vlStubCarTune tune;
            tune.Load("fuzz");
            // Zero fails here, and so does a NaN, for which every comparison is false.
            Check(tune.mass > 0.0f && tune.size.x > 0.0f && tune.size.y > 0.0f && tune.size.z > 0.0f && tune.force > 0.0f);
            break;
        }
        }
    });
    // Ends the capture before returning; the next run sets it again.
    SetConsoleCapture(nullptr);
    return 0;
}
