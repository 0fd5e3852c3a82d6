#include "racing/zel/src/core/SymbolTable.h"

#include "platform/win32/files/private/PrivateFolder.h"
#include "platform/win32/system/output/Console.h"
#include "platform/win32/system/processes/Module.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct SymbolEntry {
    std::size_t    nameOffset;
    std::uintptr_t address;
};

struct SymbolTable {
    SymbolEntry* entries   = nullptr;
    char*        names     = nullptr;
    std::size_t  count     = 0;
    std::size_t  nameBytes = 0;   // the size of `names`
    bool         loaded    = false;
};

SymbolTable g_table;

// One pass over the map: counts symbols and name bytes, or fills the table when it is sized.
// Filling stops where the table is full, should the file have grown since it was counted.
void ScanMap(std::FILE* file, std::size_t* count, std::size_t* nameBytes, SymbolTable* fill)
{
    char line[256];
    bool publics = false;
    *count = 0;
    *nameBytes = 0;
    while (std::fgets(line, sizeof line, file)) {
        if (!publics) {
            publics = std::strstr(line, "Publics by Value") != nullptr;
            continue;
        }
        if (std::strncmp(line, " 0002:", 6) == 0)
            break;
        if (std::strncmp(line, " 0001:", 6) != 0)
            continue;
        char name[256];
        unsigned long long address = 0;
        if (std::sscanf(line, "%*s %255s %llx", name, &address) != 2)
            continue;
        const std::size_t length = std::strlen(name) + 1;
        if (fill) {
            if (*count >= fill->count || length > fill->nameBytes - *nameBytes)
                break;
            std::memcpy(fill->names + *nameBytes, name, length);
            fill->entries[*count] = {*nameBytes, static_cast<std::uintptr_t>(address)};
        }
        ++*count;
        *nameBytes += length;
    }
}

// Leaves a loaded, empty table: every look-up answers "Unknown".
void EmptyTable()
{
    std::free(g_table.entries);
    std::free(g_table.names);
    g_table = SymbolTable{};
    g_table.loaded = true;
}

void LoadOnce()
{
    if (!g_table.loaded)
        coreLoadSymbolMap(coreSymbolMapPath().c_str());
}

} // namespace

std::string coreSymbolMapPath()
{
    // The program's folder may be shared or planted with links; the private folder is the
    // user's alone.
    const std::string folder = PrivateUserFolder();
    char program[4096];
    const DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
    if (folder.empty() || length == 0 || length >= sizeof program)
        return {};
    std::string name = program;
    name.erase(0, name.find_last_of('/') + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return folder + "/" + name + ".MAP";
}

void coreLoadSymbolMap(const char* path)
{
    std::FILE* file = std::fopen(path, "r");
    if (!file) {
        EmptyTable();
        char message[4200];
        std::snprintf(message, sizeof message, "Couldn't open '%s'\n", path);
        OutputDebugStringA(message);
        return;
    }
    coreLoadSymbolMap(file);
    std::fclose(file);
}

void coreLoadSymbolMap(std::FILE* file)
{
    EmptyTable();
    std::size_t count = 0, nameBytes = 0;
    ScanMap(file, &count, &nameBytes, nullptr);
    if (count == 0)
        return;
    g_table.entries = static_cast<SymbolEntry*>(std::calloc(count, sizeof(SymbolEntry)));
    g_table.names = static_cast<char*>(std::calloc(nameBytes, 1));
    if (!g_table.entries || !g_table.names) {
        EmptyTable();
        return;
    }
    g_table.count = count;
    g_table.nameBytes = nameBytes;
    std::rewind(file);
    ScanMap(file, &count, &nameBytes, &g_table);
    g_table.count = count;
}

void coreSymbolName(char* out, std::size_t size, std::uintptr_t address)
{
    LoadOnce();
    // The last entry i with address(i) <= address < address(i + 1); the last symbol has no
    // known end and names nothing beyond itself.
    std::size_t low = 0, high = g_table.count;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (g_table.entries[middle].address <= address)
            low = middle + 1;
        else
            high = middle;
    }
    if (low == 0 || low == g_table.count) {
        std::snprintf(out, size, "0x%" PRIxPTR "(Unknown)", address);
        return;
    }
    const SymbolEntry& entry = g_table.entries[low - 1];
    std::snprintf(out, size, "0x%" PRIxPTR "(%s+0x%" PRIxPTR ")", address, g_table.names + entry.nameOffset,
                  address - entry.address);
}
