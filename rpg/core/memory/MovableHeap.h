#pragma once
// CMovableHeap, CMovableHandle
//
// A cache of variable-sized blocks in one fixed area of memory. Clients keep a handle, never an
// address: the heap may move blocks to close gaps (compaction) and may throw purgeable blocks
// away when room runs out, writing the handle each time (null when the data is gone). A client
// locks the handle for one use to get the current address, and treats a null handle as data
// that must be made again.
//
// Layout: each block is a 32-byte header followed by its data (at least 16 bytes, which a free
// block uses as its node in the tree of free blocks keyed by size). Links inside the area are
// 32-bit offsets, so the header keeps its 32 bytes on 64-bit builds. Block sizes are rounded up
// to 8 bytes, so every block's data is 8-byte aligned.
//
// Contract:
// - Allocation failure is silent: the handle stays null. A request larger than the area fails
//   at once. Allocation may compact (moving every block, locked ones too: an address from Lock
//   stays valid only until the next allocation in the same heap) or purge unlocked purgeable
//   blocks, least recently locked first.
// - A handle frees its block when it is destroyed; the heap clears every handle it still
//   serves when it is cleared or destroyed. Handles are not copyable.
// - One thread.

#include <cstdint>

class CMovableHeap;

class CMovableHandle {
public:
    CMovableHandle() = default;
    ~CMovableHandle() { Free(); }
    CMovableHandle(const CMovableHandle&) = delete;
    CMovableHandle& operator=(const CMovableHandle&) = delete;

    // Frees the current block, then gets `size` bytes from the heap, compacting or purging as
    // needed; the handle stays null when that fails.
    void  Allocate(std::uint32_t size, CMovableHeap& heap, std::uint32_t flags);
    void* Lock();      // the data's address, counted as one lock; null for a null handle
    void  Unlock();    // one lock less (never below 0)
    void  Free();

    bool  IsNull() const { return m_pBlock == nullptr; }

private:
    friend class CMovableHeap;

    void*         m_pBlock = nullptr;  // borrowed: the block's header in the heap's area, or null
    CMovableHeap* m_pHeap  = nullptr;  // borrowed: the heap that holds it
};

// Unlocks the handle that owns the block holding `data` (an address Lock gave).
void UnlockData(void* data);

class CMovableHeap {
public:
    static constexpr std::uint32_t kHeaderBytes  = 32;
    static constexpr std::uint32_t kMinDataBytes = 16;
    static constexpr std::uint32_t kMinSplit     = kHeaderBytes + kMinDataBytes;  // smallest rest worth a block
    static constexpr std::uint32_t kPurgeable    = 1;                             // flag: may be thrown away

    explicit CMovableHeap(std::uint32_t areaSize);  // 0 gives an empty heap
    ~CMovableHeap();
    CMovableHeap(const CMovableHeap&) = delete;
    CMovableHeap& operator=(const CMovableHeap&) = delete;

    // The bytes a request of `size` data bytes takes: header and at least 16 data bytes, in
    // steps of 8.
    static std::uint32_t GetNeededSize(std::uint32_t size);

    void Clear();  // clears every handle; the whole area becomes one free block
    // Best fit, without freeing or moving anything; the handle (which must be null) then holds
    // the block.
    bool TryAllocate(std::uint32_t size, CMovableHandle& handle, std::uint32_t flags);
    void Free(CMovableHandle& handle);
    void Compact();

    std::uint32_t GetUsedBytes() const        { return m_nUsedBytes; }
    std::uint32_t GetFreeBytes() const        { return m_nAreaSize - m_nUsedBytes; }
    std::uint32_t GetAreaSize() const         { return m_nAreaSize; }
    std::uint32_t GetBlockCount() const       { return m_nBlockCount; }
    std::uint32_t GetCompactionCount() const  { return m_nCompactions; }
    std::uint32_t GetFreeBlockCount() const;   // walks the area
    std::uint32_t GetBlockSize(const CMovableHandle& handle) const;  // 0 for a null handle

private:
    friend class CMovableHandle;
    friend void UnlockData(void* data);

    struct SBlock;
    struct STreeNode;

    SBlock*        BlockAt(std::uint32_t offset) const;
    std::uint32_t  OffsetOf(const void* block) const;
    STreeNode&     Node(std::uint32_t block) const;
    std::uint32_t& LinkTo(std::uint32_t block);  // the link of its parent (or the root) that holds it

    void          MakeFreeBlock(std::uint32_t offset, std::uint32_t previousBlock);
    void          Insert(std::uint32_t block);
    void          Remove(std::uint32_t block);
    std::uint32_t FindBestFit(std::uint32_t need) const;
    void          SetPreviousOfNext(std::uint32_t block);
    void          Unlink(std::uint32_t block);
    void          PushFront(std::uint32_t block);
    void          FreeBlock(std::uint32_t block);
    bool          PurgeOne();
    void          ClearHandles();

    std::uint32_t m_nUsedBytes   = 0;
    std::uint32_t m_nAreaSize    = 0;
    std::uint8_t* m_pArea        = nullptr;  // owned
    std::uint32_t m_nTreeRoot;     // the tree of free blocks by size, equal sizes to the right
    std::uint32_t m_nFirstUsed;    // the use list, most recently locked first
    std::uint32_t m_nLastUsed;
    std::uint32_t m_nBlockCount  = 0;
    std::uint32_t m_nCompactions = 0;
};
