// An "OCTREE" or "QUADTREE" bound file read from memory (the first input byte picks the kind),
// then probed, tested with spheres and a capsule, and saved, so that every tree it accepts is
// walked. The tokenizer's fatal reports end in CatchProcessExit.
// Inputs up to 1 MiB: a tree bound of many polygons and cells.

#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phbound/culled/BoundPolytree.h"
#include "racing/zel/src/phbound/culled/fuzz/WalkBound.h"
#include "racing/zel/src/phcore/materials/MaterialMgr.h"

#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    FuzzConsoleCapture console;
    phBoundOctree::InitScratch(256, 256, 256);
    phBoundQuadtree::InitScratch(256, 256, 256);
    std::string text = (data[0] & 1) ? "version: 1.10\ntype: QUADTREE\n" : "version: 1.10\ntype: OCTREE\n";
    text.append(reinterpret_cast<const char*>(data + 1), size - 1);
    FuzzMemoryStream input(text.data(), text.size());
    Stream* stream = input.Get();
    CatchProcessExit([&] {
        datAsciiTokenizer tokenizer("fuzz.bnd", stream);
        std::unique_ptr<phBound> bound(phBoundFile::Load(tokenizer));
        if (!bound)
            return;
        FuzzWalkBound(*bound);
        FuzzSaveBound(*bound);
    });
    delete phMaterialMgr::Current();
    return 0;
}
