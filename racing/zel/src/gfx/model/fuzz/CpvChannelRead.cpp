// Per-vertex colour channel files loaded into a small shared colour buffer.
// Inputs up to 1 MiB: a colour for each vertex of a model.

#include "racing/zel/src/gfx/model/CpvChannel.h"
#include "racing/zel/src/gfx/model/fuzz/ModelFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzModelFile("t.xbcpv", std::string(reinterpret_cast<const char*>(data), size), [] {
        gfxCreateCPVBuffer(256);
        delete gfxCPVChannel::Load("model", "t", 0);
        gfxReleaseCPVBuffer();
    });
    return 0;
}
