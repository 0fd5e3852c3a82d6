/*
 * Reads whole resource files into memory and turns the bytes into a header for a resource slot.
 * vlResourceBlock asks for the file size, allocates that much, then has the loader read and fix up
 * the data, so Create must run before a block can load. The block's header lies over its buffer
 * and its index over the header, which sets the order in which they are dropped.
 */
#include "racing/vlgame/services/ResourceLoader.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/dat/Resource.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/memory/New.h"

namespace {

constexpr std::uint32_t kAlignment = 64;
vlResourceLoader*       g_loader = nullptr;

Stream* OpenResource(const char* name)
{
    datAssetManager* assets = datAssetManager::GetCurrent();
    return assets ? assets->Open("", name, "rsc", false, true) : nullptr;
}

} // namespace

void vlResourceLoader::Create() { g_loader = new ("vlresource", 1) vlResourceLoader; }

void vlResourceLoader::Destroy()
{
    delete g_loader;
    g_loader = nullptr;
}

vlResourceLoader* vlResourceLoader::GetInstance() { return g_loader; }

std::uint32_t vlResourceLoader::FileSize(const char* name)
{
    Stream* stream = OpenResource(name);
    if (!stream)
        return 0;
    const int size = stream->Size();
    stream->Close();
    // An empty file and a failed size query both give 0, just like a file that does not open.
    return size > 0 ? static_cast<std::uint32_t>(size) : 0;
}

std::uint32_t vlResourceLoader::Read(void* buffer, std::uint32_t capacity, const char* name)
{
    Stream* stream = OpenResource(name);
    if (!stream) {
        coreErrorf("Failed to open '%s'", name);
        return 0;
    }
    // The whole file goes into the caller's buffer: one that does not fit is refused rather
    // than read past the buffer's end.
    const int size = stream->Size();
    // The sign is tested before the cast, so the comparison with the capacity sees only positive
    // sizes.
    if (size <= 0 || static_cast<std::uint32_t>(size) > capacity || !buffer) {
        coreErrorf("vlResourceLoader::Load - '%s' has %d bytes, the buffer %u", name, size, capacity);
        stream->Close();
        return 0;
    }
    const bool read = stream->Read(buffer, size) == size;
    stream->Close();
    if (!read) {
        coreErrorf("vlResourceLoader::Load - failed to read '%s'", name);
        return 0;
    }
    return static_cast<std::uint32_t>(size);
}

datResourceHeader* vlResourceLoader::Load(void* buffer, std::uint32_t capacity, const char* name, int slot)
{
    const std::uint32_t size = Read(buffer, capacity, name);
    if (size == 0)
        return nullptr;
    // The slot's present header is noted before the fix-up and bound again afterwards, so loading
    // does not change what the slot names.
    datResourceHeader* previous = datResourceHeader::InSlot(slot);
    datResourceHeader* header = datResourceHeader::FromBytes(static_cast<std::uint8_t*>(buffer), size, slot);
    datResourceHeader::Bind(slot, previous);
    return header;
}

bool vlResourceBlock::Load(const char* name, int slot, const char* indexName)
{
    // Whatever the block held goes first, so a failed load leaves it empty rather than with its
    // old contents.
    Free();
    vlResourceLoader* loader = vlResourceLoader::GetInstance();
    if (!loader)
        return false;
    const std::uint32_t size = vlResourceLoader::FileSize(name);
    if (size == 0) {
        coreErrorf("Failed to open '%s'", name);
        return false;
    }
    m_buffer = memAllocAligned(size, kAlignment, "vlresource", __LINE__);
    m_capacity = size;
    m_header = loader->Load(m_buffer, m_capacity, name, slot);
    if (!m_header) {
        Free();
        return false;
    }
    // The result does not depend on the index; HasIndex tells whether there is one.
    if (indexName)
        m_index = datResourceIndex::Load(indexName, m_header);
    return true;
}

// The capacity stays that of the first load: a block made for 1000 bytes refuses a file of 1001.
// The index is dropped and not rebuilt. After a failed read the buffer remains but IsLoaded is
// false.
bool vlResourceBlock::Reload(const char* name, int slot)
{
    vlResourceLoader* loader = vlResourceLoader::GetInstance();
    if (!loader || !m_buffer)
        return false;
    UnloadIndex();
    // The old header lies in the buffer, so it must be deleted before the new bytes overwrite it.
    delete m_header;
    m_header = loader->Load(m_buffer, m_capacity, name, slot);
    return m_header != nullptr;
}

void vlResourceBlock::UnloadIndex()
{
    if (m_index)
        m_index->Unload();
    m_index = nullptr;
}

// Index, header and buffer go in that order because each rests on the next. Clearing the members
// lets this run again on an empty block, as Load and the destructor may do.
void vlResourceBlock::Free()
{
    UnloadIndex();
    delete m_header;
    m_header = nullptr;
    if (m_buffer)
        memFreeAligned(m_buffer);
    m_buffer = nullptr;
    m_capacity = 0;
}
