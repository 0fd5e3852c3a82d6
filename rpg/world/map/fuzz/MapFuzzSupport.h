#pragma once
// What the map fuzz targets do around one input: a headless platform, a folder of their own in
// which no way-point cache can be written, and, after a read, an update around one view and a
// write of the map, which must not fail whatever was read.

#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/world/map/Layer.h"

#include "platform/win32/Backend.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

namespace map_fuzz {

inline void Initialize()
{
    SelectBackend("headless");
    char pattern[] = "/tmp/rpg-map-fuzz-XXXXXX";
    if (::mkdtemp(pattern)) std::filesystem::current_path(pattern);
    // A load without a current cache writes one, flushed to the disk: once per input that would
    // be most of the run. Plain files where the cache folders would be (under the first root and
    // under "Data", which some targets mount) make those writes fail at once.
    std::filesystem::create_directory("Data");
    for (const char* blocked : {"Cache", "Data/Cache"}) std::ofstream(blocked) << "not a folder";
}

// A read stream over the fuzzer's bytes (not copied, not owned).
inline void OpenOn(CObjectFileStream& stream, const std::uint8_t* data, std::size_t size, bool fileMode)
{
    stream.OpenOnBuffer(new CFileBuf(const_cast<std::uint8_t*>(data), static_cast<int>(size), false), kOpenRead,
                        fileMode);
}

inline void Exercise(CLayer& map)
{
    map.Update(std::vector<POINT>{POINT{100, 100}}, 1.0f / 30.0f);
    SFloatPair view{50.0f, 50.0f};
    map.ClampViewPosition(view);
    CObjectFileStream out;
    out.OpenOnBuffer(new CFileBuf, kOpenCreate | kOpenWrite, true);
    if (!map.WriteText(out) || !map.WriteBinary(out)) std::abort();
}

}  // namespace map_fuzz
