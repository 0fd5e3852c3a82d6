#include "racing/zel/src/dat/Resource.h"

#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Pager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/memory/New.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <strings.h>

namespace {

struct Handler {
    std::uint32_t      type;
    datResourceHandler handler;
    Handler*           next;
};

Handler*           g_handlers = nullptr;
datResourceHeader* g_slots[datResourceHeader::kSlots] = {};
datResourceIndex*  g_indexes = nullptr;

datResourceHandler HandlerFor(std::uint32_t type)
{
    for (Handler* h = g_handlers; h; h = h->next)
        if (h->type == type)
            return h->handler;
    return nullptr;
}

// Reads a whole file opened through the current asset manager into aligned memory.
std::uint8_t* ReadWhole(const char* name, const char* extension, std::uint32_t* size)
{
    datAssetManager* assets = datAssetManager::GetCurrent();
    Stream* stream = assets ? assets->Open("", name, extension, false, true) : nullptr;
    if (!stream) {
        coreErrorf("Failed to open '%s'", name);
        return nullptr;
    }
    const int length = stream->Size();
    auto* bytes = length > 0 ? static_cast<std::uint8_t*>(memAllocAligned(length, 64, "resource.cpp", __LINE__)) : nullptr;
    const bool ok = bytes && stream->Read(bytes, length) == length;
    stream->Close();
    if (!ok) {
        memFreeAligned(bytes);
        coreErrorf("Failed to read '%s'", name);
        return nullptr;
    }
    *size = static_cast<std::uint32_t>(length);
    return bytes;
}

void Chars(std::uint32_t type, char out[5])
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>(type >> (8 * i));
    out[4] = '\0';
}

} // namespace

// ---- resource files -------------------------------------------------------------------------

void datResourceHeader::RegisterHandler(std::uint32_t type, datResourceHandler handler)
{
    for (Handler* h = g_handlers; h; h = h->next)
        if (h->type == type) {
            h->handler = handler;
            return;
        }
    g_handlers = new ("resource.cpp", __LINE__) Handler{type, handler, g_handlers};
}

void datResourceHeader::ClearHandlers()
{
    while (g_handlers) {
        Handler* next = g_handlers->next;
        delete g_handlers;
        g_handlers = next;
    }
}

datResourceHeader::~datResourceHeader()
{
    if (m_ownsBytes)
        memFreeAligned(m_bytes);
}

datResourceHeader* datResourceHeader::InSlot(int slot) { return slot >= 0 && slot < kSlots ? g_slots[slot] : nullptr; }

void datResourceHeader::Bind(int slot, datResourceHeader* header)
{
    if (slot >= 0 && slot < kSlots)
        g_slots[slot] = header;
}

void datResourceHeader::Unload(int slot)
{
    if (slot < 0 || slot >= kSlots)
        return;
    delete g_slots[slot];
    g_slots[slot] = nullptr;
}

bool datResourceHeader::FixUp()
{
    // The header word, the count and the end offset that closes even an empty table.
    if (m_size < 12) {
        coreErrorf("datResourceHeader - file too short");
        return false;
    }
    const std::uint32_t count = coreLoadU32(m_bytes + 4);
    if (count > (m_size - 12) / 8) {
        coreErrorf("datResourceHeader - %u entries do not fit the file", count);
        return false;
    }
    // Offsets must rise and stay inside the file, so every size is sound.
    for (std::uint32_t i = 0; i <= count; ++i) {
        const std::uint32_t offset = coreLoadU32(m_bytes + 8 + 8 * i);
        if (offset > m_size || (i > 0 && offset < coreLoadU32(m_bytes + 8 * i))) {
            coreErrorf("datResourceHeader - entry %u lies outside the file", i);
            return false;
        }
    }
    std::memcpy(m_bytes, "rsc", 4);
    m_count = static_cast<int>(count);
    std::uintptr_t base = reinterpret_cast<std::uintptr_t>(m_bytes);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* e = m_bytes + 8 + 8 * i;
        const std::uint32_t offset = coreLoadU32(e), type = coreLoadU32(e + 4);
        if (type == 0) {
            base -= offset;
            continue;
        }
        if (type < 256)
            continue;
        datResourceHandler handler = HandlerFor(type);
        if (!handler) {
            char c[5];
            Chars(type, c);
            coreFatalf("Unknown resource %c%c%c%c", c[0], c[1], c[2], c[3]);
            return false;
        }
        const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(m_bytes) + offset;
        handler({m_bytes + offset, static_cast<std::uint32_t>(address - base), coreLoadU32(e + 8) - offset, 0});
    }
    g_slots[m_slot] = this;
    m_ready = true;
    return true;
}

datResourceHeader* datResourceHeader::Load(const char* name, int slot)
{
    if (slot < 0 || slot >= kSlots)
        return nullptr;
    std::unique_ptr<datResourceHeader> header(new ("resource.cpp", __LINE__) datResourceHeader);
    header->m_slot = slot;
    header->m_bytes = ReadWhole(name, "rsc", &header->m_size);
    if (!header->m_bytes || !header->FixUp())
        return nullptr;
    return header.release();
}

datResourceHeader* datResourceHeader::FromBytes(std::uint8_t* bytes, std::uint32_t size, int slot)
{
    if (slot < 0 || slot >= kSlots || !bytes)
        return nullptr;
    std::unique_ptr<datResourceHeader> header(new ("resource.cpp", __LINE__) datResourceHeader);
    header->m_slot = slot;
    header->m_ownsBytes = false;
    header->m_bytes = bytes;
    header->m_size = size;
    if (!header->FixUp())
        return nullptr;
    return header.release();
}

void datResourceHeader::OnPaged(void* buffer, void* user)
{
    // A null buffer: the pager gave up on the read, so the bytes are not the file's and the
    // resources stay unready.
    if (buffer == nullptr)
        return;
    auto* header = static_cast<datResourceHeader*>(user);
    header->FixUp();
}

datResourceHeader* datResourceHeader::LoadPaged(const datPageFile* file, int slot, void* buffer)
{
    if (slot < 0 || slot >= kSlots)
        return nullptr;
    auto* header = new ("resource.cpp", __LINE__) datResourceHeader;
    header->m_slot = slot;
    header->m_size = file->sectorCount * datPager::kSectorSize;
    header->m_ownsBytes = buffer == nullptr;
    header->m_bytes = buffer ? static_cast<std::uint8_t*>(buffer)
                             : static_cast<std::uint8_t*>(memAllocAligned(header->m_size, 64, "resource.cpp", __LINE__));
    std::memset(header->m_bytes, 0, 8);
    if (!datPager::Schedule(file, 0, file->sectorCount, header->m_bytes, OnPaged, header)) {
        delete header;
        return nullptr;
    }
    return header;
}

void* datResourceHeader::Translate(int index, std::uint32_t type) const
{
    if (index == 0 || !m_ready)
        return nullptr;
    const int entry = index < 0 ? m_count + index : index - 1;
    if (entry < 0 || entry >= m_count) {
        coreErrorf("datResourceHeader::Translate(%d) - no such resource", index);
        return nullptr;
    }
    const std::uint8_t* e = m_bytes + 8 + 8 * entry;
    if (coreLoadU32(e + 4) != type) {
        char want[5], got[5];
        Chars(type, want);
        Chars(coreLoadU32(e + 4), got);
        coreFatalf("datResourceHeader::Translate(%d) - Expected %c%c%c%c, got %c%c%c%c", index, want[0], want[1],
                   want[2], want[3], got[0], got[1], got[2], got[3]);
        return nullptr;
    }
    return m_bytes + coreLoadU32(e);
}

std::uint32_t datResourceHeader::SizeOf(int index) const
{
    if (index <= 0 || index > m_count || !m_ready)
        return 0;
    const std::uint8_t* e = m_bytes + 8 + 8 * (index - 1);
    return coreLoadU32(e + 8) - coreLoadU32(e);
}

std::uint32_t datResourceHeader::TypeOf(int index) const
{
    if (index <= 0 || index > m_count || !m_ready)
        return 0;
    return coreLoadU32(m_bytes + 8 + 8 * (index - 1) + 4);
}

int datResourceHeader::IndexOf(const void* address) const
{
    for (int i = 0; i < m_count; ++i)
        if (m_bytes + coreLoadU32(m_bytes + 8 + 8 * i) == address)
            return i + 1;
    return 0;
}

// ---- name indexes ---------------------------------------------------------------------------

datResourceIndex::~datResourceIndex() { memFreeAligned(m_bytes); }

const char* datResourceIndex::NameAt(int entry) const
{
    return reinterpret_cast<const char*>(m_bytes) + coreLoadU32(m_bytes + 24 + 12 * entry);
}

datResourceIndex* datResourceIndex::Load(const char* name, datResourceHeader* header)
{
    std::uint32_t size = 0;
    std::uint8_t* bytes = ReadWhole(name, "rnt", &size);
    if (!bytes)
        return nullptr;
    const std::uint32_t count = size >= 24 ? coreLoadU32(bytes + 4) : 0;
    bool ok = size >= 24 && count <= (size - 24) / 12;
    for (std::uint32_t i = 0; ok && i < count; ++i) {
        const std::uint32_t offset = coreLoadU32(bytes + 24 + 12 * i);
        ok = offset < size && std::memchr(bytes + offset, 0, size - offset) != nullptr;
    }
    if (!ok) {
        coreErrorf("datResourceIndex - '%s' is damaged", name);
        memFreeAligned(bytes);
        return nullptr;
    }
    auto* index = new ("resource.cpp", __LINE__) datResourceIndex;
    index->m_bytes = bytes;
    index->m_size = size;
    index->m_count = static_cast<int>(count);
    index->m_header = header;
    index->m_next = g_indexes;
    g_indexes = index;
    return index;
}

void datResourceIndex::Unload()
{
    for (datResourceIndex** link = &g_indexes; *link; link = &(*link)->m_next) {
        if (*link == this) {
            *link = m_next;
            break;
        }
    }
    delete this;
}

void* datResourceIndex::Find(const char* name, std::uint32_t type, std::uint32_t* size)
{
    if (!g_indexes)   // the usual case outside resource loads: nothing to look through
        return nullptr;
    // The base name: no drive or folders, nothing from the first ".", lower case.
    const char* start = name;
    for (const char* p = name; *p; ++p)
        if (*p == '/' || *p == '\\' || *p == ':')
            start = p + 1;
    char base[256];
    int length = 0;
    for (const char* p = start; *p && *p != '.' && length < 255; ++p)
        base[length++] = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    base[length] = '\0';

    for (datResourceIndex* index = g_indexes; index; index = index->m_next) {
        int low = 0, high = index->m_count - 1;
        while (low <= high) {
            const int middle = low + (high - low) / 2;
            int order = ::strcasecmp(base, index->NameAt(middle));
            const std::uint32_t entryType = coreLoadU32(index->m_bytes + 24 + 12 * middle + 4);
            if (order == 0)
                order = type < entryType ? -1 : type > entryType ? 1 : 0;
            if (order == 0) {
                const int id = static_cast<int>(coreLoadU32(index->m_bytes + 24 + 12 * middle + 8) & 0x3FFF);
                if (!index->m_header)
                    return nullptr;
                // The index is data of its own: an entry naming a resource of another type would
                // make the translation fatal.
                if (index->m_header->TypeOf(id) != type) {
                    char want[5];
                    Chars(type, want);
                    coreErrorf("datResourceIndex - '%s' as %s names resource %d of another type", base, want, id);
                    return nullptr;
                }
                if (size)
                    *size = index->m_header->SizeOf(id);
                return index->m_header->Translate(id, type);
            }
            if (order < 0)
                high = middle - 1;
            else
                low = middle + 1;
        }
    }
    return nullptr;
}

bool datResourceIndex::AnyLoaded() { return g_indexes != nullptr; }

const char* datResourceIndex::NameOf(const void* address, std::uint32_t* type)
{
    for (datResourceIndex* index = g_indexes; index; index = index->m_next) {
        if (!index->m_header)
            continue;
        const int id = index->m_header->IndexOf(address);
        if (!id)
            continue;
        for (int i = 0; i < index->m_count; ++i) {
            const std::uint8_t* e = index->m_bytes + 24 + 12 * i;
            if (static_cast<int>(coreLoadU32(e + 8) & 0x3FFF) == id) {
                if (type)
                    *type = coreLoadU32(e + 4);
                return index->NameAt(i);
            }
        }
    }
    return nullptr;
}
