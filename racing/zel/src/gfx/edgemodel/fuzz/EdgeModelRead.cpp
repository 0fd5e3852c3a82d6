// Edge model files through the reader in both forms (the first byte picks the header), then
// drawn as a stencil volume on the memory driver, with the tokenizer's fatal reports caught.
// Inputs up to 256 KiB: a few thousand edges in text.

#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/gfx/edgemodel/EdgeModel.h"
#include "racing/zel/src/gfx/model/fuzz/ModelFileFuzz.h"
#include "racing/zel/src/math/Matrix34.h"

#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzModelFolder();   // the pipeline on the memory driver
    if (size < 1)
        return 0;
    std::string bytes = data[0] & 1 ? std::string("EDGEMODEL2\0\0", 12) : std::string("EDGEMODEL1\n\n");
    bytes.append(reinterpret_cast<const char*>(data + 1), size - 1);
    Stream* stream = Stream::OpenMemory(bytes.data(), static_cast<int>(bytes.size()), false);
    if (!stream)
        return 0;
    CatchProcessExit([&] {
        std::unique_ptr<gfxEdgeModel> model(gfxEdgeModel::Create(*stream, "fuzz"));
        if (!model)
            return;
        Matrix34 matrices[2];
        matrices[0].Identity();
        matrices[1].Identity();
        const D3DCOLOR colours[4] = {1, 2, 3, 4};
        model->DrawShadowVolume({{0.3f, -1.0f, 0.2f}, true}, 4.0f, matrices, 2, colours, true, true);
        model->DrawShadowVolume({{0.0f, 5.0f, 0.0f}, false}, 4.0f, matrices, 2, colours, true, false);
    });
    stream->Close();
    return 0;
}
