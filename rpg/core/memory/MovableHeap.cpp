/*
 * Carves one malloc'ed area into adjoining blocks, each used one owned by a handle that the heap
 * updates when the block moves or goes away. Used blocks form a list ordered by last lock, free
 * ones a binary tree ordered by size, and the header sizes chain them all from one end of the area
 * to the other. An allocation takes the best-fitting free block; failing that, it compacts when
 * the free bytes would suffice in total, and otherwise purges unlocked, purgeable blocks. Clearing
 * or destroying the heap nulls the handles still in use.
 */
#include "rpg/core/memory/MovableHeap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::uint32_t kNone      = 0xFFFFFFFFu;
constexpr std::uint32_t kAlignment = 8;

} // namespace

// Offsets are from the start of the area; kNone ends a list or a tree branch.
struct CMovableHeap::SBlock {
    std::uint32_t   m_nNext;       // use list, towards the least recently locked
    std::uint32_t   m_nPrev;
    std::uint32_t   m_nLockCount;
    std::uint32_t   m_nFlags;
    std::uint32_t   m_nSize;       // header included
    std::uint32_t   m_nPrevBlock;  // the block just below, kNone for the first
    CMovableHandle* m_pHandle;     // null for a free block
};

// Kept in a free block's first 16 data bytes.
struct CMovableHeap::STreeNode {
    std::uint32_t m_nSize;
    std::uint32_t m_nParent;
    std::uint32_t m_nGreaterOrEqual;
    std::uint32_t m_nSmaller;
};

// ---- handles ------------------------------------------------------------------------------------

void CMovableHandle::Allocate(std::uint32_t size, CMovableHeap& heap, std::uint32_t flags)
{
    // The old block goes first, so its contents are lost even when the new request fails; failure
    // shows only as a handle left null.
    Free();
    const std::uint32_t need = CMovableHeap::GetNeededSize(size);
    if (need > heap.m_nAreaSize) return;
    // Every failed try changes something before the next: compaction joins all free bytes into one
    // block, so the try after it succeeds, and a purge removes one used block, so the loop ends
    // when nothing more can go.
    while (!heap.TryAllocate(size, *this, flags)) {
        if (heap.m_nFirstUsed == kNone) return;
        if (heap.GetFreeBytes() >= need)
            heap.Compact();
        else if (!heap.PurgeOne())
            return;
    }
}

void* CMovableHandle::Lock()
{
    if (!m_pBlock) return nullptr;
    CMovableHeap::SBlock* block = static_cast<CMovableHeap::SBlock*>(m_pBlock);
    ++block->m_nLockCount;
    const std::uint32_t offset = m_pHeap->OffsetOf(block);
    m_pHeap->Unlink(offset);
    m_pHeap->PushFront(offset);
    return static_cast<std::uint8_t*>(m_pBlock) + CMovableHeap::kHeaderBytes;
}

void CMovableHandle::Unlock()
{
    if (!m_pBlock) return;
    CMovableHeap::SBlock* block = static_cast<CMovableHeap::SBlock*>(m_pBlock);
    // A surplus unlock leaves the count at 0 instead of wrapping it to 4294967295, which would bar
    // the block from purging.
    if (block->m_nLockCount > 0) --block->m_nLockCount;
}

void CMovableHandle::Free()
{
    if (m_pBlock) m_pHeap->Free(*this);
}

void UnlockData(void* data)
{
    if (!data) return;
    auto* block = reinterpret_cast<CMovableHeap::SBlock*>(static_cast<std::uint8_t*>(data) - CMovableHeap::kHeaderBytes);
    if (block->m_pHandle) block->m_pHandle->Unlock();
}

// ---- the heap -----------------------------------------------------------------------------------

CMovableHeap::CMovableHeap(std::uint32_t areaSize)
    : m_nTreeRoot(kNone), m_nFirstUsed(kNone), m_nLastUsed(kNone)
{
    // Six 32-bit fields and an 8-byte pointer make 32, so the build needs 64-bit pointers.
    static_assert(sizeof(SBlock) == kHeaderBytes, "block headers are 32 bytes");
    static_assert(sizeof(STreeNode) == kMinDataBytes, "a tree node fits the smallest data");
    // Too small for one block, the area is taken as empty.
    const std::uint32_t size = areaSize / kAlignment * kAlignment;
    if (size < kMinSplit) return;
    m_pArea = static_cast<std::uint8_t*>(std::malloc(size));
    if (!m_pArea) return;
    m_nAreaSize = size;
    MakeFreeBlock(0, kNone);
}

CMovableHeap::~CMovableHeap()
{
    ClearHandles();
    std::free(m_pArea);
}

std::uint32_t CMovableHeap::GetNeededSize(std::uint32_t size)
{
    // Added in 64 bits, as a size near 4 GB would otherwise wrap to a tiny one. A request for 1
    // byte becomes 16 + 32 = 48; one for 20 bytes makes 52, rounded up to 56.
    const std::uint64_t need = std::uint64_t(std::max(size, kMinDataBytes)) + kHeaderBytes + kAlignment - 1;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(need / kAlignment * kAlignment, 0xFFFFFFF8u));
}

CMovableHeap::SBlock* CMovableHeap::BlockAt(std::uint32_t offset) const
{
    return reinterpret_cast<SBlock*>(m_pArea + offset);
}

std::uint32_t CMovableHeap::OffsetOf(const void* block) const
{
    return static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(block) - m_pArea);
}

CMovableHeap::STreeNode& CMovableHeap::Node(std::uint32_t block) const
{
    return *reinterpret_cast<STreeNode*>(m_pArea + block + kHeaderBytes);
}

std::uint32_t CMovableHeap::GetFreeBlockCount() const
{
    std::uint32_t count = 0;
    for (std::uint32_t at = 0; at < m_nAreaSize; at += BlockAt(at)->m_nSize)
        if (!BlockAt(at)->m_pHandle) ++count;
    return count;
}

std::uint32_t CMovableHeap::GetBlockSize(const CMovableHandle& handle) const
{
    return handle.m_pBlock ? static_cast<const SBlock*>(handle.m_pBlock)->m_nSize : 0;
}

void CMovableHeap::ClearHandles()
{
    // A handle that outlives its block then reads as null, so a later Lock or Free on it does
    // nothing.
    for (std::uint32_t at = m_nFirstUsed; at != kNone; at = BlockAt(at)->m_nNext) {
        BlockAt(at)->m_pHandle->m_pBlock = nullptr;
        BlockAt(at)->m_pHandle->m_pHeap = nullptr;
    }
}

void CMovableHeap::Clear()
{
    ClearHandles();
    m_nUsedBytes = m_nBlockCount = 0;
    m_nFirstUsed = m_nLastUsed = m_nTreeRoot = kNone;
    if (m_nAreaSize) MakeFreeBlock(0, kNone);
}

// The space from `offset` to the end of the area becomes one free block.
void CMovableHeap::MakeFreeBlock(std::uint32_t offset, std::uint32_t previousBlock)
{
    if (offset >= m_nAreaSize) return;
    SBlock* block = BlockAt(offset);
    *block = SBlock{kNone, kNone, 0, 0, m_nAreaSize - offset, previousBlock, nullptr};
    Insert(offset);
}

// ---- the tree of free blocks --------------------------------------------------------------------

std::uint32_t& CMovableHeap::LinkTo(std::uint32_t block)
{
    // Yields the slot that holds this block's offset, either the root or one of the parent's two
    // links, so callers replace the block by assigning to the result.
    const std::uint32_t parent = Node(block).m_nParent;
    if (parent == kNone) return m_nTreeRoot;
    STreeNode& node = Node(parent);
    return node.m_nSmaller == block ? node.m_nSmaller : node.m_nGreaterOrEqual;
}

void CMovableHeap::Insert(std::uint32_t block)
{
    const std::uint32_t size = BlockAt(block)->m_nSize;
    Node(block) = STreeNode{size, kNone, kNone, kNone};
    std::uint32_t* link = &m_nTreeRoot;
    std::uint32_t parent = kNone;
    while (*link != kNone) {
        parent = *link;
        STreeNode& node = Node(parent);
        link = size >= node.m_nSize ? &node.m_nGreaterOrEqual : &node.m_nSmaller;
    }
    Node(block).m_nParent = parent;
    *link = block;
}

void CMovableHeap::Remove(std::uint32_t block)
{
    STreeNode& node = Node(block);
    std::uint32_t replacement;
    if (node.m_nSmaller == kNone) {
        replacement = node.m_nGreaterOrEqual;
    } else if (node.m_nGreaterOrEqual == kNone) {
        replacement = node.m_nSmaller;
    } else {
        // The smallest node of the greater-or-equal side takes the block's place.
        replacement = node.m_nGreaterOrEqual;
        while (Node(replacement).m_nSmaller != kNone) replacement = Node(replacement).m_nSmaller;
        STreeNode& moved = Node(replacement);
        // A replacement from deeper down first leaves its own greater-or-equal subtree to its
        // parent and then adopts the block's; a direct child keeps its subtree as it is. With 96
        // above 48 and 128, and 112 below 128, removing 96 puts 112 above 48 and 128.
        if (moved.m_nParent != block) {
            LinkTo(replacement) = moved.m_nGreaterOrEqual;
            if (moved.m_nGreaterOrEqual != kNone) Node(moved.m_nGreaterOrEqual).m_nParent = moved.m_nParent;
            moved.m_nGreaterOrEqual = node.m_nGreaterOrEqual;
            Node(moved.m_nGreaterOrEqual).m_nParent = replacement;
        }
        moved.m_nSmaller = node.m_nSmaller;
        Node(moved.m_nSmaller).m_nParent = replacement;
    }
    LinkTo(block) = replacement;
    if (replacement != kNone) Node(replacement).m_nParent = node.m_nParent;
}

std::uint32_t CMovableHeap::FindBestFit(std::uint32_t need) const
{
    std::uint32_t remembered = kNone;
    for (std::uint32_t at = m_nTreeRoot; at != kNone;) {
        const STreeNode& node = Node(at);
        if (node.m_nSize == need) return at;
        if (need < node.m_nSize) {
            // Large enough, but a closer fit may lie on the smaller side. For a need of 56 with 96
            // at the root, 48 below it and 64 below 48, the search remembers 96, passes 48 and
            // ends at 64.
            remembered = at;
            if (node.m_nSmaller == kNone) return at;
            at = node.m_nSmaller;
        } else {
            if (node.m_nGreaterOrEqual == kNone) return remembered;
            at = node.m_nGreaterOrEqual;
        }
    }
    return remembered;
}

// ---- the use list -------------------------------------------------------------------------------

void CMovableHeap::Unlink(std::uint32_t block)
{
    SBlock* b = BlockAt(block);
    (b->m_nPrev == kNone ? m_nFirstUsed : BlockAt(b->m_nPrev)->m_nNext) = b->m_nNext;
    (b->m_nNext == kNone ? m_nLastUsed : BlockAt(b->m_nNext)->m_nPrev) = b->m_nPrev;
}

void CMovableHeap::PushFront(std::uint32_t block)
{
    SBlock* b = BlockAt(block);
    b->m_nPrev = kNone;
    b->m_nNext = m_nFirstUsed;
    (m_nFirstUsed == kNone ? m_nLastUsed : BlockAt(m_nFirstUsed)->m_nPrev) = block;
    m_nFirstUsed = block;
}

// ---- allocating and freeing ---------------------------------------------------------------------

void CMovableHeap::SetPreviousOfNext(std::uint32_t block)
{
    const std::uint32_t next = block + BlockAt(block)->m_nSize;
    if (next < m_nAreaSize) BlockAt(next)->m_nPrevBlock = block;
}

bool CMovableHeap::TryAllocate(std::uint32_t size, CMovableHandle& handle, std::uint32_t flags)
{
    const std::uint32_t need = GetNeededSize(size);
    if (!handle.IsNull() || need > GetFreeBytes()) return false;
    const std::uint32_t found = FindBestFit(need);
    if (found == kNone) return false;
    // Has to come before the caller gets the data, because the tree node lies inside it.
    Remove(found);

    SBlock* block = BlockAt(found);
    const std::uint32_t rest = block->m_nSize - need;
    // A rest too small for a block stays with the allocation: 56 needed from a free 64 takes all
    // 64, and the used bytes grow by 64.
    if (rest >= kMinSplit) {
        block->m_nSize = need;
        // The rest needs no merging: free blocks never adjoin, so what follows it is a used block
        // or the end of the area.
        const std::uint32_t split = found + need;
        *BlockAt(split) = SBlock{kNone, kNone, 0, 0, rest, found, nullptr};
        SetPreviousOfNext(split);
        Insert(split);
    }
    block->m_nLockCount = 0;
    block->m_nFlags = flags;
    block->m_pHandle = &handle;
    handle.m_pBlock = block;
    handle.m_pHeap = this;
    PushFront(found);
    ++m_nBlockCount;
    m_nUsedBytes += block->m_nSize;
    return true;
}

void CMovableHeap::Free(CMovableHandle& handle)
{
    if (handle.m_pBlock && handle.m_pHeap == this) FreeBlock(OffsetOf(handle.m_pBlock));
}

void CMovableHeap::FreeBlock(std::uint32_t offset)
{
    SBlock* block = BlockAt(offset);
    Unlink(offset);
    block->m_pHandle->m_pBlock = nullptr;
    block->m_pHandle->m_pHeap = nullptr;
    block->m_pHandle = nullptr;
    --m_nBlockCount;
    // Taken off before the merging below, which enlarges m_nSize by bytes that were already free.
    m_nUsedBytes -= block->m_nSize;

    const std::uint32_t next = offset + block->m_nSize;
    if (next < m_nAreaSize && !BlockAt(next)->m_pHandle) {
        Remove(next);
        block->m_nSize += BlockAt(next)->m_nSize;
        SetPreviousOfNext(offset);
    }
    const std::uint32_t previous = block->m_nPrevBlock;
    if (previous != kNone && !BlockAt(previous)->m_pHandle) {
        // Its place in the tree depends on its size, so it leaves the tree before growing and is
        // inserted anew. Freeing 48 between free blocks of 64 and 56 ends as one block of 168.
        Remove(previous);
        BlockAt(previous)->m_nSize += block->m_nSize;
        SetPreviousOfNext(previous);
        Insert(previous);
    } else {
        Insert(offset);
    }
}

bool CMovableHeap::PurgeOne()
{
    // Starts at the least recently locked end and gives up one block per call, so the caller can
    // try again before losing more.
    for (std::uint32_t at = m_nLastUsed; at != kNone; at = BlockAt(at)->m_nPrev) {
        const SBlock* block = BlockAt(at);
        if (block->m_nLockCount == 0 && (block->m_nFlags & kPurgeable)) {
            FreeBlock(at);
            return true;
        }
    }
    return false;
}

void CMovableHeap::Compact()
{
    ++m_nCompactions;
    std::uint32_t write = 0;
    std::uint32_t lastUsed = kNone;
    for (std::uint32_t at = 0; at < m_nAreaSize;) {
        // Read first, since the move below may overwrite this header.
        const std::uint32_t size = BlockAt(at)->m_nSize;
        if (BlockAt(at)->m_pHandle) {
            // Blocks only slide down, in address order, so source and target may overlap but no
            // block still to come is overwritten.
            if (at != write) std::memmove(m_pArea + write, m_pArea + at, size);
            SBlock* block = BlockAt(write);
            // The header moved along with the data, and its list links are current because a
            // neighbour moved earlier wrote its new offset into them. This block now does the same
            // for its handle and its neighbours.
            block->m_pHandle->m_pBlock = block;
            (block->m_nPrev == kNone ? m_nFirstUsed : BlockAt(block->m_nPrev)->m_nNext) = write;
            (block->m_nNext == kNone ? m_nLastUsed : BlockAt(block->m_nNext)->m_nPrev) = write;
            block->m_nPrevBlock = lastUsed;
            lastUsed = write;
            write += size;
        }
        at += size;
    }
    // The moves may have overwritten the old tree nodes, so the tree starts again. Used blocks of
    // 48 and 56, with 64 free between them and 48 free behind, end as one free block of 112 at
    // offset 104.
    m_nTreeRoot = kNone;
    MakeFreeBlock(write, lastUsed);
}
