// A quadtree or octree resource image read from arbitrary bytes (the first byte picks the kind)
// over the four-quad floor, then probed, tested with a sphere and a capsule, and saved as text,
// so that every tree the reader accepts is walked.
// Inputs up to 1 MiB: an image of a tree of many cells and 65,535 polygon indexes.

#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/phbound/culled/BoundPolytree.h"
#include "racing/zel/src/phbound/culled/fuzz/WalkBound.h"
#include "racing/zel/src/phbound/tests/FloorSupport.h"
#include "racing/zel/src/phcore/materials/MaterialMgr.h"

#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <string>

namespace {
template <class Tree>
void ReadAndWalk(const std::uint8_t* image, std::size_t size)
{
    Tree tree;
    std::string floor = FloorGeometryText();
    FuzzMemoryStream input(floor.data(), floor.size());
    datAsciiTokenizer tokenizer("floor.bnd", input.Get());
    if (!tree.phBoundGeometry::LoadText(tokenizer) || !tree.ReadImage(image, size))
        return;
    FuzzWalkBound(tree);
    FuzzSaveBound(tree);
}
}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    FuzzConsoleCapture console;
    phBoundOctree::InitScratch(256, 256, 256);
    phBoundQuadtree::InitScratch(256, 256, 256);
    CatchProcessExit([&] {
        if (data[0] & 1)
            ReadAndWalk<phBoundQuadtree>(data + 1, size - 1);
        else
            ReadAndWalk<phBoundOctree>(data + 1, size - 1);
    });
    delete phMaterialMgr::Current();
    return 0;
}
