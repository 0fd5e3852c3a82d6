// Binary model files through the loader; the first byte chooses the version (1, 10, 11 or 12,
// which set the packets' number widths) and the loader flags.
// Inputs up to 1 MiB: a model of many packets.

#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/model/fuzz/ModelFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const char* const headers[4] = {"version: 2.00\n", "version: 2.10\n", "version: 2.11\n", "version: 2.12\n"};
    const unsigned flags = data[0] & 0x82u;
    FuzzModelFile("t.mod", headers[data[0] & 3] + std::string(reinterpret_cast<const char*>(data + 1), size - 1),
                  [flags] {
                      if (gfxModel* model = gfxModel::Create("model", "t", flags, 0))
                          gfxModel::Release(model);
                  });
    return 0;
}
