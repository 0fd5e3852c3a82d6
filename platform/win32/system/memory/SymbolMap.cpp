/*
 * Builds a text map of the running program's symbols from its own ELF file. WriteSymbolMap maps
 * the file found through /proc/self/exe, checks the headers, and has ReadSymbols collect functions
 * and data objects, first from the full symbol table and, if that yields none, from the dynamic
 * one. File addresses become run-time addresses by adding the load bias that dl_iterate_phdr
 * reports. The sorted symbols are formatted into one string, which is written in a single
 * replacing step.
 */
#include "platform/win32/system/memory/SymbolMap.h"

#include "platform/win32/files/writing/ReplacingFile.h"
#include "platform/win32/system/processes/Module.h"
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct Symbol {
    std::uintptr_t address;
    // Points into the mapped file's string table, so the MappedFile must outlive the symbol.
    const char*    name;
    bool           function;
};

// Callback for dl_iterate_phdr; a non-zero return ends the walk, so later shared objects cannot
// overwrite the bias.
int FirstObjectBias(dl_phdr_info* info, std::size_t, void* out)
{
    *static_cast<std::uintptr_t*>(out) = info->dlpi_addr;
    return 1;   // the first entry is the program itself
}

// A read-only mapping of a whole file.
class MappedFile {
public:
    explicit MappedFile(const char* path)
    {
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat info {};
        // An empty file is skipped because mmap refuses a length of zero. On any failure data_
        // stays null, which the caller tests for.
        if (::fstat(fd, &info) == 0 && info.st_size > 0) {
            void* data = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (data != MAP_FAILED) {
                data_ = static_cast<const unsigned char*>(data);
                size_ = static_cast<std::size_t>(info.st_size);
            }
        }
        ::close(fd);
    }
    ~MappedFile()
    {
        if (data_)
            ::munmap(const_cast<unsigned char*>(data_), size_);
    }
    const unsigned char* data() const { return data_; }
    std::size_t          size() const { return size_; }
    bool Holds(std::uint64_t offset, std::uint64_t length) const
    {
        // Written as a subtraction so that huge values from the file cannot wrap around. With a
        // size of 100, offset 90 and length 10 fit, length 11 does not, and offset 101 fails
        // before the subtraction is made.
        return offset <= size_ && length <= size_ - offset;
    }

private:
    const unsigned char* data_ = nullptr;
    std::size_t          size_ = 0;
};

// Reads the symbols of one symbol-table section; checks every offset against the file.
void ReadSymbols(const MappedFile& file, const Elf64_Ehdr& header, const Elf64_Shdr* sections, Elf64_Word type,
                 std::uintptr_t bias, std::vector<Symbol>* out)
{
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr& table = sections[i];
        // sh_link is the index of the section with this table's names, so it must be in range
        // before it is used below. The entry size must match Elf64_Sym because the table is read
        // as an array of them.
        if (table.sh_type != type || table.sh_link >= header.e_shnum || table.sh_entsize != sizeof(Elf64_Sym))
            continue;
        const Elf64_Shdr& strings = sections[table.sh_link];
        if (!file.Holds(table.sh_offset, table.sh_size) || !file.Holds(strings.sh_offset, strings.sh_size))
            continue;
        const auto* symbols = reinterpret_cast<const Elf64_Sym*>(file.data() + table.sh_offset);
        const char* names = reinterpret_cast<const char*>(file.data() + strings.sh_offset);
        const std::size_t count = table.sh_size / sizeof(Elf64_Sym);
        for (std::size_t s = 0; s < count; ++s) {
            const Elf64_Sym& symbol = symbols[s];
            const int kind = ELF64_ST_TYPE(symbol.st_info);
            // Keeps functions and data objects defined in this file; imported symbols have an
            // undefined section, and a zero value gives no address to list.
            if ((kind != STT_FUNC && kind != STT_OBJECT) || symbol.st_shndx == SHN_UNDEF || symbol.st_value == 0 ||
                symbol.st_name >= strings.sh_size)
                continue;
            const char* name = names + symbol.st_name;
            // The name must end inside the string table, or formatting it later with %s would run
            // past the table. Empty names are dropped too.
            if (!std::memchr(name, 0, strings.sh_size - symbol.st_name) || !*name)
                continue;
            out->push_back({static_cast<std::uintptr_t>(symbol.st_value + bias), name, kind == STT_FUNC});
        }
        // The first table that yields a symbol is enough; matching sections after it are not read.
        if (!out->empty())
            return;
    }
}

} // namespace

bool WriteSymbolMap(const char* mapPath)
{
    // The running file itself, wherever the program says it lies.
    char program[4096];
    // readlink adds no terminating zero, so one byte is kept back for it.
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0)
        return false;
    program[length] = '\0';
    MappedFile file(program);
    if (!file.data() || !file.Holds(0, sizeof(Elf64_Ehdr)))
        return false;
    const auto& header = *reinterpret_cast<const Elf64_Ehdr*>(file.data());
    // The section headers are used as an array, so their declared entry size must equal the
    // structure's and the whole array must lie in the file. e_shnum is a 16-bit field, so widening
    // it first keeps the product from overflowing.
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_shentsize != sizeof(Elf64_Shdr) ||
        !file.Holds(header.e_shoff, std::uint64_t(header.e_shnum) * sizeof(Elf64_Shdr)))
        return false;
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(file.data() + header.e_shoff);

    std::uintptr_t bias = 0;
    dl_iterate_phdr(FirstObjectBias, &bias);
    std::vector<Symbol> symbols;
    ReadSymbols(file, header, sections, SHT_SYMTAB, bias, &symbols);
    if (symbols.empty())
        ReadSymbols(file, header, sections, SHT_DYNSYM, bias, &symbols);
    if (symbols.empty())
        return false;
    // Functions come before data, and each group is in ascending address order. The sort is
    // stable, so several names for one address keep their order from the symbol table.
    std::stable_sort(symbols.begin(), symbols.end(), [](const Symbol& a, const Symbol& b) {
        return a.function != b.function ? a.function : a.address < b.address;
    });

    const char* base = std::strrchr(program, '/');
    const char* name = base ? base + 1 : program;
    char line[512];
    // The program's name may be as long as a path, so it is joined rather than formatted.
    std::snprintf(line, sizeof line, "%016llx\n\n", static_cast<unsigned long long>(bias));
    std::string text = std::string(" ") + name + "\n\n Preferred load address is " + line;
    text += "  Address         Publics by Value              Rva+Base       Lib:Object\n\n";
    for (const Symbol& symbol : symbols) {
        // The first column is the address without the bias, the later one the address in this
        // process. For a bias of 0x1000 and a file address of 0x234 they are 00000234 and
        // 0000000000001234.
        const int length = std::snprintf(line, sizeof line, " %s:%08llx       %s      %016llx %s   %s\n",
                                         symbol.function ? "0001" : "0002",
                                         static_cast<unsigned long long>(symbol.address - bias), symbol.name,
                                         static_cast<unsigned long long>(symbol.address), symbol.function ? "f" : " ", name);
        // snprintf returns the length the full line would have had, newline included, so this test
        // also drops lines that did not fit the buffer.
        if (length > 0 && length < 256)
            text += line;
    }
    // A new file renamed over the map: a reader never sees half a map, and nothing planted at
    // either name is written through.
    return ReplaceFileContents(mapPath, text.data(), text.size());
}
