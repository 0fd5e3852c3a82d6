/*
 * Runs a heap over one region given to Init: small requests go to slot pools, larger ones to
 * blocks behind a 16-byte header, taken from free lists or from the top of the region. Allocate
 * tries a pool's first page or the block cache and leaves the rest to AllocateFromHeap. Free sends
 * a pointer to its pool or to FreeBlock, which caches the block or has Release merge it with free
 * neighbours. Sizes lead forward from header to header and links lead back, which the reports and
 * Check rely on when they walk the region. The heap list, current heap, allocation count and
 * bucket are shared by all heaps.
 */
#include "racing/zel/src/memory/MemoryAllocator.h"

#include "racing/zel/src/core/CrashReport.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/SymbolTable.h"
#include "racing/zel/src/memory/SourceTags.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The flags live in the low four bits of a header's link, which are spare because the offset kept
// there is a multiple of 16.
constexpr std::uint32_t kUsed    = 1;
constexpr std::uint32_t kArray   = 2;
constexpr std::uint32_t kScratch = 4;
constexpr std::uint32_t kCached  = 8;   // freed, waiting in the block cache
constexpr std::uint32_t kFlags   = 0xF;

constexpr std::uint16_t kLineMask       = 0x3FFF;
constexpr std::uint16_t kReportedLeak   = 0x4000;
constexpr std::uint16_t kAtCheckpoint   = 0x8000;

constexpr std::uint32_t kLowerGuard  = 0x55555555;
constexpr std::uint32_t kUpperGuard  = 0xAAAAAAAA;
constexpr std::uint32_t kGuardBytes  = 20;   // 16 in front (caller address, lower guard), 4 behind
constexpr std::uint32_t kFillWord    = 0xCDCDCDCD;

// The order must match the indices that kPoolOfSize hands out.
constexpr std::uint16_t kPoolSlotSizes[memMemoryAllocator::kPoolCount] = {8, 12, 16, 32, 48, 64};

memMemoryAllocator* g_current = nullptr;
memMemoryAllocator* g_heaps   = nullptr;
std::uint32_t       g_allocationCount = 0;
std::uint32_t       g_wrapCount       = 0;
// The requested settings wait here until the next Init copies them into g_allocIdMode and
// g_allocIdBreak. The mode decides what a block's tag means, so it must not change while blocks
// tagged the other way are live.
bool                g_allocIdRequested = false;
std::uint32_t       g_allocIdRequestedBreak = 0;
bool                g_allocIdMode  = false;
std::uint32_t       g_allocIdBreak = 0;
std::uint16_t       g_bucket = 0;
bool                g_fill = false;

// The sum is made in 64 bits so that adding 15 cannot wrap, but a result of 2^32 or more would
// still lose its high bits in the cast. For example, 100 becomes 112.
std::uint32_t RoundUp16(std::uint64_t n)
{
    return static_cast<std::uint32_t>((n + 15) & ~std::uint64_t(15));
}

// The pool of each request size up to 64 bytes.
constexpr auto kPoolOfSize = [] {
    // Built at compile time, so that choosing a pool is one table read: 13 bytes go to pool 2,
    // whose slots hold 16. Entry 0 is filler, as a request for 0 bytes never gets as far as the
    // table.
    std::array<std::int8_t, 65> pools{};
    for (int size = 1; size <= 64; ++size)
        pools[size] = size <= 8 ? 0 : size <= 12 ? 1 : size <= 16 ? 2 : size <= 32 ? 3 : size <= 48 ? 4 : 5;
    return pools;
}();

bool IsUsed(const memBlockHeader* block) { return block->link & kUsed; }

// The free-list bin of a size (a multiple of 16): below 512 one bin per size, then 32 bins per
// size class, chosen by the five bits below the class's top bit. Bins grow with the size.
int FreeBin(std::uint32_t size)
{
    constexpr int kPerClass = memMemoryAllocator::kBinsPerClass;
    // The two ranges join without a gap: 496 goes to bin 31 and 512 to bin 32. In the class from
    // 1024 a bin spans 32 bytes, so 1024 and 1040 share bin 64, and a bin there can hold blocks of
    // different sizes.
    if (size < 512)
        return static_cast<int>(size >> 4);
    const int sizeClass = memSizeClass(size);
    return (sizeClass - 8) * kPerClass + static_cast<int>((size >> (sizeClass - 5)) & (kPerClass - 1));
}

// Copies the bytes because the upper guard sits straight behind the requested bytes and so may be
// at an address that is not a multiple of 4.
std::uint32_t ReadWord(const std::uint8_t* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void WriteWord(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

// Nine lines of 16 bytes around an address, the line at the address marked.
void DumpBytes(const std::uint8_t* address, const std::uint8_t* low, const std::uint8_t* high)
{
    for (int line = -4; line <= 4; ++line) {
        const std::uint8_t* row = address + line * 16;
        char hex[16 * 3 + 1] = {};
        char text[17] = {};
        for (int i = 0; i < 16; ++i) {
            const std::uint8_t* p = row + i;
            // Bytes outside the region are not read but shown as 00 and a dot, so that a node near
            // either end can be dumped.
            const bool inside = p >= low && p < high;
            const std::uint8_t byte = inside ? *p : 0;
            std::snprintf(hex + i * 3, 4, "%02x ", byte);
            text[i] = inside && std::isprint(byte) ? static_cast<char>(byte) : '.';
        }
        const auto where = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(row));
        if (line == 0)
            coreDisplayf("[%08x]: %s%s", where, hex, text);
        else
            coreDisplayf(" %08x : %s%s", where, hex, text);
    }
}

void DumpLeakBytes(const std::uint8_t* data, std::uint32_t size)
{
    const std::uint32_t shown = std::min<std::uint32_t>(size, 32);
    for (std::uint32_t row = 0; row < shown; row += 8) {
        // The room is exact: 8 * 3 for the hex, 1 space, 8 characters, then the newline and the
        // terminator, 35 in all.
        char line[8 * 3 + 1 + 8 + 2] = {};
        int at = 0;
        // Places past the end of the data are padded with three spaces, which keeps the text
        // column aligned on a short last row.
        for (std::uint32_t i = row; i < row + 8; ++i)
            at += i < shown ? std::snprintf(line + at, 4, " %02x", data[i]) : std::snprintf(line + at, 4, "   ");
        line[at++] = ' ';
        for (std::uint32_t i = row; i < row + 8 && i < shown; ++i)
            line[at++] = std::isprint(data[i]) ? static_cast<char>(data[i]) : '.';
        line[at++] = '\n';
        line[at] = '\0';
        corePrintf("%s", line);
    }
}

} // namespace

// The base-2 logarithm rounded down, held between 3 and the last class: 600 gives 9. Sizes 0 and 1
// leave early because counting the leading zeros of 0 is undefined.
int memSizeClass(std::size_t size)
{
    if (size < 2)
        return 3;
    const int log = 63 - __builtin_clzll(static_cast<unsigned long long>(size));
    return std::clamp(log, 3, memMemoryAllocator::kClassCount - 1);
}

// The scope swaps the global bucket that MarkUsed stamps on new blocks and puts the old one back
// at the end. Scopes must therefore end in the reverse of the order in which they began.
memBucketScope::memBucketScope(std::uint16_t bucket) : m_previous(g_bucket) { g_bucket = bucket; }
memBucketScope::~memBucketScope() { g_bucket = m_previous; }

void memSetFill(bool on) { g_fill = on; }

bool memAllocationIdMode() { return g_allocIdMode; }

// Takes effect at the next Init of a heap, not at once.
void memRequestAllocationIds(bool on, std::uint32_t breakValue)
{
    g_allocIdRequested = on;
    g_allocIdRequestedBreak = breakValue;
}

std::uint32_t memGetAllocationCount() { return g_allocationCount; }
void memSetAllocationCount(std::uint32_t count) { g_allocationCount = count; }

// ---- lifetime -------------------------------------------------------------------------------

memMemoryAllocator::memMemoryAllocator()
{
    // New heaps go to the front of the list, so Owner meets the newest first. Until Init gives the
    // heap a region, Owner passes over it.
    m_next = g_heaps;
    g_heaps = this;
}

memMemoryAllocator::~memMemoryAllocator()
{
    // Walking by the address of the link lets the head and the later entries be unlinked by the
    // same assignment.
    for (memMemoryAllocator** link = &g_heaps; *link; link = &(*link)->m_next) {
        if (*link == this) {
            *link = m_next;
            break;
        }
    }
    if (g_current == this)
        g_current = nullptr;
}

void memMemoryAllocator::LockedUse()
{
    // The lock is lifted while the warning and stack trace are made, so that memory they allocate
    // from this heap does not bring them back here. It is a flag that earns a report, not a mutex;
    // the caller's request then goes ahead.
    m_locked = false;
    coreWarningf("Memory allocated or freed while locked!");
    coreStackTrace(16, nullptr);
    m_locked = true;
}

// Starts the region afresh: blocks handed out before are forgotten, not freed. The reuse floor is
// left as it was, while pools that had been disabled come back into use.
void memMemoryAllocator::Init(void* base, std::size_t size, bool freeLists, bool checking)
{
    m_pageMap.Reset(static_cast<std::uint8_t*>(base), size, m_top);   // pages lay below the old top
    m_base = static_cast<std::uint8_t*>(base);
    m_size = size;
    m_top = 0;
    for (int i = 0; i < kPoolCount; ++i)
        m_pools[i].Reset(kPoolSlotSizes[i], i);
    // The mode is global, so the Init of one heap sets it for all of them.
    g_allocIdMode = g_allocIdRequested;
    g_allocIdBreak = g_allocIdRequested ? g_allocIdRequestedBreak : 0;
    m_freeLists = freeLists;
    m_active = true;
    m_checking = checking;
    m_poolsDisabled = false;
    m_lastNode = nullptr;
    // Cleared, not flushed: with the top already at 0 the cached blocks no longer belong to the
    // heap, and releasing them would read stale headers.
    m_cache.Clear();
    if (freeLists) {
        std::fill(std::begin(m_freeHeads), std::end(m_freeHeads), nullptr);
        std::fill(std::begin(m_nonEmptyBins), std::end(m_nonEmptyBins), 0u);
    }
    std::fill(std::begin(m_nonReclaimable), std::end(m_nonReclaimable), 0u);
}

void memMemoryAllocator::DisableSmallocator()
{
    coreWarningf("Disabling smallocator");
    // Stops new requests from going to the pools. Slots already handed out still go back to
    // theirs, because freeing looks the pointer up by page and not by this flag.
    m_poolsDisabled = true;
}

std::size_t memMemoryAllocator::GetTop()
{
    // Cached blocks at the end of the region hold the top up; releasing them first lets it fall to
    // the last block truly in use.
    FlushCache();
    return m_top;
}

void memMemoryAllocator::SetReuseFloor(const void* floor)
{
    // Cached blocks below a new floor must not be handed out again.
    FlushCache();
    // The floor limits reuse, not freeing: blocks below it are still released and merged, but
    // FirstFitIn passes them over.
    m_reuseFloor = static_cast<const std::uint8_t*>(floor);
}

memMemoryAllocator* memMemoryAllocator::GetCurrent() { return g_current; }
void memMemoryAllocator::SetCurrent(memMemoryAllocator* heap) { g_current = heap; }

memMemoryAllocator* memMemoryAllocator::Owner(const void* pointer)
{
    const auto* p = static_cast<const std::uint8_t*>(pointer);
    // The end of a region is exclusive, so an address just past it is not owned. If regions
    // overlap, the most recently constructed heap answers.
    for (memMemoryAllocator* heap = g_heaps; heap; heap = heap->m_next)
        if (heap->m_base && p >= heap->m_base && p < heap->m_base + heap->m_size)
            return heap;
    return nullptr;
}

memMemoryAllocator* memMemoryAllocator::FindHeap(const void* pointer)
{
    memMemoryAllocator* heap = Owner(pointer);
    if (!heap)
        coreAbortf("memMemoryAllocator::FindHeap failed on ptr %llx",
                   static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(pointer)));
    return heap;
}

// ---- block helpers --------------------------------------------------------------------------

memBlockHeader* memMemoryAllocator::HeaderOf(const void* payload) const
{
    // Takes the payload, not the caller's pointer: in a checking heap the caller's pointer lies 16
    // bytes further on and must be moved back first.
    return reinterpret_cast<memBlockHeader*>(const_cast<std::uint8_t*>(static_cast<const std::uint8_t*>(payload)) -
                                             sizeof(memBlockHeader));
}

std::uint32_t memMemoryAllocator::OffsetOf(const void* address) const
{
    return static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(address) - m_base);
}

memBlockHeader* memMemoryAllocator::Previous(const memBlockHeader* block) const
{
    // The link holds the offset of the previous header plus 16, so that 0 can mean that there is
    // none: a first block at offset 0 is stored as 16.
    const std::uint32_t link = block->link & ~kFlags;
    return link ? reinterpret_cast<memBlockHeader*>(m_base + link - 16) : nullptr;
}

void memMemoryAllocator::LinkPrevious(memBlockHeader* block, const memBlockHeader* previous)
{
    // Only the offset is replaced; the flags already in the block stay, so a new header must have
    // its link cleared before this call.
    block->link = (previous ? OffsetOf(previous) + 16 : 0) | (block->link & kFlags);
}

std::uint32_t memMemoryAllocator::BlockBytes(const memBlockHeader* block) const
{
    // A used block stores the requested size and a free one its full extent; rounding gives the
    // right extent for both.
    return RoundUp16(block->size);
}

memBlockHeader* memMemoryAllocator::Next(const memBlockHeader* block) const
{
    return reinterpret_cast<memBlockHeader*>(const_cast<std::uint8_t*>(reinterpret_cast<const std::uint8_t*>(block)) +
                                             16 + BlockBytes(block));
}

bool memMemoryAllocator::EndsAtTop(const memBlockHeader* block) const
{
    // Ask this before following Next: behind the last block there is no header to read.
    return reinterpret_cast<const std::uint8_t*>(Next(block)) >= m_base + m_top;
}

void memMemoryAllocator::FileFree(memBlockHeader* block)
{
    // The list pointers are kept in the free payload itself, which has room for both, since the
    // smallest free block has 16 bytes. The size must be final by now, because it picks the bin.
    auto* links = reinterpret_cast<FreeLinks*>(block + 1);
    const int bin = FreeBin(block->size);
    FreeLinks*& head = m_freeHeads[bin];
    links->prev = nullptr;
    links->next = head;
    if (head)
        head->prev = links;
    head = links;
    m_nonEmptyBins[bin / 64] |= std::uint64_t(1) << (bin % 64);
}

// Must run before the block's size changes: a block at the head of its list has its bin worked out
// from the size, and a new size would name the wrong bin. The bin's bit is cleared when its last
// block leaves, so that NextNonEmptyBin does not stop there.
void memMemoryAllocator::UnlinkFree(memBlockHeader* block)
{
    auto* links = reinterpret_cast<FreeLinks*>(block + 1);
    if (links->prev) {
        links->prev->next = links->next;
    } else {
        const int bin = FreeBin(block->size);
        m_freeHeads[bin] = links->next;
        if (!links->next)
            m_nonEmptyBins[bin / 64] &= ~(std::uint64_t(1) << (bin % 64));
    }
    if (links->next)
        links->next->prev = links->prev;
}

// The first block of a bin that can take `rounded` bytes: one of exactly that size, or one
// large enough to split (more than 16 bytes over, since the rest needs a header), at or above
// the reuse floor.
memBlockHeader* memMemoryAllocator::FirstFitIn(int bin, std::uint32_t rounded) const
{
    for (FreeLinks* f = m_freeHeads[bin]; f; f = f->next) {
        auto* block = reinterpret_cast<memBlockHeader*>(f) - 1;
        // For a request of 64, blocks of 64 and 96 serve but 80 does not: it would leave 16 bytes,
        // a header with no payload.
        const bool fits = block->size == rounded || block->size > rounded + 16;
        if (fits && reinterpret_cast<std::uint8_t*>(block) >= m_reuseFloor)
            return block;
    }
    return nullptr;
}

int memMemoryAllocator::NextNonEmptyBin(int after) const
{
    int bin = after + 1;
    for (int word = bin / 64; word < kBinCount / 64; ++word, bin = word * 64) {
        // The shift hides the bins up to and including `after` in the first word. For later words
        // bin is a multiple of 64, so the shift is 0 and the whole word counts. After the last bin
        // the loop does not run and the answer is -1.
        const std::uint64_t bits = m_nonEmptyBins[word] & (~std::uint64_t(0) << (bin % 64));
        if (bits)
            return word * 64 + __builtin_ctzll(bits);
    }
    return -1;
}

// The bin of the request itself may hold an exact fit; the bin of the smallest size that can
// be split for it (rounded + 32) may hold some; every block of a higher bin fits.
memBlockHeader* memMemoryAllocator::TakeFree(std::uint32_t rounded)
{
    const int own = FreeBin(rounded);
    if (memBlockHeader* block = FirstFitIn(own, rounded))
        return block;
    // For 64 bytes the own bin is 4 and the splittable one, for 96, is 6. Bin 5 holds only 80,
    // which can be neither used whole nor split.
    const int splittable = FreeBin(rounded + 32);
    if (splittable != own)
        if (memBlockHeader* block = FirstFitIn(splittable, rounded))
            return block;
    // Blocks in these bins are large enough, yet the search may have to go on past a bin whose
    // blocks all lie below the reuse floor.
    for (int bin = NextNonEmptyBin(std::max(own, splittable)); bin >= 0; bin = NextNonEmptyBin(bin))
        if (memBlockHeader* block = FirstFitIn(bin, rounded))
            return block;
    return nullptr;
}

// A block of `rounded` bytes from the free lists (split when larger) or from the top, its
// flags and size still to set; merges the cache back before giving up for lack of room.
memBlockHeader* memMemoryAllocator::CarveBlock(std::uint32_t rounded, std::size_t size)
{
    memBlockHeader* block = TakeFree(rounded);
    // The test is the same sum as the overrun check below, so the cache is given up only when the
    // top cannot serve. FlushCache answers false for an empty cache, which saves a second search.
    if (!block && ((m_top + 15) & ~std::size_t(15)) + 16 + rounded > m_size && FlushCache())
        block = TakeFree(rounded);
    if (block) {
        UnlinkFree(block);
        const std::uint32_t blockSize = block->size;
        if (blockSize > rounded + 16) {
            auto* rest = reinterpret_cast<memBlockHeader*>(reinterpret_cast<std::uint8_t*>(block) + 16 + rounded);
            // These bytes were payload until now. LinkPrevious keeps the low bits of the link, so
            // leftovers would be taken for flags.
            std::memset(rest, 0, sizeof *rest);
            LinkPrevious(rest, block);
            // The size comes before EndsAtTop and Next, which use it to find the following block.
            // Splitting 192 for a request of 64 leaves 192 - 64 - 16 = 112.
            rest->size = blockSize - rounded - 16;
            if (!EndsAtTop(rest))
                LinkPrevious(Next(rest), rest);
            FileFree(rest);
            if (m_lastNode == block)
                m_lastNode = rest;
        }
        // The header still holds the size from before a split, so the caller must mark the block
        // before anything walks the heap.
        return block;
    }
    const std::size_t at = (m_top + 15) & ~std::size_t(15);
    if (at + 16 + rounded > m_size) {
        coreFatalf("Heap overrun (%d bytes requested)", static_cast<int>(size));
        return nullptr;
    }
    block = reinterpret_cast<memBlockHeader*>(m_base + at);
    // The memory above the top may hold anything, and LinkPrevious would keep its low bits as
    // flags.
    block->link = 0;
    LinkPrevious(block, m_lastNode);
    m_lastNode = block;
    m_top = at + 16 + rounded;
    return block;
}

std::size_t memMemoryAllocator::UsableSize(const void* pointer) const
{
    void* page = nullptr;
    // Pool slots are asked about first because they have no header of their own to read; their
    // answer is the whole slot, not the size requested.
    if (const int pool = PoolOf(pointer, &page); pool >= 0)
        return m_pools[pool].SlotSize();
    if (!m_freeLists)
        return 0;   // headerless blocks do not know their size
    const auto* payload = static_cast<const std::uint8_t*>(pointer) - (m_checking ? 16 : 0);
    // The stored size includes the guards: 100 requested bytes in a checking heap are stored as
    // 120 and answered as 100. Rounding is not included, so the spare bytes behind a block are not
    // offered.
    const std::uint32_t size = HeaderOf(payload)->size;
    return m_checking ? size - kGuardBytes : size;
}

// ---- allocate and free ----------------------------------------------------------------------

void* memMemoryAllocator::Allocate(std::size_t size, int array, const char* file, int line)
{
    // The common requests are served here with no call, and so no registers to save: a slot from
    // the first page of its pool, or a cached block of the same rounded size for a source file
    // whose tag is at hand, while the heap is unlocked and this allocation's count is neither the
    // break value nor the wrap. Everything else, counting included, goes the general way.
    const std::uint32_t count = g_allocationCount + 1;
    // The new count is stored only when a request is served here. AllocateFromHeap does its own
    // counting, so a request that falls through is not counted twice.
    if (!m_locked && count != g_allocIdBreak && count != 0) {
        // Subtracting 1 from a size of 0 wraps to the largest value, so one comparison rules out
        // both zero and sizes above 64. The cache test further on relies on the same.
        if (size - 1 < 64 && !m_poolsDisabled) {
            if (void* slot = m_pools[kPoolOfSize[size]].AllocateFromFirst(m_pageMap, m_reuseFloor)) {
                g_allocationCount = count;
                return slot;
            }
        } else if (size - 1 < memFreeBlockCache::kLargestBytes && m_freeLists && !m_checking && !g_fill &&
                   (g_allocIdMode || file == g_lastSourceTag.file)) {
            if (void* cached = m_cache.Take(RoundUp16(size))) {
                g_allocationCount = count;
                // A cached block already has its place in the chain and its extent; only the
                // flags, requested size and labels need renewing.
                MarkUsed(HeaderOf(cached), static_cast<std::uint32_t>(size), array, line,
                         g_allocIdMode ? count : g_lastSourceTag.tag);
                return cached;
            }
        }
    }
    // The return address is taken here because inside AllocateFromHeap it would name Allocate
    // instead of the code that asked for memory.
    return AllocateFromHeap(size, array, file, line, reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)));
}

void memMemoryAllocator::MarkUsed(memBlockHeader* block, std::uint32_t requested, int array, int line, std::uint32_t tag)
{
    // The link keeps its neighbour: a block keeps its extent whether carved or taken from the cache.
    block->link = (block->link & ~kFlags) | kUsed | (array ? kArray : 0);
    block->size = requested;
    // Storing the line also wipes the leak and checkpoint marks, so a reused block counts as a new
    // allocation in ReportLeaks.
    block->lineAndMarks = static_cast<std::uint16_t>(line) & kLineMask;
    block->tag = tag;
    block->bucket = g_bucket;
}

// Kept out of Allocate, whose fast path would otherwise save and restore registers it never uses.
[[gnu::noinline]] void* memMemoryAllocator::AllocateFromHeap(std::size_t size, int array, const char* file, int line,
                                                             std::uintptr_t caller)
{
    if (m_locked)
        LockedUse();
    // Each request is counted, including those for 0 bytes, which return null just below with
    // their number used up.
    if (++g_allocationCount == g_allocIdBreak)
        coreDisplayf("Break on -allocid=%d", static_cast<int>(g_allocIdBreak));   // reported; no debugger to stop in
    if (g_allocationCount == 0) {
        ++g_wrapCount;
        coreWarningf("Wow, just did about four billion allocations... (wrapped %d time(s))",
                     static_cast<int>(g_wrapCount));
    }
    if (size == 0)
        return nullptr;

    // Small requests go to the pools in a checking heap too. Their slots are returned as they are,
    // without the tag, line or guard words that blocks get below.
    if (!m_poolsDisabled) {
        if (size <= 64) {
            memSmallocator& pool = m_pools[kPoolOfSize[size]];
            // The first page is tried here as well, because Allocate leaves it out for a locked
            // heap, the break value and the wrap.
            if (void* slot = pool.AllocateFromFirst(m_pageMap, m_reuseFloor))
                return slot;
            return pool.Allocate(*this);
        }
    }

    // Sizes beyond the region cannot fit; checking here keeps the arithmetic below from wrapping.
    if (size > m_size)
        coreFatalf("Heap overrun (%d bytes requested)", static_cast<int>(std::min<std::size_t>(size, 0x7FFFFFFF)));
    // With checking on, a request of 100 is stored as 120 and takes 128 bytes: caller and lower
    // guard in the first 16, the user's bytes from 16 to 115, the upper guard at 116 to 119.
    const std::uint32_t requested = static_cast<std::uint32_t>(size) + (m_checking ? kGuardBytes : 0);
    const std::uint32_t rounded = RoundUp16(requested);

    std::uint8_t* payload = nullptr;
    // Without free lists the top just moves up. There is no header, so these blocks cannot be
    // walked, measured or freed one by one.
    if (!m_freeLists) {
        if (m_top + rounded > m_size) {
            coreFatalf("Heap overrun (%d bytes requested)", static_cast<int>(size));
            return nullptr;
        }
        payload = m_base + m_top;
        m_top += rounded;
    } else {
        // Allocate passes over the cache when filling is on or the source tag is not at hand, so
        // it is tried again here. Checked blocks are never put into it, so a checking heap does
        // not look.
        void* cached = m_checking || rounded > memFreeBlockCache::kLargestBytes ? nullptr : m_cache.Take(rounded);
        memBlockHeader* block = cached ? HeaderOf(cached) : CarveBlock(rounded, size);
        if (!block)
            return nullptr;
        // A cached block has the same rounded size, so its extent stays as it was.
        MarkUsed(block, requested, array, line, g_allocIdMode ? g_allocationCount : memInternSourceTag(file));
        payload = reinterpret_cast<std::uint8_t*>(block + 1);
    }

    std::uint8_t* user = m_checking ? payload + 16 : payload;
    // Only the user's bytes are filled. The guards go in afterwards, and the rounding space behind
    // them is left alone.
    if (g_fill)
        std::memset(user, kFillWord & 0xFF, size);
    if (m_checking) {
        std::memcpy(payload, &caller, sizeof caller);
        WriteWord(payload + 8, kLowerGuard);
        // The guard follows the requested bytes directly, not the rounded end, so that even an
        // overrun of one byte changes it.
        WriteWord(payload + requested - 4, kUpperGuard);
    }
    return user;
}

// The free goes ahead even in a locked heap, after the report.
void memMemoryAllocator::Free(void* pointer, int array)
{
    if (m_locked) {
        FreeWhileLocked(pointer, array);
        return;
    }
    FreeUnlocked(pointer, array);
}

// Out of Free, so that Free's common paths make no call that needs registers saved.
[[gnu::noinline, gnu::cold]] void memMemoryAllocator::FreeWhileLocked(void* pointer, int array)
{
    LockedUse();
    FreeUnlocked(pointer, array);
}

// A pool slot is freed here; an ordinary block by FreeBlock. Every call below is the last
// thing done, so this needs no registers saved.
inline void memMemoryAllocator::FreeUnlocked(void* pointer, int array)
{
    if (!pointer)
        return;
    void* page = nullptr;
    if (const int pool = PoolOf(pointer, &page); pool >= 0) {
        // The short path handles what it can for the page; when it answers false the slot is still
        // unfreed and the pool's full Free takes over.
        if (!m_pools[pool].FreeInFirst(m_pageMap, page, pointer))
            m_pools[pool].Free(*this, page, pointer);
        return;
    }
    FreeBlock(pointer, array);
}

[[gnu::noinline]] void memMemoryAllocator::FreeBlock(void* pointer, int array)
{
    if (!m_active || !m_freeLists)
        return;   // such heaps never reuse memory

    auto* payload = static_cast<std::uint8_t*>(pointer) - (m_checking ? 16 : 0);
    memBlockHeader* block = HeaderOf(payload);
    // A cached block still carries kUsed, so the second test is what catches a block freed again
    // while it waits in the cache.
    if (!IsUsed(block) || (block->link & kCached)) {
        coreErrorf("Free(%p) - block is not in use (freed twice?)", pointer);
        return;
    }
    (void)array;
    if (m_checking) {
        // A size that leaves the heap is itself damage; the guard behind it is not read then.
        const bool sizeFits = block->size >= kGuardBytes && payload + block->size <= m_base + m_top;
        // Damage here leads to a walk of the whole heap, which names each bad node and aborts;
        // Release is reached only if that walk finds nothing.
        if (!sizeFits || ReadWord(payload + 8) != kLowerGuard || ReadWord(payload + block->size - 4) != kUpperGuard)
            Check();
    } else if (const std::uint32_t bytes = BlockBytes(block);
               // Only blocks above the reuse floor and below the top wait: a stale pointer from
               // before an Init must not come back.
               bytes <= memFreeBlockCache::kLargestBytes && reinterpret_cast<std::uint8_t*>(block) >= m_reuseFloor &&
               payload + bytes <= m_base + m_top && m_cache.Put(payload, bytes)) {
        // kUsed stays set beside kCached, which keeps Release from merging a neighbour into a
        // block that the cache still holds.
        block->link |= kCached;
        return;
    }
    Release(block, pointer);
}

// Returns a block to the free lists: checks both neighbours, joins it with those that are free,
// then files it or lowers the top. Afterwards no two free blocks touch and none lies at the top, a
// rule that the next call relies on, since it looks just one block each way.
void memMemoryAllocator::Release(memBlockHeader* block, const void* pointer)
{
    memBlockHeader* previous = Previous(block);
    // The forward and backward links are checked against each other before anything is changed, so
    // that an overwritten header stops here and is not spread by merging.
    if (previous && Next(previous) != block)
        coreFatalf("Free(%p) - Prev node no longer points back to us", pointer);
    if (!EndsAtTop(block) && Previous(Next(block)) != block)
        coreFatalf("Free(%p) - Next node no longer points back to us", pointer);

    block->link &= ~(kUsed | kArray | kScratch | kCached);
    // From here on the size means the extent, because FreeBin and FirstFitIn read it without
    // rounding: a request of 100 becomes 112.
    block->size = BlockBytes(block);

    if (previous && !IsUsed(previous)) {
        // Unlinked before it grows, as its bin is found from the old size. A free 64 in front of a
        // freed 112 becomes 64 + 16 + 112 = 192, the 16 being the header that disappears.
        UnlinkFree(previous);
        const bool wasLast = m_lastNode == block;
        previous->size += 16 + block->size;
        block = previous;
        // The block behind still points to the header just swallowed and must now point to the
        // merged one.
        if (!EndsAtTop(block))
            LinkPrevious(Next(block), block);
        if (wasLast)
            m_lastNode = block;
    }
    if (!EndsAtTop(block)) {
        memBlockHeader* next = Next(block);
        if (!IsUsed(next)) {
            UnlinkFree(next);
            const bool nextWasLast = m_lastNode == next;
            block->size += 16 + next->size;
            // Asked again because the block has grown and may now reach the top, with nothing
            // behind it to relink.
            if (!EndsAtTop(block))
                LinkPrevious(Next(block), block);
            if (nextWasLast)
                m_lastNode = block;
        }
    }
    if (EndsAtTop(block)) {
        // The last block is not filed but given back to the unused space above the top, header
        // included, so a later request of any size can use it.
        m_top = OffsetOf(block);
        m_lastNode = Previous(block);
    } else {
        FileFree(block);
    }
}

bool memMemoryAllocator::FlushCache()
{
    if (m_cache.Empty())
        return false;
    // Drain reads a payload's link to the next cached block before Release runs, so Release may
    // overwrite it with the free-list pointers. The callback must not put blocks back into the
    // cache.
    m_cache.Drain([this](void* payload) { Release(HeaderOf(payload), payload); });
    return true;
}

void* memMemoryAllocator::Reallocate(void* old, std::size_t size)
{
    if (size == 0) {   // frees, instead of leaking the old block behind a null answer
        // The block is freed by the heap that owns it, which need not be this one.
        if (old)
            FindHeap(old)->Free(old, 0);
        return nullptr;
    }
    // The new block is taken before the old one is freed, so both must fit for a moment. If none
    // is found, the old block stays valid and null is returned.
    void* fresh = Allocate(size, 0, nullptr, 0);
    if (old && fresh) {
        memMemoryAllocator* owner = FindHeap(old);
        std::memcpy(fresh, old, std::min(owner->UsableSize(old), size));
        owner->Free(old, 0);
    }
    return fresh;
}

// ---- reports --------------------------------------------------------------------------------

void memMemoryAllocator::Report(memStatistics* statistics, bool verbose)
{
    // Cached blocks are still marked used and would be counted as such.
    FlushCache();
    memStatistics totals;
    std::uint32_t bucketUsed[kBucketCount] = {};
    std::uint32_t bucketFootprint[kBucketCount] = {};
    // Only a heap with free lists has headers to walk; otherwise the totals stay 0.
    if (m_freeLists) {
        for (auto* block = reinterpret_cast<memBlockHeader*>(m_base);
             reinterpret_cast<std::uint8_t*>(block) < m_base + m_top; block = Next(block)) {
            ++totals.blocks;
            const std::uint32_t bytes = BlockBytes(block);
            totals.overheadBytes += 16;
            if (IsUsed(block)) {
                ++totals.usedBlocks;
                totals.usedBytes += block->size;
                // Overhead is the header plus the rounding: a plain request of 100 adds 100 used
                // bytes and 16 + 12 = 28 of overhead. In a checking heap the guards count as used,
                // being part of the stored size.
                totals.overheadBytes += bytes - block->size;
                bucketUsed[block->bucket & 15] += block->size;
                bucketFootprint[block->bucket & 15] += bytes + 16;
            } else {
                ++totals.freeBlocks;
                totals.freeBytes += bytes;
            }
        }
    }
    if (statistics)
        *statistics = totals;
    if (!verbose)
        return;
    std::uint32_t reclaimable = 0, overhead = 0, nonReclaimable = 0, total = 0;
    for (int b = 0; b < 12; ++b) {
        if (!bucketUsed[b] && !m_nonReclaimable[b])
            continue;
        reclaimable += bucketUsed[b];
        overhead += bucketFootprint[b] - bucketUsed[b];
        nonReclaimable += m_nonReclaimable[b];
        total += bucketFootprint[b] + m_nonReclaimable[b];
    }
    // Counts the space the top has not reached; free blocks below it are printed as internal.
    const auto freeAfterTop = static_cast<std::uint32_t>(m_size - m_top);
    coreDisplayf("[R]=Reclaimable memory; [O]=Overhead for recl.memory; [NR]=Non-reclaimable");
    coreDisplayf("Total Used:   %u[R] + %u[O] + %u[NR] = %u", reclaimable, overhead, nonReclaimable, total);
    coreDisplayf("Total Free:   %u internal + %u free after top = %u total free", totals.freeBytes, freeAfterTop,
                 totals.freeBytes + freeAfterTop);
}

std::int64_t memMemoryAllocator::GetMemUsed(int bucket)
{
    memMemoryAllocator* heap = g_current;
    if (!heap)
        return -1;
    // -1 asks for the whole heap, headers, rounding and non-reclaimable bytes included. Another
    // value asks for one bucket, of which the low four bits count. Without a current heap the
    // answer is -1.
    if (bucket == -1) {
        memStatistics totals;
        heap->Report(&totals, false);
        std::int64_t used = std::int64_t(totals.overheadBytes) + totals.usedBytes;
        for (std::uint32_t counter : heap->m_nonReclaimable)
            used += counter;
        return used;
    }
    heap->FlushCache();
    std::int64_t footprint = 0;
    if (heap->m_freeLists) {
        for (auto* block = reinterpret_cast<memBlockHeader*>(heap->m_base);
             reinterpret_cast<std::uint8_t*>(block) < heap->m_base + heap->m_top; block = heap->Next(block))
            if (IsUsed(block) && (block->bucket & 15) == (bucket & 15))
                footprint += heap->BlockBytes(block) + 16;
    }
    return footprint + heap->m_nonReclaimable[bucket & 15];
}

void memPrintMemUsed(const char* label)
{
    const std::int64_t used = memMemoryAllocator::GetMemUsed(-1);
    // The escape sequences colour the line magenta on an ANSI terminal and then reset it.
    coreDisplayf("\x1b[35mHeap MemUsed (%s): %5.3fM\x1b[0m", label, static_cast<double>(used) / (1024.0 * 1024.0));
}

void memSetCheckpoint()
{
    if (memMemoryAllocator* heap = memMemoryAllocator::GetCurrent())
        heap->SetCheckpoint();
}

void memReportLeaks()
{
    if (memMemoryAllocator* heap = memMemoryAllocator::GetCurrent())
        heap->ReportLeaks();
}

void memMemoryAllocator::SetCheckpoint()
{
    if (!m_freeLists)
        return;
    // Without the flush, blocks waiting in the cache would be marked too, since they still carry
    // kUsed.
    FlushCache();
    for (auto* block = reinterpret_cast<memBlockHeader*>(m_base); reinterpret_cast<std::uint8_t*>(block) < m_base + m_top;
         block = Next(block))
        if (IsUsed(block))
            block->lineAndMarks |= kAtCheckpoint;
}

void memMemoryAllocator::ReportLeakBlock(const memBlockHeader* block, bool fromAddress)
{
    // In a checking heap the address and size are those the caller knows, without the 16 bytes in
    // front and the 20 of guards.
    const std::uint8_t* user = reinterpret_cast<const std::uint8_t*>(block + 1) + (m_checking ? 16 : 0);
    const std::uint32_t bytes = block->size - (m_checking ? kGuardBytes : 0);
    const auto address = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(user));
    const int line = block->lineAndMarks & kLineMask;
    // The tag is an allocation number in id mode and a source tag otherwise, so it may go to
    // memSourceTagName only outside that mode.
    if (!fromAddress) {
        if (g_allocIdMode)
            coreDisplayf("%d bytes at 0x%08X from -allocid=%d", static_cast<int>(bytes), address, static_cast<int>(block->tag));
        else
            coreDisplayf("%d bytes at 0x%08X from %s, line %d", static_cast<int>(bytes), address,
                         memSourceTagName(block->tag), line);
    } else if (g_allocIdMode) {
        coreDisplayf("-allocid=%d leaked %d bytes at 0x%08X", static_cast<int>(block->tag), static_cast<int>(bytes), address);
    } else if (memSourceTagName(block->tag)) {
        coreDisplayf("%s(%d): leaked %d bytes at 0x%08X", memSourceTagName(block->tag), line, static_cast<int>(bytes),
                     address);
    } else {
        coreDisplayf("%d bytes leaked at 0x%08X", static_cast<int>(bytes), address);
    }
    DumpLeakBytes(user, bytes);
}

void memMemoryAllocator::FinishLeakTotals(int bytes, int count, int previousBytes, int previousCount)
{
    if (previousCount) {
        coreDisplayf("Bytes leaked: %d (%d previously reported)", bytes, previousBytes);
        coreDisplayf("Number of leaks: %d (%d previously reported)", count, previousCount);
    } else {
        coreDisplayf("Bytes leaked: %d", bytes);
        coreDisplayf("Number of leaks: %d", count);
    }
}

void memMemoryAllocator::ReportLeaks()
{
    int bytes = 0, count = 0, previousBytes = 0, previousCount = 0;
    FlushCache();
    if (m_freeLists) {
        for (auto* block = reinterpret_cast<memBlockHeader*>(m_base);
             reinterpret_cast<std::uint8_t*>(block) < m_base + m_top; block = Next(block)) {
            // Blocks with tag 0 and those marked by SetCheckpoint are neither listed nor counted.
            // Blocks allocated after the checkpoint lack the mark and do appear.
            if (!IsUsed(block) || block->tag == 0 || (block->lineAndMarks & kAtCheckpoint))
                continue;
            const int size = static_cast<int>(block->size - (m_checking ? kGuardBytes : 0));
            // A leak is printed once. Later calls only count it, and it is part of both the full
            // total and the previously reported one.
            if (block->lineAndMarks & kReportedLeak) {
                previousBytes += size;
                ++previousCount;
            } else {
                ReportLeakBlock(block, false);
                block->lineAndMarks |= kReportedLeak;
            }
            bytes += size;
            ++count;
        }
    }
    FinishLeakTotals(bytes, count, previousBytes, previousCount);
}

void memMemoryAllocator::ReportLeaksFrom(const void* address)
{
    int bytes = 0, count = 0;
    FlushCache();
    if (m_freeLists) {
        for (auto* block = reinterpret_cast<memBlockHeader*>(m_base);
             reinterpret_cast<std::uint8_t*>(block) < m_base + m_top; block = Next(block)) {
            // Compares the header's address, which lies before the caller's pointer. Neither the
            // checkpoint nor the reported mark is looked at or set here, so a repeated call lists
            // the same blocks again.
            if (!IsUsed(block) || reinterpret_cast<const void*>(block) < address)
                continue;
            ReportLeakBlock(block, true);
            bytes += static_cast<int>(block->size - (m_checking ? kGuardBytes : 0));
            ++count;
        }
    }
    FinishLeakTotals(bytes, count, 0, 0);
}

void memMemoryAllocator::DumpNode(const memBlockHeader* block, const char* failure) const
{
    std::uintptr_t caller = 0;
    // Only a used block of a checking heap holds its caller's address, in the first bytes of its
    // payload; for others the symbol is looked up for address 0.
    if (IsUsed(block) && m_checking)
        std::memcpy(&caller, block + 1, sizeof caller);
    char symbol[512];
    coreSymbolName(symbol, caller);
    coreErrorf("Heap node @ 0x%08x: %s (allocated by %s).",
               static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(block)), failure, symbol);
    DumpBytes(reinterpret_cast<const std::uint8_t*>(block), m_base, m_base + m_size);
}

int memMemoryAllocator::DumpFailures(const memBlockHeader* block, const memBlockHeader* expectedPrevious) const
{
    int failures = 0;
    if (IsUsed(block) && m_checking) {
        const auto* payload = reinterpret_cast<const std::uint8_t*>(block + 1);
        if (ReadWord(payload + 8) != kLowerGuard) {
            DumpNode(block, "Lower guard word");
            ++failures;
        }
        // A size that leaves the heap is itself damage; the guard behind it is not read then.
        const bool sizeFits = block->size >= kGuardBytes && payload + block->size <= m_base + m_top;
        // When the size cannot be right the guard's place is unknown, so this counts as a failure
        // without reading it.
        if (!sizeFits || ReadWord(payload + block->size - 4) != kUpperGuard) {
            DumpNode(block, "Upper guard word");
            ++failures;
        }
    }
    // Free blocks have no guards, but their back link is still compared with the block the walk
    // has just left.
    if (Previous(block) != expectedPrevious) {
        DumpNode(block, "Linked list");
        ++failures;
    }
    return failures;
}

// Walks the heap and reports all the damage it meets before it aborts, so that one run shows more
// than the first bad node.
void memMemoryAllocator::Check()
{
    if (!m_active || !m_freeLists)
        return;
    FlushCache();
    int failures = 0;
    memBlockHeader* previous = nullptr;
    for (auto* block = reinterpret_cast<memBlockHeader*>(m_base); reinterpret_cast<std::uint8_t*>(block) < m_base + m_top;
         block = Next(block)) {
        failures += DumpFailures(block, previous);
        previous = block;
        if (BlockBytes(block) > m_top)   // a size this wrong cannot lead to the next header
            break;
    }
    if (failures) {
        // abort need not flush the standard streams, so the report is written out first.
        std::fflush(nullptr);
        std::abort();
    }
}
