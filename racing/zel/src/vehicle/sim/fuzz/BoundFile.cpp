// A vehicle bound file from the input, binary ("bbnd") or text ("bnd") by the first input byte:
// loaded by name as the chassis does, then given a friction and probed. A bound that loads must
// have every material slot on its own surface.
// Inputs up to 1 MiB: a bound's vertices, polygons and materials, in either form.

#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/phcore/ProbeHit.h"
#include "racing/zel/src/vehicle/fuzz/FuzzCarFiles.h"
#include "racing/zel/src/vehicle/sim/Bound.h"

#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    FuzzConsoleCapture console;
    static datAssetManagerTree assets;
    const char* path = data[0] & 1 ? "bound/fuzz_bound.bbnd" : "bound/fuzz_bound.bnd";
    FuzzServeCarFiles({{path, std::string(reinterpret_cast<const char*>(data + 1), size - 1)}});
    CatchProcessExit([&] {
        std::unique_ptr<vehBound> bound(new vehBound);
        if (!bound->LoadFromFile("fuzz_bound"))
            return;
        bound->SetFriction(0.754f);
        for (int i = 0; i < bound->GetNumMaterials(); ++i)
            if (bound->GetMaterial(i) != &bound->GetSurface())
                std::abort();
        const phProbe probe{0, {-3.0f, 0.3f, 0.1f}, {3.0f, 0.2f, 0.0f}};
        phProbeHit hit{};
        bound->TestProbe(probe, &hit, 1.0f);
    });
    return 0;
}
