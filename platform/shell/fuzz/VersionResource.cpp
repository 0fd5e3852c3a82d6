// Any bytes, read as a program file, give a version block inside them or none.
// Inputs up to 1 MiB: a program file with its resources.

#include "platform/shell/VersionInfo.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto block = FindVersionBlock({data, size});
    if (block) {
        void* value = nullptr;
        UINT length = 0;
        VerQueryValueA(block->data(), "\\", &value, &length);
    }
    return 0;
}
