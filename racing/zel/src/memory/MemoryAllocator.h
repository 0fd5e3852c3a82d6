#pragma once
// memMemoryAllocator: the racing engine's heap over one contiguous region.
//
// Every block has a 16-byte header in front of it (links to its neighbours, the requesting
// source file and line, the memory bucket); sizes are rounded to 16 bytes. Requests of up to
// 64 bytes come from six small-block pools (memSmallocator) without a header; larger ones from
// free lists, or from the top of the region. The free lists split each power-of-two size class
// into 32 bins, and a bitmap of the non-empty bins leads a search straight to a block that
// fits; a page map tells in constant time whether a freed address is a pool slot. Without
// checking, freed blocks of up to 1 KiB first wait in a cache by exact size
// (memFreeBlockCache) for the next request of their size; every call below that walks,
// measures or moves the limits of the blocks (reports, leaks, checkpoint, Check, GetTop,
// GetMemUsed, SetReuseFloor, the summary) first merges them back, so it sees the heap as if
// they had been freed at once, as does an allocation that would otherwise overrun. With
// checking on, guard words around every block catch overruns. The heap does not own its region. Single-threaded: one
// heap is used by the main thread only. Exhaustion and broken structures end the process
// (fatal or abnormal end); a double free is reported and ignored.
//
// On 64-bit builds the header keeps the original 16-byte size: its neighbour link is a 32-bit
// offset from the region's base and its source file a 32-bit index of interned names.

#include "racing/zel/src/memory/FreeBlockCache.h"
#include "racing/zel/src/memory/PageMap.h"
#include "racing/zel/src/memory/Smallocator.h"

#include <cstddef>
#include <cstdint>

struct memBlockHeader {
    std::uint32_t link;           // (previous header's offset + 16) | flags; 0 for the first block
    std::uint32_t size;           // used: requested bytes (guards included); free: usable bytes
    std::uint16_t bucket;
    std::uint16_t lineAndMarks;   // line (14 bits), bit 14 reported as leak, bit 15 at checkpoint
    std::uint32_t tag;            // interned source file, or the serial number with -allocid
};
static_assert(sizeof(memBlockHeader) == 16);

struct memStatistics {
    std::uint32_t blocks = 0, freeBlocks = 0, usedBlocks = 0;
    std::uint32_t overheadBytes = 0, freeBytes = 0, usedBytes = 0;
};

class memMemoryAllocator {
public:
    static constexpr int kPoolCount     = 6;
    static constexpr int kClassCount    = 32;
    // Free-list bins: one per size below 512 (classes 3 to 8), then 32 per class.
    static constexpr int kBinsPerClass  = 32;
    static constexpr int kBinCount      = (kClassCount - 8) * kBinsPerClass;
    static constexpr int kBucketCount   = 16;

    memMemoryAllocator();
    virtual ~memMemoryAllocator();
    // Called on every allocation and free while the heap is locked.
    virtual void LockedUse();

    void  Init(void* base, std::size_t size, bool freeLists, bool checking);
    void* Allocate(std::size_t size, int array, const char* file, int line);
    void  Free(void* pointer, int array);
    void* Reallocate(void* old, std::size_t size);
    void  DisableSmallocator();

    void Report(memStatistics* statistics, bool verbose);
    void SetCheckpoint();
    void ReportLeaks();
    void ReportLeaksFrom(const void* address);
    // Writes one line per used block; defined with the streams, which it writes through.
    void WriteSummary(const char* fileName);
    // Dumps every broken guard word and neighbour link; ends the process abnormally after the
    // walk when anything was broken.
    void Check();

    // The heap whose region holds the pointer: FindHeap ends the process when there is none,
    // Owner answers null.
    static memMemoryAllocator* FindHeap(const void* pointer);
    static memMemoryAllocator* Owner(const void* pointer);
    static memMemoryAllocator* GetCurrent();
    static void                SetCurrent(memMemoryAllocator* heap);
    // All buckets (-1) or one bucket's bytes in use on the current heap; -1 without a heap.
    static std::int64_t GetMemUsed(int bucket);

    std::uint8_t* GetBase() const { return m_base; }
    std::size_t   GetSize() const { return m_size; }
    std::size_t   GetTop();
    void          SetReuseFloor(const void* floor);
    const void*   GetReuseFloor() const { return m_reuseFloor; }
    void          SetLocked(bool locked) { m_locked = locked; }
    bool          IsChecking() const { return m_checking; }
    void          AddNonReclaimable(int bucket, std::uint32_t bytes) { m_nonReclaimable[bucket & 15] += bytes; }

    // The usable size of a block handed out by this heap (its pool slot size, or the
    // requested size without guards).
    std::size_t UsableSize(const void* pointer) const;

private:
    friend class memSmallocator;
    struct FreeLinks {
        FreeLinks* prev;  // borrowed: in the heap
        FreeLinks* next;  // borrowed: in the heap
    };

    memBlockHeader* HeaderOf(const void* payload) const;
    memBlockHeader* Previous(const memBlockHeader* block) const;
    memBlockHeader* Next(const memBlockHeader* block) const;
    std::uint32_t   OffsetOf(const void* address) const;
    std::uint32_t   BlockBytes(const memBlockHeader* block) const;
    bool            EndsAtTop(const memBlockHeader* block) const;
    void            LinkPrevious(memBlockHeader* block, const memBlockHeader* previous);
    void            FileFree(memBlockHeader* block);
    memBlockHeader* CarveBlock(std::uint32_t rounded, std::size_t size);
    // Marks a block in use and records the request in its header: its link's flags, size, line,
    // tag (source file or serial number) and bucket.
    void            MarkUsed(memBlockHeader* block, std::uint32_t requested, int array, int line, std::uint32_t tag);
    void            FreeWhileLocked(void* pointer, int array);
    void            FreeUnlocked(void* pointer, int array);
    // Frees a block that is no pool slot: into the cache, or back to the free lists.
    void            FreeBlock(void* pointer, int array);
    // Returns a used block to the free lists, merged with free neighbours or folded into the top.
    void            Release(memBlockHeader* block, const void* pointer);
    // Merges every cached block back; whether there were any.
    bool            FlushCache();
    void            UnlinkFree(memBlockHeader* block);
    memBlockHeader* TakeFree(std::uint32_t rounded);
    memBlockHeader* FirstFitIn(int bin, std::uint32_t rounded) const;
    int             NextNonEmptyBin(int after) const;
    // The pool whose page holds the pointer, and the page; -1 when it is no pool slot.
    int PoolOf(const void* pointer, void** page) const
    {
        int pool = -1;
        void* candidate = m_pageMap.Find(pointer, &pool);
        if (!candidate || !m_pools[pool].Holds(candidate, pointer))
            return -1;
        *page = candidate;
        return pool;
    }
    void*           AllocateFromHeap(std::size_t size, int array, const char* file, int line, std::uintptr_t caller);
    void            ReportLeakBlock(const memBlockHeader* block, bool withOrigin);
    // Dumps each broken item of a block (guard words, link to the previous block); the count.
    int             DumpFailures(const memBlockHeader* block, const memBlockHeader* expectedPrevious) const;
    void            DumpNode(const memBlockHeader* block, const char* failure) const;
    static void     FinishLeakTotals(int bytes, int count, int previousBytes, int previousCount);

    memMemoryAllocator* m_next = nullptr;  // borrowed: the program-wide list
    std::uint8_t*       m_base = nullptr;  // borrowed: the memory handed to the heap
    std::size_t         m_size = 0;
    std::size_t         m_top  = 0;
    bool                m_locked = false;
    const std::uint8_t* m_reuseFloor = nullptr;  // borrowed: in the heap
    bool                m_freeLists = false;
    bool                m_active = false;
    bool                m_checking = false;
    bool                m_poolsDisabled = false;
    FreeLinks*          m_freeHeads[kBinCount] = {};  // borrowed: in the heap
    std::uint64_t       m_nonEmptyBins[kBinCount / 64] = {};
    std::uint32_t       m_nonReclaimable[kBucketCount] = {};
    memBlockHeader*     m_lastNode = nullptr;  // borrowed: in the heap
    memSmallocator      m_pools[kPoolCount];
    memFreeBlockCache   m_cache;
    memPageMap          m_pageMap;
};

// Size class of a size: the floor of its base-2 logarithm, at least 3.
int memSizeClass(std::size_t size);

// The memory bucket recorded in new blocks, set for a scope.
class memBucketScope {
public:
    explicit memBucketScope(std::uint16_t bucket);
    ~memBucketScope();
    memBucketScope(const memBucketScope&) = delete;
    memBucketScope& operator=(const memBucketScope&) = delete;

private:
    std::uint16_t m_previous;
};

// Fresh memory filled with 0xCD bytes (the game turns this on at start-up).
void memSetFill(bool on);
// Allocation ids: with a break value (the option allocid), blocks record their serial number
// instead of their file, and the allocation with that number is reported. Every Init takes the
// request as it stands: without one, the mode is off and the break value 0.
void memRequestAllocationIds(bool on, std::uint32_t breakValue);
bool memAllocationIdMode();
// The number of allocations so far; setting it lets a test reach the counter's wrap.
std::uint32_t memGetAllocationCount();
void          memSetAllocationCount(std::uint32_t count);

// The report entry points on the current heap.
void memPrintMemUsed(const char* label);
void memSetCheckpoint();
void memReportLeaks();
