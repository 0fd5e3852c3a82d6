/*
 * Holds the out-of-line half of the allocator: pools that grow by whole chunks, chunks given back,
 * and the C-heap route for sizes above the limit. A pool with no free block takes one chunk,
 * pushes it on its chunk list and threads the chunk's blocks into a free list, which the inline
 * code then pops and pushes. A pool's chunks go back only all together, when the pool is destroyed
 * or has no block in use.
 */
#include "rpg/core/memory/PooledAllocator.h"

#include <cstdlib>
#include <new>

constinit CProgramAllocator g_ProgramAllocator;

namespace {

void* HeapAllocate(std::size_t bytes)
{
    // malloc(0) may return null without having failed, so zero is asked for as one byte and null
    // here means exhaustion.
    void* block = std::malloc(bytes ? bytes : 1);
    if (!block) throw std::bad_alloc();
    return block;
}

void ReleaseProgramChunksAtExit() { CPooledAllocator::GetInstance()->ReleaseUnusedChunks(); }

// The exit handler is registered when the first chunk is obtained, so it runs after the
// destructors of every static object made after that point.
void RegisterExitHandlerOnce()
{
    static bool s_bRegistered = false;
    if (s_bRegistered) return;
    s_bRegistered = true;
    std::atexit(&ReleaseProgramChunksAtExit);
}

} // namespace

// ---- CBlockPool -----------------------------------------------------------------------------

CBlockPool::~CBlockPool() { FreeChunks(); }

void CBlockPool::FreeChunks()
{
    // The link to the older chunk lies inside the chunk itself, so it is read before the chunk is
    // freed.
    while (m_pChunks) {
        ChunkHeader* previous = m_pChunks->m_pPrevious;
        std::free(m_pChunks);
        m_pChunks = previous;
    }
    // The free list pointed into those chunks; left null, it makes the next allocation grow the
    // pool again.
    m_pFree = nullptr;
    m_nTotalBlocks = 0;
}

// Sizes 4, 12 and 500 give strides of 8, 16 and 504, so the 1000 blocks of a 4-byte class fill
// 8000 bytes behind the header.
std::size_t CBlockPool::GetStride() const
{
    // A free block holds a link pointer, and pooled objects hold pointers: keep 8-byte alignment.
    return (static_cast<std::size_t>(m_nBlockSize) + 7) & ~std::size_t(7);
}

// Expects an empty free list, since m_pFree is overwritten. If the C heap is exhausted the throw
// comes before any field changes, so the pool stays as it was.
void CBlockPool::Grow()
{
    RegisterExitHandlerOnce();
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
    if (GetUsedBlocks() != 0) return false;
    FreeChunks();
    return true;
}

// ---- CPooledAllocator -----------------------------------------------------------------------

CPooledAllocator::CPooledAllocator(std::uint32_t limit)
    : m_nLimit((limit + 3) & ~3u)
    , m_nClassCount((m_nLimit + 3) / 4 + 1)
    , m_pPools(new CBlockPool[m_nClassCount])
    , m_bOwnsPools(true)
{
    for (std::uint32_t i = 0; i < m_nClassCount; ++i) {
        // The block size must be set first, because SetChunkBytes divides by it and it starts at
        // 0.
        m_pPools[i].SetBlockSize(4 * i);
        m_pPools[i].SetChunkBytes(kChunkBytes);
    }
}

CPooledAllocator::~CPooledAllocator()
{
    if (m_bOwnsPools) delete[] m_pPools;
}

void* CPooledAllocator::AllocateFromHeap(std::size_t size)
{
    void* block = HeapAllocate(size);
    // Counted after the request, so one that threw is not counted.
    ++m_nHeapAllocations;
    return block;
}

void CPooledAllocator::FreeToHeap(void* block)
{
    ++m_nHeapFrees;
    std::free(block);
}

std::uint64_t CPooledAllocator::GetAllocationCount() const
{
    std::uint64_t count = m_nHeapAllocations;
    for (std::uint32_t i = 0; i < m_nClassCount; ++i) count += m_pPools[i].GetTakenCount();
    return count;
}

std::uint64_t CPooledAllocator::GetFreeCount() const
{
    std::uint64_t count = m_nHeapFrees;
    for (std::uint32_t i = 0; i < m_nClassCount; ++i) count += m_pPools[i].GetGivenBackCount();
    return count;
}

void CPooledAllocator::ReleaseUnusedChunks()
{
    for (std::uint32_t i = 0; i < m_nClassCount; ++i) m_pPools[i].ReleaseChunksIfUnused();
}
