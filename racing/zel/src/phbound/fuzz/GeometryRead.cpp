// A geometry or box bound read from memory in one of its forms, chosen by the first input
// byte: 0 the bound-file text reader, 1 the bound-file binary reader (which also takes the old
// binary geometry file), 2 the geometry's own text reader (versions 1.01 and 1.10). A bound that
// loads is probed and tested with a sphere and capsules; a contact found is finite.
// Inputs up to 1 MiB: a geometry bound of many vertices and polygons.

#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/parse/BinTokenizer.h"
#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phbound/BoundGeometry.h"
#include "racing/zel/src/phcore/materials/MaterialMgr.h"
#include "racing/zel/src/phcore/ProbeHit.h"

#include "platform/win32/system/processes/Process.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void Use(const phBound& bound)
{
    const phProbe probe{0, {-3.0f, 0.3f, 0.1f}, {3.0f, 0.2f, 0.0f}};
    phProbeHit first{};
    phProbeHit second{};
    bound.TestProbe(probe, &first, 1.0f);
    bound.TestCrossing(probe, &first, &second);
    bound.TestPoint(Vector3{0.1f, 0.2f, 0.3f}, &first);
    Vector3 position;
    Vector3 normal;
    float depth;
    bound.TestSphere(Vector3{0.5f, 0.5f, 0.0f}, 0.7f, position, normal, depth);
    bound.TestHotdog(Vector3{-1.0f, 0.4f, 0.0f}, Vector3{2.0f, 0.0f, 0.1f}, 0.3f, 2.0f, position, normal, depth, false);
    bound.TestHotdog(Vector3{0.0f, 2.0f, 0.0f}, Vector3{0.0f, -2.0f, 0.0f}, 0.3f, 2.0f, position, normal, depth, true);
    // A sphere sliding along y = 1.25: over a box of half height 1 it touches the top face.
    if (bound.TestHotdog(Vector3{-1.0f, 1.25f, 0.0f}, Vector3{2.0f, 0.0f, 0.0f}, 0.25f, 2.0f, position, normal, depth,
                         true) &&
        !(position.IsFinite() && normal.IsFinite() && std::isfinite(depth)))
        std::abort();
    std::unique_ptr<phBound> clone(bound.Clone());
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    FuzzConsoleCapture console;
    FuzzMemoryStream input(data + 1, size - 1);
    Stream* stream = input.Get();
    CatchProcessExit([&] {
        std::unique_ptr<phBound> bound;
        switch (data[0] % 3) {
        case 0: {
            datAsciiTokenizer tokenizer("fuzz.bnd", stream);
            bound.reset(phBoundFile::Load(tokenizer));
            break;
        }
        case 1: {
            datBinTokenizer tokenizer("fuzz.bbnd", stream);
            bound.reset(phBoundFile::LoadBinary(tokenizer, input.Size()));
            break;
        }
        default: {
            datAsciiTokenizer tokenizer("fuzz.bnd", stream);
            auto geometry = std::make_unique<phBoundGeometry>();
            if (geometry->ReadAscii(tokenizer, nullptr))
                bound = std::move(geometry);
        }
        }
        if (bound)
            Use(*bound);
    });
    delete phMaterialMgr::Current();
    return 0;
}
