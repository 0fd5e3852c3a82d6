/*
 * Finds the version block in a program file's bytes and serves it through the Windows version
 * calls. FindVersionBlock picks the PE or the ELF reader by the first two bytes, then trims the
 * result to the length the block states for itself. The size and copy calls each read the whole
 * file again and keep nothing between them, while VerQueryValueA works only on the caller's copy.
 * File offsets pass through Read or Slice, which answer nullopt when the range leaves the buffer,
 * and that nullopt is carried up as "no version".
 */
#include "platform/shell/VersionInfo.h"

#include "platform/win32/files/Files.h"
#include "platform/win32/system/LastError.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
constexpr std::uint32_t kResourceVersion = 16;  // RT_VERSION
constexpr std::string_view kElfSection   = ".rsrc_version";

using Bytes = std::span<const std::uint8_t>;

// Little-endian reads that answer nothing past the end.
std::optional<std::uint32_t> Read(Bytes bytes, std::uint64_t at, int width)
{
    // Testing `at` first keeps the subtraction from wrapping. With 10 bytes, a 4-byte read at 8
    // fails because only 2 remain.
    if (at > bytes.size() || bytes.size() - at < static_cast<std::uint64_t>(width))
        return std::nullopt;
    std::uint64_t value = 0;
    // Starts from the highest byte, so the bytes 5C 00 give 0x005C.
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | bytes[at + static_cast<std::uint64_t>(i)];
    return static_cast<std::uint32_t>(value);
}

std::optional<std::uint64_t> Read64(Bytes bytes, std::uint64_t at)
{
    const auto low = Read(bytes, at, 4), high = Read(bytes, at + 4, 4);
    if (!low || !high)
        return std::nullopt;
    return static_cast<std::uint64_t>(*high) << 32 | *low;
}

// An ELF address or size field: 8 bytes in a 64-bit file, 4 in a 32-bit one.
std::optional<std::uint64_t> ReadElfWord(Bytes bytes, std::uint64_t at, bool wide)
{
    if (wide)
        return Read64(bytes, at);
    const auto narrow = Read(bytes, at, 4);
    if (!narrow)
        return std::nullopt;
    return *narrow;
}

// Compares the size with what remains instead of adding it to `at`, since a sum of two 64-bit
// values from a file could wrap.
std::optional<Bytes> Slice(Bytes bytes, std::uint64_t at, std::uint64_t size)
{
    if (at > bytes.size() || bytes.size() - at < size)
        return std::nullopt;
    return bytes.subspan(static_cast<size_t>(at), static_cast<size_t>(size));
}

// PE: the resource tree's RT_VERSION entry, first name, first language.
class PeFile {
public:
    explicit PeFile(Bytes bytes) : m_bytes(bytes) {}

    std::optional<Bytes> VersionBlock() const
    {
        const auto header = Read(m_bytes, 0x3C, 4);
        if (!header || Read(m_bytes, *header, 4) != 0x00004550u)  // "PE\0\0"
            return std::nullopt;
        // The COFF header follows the 4-byte signature and is 20 bytes long, with the section
        // count at 2 and the optional header's size at 16.
        const std::uint64_t coff = *header + 4;
        const auto sections = Read(m_bytes, coff + 2, 2);
        const auto optionalSize = Read(m_bytes, coff + 16, 2);
        const std::uint64_t optional = coff + 20;
        const auto magic = Read(m_bytes, optional, 2);
        if (!sections || !optionalSize || !magic || (*magic != 0x10B && *magic != 0x20B))
            return std::nullopt;
        // The data directories start at 96 in PE32 and at 112 in PE32+, with their count in the 4
        // bytes before them. The resource directory is the third 8-byte entry, at 16, so at least
        // 3 entries and 24 bytes must lie inside the optional header.
        const std::uint64_t directories = optional + (*magic == 0x10B ? 96 : 112);
        const auto count = Read(m_bytes, directories - 4, 4);
        if (!count || *count < 3 || directories + 24 > optional + *optionalSize)
            return std::nullopt;
        const auto resourceRva = Read(m_bytes, directories + 16, 4);
        // The section table comes right after the optional header. Both members must be set before
        // OffsetOf is called, as it searches that table.
        m_sectionTable = optional + *optionalSize;
        m_sectionCount = *sections;
        if (!resourceRva)
            return std::nullopt;
        const auto base = OffsetOf(*resourceRva);
        if (!base)
            return std::nullopt;

        // The tree has three levels: type, name and language. Only the type is matched by id;
        // below it the first entry is taken. The top bit of an offset word marks a further
        // directory, and the other bits count from the start of the resource data, not from the
        // current directory.
        std::optional<std::uint32_t> entry = FindEntry(*base, 0, kResourceVersion);
        for (int level = 1; entry && level < 3; ++level) {
            if (!(*entry & 0x80000000u))
                return std::nullopt;  // a directory is needed on the way down
            entry = FindEntry(*base, *entry & 0x7FFFFFFFu, std::nullopt);
        }
        // After the language level the word must point to a data entry, so a set top bit here
        // means a tree deeper than expected.
        if (!entry || (*entry & 0x80000000u))
            return std::nullopt;
        // The data entry gives an image address, unlike the tree's own offsets, so it needs
        // OffsetOf again.
        const auto dataRva = Read(m_bytes, *base + *entry, 4);
        const auto size = Read(m_bytes, *base + *entry + 4, 4);
        const auto data = dataRva ? OffsetOf(*dataRva) : std::nullopt;
        if (!data || !size)
            return std::nullopt;
        return Slice(m_bytes, *data, *size);
    }

private:
    // The entry of the directory at `base + directory` with id `id` (any first one when none
    // is given); answers its data offset word.
    std::optional<std::uint32_t> FindEntry(std::uint64_t base, std::uint64_t directory,
                                           std::optional<std::uint32_t> id) const
    {
        // A directory has a 16-byte header ending in the counts of named and numbered entries,
        // followed by 8-byte entries, named ones first.
        const auto named = Read(m_bytes, base + directory + 12, 2);
        const auto ids = Read(m_bytes, base + directory + 14, 2);
        if (!named || !ids)
            return std::nullopt;
        const std::uint32_t total = *named + *ids;
        for (std::uint32_t i = 0; i < total; ++i) {
            const std::uint64_t at = base + directory + 16 + 8ull * i;
            const auto name = Read(m_bytes, at, 4);
            const auto offset = Read(m_bytes, at + 4, 4);
            if (!name || !offset)
                return std::nullopt;
            // A set top bit means the entry is named by a string, which can't match a numeric id.
            if (!id || (!(*name & 0x80000000u) && *name == *id))
                return offset;
        }
        return std::nullopt;
    }

    // Turns an image address into a file offset through the section that covers it. For a section
    // at address 0x1000 with raw data at 0x200, the address 0x1058 gives 0x258.
    std::optional<std::uint64_t> OffsetOf(std::uint32_t rva) const
    {
        for (std::uint32_t i = 0; i < m_sectionCount; ++i) {
            const std::uint64_t at = m_sectionTable + 40ull * i;
            const auto virtualSize = Read(m_bytes, at + 8, 4);
            const auto address = Read(m_bytes, at + 12, 4);
            const auto rawSize = Read(m_bytes, at + 16, 4);
            const auto raw = Read(m_bytes, at + 20, 4);
            if (!virtualSize || !address || !rawSize || !raw)
                return std::nullopt;
            const std::uint64_t span = *virtualSize > *rawSize ? *virtualSize : *rawSize;
            if (rva >= *address && rva - *address < span) {
                // A section can be larger in memory than in the file. Addresses in that tail have
                // no bytes to read.
                if (rva - *address >= *rawSize)
                    return std::nullopt;
                return static_cast<std::uint64_t>(*raw) + (rva - *address);
            }
        }
        return std::nullopt;
    }

    // A view only: the caller's buffer must outlive this object and the block it returns.
    Bytes                 m_bytes;
    // Mutable because the const VersionBlock fills them in; while the count is 0, OffsetOf finds
    // nothing.
    mutable std::uint64_t m_sectionTable = 0;
    mutable std::uint32_t m_sectionCount = 0;
};

// ELF (32 or 64 bits, little-endian): the section named ".rsrc_version".
std::optional<Bytes> ElfVersionBlock(Bytes bytes)
{
    // The size check covers the direct indexing of bytes 4 and 5 here, which give the word size (1
    // for 32 bits, 2 for 64) and the byte order (1 for little-endian).
    if (bytes.size() < 16 || std::memcmp(bytes.data(), "\x7F" "ELF", 4) != 0 || bytes[5] != 1)
        return std::nullopt;
    const bool wide = bytes[4] == 2;
    if (!wide && bytes[4] != 1)
        return std::nullopt;
    const auto tableAt = wide ? Read64(bytes, 0x28) : std::optional<std::uint64_t>(Read(bytes, 0x20, 4).value_or(0));
    const auto entrySize = Read(bytes, wide ? 0x3A : 0x2E, 2);
    const auto count = Read(bytes, wide ? 0x3C : 0x30, 2);
    const auto namesIndex = Read(bytes, wide ? 0x3E : 0x32, 2);
    // The name table's index must be a real section, and an entry must be at least as large as a
    // section header, 64 or 40 bytes. Larger entries are fine, as the stride below uses the file's
    // own size.
    if (!tableAt || !entrySize || !count || !namesIndex || *namesIndex >= *count || *entrySize < (wide ? 64u : 40u))
        return std::nullopt;

    struct Section {
        std::uint32_t name, type;
        std::uint64_t offset, size;
    };
    auto section = [&](std::uint32_t index) -> std::optional<Section> {
        const std::uint64_t at = *tableAt + static_cast<std::uint64_t>(index) * *entrySize;
        const auto name = Read(bytes, at, 4);
        const auto type = Read(bytes, at + 4, 4);
        const auto offset = ReadElfWord(bytes, at + (wide ? 0x18 : 0x10), wide);
        const auto size = ReadElfWord(bytes, at + (wide ? 0x20 : 0x14), wide);
        if (!name || !type || !offset || !size)
            return std::nullopt;
        return Section{*name, *type, *offset, *size};
    };
    const auto names = section(*namesIndex);
    if (!names)
        return std::nullopt;
    const auto nameTable = Slice(bytes, names->offset, names->size);
    if (!nameTable)
        return std::nullopt;
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto candidate = section(i);
        // A NOBITS section takes no space in the file. A bad header or name offset skips just that
        // section, and the offset check keeps the subspan below valid.
        if (!candidate || candidate->type == 8 /* SHT_NOBITS */ || candidate->name >= nameTable->size())
            continue;
        const Bytes rest = nameTable->subspan(candidate->name);
        const std::string_view name(reinterpret_cast<const char*>(rest.data()), rest.size());
        // With no terminator before the table's end, find gives npos and the name is all that
        // remains.
        if (name.substr(0, name.find('\0')) == kElfSection)
            return Slice(bytes, candidate->offset, candidate->size);
    }
    return std::nullopt;
}

std::vector<std::uint8_t> ReadWholeFile(const char* fileName)
{
    std::vector<std::uint8_t> bytes;
    HANDLE file = CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    // A file that can't be opened gives the same empty vector as one with no bytes.
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    std::uint8_t block[65536];
    DWORD got = 0;
    while (ReadFile(file, block, sizeof block, &got, nullptr) && got > 0)
        bytes.insert(bytes.end(), block, block + got);
    CloseHandle(file);
    return bytes;
}

std::optional<std::vector<std::uint8_t>> VersionBlockOfFile(const char* fileName)
{
    const std::vector<std::uint8_t> bytes = ReadWholeFile(fileName);
    const std::optional<Bytes> block = FindVersionBlock(bytes);
    if (!block) {
        SetLastError(bytes.empty() ? ERROR_FILE_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
        return std::nullopt;
    }
    // The block points into `bytes`, which dies with this call, so the caller gets a copy.
    return std::vector<std::uint8_t>(block->begin(), block->end());
}

} // namespace

std::optional<std::span<const std::uint8_t>> FindVersionBlock(std::span<const std::uint8_t> file)
{
    const std::optional<Bytes> found = file.size() >= 2 && file[0] == 'M' && file[1] == 'Z'
                                           ? PeFile(file).VersionBlock()
                                           : ElfVersionBlock(file);
    // The block's own length (its first word) must fit in what holds it.
    const auto length = found ? Read(*found, 0, 2) : std::nullopt;
    // Three 16-bit words open the block, hence the minimum of 6. A holder may be larger than its
    // block: 96 bytes around a block stating 92 give the first 92.
    if (!length || *length < 6 || *length > found->size())
        return std::nullopt;
    return found->first(*length);
}

DWORD GetFileVersionInfoSizeA(const char* fileName, DWORD* handle)
{
    if (handle)
        *handle = 0;
    const auto block = fileName ? VersionBlockOfFile(fileName) : std::nullopt;
    return block ? static_cast<DWORD>(block->size()) : 0;
}

BOOL GetFileVersionInfoA(const char* fileName, DWORD /*handle*/, DWORD size, void* data)
{
    const auto block = fileName && data ? VersionBlockOfFile(fileName) : std::nullopt;
    if (!block)
        return FALSE;
    // The smaller size wins, so a short buffer gets a cut-off block and a larger one keeps its
    // remaining bytes unchanged.
    std::memcpy(data, block->data(), block->size() < size ? block->size() : size);
    return TRUE;
}

BOOL VerQueryValueA(const void* block, const char* subBlock, void** value, UINT* length)
{
    if (!block || !subBlock || !value || !length || std::strcmp(subBlock, "\\") != 0)
        return FALSE;
    // The block is read in place, and the answer points into it, so the caller must keep it alive
    // while using the value.
    const auto* bytes = static_cast<const std::uint8_t*>(block);
    // The block's own length bounds every read below (FindVersionBlock checked it).
    const std::uint32_t total = bytes[0] | bytes[1] << 8;
    const Bytes whole(bytes, total);
    constexpr char key[] = "VS_VERSION_INFO";
    const auto valueLength = Read(whole, 2, 2);
    if (!valueLength || *valueLength < sizeof(VS_FIXEDFILEINFO))
        return FALSE;
    // The key is stored as 16-bit characters from offset 6. sizeof counts the terminator, so 16
    // characters are compared, up to offset 38.
    for (size_t i = 0; i < sizeof key; ++i) {
        if (Read(whole, 6 + 2 * i, 2) != static_cast<std::uint32_t>(static_cast<std::uint8_t>(key[i])))
            return FALSE;
    }
    // Rounds the key's end up to a multiple of 4: 6 + 32 + 3 is 41, and clearing the low two bits
    // gives 40.
    const std::uint64_t at = (6 + 2 * sizeof key + 3) & ~3ull;
    if (Read(whole, at, 4) != VS_FFI_SIGNATURE || total < at + sizeof(VS_FIXEDFILEINFO))
        return FALSE;
    *value  = const_cast<std::uint8_t*>(bytes + at);
    *length = sizeof(VS_FIXEDFILEINFO);
    return TRUE;
}
