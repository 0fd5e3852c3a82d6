// A terrain-octree image ("BND0") read from arbitrary bytes over a fixed four-quad floor, then
// probed and tested with spheres and capsules.
// Inputs up to 1 MiB: a terrain image of many cells.

#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/phbound/culled/BoundTerrainOctree.h"
#include "racing/zel/src/phbound/culled/fuzz/WalkBound.h"
#include "racing/zel/src/phcore/materials/MaterialMgr.h"

#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <string>

namespace {
const char kFloor[] = "verts: 9 materials: 0 edges: 12 polys: 4\n"
                      "v -10 0 -10\nv 0 0 -10\nv 10 0 -10\nv -10 0 0\nv 0 0 0\nv 10 0 0\n"
                      "v -10 0 10\nv 0 0 10\nv 10 0 10\n"
                      "edge 0 3\nedge 3 4\nedge 4 1\nedge 1 0\nedge 4 5\nedge 5 2\nedge 2 1\n"
                      "edge 3 6\nedge 6 7\nedge 7 4\nedge 7 8\nedge 8 5\n"
                      "quad 0 3 4 1 0 0 1 2 3\nquad 1 4 5 2 0 2 4 5 6\nquad 3 6 7 4 0 7 8 9 1\n"
                      "quad 4 7 8 5 0 9 10 11 4\n";
}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsoleCapture console;
    CatchProcessExit([&] {
        phBoundTerrainOctree terrain;
        std::string floor = kFloor;
        Stream* stream = Stream::OpenMemory(floor.data(), static_cast<int>(floor.size()), false);
        datAsciiTokenizer tokenizer("floor.bnd", stream);
        const bool loaded = terrain.LoadText(tokenizer);
        stream->Close();
        if (!loaded || !terrain.ReadImage(data, size))
            return;
        FuzzWalkBound(terrain);
    });
    delete phMaterialMgr::Current();
    return 0;
}
