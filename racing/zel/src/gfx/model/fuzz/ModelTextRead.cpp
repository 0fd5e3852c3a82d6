// Text model files through the loader; the first byte chooses the "1.10" header (reskins and
// attributes) or an older one, and the loader flags.
// Inputs up to 1 MiB: a model of many packets in text.

#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/model/fuzz/ModelFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::string header = data[0] & 1 ? "version: 1.10\n" : "version: 1.00\n";
    const unsigned flags = data[0] & 0x82u;
    FuzzModelFile("t.mod", header + std::string(reinterpret_cast<const char*>(data + 1), size - 1), [flags] {
        if (gfxModel* model = gfxModel::Create("model", "t", flags, 0))
            gfxModel::Release(model);
    });
    return 0;
}
