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
// The counters (GetAllocationCount, GetFreeCount) let tests assert that a piece of code
// allocated nothing.

#include <cstddef>
#include <cstdint>

class CBlockPool {
public:
    CBlockPool() = default;
    ~CBlockPool();
    CBlockPool(const CBlockPool&) = delete;
    CBlockPool& operator=(const CBlockPool&) = delete;

    void  SetBlockSize(std::uint32_t bytes);  // at least 4
    void  SetChunkBytes(std::uint32_t bytes); // blocks per chunk = bytes / block size
    void* AllocateBlock();
    void  FreeBlock(void* block);
    void  Grow();                             // one more chunk, its blocks become the free list

    std::uint32_t GetBlockSize() const      { return m_nBlockSize; }
    std::uint32_t GetBlocksPerChunk() const { return m_nBlocksPerChunk; }
    std::uint32_t GetTotalBlocks() const    { return m_nTotalBlocks; }
    std::uint32_t GetUsedBlocks() const     { return m_nUsedBlocks; }

    // Gives the chunks back to the C heap when no block is in use; false (chunks kept) otherwise.
    bool ReleaseChunksIfUnused();

private:
    struct FreeBlockLink { FreeBlockLink* m_pNext; };
    struct ChunkHeader   { ChunkHeader* m_pPrevious; };

    std::size_t GetStride() const;
    void        FreeChunks();

    std::uint32_t  m_nBlockSize      = 0;
    ChunkHeader*   m_pChunks         = nullptr; // newest first
    FreeBlockLink* m_pFree           = nullptr;
    std::uint32_t  m_nBlocksPerChunk = 64;
    std::uint32_t  m_nTotalBlocks    = 0;
    std::uint32_t  m_nUsedBlocks     = 0;
};

class CPooledAllocator {
public:
    static constexpr std::uint32_t kDefaultLimit = 500;
    static constexpr std::uint32_t kChunkBytes   = 4000;

    // The allocator, made on first use; destroyed by an exit-time handler.
    static CPooledAllocator* GetInstance();

    explicit CPooledAllocator(std::uint32_t limit);
    ~CPooledAllocator();
    CPooledAllocator(const CPooledAllocator&) = delete;
    CPooledAllocator& operator=(const CPooledAllocator&) = delete;

    void* Allocate(std::size_t size);
    void  Free(void* block, std::size_t size);

    std::uint32_t     GetLimit() const      { return m_nLimit; }
    std::uint32_t     GetClassCount() const { return m_nClassCount; }
    static std::uint32_t GetSizeClass(std::size_t size) { return static_cast<std::uint32_t>((size + 3) / 4); }
    const CBlockPool& GetPool(std::uint32_t sizeClass) const { return m_pPools[sizeClass]; }

    std::uint64_t GetAllocationCount() const { return m_nAllocations; } // every Allocate, pooled or not
    std::uint64_t GetFreeCount() const       { return m_nFrees; }       // every Free of a real block

private:
    static void DestroyAtExit();

    std::uint32_t m_nLimit;
    std::uint32_t m_nClassCount;
    CBlockPool*   m_pPools;
    std::uint64_t m_nAllocations = 0;
    std::uint64_t m_nFrees       = 0;
};

void* PooledAlloc(std::size_t size);
void  PooledFree(void* block, std::size_t size);

// Base of classes whose objects live in the pools: new and delete pass the object's size,
// so a class with a virtual destructor frees its blocks with the dynamic type's size.
class CPooledObject {
public:
    static void* operator new(std::size_t size) { return PooledAlloc(size); }
    static void  operator delete(void* block, std::size_t size) { PooledFree(block, size); }
};
