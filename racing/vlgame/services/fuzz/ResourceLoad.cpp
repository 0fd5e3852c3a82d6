// A resource file read through the resource loader into a buffer of a size taken from the
// input's first byte: files larger than the buffer and damaged chunk tables must be refused
// without reading past either. Handlers are registered for two types; others end in a caught
// fatal report.
// Inputs up to 1 MiB: a resource file of chunks (textures, models).

#include "racing/vlgame/services/ResourceLoader.h"
#include "racing/zel/src/dat/Resource.h"
#include "racing/zel/src/dat/fuzz/ResourceFuzz.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/memory/New.h"

#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    FuzzConsoleCapture console;
    FuzzSetUpResourceHandlers();
    if (!vlResourceLoader::GetInstance())
        vlResourceLoader::Create();
    FuzzServeFile(data + 1, size - 1);
    const std::uint32_t capacity = data[0] * 4u;
    void* buffer = capacity ? memAllocAligned(capacity, 64, "fuzz", 1) : nullptr;
    std::unique_ptr<datResourceHeader> header;
    CatchProcessExit([&] {
        header.reset(vlResourceLoader::GetInstance()->Load(buffer, capacity, "fuzz", 3));
        for (int i = -2; header && i <= 2; ++i)
            header->Translate(i, datFourCC('T', 'E', 'X', '0'));
    });
    header.reset();
    if (buffer)
        memFreeAligned(buffer);
    return 0;
}
