// A quadtree or octree resource image read from arbitrary bytes (the first byte picks the kind)
// over the four-quad floor, then probed, tested with a sphere and a capsule, and saved as text,
// so that every tree the reader accepts is walked.
// Inputs up to 1 MiB: an image of a tree of many cells and 65,535 polygon indexes.

#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phbound/culled/BoundPolytree.h"
#include "racing/zel/src/phbound/tests/FloorSupport.h"
#include "racing/zel/src/phcore/materials/MaterialMgr.h"
#include "racing/zel/src/phcore/ProbeHit.h"

#include "platform/win32/system/Process.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
    for (const phProbe& probe : {phProbe{0, {5, 5, 5}, {5, -5, 5}}, phProbe{0, {-50, 1, -40}, {60, -2, 30}},
                                 phProbe{0, {0, 0, 0}, {0, 0, 0}}}) {
        phProbeHit hit{};
        tree.TestProbe(probe, &hit, 1.0f);
    }
    Vector3 position, normal;
    float depth;
    tree.TestSphere({1, 0.5f, 1}, 2.0f, position, normal, depth);
    tree.TestHotdog({-1, 0.2f, 0}, {2, 0, 0}, 0.5f, 2.0f, position, normal, depth, true);
    std::vector<std::uint8_t> out(1 << 20);
    Stream* saved = Stream::OpenMemory(out.data(), static_cast<int>(out.size()), false);
    datAsciiTokenizer writer("out.bnd", saved);
    phBoundFile::Save(writer, tree, phBoundFile::kVersion);
    saved->Close();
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
