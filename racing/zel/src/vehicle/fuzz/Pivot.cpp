// A pivot file from the input: looked up, asked for, counted and looked up again from the
// cache. A pivot that is found must hold finite numbers.
// Inputs up to 256 bytes: a pivot is a 48-byte matrix; longer files only add what is ignored.

#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/vehicle/Pivot.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsoleCapture console;
    static datAssetManagerFlat assets;
    FuzzServeFile(data, size);
    Matrix34 m;
    m.Identity();
    const bool found = GetPivot(m, "fuzz", "whl0");
    const float* values = &m.a.x;
    for (int i = 0; i < 12; ++i)
        if (!std::isfinite(values[i]))
            std::abort();
    if (HasPivot("fuzz", "whl0") != found || CountPivots("fuzz", "whl", 1) != (found ? 1 : 0))
        std::abort();
    ClearPivotCache();
    return 0;
}
