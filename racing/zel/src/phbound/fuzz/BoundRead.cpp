// One bound file read from memory, by the first input byte: bit 1 the text file form (every type
// word), else bit 0 binary or the tokenizer's text form; a bound that loads
// is cloned, probed, saved in both forms and released, so that every field it took from the
// file is used.
// Inputs up to 1 MiB: a bound of many vertices and polygons.

#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/parse/BinTokenizer.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phbound/culled/BoundPolytree.h"
#include "racing/zel/src/phcore/materials/MaterialMgr.h"
#include "racing/zel/src/phcore/ProbeHit.h"

#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

void Use(const phBound& bound)
{
    std::unique_ptr<phBound> clone(bound.Clone());
    phProbe probe{0, {-10.0f, 0.3f, 0.1f}, {10.0f, -0.2f, 0.0f}};
    phProbeHit first{};
    phProbeHit second{};
    bound.TestProbe(probe, &first, 1.0f);
    bound.TestCrossing(probe, &first, &second);
    Vector3 position;
    Vector3 normal;
    float depth;
    bound.TestSphere(Vector3{0.5f, 0.5f, 0.0f}, 0.7f, position, normal, depth);
    std::vector<std::uint8_t> out(1 << 16);
    // Held so that a save that ends in a fatal report gives its stream back to the pool.
    const StreamHolder text(Stream::OpenMemory(out.data(), static_cast<int>(out.size()), false));
    datAsciiTokenizer writer("out.bnd", text.get());
    phBoundFile::Save(writer, bound, phBoundFile::kVersion);
    const StreamHolder binary(Stream::OpenMemory(out.data(), static_cast<int>(out.size()), false));
    datBinTokenizer binaryWriter("out.bbnd", binary.get());
    phBoundFile::SaveBinary(binaryWriter, bound);
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The found lists that the grid's octree cells select into.
    static const bool scratch = (phBoundOctree::InitScratch(4096, 4096, 4096), true);
    (void)scratch;
    // Composites hold their parts by reference count.
    phSetRefCounting(true);
    FuzzConsoleCapture console;
    FuzzMemoryStream input(data + 1, size - 1);
    Stream* stream = input.Get();
    CatchProcessExit([&] {
        std::unique_ptr<phBound> bound;
        if (data[0] & 2) {
            bound.reset(phBoundFile::LoadTextFile("fuzz.bnd", stream));
        } else if (data[0] & 1) {
            datBinTokenizer tokenizer("fuzz.bbnd", stream);
            bound.reset(phBoundFile::LoadBinary(tokenizer, input.Size()));
        } else {
            datAsciiTokenizer tokenizer("fuzz.bnd", stream);
            bound.reset(phBoundFile::Load(tokenizer));
        }
        if (bound)
            Use(*bound);
    });
    delete phMaterialMgr::Current();
    return 0;
}
