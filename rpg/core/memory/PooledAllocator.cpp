#include "rpg/core/memory/PooledAllocator.h"

#include <cstdlib>
#include <new>

namespace {

CPooledAllocator* g_pAllocator = nullptr;
bool g_bExitHandlerSet = false;

void* HeapAllocate(std::size_t bytes)
{
    void* block = std::malloc(bytes ? bytes : 1);
    if (!block) throw std::bad_alloc();
    return block;
}

} // namespace

// ---- CBlockPool -----------------------------------------------------------------------------

CBlockPool::~CBlockPool() { FreeChunks(); }

void CBlockPool::FreeChunks()
{
    while (m_pChunks) {
        ChunkHeader* previous = m_pChunks->m_pPrevious;
        std::free(m_pChunks);
        m_pChunks = previous;
    }
    m_pFree = nullptr;
    m_nTotalBlocks = 0;
}

void CBlockPool::SetBlockSize(std::uint32_t bytes) { m_nBlockSize = bytes < 4 ? 4 : bytes; }

void CBlockPool::SetChunkBytes(std::uint32_t bytes) { m_nBlocksPerChunk = bytes / m_nBlockSize; }

std::size_t CBlockPool::GetStride() const
{
    // A free block holds a link pointer, and pooled objects hold pointers: keep 8-byte alignment.
    return (static_cast<std::size_t>(m_nBlockSize) + 7) & ~std::size_t(7);
}

void* CBlockPool::AllocateBlock()
{
    if (!m_pFree) Grow();
    ++m_nUsedBlocks;
    FreeBlockLink* block = m_pFree;
    m_pFree = block->m_pNext;
    return block;
}

void CBlockPool::FreeBlock(void* block)
{
    --m_nUsedBlocks;
    FreeBlockLink* link = static_cast<FreeBlockLink*>(block);
    link->m_pNext = m_pFree;
    m_pFree = link;
}

void CBlockPool::Grow()
{
    const std::size_t stride = GetStride();
    // The chunk header is padded to 8 bytes so the blocks behind it stay aligned.
    constexpr std::size_t kHeaderBytes = 8;
    static_assert(sizeof(ChunkHeader) <= kHeaderBytes);
    unsigned char* chunk = static_cast<unsigned char*>(HeapAllocate(kHeaderBytes + stride * m_nBlocksPerChunk));

    ChunkHeader* header = reinterpret_cast<ChunkHeader*>(chunk);
    header->m_pPrevious = m_pChunks;
    m_pChunks = header;

    unsigned char* first = chunk + kHeaderBytes;
    for (std::uint32_t i = 0; i < m_nBlocksPerChunk; ++i) {
        FreeBlockLink* block = reinterpret_cast<FreeBlockLink*>(first + i * stride);
        block->m_pNext = (i + 1 < m_nBlocksPerChunk) ? reinterpret_cast<FreeBlockLink*>(first + (i + 1) * stride)
                                                     : nullptr;
    }
    m_pFree = reinterpret_cast<FreeBlockLink*>(first);
    m_nTotalBlocks += m_nBlocksPerChunk;
}

bool CBlockPool::ReleaseChunksIfUnused()
{
    if (m_nUsedBlocks != 0) return false;
    FreeChunks();
    return true;
}

// ---- CPooledAllocator -----------------------------------------------------------------------

CPooledAllocator* CPooledAllocator::GetInstance()
{
    if (!g_pAllocator) {
        g_pAllocator = new (std::nothrow) CPooledAllocator(kDefaultLimit);
        if (g_pAllocator && !g_bExitHandlerSet) {
            g_bExitHandlerSet = true;
            std::atexit(&CPooledAllocator::DestroyAtExit);
        }
    }
    return g_pAllocator;
}

CPooledAllocator::CPooledAllocator(std::uint32_t limit)
    : m_nLimit((limit + 3) & ~3u)
    , m_nClassCount((m_nLimit + 3) / 4 + 1)
    , m_pPools(new CBlockPool[m_nClassCount])
{
    for (std::uint32_t i = 0; i < m_nClassCount; ++i) {
        m_pPools[i].SetBlockSize(4 * i);
        m_pPools[i].SetChunkBytes(kChunkBytes);
    }
}

CPooledAllocator::~CPooledAllocator() { delete[] m_pPools; }

void* CPooledAllocator::Allocate(std::size_t size)
{
    ++m_nAllocations;
    if (size <= m_nLimit) return m_pPools[GetSizeClass(size)].AllocateBlock();
    return HeapAllocate(size);
}

void CPooledAllocator::Free(void* block, std::size_t size)
{
    if (!block) return;
    ++m_nFrees;
    if (size <= m_nLimit)
        m_pPools[GetSizeClass(size)].FreeBlock(block);
    else
        std::free(block);
}

void CPooledAllocator::DestroyAtExit()
{
    CPooledAllocator* allocator = g_pAllocator;
    if (!allocator) return;
    bool allReleased = true;
    for (std::uint32_t i = 0; i < allocator->m_nClassCount; ++i)
        allReleased = allocator->m_pPools[i].ReleaseChunksIfUnused() && allReleased;
    // Blocks still in use may be freed later by static objects destroyed after this handler;
    // the allocator then stays, so those frees land in live pools instead of freed memory.
    if (!allReleased) return;
    delete allocator;
    g_pAllocator = nullptr;
}

void* PooledAlloc(std::size_t size)
{
    CPooledAllocator* allocator = CPooledAllocator::GetInstance();
    if (!allocator) throw std::bad_alloc();
    return allocator->Allocate(size);
}

void PooledFree(void* block, std::size_t size)
{
    if (!block) return;
    CPooledAllocator::GetInstance()->Free(block, size);
}
