/*
 * Tests the pooled allocator and the pooled array through their counters and the addresses they
 * hand out. Most allocator tests build a local CPooledAllocator, so its pools and counters start
 * at zero and exact values can be expected. The tests that go through PooledAlloc, PooledFree or
 * operator new reach the instance shared by the whole program, so they compare with counts read
 * beforehand. Blocks are freed with the size they were requested with, or with another size of the
 * same class, because the size selects the pool.
 */
#include "rpg/core/memory/PooledAllocator.h"
#include "rpg/core/memory/PooledArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

namespace {

TEST(PooledAllocator, SizeClassesFollowTheRequestedSize)
{
    CPooledAllocator allocator(CPooledAllocator::kDefaultLimit);
    EXPECT_EQ(allocator.GetLimit(), 500u);
    EXPECT_EQ(allocator.GetClassCount(), 126u);

    struct Case { std::size_t size; std::uint32_t sizeClass; std::uint32_t blockSize; std::uint32_t perChunk; };
    // The class is the size divided by four, rounded up: 5 bytes give class 2 with 8-byte blocks,
    // and 497 gives class 125 with 500-byte blocks. Size 0 has a class of its own that still hands
    // out 4-byte blocks. The chunk counts match 4000 bytes divided by the block size, rounded
    // down: 4000 / 12 gives 333.
    const Case cases[] = {
        {0, 0, 4, 1000}, {1, 1, 4, 1000}, {4, 1, 4, 1000}, {5, 2, 8, 500},
        {12, 3, 12, 333}, {497, 125, 500, 8}, {500, 125, 500, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(CPooledAllocator::GetSizeClass(c.size), c.sizeClass);
        const CBlockPool& pool = allocator.GetPool(c.sizeClass);
        const std::uint32_t usedBefore = pool.GetUsedBlocks();
        void* block = allocator.Allocate(c.size);
        EXPECT_EQ(pool.GetBlockSize(), c.blockSize);
        EXPECT_EQ(pool.GetBlocksPerChunk(), c.perChunk);
        EXPECT_EQ(pool.GetUsedBlocks(), usedBefore + 1);
        // One block is out at a time here, so this checks the alignment of a block taken while its
        // pool has no other in use.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 8, 0u);
        allocator.Free(block, c.size);
        EXPECT_EQ(pool.GetUsedBlocks(), usedBefore);
    }
    EXPECT_EQ(allocator.GetAllocationCount(), std::size(cases));
    EXPECT_EQ(allocator.GetFreeCount(), std::size(cases));
}

// One byte above the limit of 500 is enough to bypass the pools: no class may have gained a chunk.
// The free is still counted, although no pool takes the block back.
TEST(PooledAllocator, LargeRequestsGoToTheHeap)
{
    CPooledAllocator allocator(CPooledAllocator::kDefaultLimit);
    void* block = allocator.Allocate(501);
    for (std::uint32_t i = 0; i < allocator.GetClassCount(); ++i) EXPECT_EQ(allocator.GetPool(i).GetTotalBlocks(), 0u);
    allocator.Free(block, 501);
    EXPECT_EQ(allocator.GetFreeCount(), 1u);
}

TEST(PooledAllocator, FreedBlockIsReusedFirst)
{
    CPooledAllocator allocator(CPooledAllocator::kDefaultLimit);
    void* a = allocator.Allocate(20);
    void* b = allocator.Allocate(20);
    allocator.Free(a, 20);
    // 18 rounds up to class 5 just as 20 does, so the block freed last comes back. That makes `a`
    // held again, which is why it is freed a second time below.
    EXPECT_EQ(allocator.Allocate(18), a); // same class (20 bytes)
    allocator.Free(b, 20);
    allocator.Free(a, 20);
}

TEST(PooledAllocator, ClassGrowsByWholeChunks)
{
    CPooledAllocator allocator(CPooledAllocator::kDefaultLimit);
    const CBlockPool& pool = allocator.GetPool(1);
    std::vector<void*> blocks;
    // A thousand 4-byte blocks fill exactly one chunk. The next request must add a whole second
    // chunk, so the total jumps to 2000 while only 1001 blocks are in use.
    for (int i = 0; i < 1000; ++i) blocks.push_back(allocator.Allocate(4));
    EXPECT_EQ(pool.GetTotalBlocks(), 1000u);
    blocks.push_back(allocator.Allocate(4));
    EXPECT_EQ(pool.GetTotalBlocks(), 2000u);
    EXPECT_EQ(pool.GetUsedBlocks(), 1001u);
    for (void* block : blocks) allocator.Free(block, 4);
    EXPECT_EQ(pool.GetUsedBlocks(), 0u);
    EXPECT_EQ(pool.GetTotalBlocks(), 2000u); // chunks stay while the program runs
}

TEST(PooledAllocator, FreeingNullDoesNothing)
{
    CPooledAllocator allocator(CPooledAllocator::kDefaultLimit);
    allocator.Free(nullptr, 4);
    // This size is above the limit, so null is tried on the heap path as well as on the pool path;
    // neither may raise the free counter.
    allocator.Free(nullptr, 10000);
    PooledFree(nullptr, 4);
    EXPECT_EQ(allocator.GetFreeCount(), 0u);
    EXPECT_EQ(allocator.GetPool(1).GetUsedBlocks(), 0u);
}

TEST(PooledAllocator, GlobalFormsCountEveryCall)
{
    CPooledAllocator* allocator = CPooledAllocator::GetInstance();
    ASSERT_NE(allocator, nullptr);
    // Other code may have used the shared instance already, so the checks below compare with these
    // starting counts. Of the two requests, 40 bytes is pooled and 4000 is above the limit, and
    // both count.
    const std::uint64_t allocations = allocator->GetAllocationCount();
    const std::uint64_t frees = allocator->GetFreeCount();
    void* small = PooledAlloc(40);
    void* large = PooledAlloc(4000);
    PooledFree(small, 40);
    PooledFree(large, 4000);
    EXPECT_EQ(allocator->GetAllocationCount(), allocations + 2);
    EXPECT_EQ(allocator->GetFreeCount(), frees + 2);
}

TEST(PooledAllocator, ExitReleaseKeepsPoolsInUseAndLeavesEveryPoolUsable)
{
    // The exit handler's work, done early: a later destructor may still free or take blocks.
    CPooledAllocator* allocator = CPooledAllocator::GetInstance();
    // Class 125, whose blocks are 500 bytes. Multiplying a class by four gives a size that falls
    // in that class, which is how the requests below pick their pool.
    const std::uint32_t keptClass = CPooledAllocator::GetSizeClass(CPooledAllocator::kDefaultLimit);
    // The largest smaller class that nothing holds blocks of: the program's own objects (class
    // registries, lists) take some classes, and which ones changes as the program grows.
    std::uint32_t freedClass = keptClass - 1;
    while (freedClass > 1 && allocator->GetPool(freedClass).GetUsedBlocks() != 0) --freedClass;
    const CBlockPool& kept = allocator->GetPool(keptClass);
    const CBlockPool& freed = allocator->GetPool(freedClass);
    void* held = PooledAlloc(4 * keptClass);
    // Taking and returning a block makes sure that this pool owns a chunk, so that the release has
    // something to give back. If the search above stopped at class 1 with blocks still in use, the
    // assertion that follows ends the test.
    PooledFree(PooledAlloc(4 * freedClass), 4 * freedClass);
    ASSERT_EQ(freed.GetUsedBlocks(), 0u);
    const std::uint32_t keptTotal = kept.GetTotalBlocks();
    const std::uint64_t allocations = allocator->GetAllocationCount();
    const std::uint64_t frees = allocator->GetFreeCount();

    // One held block protects the whole pool: its total must not change, while the idle pool drops
    // to zero. Releasing chunks is not a free, so both call counters stay as they were.
    allocator->ReleaseUnusedChunks();
    EXPECT_EQ(freed.GetTotalBlocks(), 0u);
    EXPECT_EQ(kept.GetTotalBlocks(), keptTotal);
    EXPECT_EQ(allocator->GetAllocationCount(), allocations);
    EXPECT_EQ(allocator->GetFreeCount(), frees);

    // Read again and compared by difference, because others may hold blocks of this class too.
    const std::uint32_t keptUsed = kept.GetUsedBlocks();
    PooledFree(held, 4 * keptClass);
    EXPECT_EQ(kept.GetUsedBlocks(), keptUsed - 1);
    void* again = PooledAlloc(4 * freedClass);
    EXPECT_EQ(freed.GetUsedBlocks(), 1u);
    // The emptied pool starts over with exactly one new chunk.
    EXPECT_EQ(freed.GetTotalBlocks(), freed.GetBlocksPerChunk());
    PooledFree(again, 4 * freedClass);
}

// Deleting through a Base pointer must return the block to the pool of Derived. The virtual
// destructor makes the language pass the size of the complete object to operator delete; with the
// size of Base, the block would go to a smaller class and this pool's count would not drop.
TEST(PooledAllocator, PooledObjectsFreeWithTheirDynamicSize)
{
    struct Base : CPooledObject { virtual ~Base() = default; int m_a = 0; };
    struct Derived : Base { char m_payload[100] = {}; };
    const CBlockPool& pool = CPooledAllocator::GetInstance()->GetPool(CPooledAllocator::GetSizeClass(sizeof(Derived)));
    const std::uint32_t used = pool.GetUsedBlocks();
    Base* object = new Derived;
    EXPECT_EQ(pool.GetUsedBlocks(), used + 1);
    delete object;
    EXPECT_EQ(pool.GetUsedBlocks(), used);
}

TEST(PooledArray, CapacityGrowsByTheRule)
{
    // The steps fit growth by a fifth of the capacity, rounded down, but by at least one: 9
    // becomes 10, 10 becomes 12, 31 becomes 37. The 37 appends therefore end with a full array.
    const std::uint32_t expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 19, 22, 26, 31, 37};
    CPooledArray<void*> array;
    std::vector<std::uint32_t> seen;
    for (std::uint32_t i = 0; i < 37; ++i) {
        array.Append(reinterpret_cast<void*>(std::uintptr_t(i + 1)));
        if (seen.empty() || seen.back() != array.GetCapacity()) seen.push_back(array.GetCapacity());
    }
    EXPECT_EQ(seen, std::vector<std::uint32_t>(std::begin(expected), std::end(expected)));
    // Every growth step must carry the elements over, so all are compared after the last one.
    for (std::uint32_t i = 0; i < 37; ++i) EXPECT_EQ(array[i], reinterpret_cast<void*>(std::uintptr_t(i + 1)));
}

TEST(PooledArray, RemoveKeepsOrderAndClearReturnsStorage)
{
    CPooledArray<std::uint32_t> array;
    for (std::uint32_t v : {10u, 20u, 30u, 40u}) array.Append(v);
    array.RemoveAt(1);
    ASSERT_EQ(array.GetCount(), 3u);
    EXPECT_EQ(array[0], 10u);
    EXPECT_EQ(array[1], 30u);
    EXPECT_EQ(array[2], 40u);
    // Clear gives the storage back as well as the elements, hence the capacity of zero.
    array.Clear();
    EXPECT_EQ(array.GetCount(), 0u);
    EXPECT_EQ(array.GetCapacity(), 0u);
}

} // namespace
