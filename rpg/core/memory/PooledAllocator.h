#pragma once
// CPooledAllocator, CBlockPool
//
// The global small-object allocator. Requests of up to 500 bytes are served from one free list
// per size class (class i holds blocks of 4 * i bytes, at least 4); larger ones go to the C heap.
// Blocks carry no header: the caller passes the requested size (or any size of the same class)
// back when freeing. Pools obtain chunks of about 4000 bytes and never return one while the
// program runs; freed blocks are reused last-freed-first.
//
// Contract: main thread only (no locks). Blocks are aligned to 8 bytes. On 64-bit builds a free
// block must hold a pointer, so blocks are laid out on an 8-byte stride inside a chunk; the
// counts of the size classes (blocks per chunk, totals) are those of the 4-byte layout.
// Exhaustion of the C heap throws std::bad_alloc, as operator new does.
//
// The program's allocator (GetInstance, PooledAlloc, PooledFree) and its pools live in static
// storage and are initialised at compile time, so they work from the first static constructor
// that allocates, and they are never destroyed, so they outlive every static destructor. At exit
// a handler gives back the chunks of every pool that has no block in use; the pools stay usable,
// so a block freed (or taken) by a later exit-time destructor still lands in a live pool.
// Allocation and free of pooled sizes are inline: a few instructions, no call.
//
// The counters (GetAllocationCount, GetFreeCount) let tests assert that a piece of code
// allocated nothing. Each pool counts its own blocks taken and given back and the allocator its
// C-heap requests; the counters are the sums, so no call updates a counter shared by all sizes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

class CBlockPool {
public:
    constexpr CBlockPool() = default;
    constexpr CBlockPool(std::uint32_t blockBytes, std::uint32_t chunkBytes)
        : m_nBlockSize(LeastBlockSize(blockBytes)), m_nBlocksPerChunk(chunkBytes / m_nBlockSize)
    {
    }
    ~CBlockPool();
    CBlockPool(const CBlockPool&) = delete;
    CBlockPool& operator=(const CBlockPool&) = delete;

    void  SetBlockSize(std::uint32_t bytes) { m_nBlockSize = LeastBlockSize(bytes); } // at least 4
    void  SetChunkBytes(std::uint32_t bytes) { m_nBlocksPerChunk = bytes / m_nBlockSize; }
    void* AllocateBlock();
    void  FreeBlock(void* block);
    void  Grow();                             // one more chunk, its blocks become the free list

    std::uint32_t GetBlockSize() const      { return m_nBlockSize; }
    std::uint32_t GetBlocksPerChunk() const { return m_nBlocksPerChunk; }
    std::uint32_t GetTotalBlocks() const    { return m_nTotalBlocks; }
    std::uint32_t GetUsedBlocks() const     { return static_cast<std::uint32_t>(m_nTaken - m_nGivenBack); }
    std::uint64_t GetTakenCount() const     { return m_nTaken; }     // AllocateBlock calls so far
    std::uint64_t GetGivenBackCount() const { return m_nGivenBack; } // FreeBlock calls so far

    // Gives the chunks back to the C heap when no block is in use; false (chunks kept) otherwise.
    bool ReleaseChunksIfUnused();

private:
    struct FreeBlockLink { FreeBlockLink* m_pNext; };
    struct ChunkHeader   { ChunkHeader* m_pPrevious; };

    static constexpr std::uint32_t LeastBlockSize(std::uint32_t bytes) { return bytes < 4 ? 4 : bytes; }

    std::size_t GetStride() const;
    void        FreeChunks();

    // The fields that allocation and free touch come first. Blocks in use are the blocks taken
    // less the blocks given back, so each path updates one counter, in its own pool.
    FreeBlockLink* m_pFree           = nullptr;  // borrowed: into the chunks
    std::uint64_t  m_nTaken          = 0;
    std::uint64_t  m_nGivenBack      = 0;
    ChunkHeader*   m_pChunks         = nullptr; // owned: newest first
    std::uint32_t  m_nBlockSize      = 0;
    std::uint32_t  m_nBlocksPerChunk = 64;
    std::uint32_t  m_nTotalBlocks    = 0;
};

class CPooledAllocator {
public:
    static constexpr std::uint32_t kDefaultLimit = 500;
    static constexpr std::uint32_t kChunkBytes   = 4000;

    // The program's allocator (never null).
    static CPooledAllocator* GetInstance();

    // An allocator of its own, with its pools on the C heap (the program's is GetInstance).
    explicit CPooledAllocator(std::uint32_t limit);
    ~CPooledAllocator();
    CPooledAllocator(const CPooledAllocator&) = delete;
    CPooledAllocator& operator=(const CPooledAllocator&) = delete;

    void* Allocate(std::size_t size);
    void  Free(void* block, std::size_t size);

    std::uint32_t     GetLimit() const      { return m_nLimit; }
    std::uint32_t     GetClassCount() const { return m_nClassCount; }
    static constexpr std::uint32_t GetSizeClass(std::size_t size) { return static_cast<std::uint32_t>((size + 3) / 4); }
    const CBlockPool& GetPool(std::uint32_t sizeClass) const { return m_pPools[sizeClass]; }

    std::uint64_t GetAllocationCount() const; // every Allocate, pooled or not
    std::uint64_t GetFreeCount() const;       // every Free of a real block

    // Gives back the chunks of every pool with no block in use (what the exit handler does).
    void ReleaseUnusedChunks();

private:
    friend struct SProgramAllocatorParts;
    friend class CProgramAllocator;
    constexpr CPooledAllocator(std::uint32_t limit, CBlockPool* pools)
        : m_nLimit(limit), m_nClassCount(GetSizeClass(limit) + 1), m_pPools(pools), m_bOwnsPools(false)
    {
    }

    void* AllocateFromHeap(std::size_t size);
    void  FreeToHeap(void* block);

    // The inline paths, given the limit and the pools: the program's allocator passes them as
    // constants (its limit, its pools' static address), which saves two loads per call.
    void* Allocate(std::size_t size, std::uint32_t limit, CBlockPool* pools);
    void  Free(void* block, std::size_t size, std::uint32_t limit, CBlockPool* pools);

    std::uint32_t m_nLimit;
    std::uint32_t m_nClassCount;
    CBlockPool*   m_pPools;  // owned when m_bOwnsPools
    bool          m_bOwnsPools;
    // Requests served by the C heap; the pools count their own.
    std::uint64_t m_nHeapAllocations = 0;
    std::uint64_t m_nHeapFrees       = 0;
};

// The program's pools and the allocator over them, built at compile time.
struct SProgramAllocatorParts {
    static constexpr std::uint32_t kClassCount = CPooledAllocator::GetSizeClass(CPooledAllocator::kDefaultLimit) + 1;

    template <std::size_t... Class>
    constexpr explicit SProgramAllocatorParts(std::index_sequence<Class...>)
        : m_pools{CBlockPool(4 * Class, CPooledAllocator::kChunkBytes)...},
          m_allocator(CPooledAllocator::kDefaultLimit, m_pools.data())
    {
    }

    std::array<CBlockPool, kClassCount> m_pools;
    CPooledAllocator                    m_allocator;
};

// The program's allocator, constant-initialised in static storage and never destroyed (a union
// member is only destroyed when its destructor is called by hand).
class CProgramAllocator {
public:
    constexpr CProgramAllocator() : m_parts(std::make_index_sequence<SProgramAllocatorParts::kClassCount>()) {}
    ~CProgramAllocator() {}
    CProgramAllocator(const CProgramAllocator&) = delete;
    CProgramAllocator& operator=(const CProgramAllocator&) = delete;

    CPooledAllocator& Get() { return m_parts.m_allocator; }

    void* Allocate(std::size_t size)
    {
        return m_parts.m_allocator.Allocate(size, CPooledAllocator::kDefaultLimit, m_parts.m_pools.data());
    }
    void Free(void* block, std::size_t size)
    {
        m_parts.m_allocator.Free(block, size, CPooledAllocator::kDefaultLimit, m_parts.m_pools.data());
    }

private:
    union {
        SProgramAllocatorParts m_parts;
    };
};

extern constinit CProgramAllocator g_ProgramAllocator;

// ---- inline operations ------------------------------------------------------------------------

inline void* CBlockPool::AllocateBlock()
{
    if (!m_pFree) Grow();
    ++m_nTaken;
    FreeBlockLink* block = m_pFree;
    m_pFree = block->m_pNext;
    return block;
}

inline void CBlockPool::FreeBlock(void* block)
{
    ++m_nGivenBack;
    FreeBlockLink* link = static_cast<FreeBlockLink*>(block);
    link->m_pNext = m_pFree;
    m_pFree = link;
}

inline CPooledAllocator* CPooledAllocator::GetInstance() { return &g_ProgramAllocator.Get(); }

inline void* CPooledAllocator::Allocate(std::size_t size, std::uint32_t limit, CBlockPool* pools)
{
    if (size <= limit) return pools[GetSizeClass(size)].AllocateBlock();
    return AllocateFromHeap(size);
}

inline void CPooledAllocator::Free(void* block, std::size_t size, std::uint32_t limit, CBlockPool* pools)
{
    if (!block) return;
    if (size <= limit)
        pools[GetSizeClass(size)].FreeBlock(block);
    else
        FreeToHeap(block);
}

inline void* CPooledAllocator::Allocate(std::size_t size) { return Allocate(size, m_nLimit, m_pPools); }
inline void  CPooledAllocator::Free(void* block, std::size_t size) { Free(block, size, m_nLimit, m_pPools); }

inline void* PooledAlloc(std::size_t size) { return g_ProgramAllocator.Allocate(size); }
inline void  PooledFree(void* block, std::size_t size) { g_ProgramAllocator.Free(block, size); }

// Base of classes whose objects live in the pools: new and delete pass the object's size,
// so a class with a virtual destructor frees its blocks with the dynamic type's size.
class CPooledObject {
public:
    static void* operator new(std::size_t size) { return PooledAlloc(size); }
    static void  operator delete(void* block, std::size_t size) { PooledFree(block, size); }
};
