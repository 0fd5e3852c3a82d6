// Linker maps read into the symbol table, then looked up. The first input byte splits the rest
// into the map as first read and the map as read again after rewinding, so that a map rewritten
// between the two readings is covered too (a split past the end reads the same map twice).
// Inputs up to 1 MiB: a linker map, a line per symbol.

#include "racing/zel/src/core/SymbolTable.h"
#include "racing/zel/src/core/tests/ChangingFile.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t split = data[0] * rest.size() / 255;
    const bool changes = data[0] != 255;
    ChangingFile map(rest.substr(0, changes ? split : rest.size()), changes ? rest.substr(split) : rest);
    std::FILE* file = map.Open();
    if (!file)
        return 0;
    coreLoadSymbolMap(file);
    std::fclose(file);
    char out[64];
    for (std::uintptr_t address : {std::uintptr_t(0), std::uintptr_t(0x401000), std::uintptr_t(0x401234),
                                   std::uintptr_t(0x7fffffff), ~std::uintptr_t(0)})
        coreSymbolName(out, address);
    return 0;
}
