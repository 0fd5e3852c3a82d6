/*
 * Drives the movable heap through its public calls and checks its sizes, splitting, merging, purge
 * order, compaction and handle clearing. Several areas are sized to hold an exact number of
 * blocks, so the next request has to take the path under test. Fill writes a pattern through a
 * handle and Holds reads it back, which shows whether the data followed its handle when blocks
 * moved. Both end with the lock count they began with, but their lock also makes the block the
 * most recently locked one.
 */
#include "rpg/core/memory/MovableHeap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr std::uint32_t kPurgeable = CMovableHeap::kPurgeable;

// Fills a block with a pattern of its own, and checks it later.
void Fill(CMovableHandle& handle, std::uint32_t size, std::uint8_t seed)
{
    auto* data = static_cast<std::uint8_t*>(handle.Lock());
    // A failed ASSERT returns from this function only; the calling test goes on.
    ASSERT_NE(data, nullptr);
    // Byte i is seed + 7 * i modulo 256. As 7 is odd, the values repeat only after 256 bytes, so
    // data shifted by a few bytes does not match.
    for (std::uint32_t i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>(seed + i * 7);
    handle.Unlock();
}

bool Holds(CMovableHandle& handle, std::uint32_t size, std::uint8_t seed)
{
    auto* data = static_cast<std::uint8_t*>(handle.Lock());
    if (!data) return false;
    bool same = true;
    for (std::uint32_t i = 0; i < size && same; ++i) same = data[i] == static_cast<std::uint8_t>(seed + i * 7);
    handle.Unlock();
    return same;
}

TEST(MovableHeap, BlocksTakeAHeaderAndAtLeastSixteenBytes)
{
    EXPECT_EQ(CMovableHeap::GetNeededSize(0), 48u);
    EXPECT_EQ(CMovableHeap::GetNeededSize(1), 48u);
    EXPECT_EQ(CMovableHeap::GetNeededSize(16), 48u);
    EXPECT_EQ(CMovableHeap::GetNeededSize(17), 56u);  // sizes go in steps of 8
    // The largest request must not wrap round to a small size; it gives the highest multiple of 8
    // that 32 bits hold.
    EXPECT_EQ(CMovableHeap::GetNeededSize(0xFFFFFFFFu), 0xFFFFFFF8u);

    CMovableHeap heap(1000);
    CMovableHandle handle;
    handle.Allocate(1, heap, 0);
    ASSERT_FALSE(handle.IsNull());
    EXPECT_EQ(heap.GetBlockSize(handle), 48u);
    EXPECT_EQ(heap.GetUsedBytes(), 48u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(handle.Lock()) % 8, 0u);

    CMovableHandle tooLarge;
    // With the header this needs 1032 bytes, more than the whole area.
    tooLarge.Allocate(1000, heap, 0);
    EXPECT_TRUE(tooLarge.IsNull());

    CMovableHeap empty(0);
    tooLarge.Allocate(1, empty, 0);
    EXPECT_TRUE(tooLarge.IsNull());
}

TEST(MovableHeap, FreeBlocksAreSplitOnlyWhenTheRestHoldsABlock)
{
    struct Case { std::uint32_t request; std::uint32_t blockSize; std::uint32_t freeBlocks; };
    // A free block of 104 bytes: a 48-byte need leaves 56 (split), a 64-byte need 40 (whole).
    for (const Case c : {Case{16, 48, 1}, Case{32, 104, 0}}) {
        CMovableHeap heap(104);
        CMovableHandle handle;
        handle.Allocate(c.request, heap, 0);
        EXPECT_EQ(heap.GetBlockSize(handle), c.blockSize) << c.request;
        EXPECT_EQ(heap.GetFreeBlockCount(), c.freeBlocks) << c.request;
        EXPECT_EQ(heap.GetUsedBytes() + heap.GetFreeBytes(), 104u);
    }
}

TEST(MovableHeap, FreedNeighboursMerge)
{
    // Each 16-byte request takes 48 bytes, so five of them leave no free block.
    CMovableHeap heap(48 * 5);
    CMovableHandle a, b, c, d, e;
    for (CMovableHandle* h : {&a, &b, &c, &d, &e}) h->Allocate(16, heap, 0);
    EXPECT_EQ(heap.GetFreeBlockCount(), 0u);

    b.Free();
    c.Free();  // merges with b
    EXPECT_EQ(heap.GetFreeBlockCount(), 1u);
    e.Free();
    EXPECT_EQ(heap.GetFreeBlockCount(), 2u);
    d.Free();  // between two free blocks: one block from b to the end
    EXPECT_EQ(heap.GetFreeBlockCount(), 1u);
    EXPECT_EQ(heap.GetBlockCount(), 1u);

    CMovableHandle big;
    // 160 data bytes and the 32-byte header make 192, exactly the four merged blocks, so no
    // compaction is needed.
    big.Allocate(48 * 4 - 32, heap, 0);  // needs the merged block whole
    EXPECT_FALSE(big.IsNull());
    EXPECT_EQ(heap.GetCompactionCount(), 0u);
}

TEST(MovableHeap, PurgingThrowsAwayTheLeastRecentlyLockedUnlockedBlock)
{
    CMovableHeap heap(48 * 4);
    CMovableHandle blocks[4];
    for (CMovableHandle& h : blocks) h.Allocate(16, heap, kPurgeable);
    for (int i : {2, 0, 3, 1}) {  // least recently locked first: 2, then 0
        blocks[i].Lock();
        blocks[i].Unlock();
    }
    // This lock also makes block 2 the most recently locked, which leaves block 0 as the oldest.
    blocks[2].Lock();  // locked: never purged

    CMovableHandle fresh;
    // The area is full, so room can come only from a purge; one 48-byte block is enough.
    fresh.Allocate(16, heap, kPurgeable);
    EXPECT_FALSE(fresh.IsNull());
    EXPECT_TRUE(blocks[0].IsNull());
    EXPECT_FALSE(blocks[1].IsNull());
    EXPECT_FALSE(blocks[2].IsNull());

    // With every block locked or not purgeable, and no room, allocation fails.
    CMovableHandle pinned;
    // Freeing block 1 makes room for pinned, so this allocation has nothing to purge.
    blocks[1].Free();
    pinned.Allocate(16, heap, 0);
    ASSERT_FALSE(pinned.IsNull());
    blocks[3].Lock();
    fresh.Lock();
    CMovableHandle refused;
    refused.Allocate(16, heap, kPurgeable);
    // Blocks 2, 3 and fresh are locked and pinned lacks the purgeable flag, so there is no block
    // to throw away.
    EXPECT_TRUE(refused.IsNull());
    UnlockData(fresh.Lock());  // two locks, two unlocks
    fresh.Unlock();
    // Blocks 2 and 3 are still locked, so fresh, now without locks, is the one block that can go.
    refused.Allocate(16, heap, kPurgeable);
    EXPECT_FALSE(refused.IsNull());
    EXPECT_TRUE(fresh.IsNull());
}

TEST(MovableHeap, CompactionKeepsEveryHandlesData)
{
    // 32 data bytes and the header make 64, so the twenty blocks fill the area.
    CMovableHeap heap(64 * 20);
    std::vector<std::unique_ptr<CMovableHandle>> handles;
    for (int i = 0; i < 20; ++i) {
        handles.push_back(std::make_unique<CMovableHandle>());
        handles.back()->Allocate(32, heap, 0);
        Fill(*handles.back(), 32, static_cast<std::uint8_t>(i));
    }
    // Leaves 640 free bytes in ten separate gaps of 64, each between blocks still in use.
    for (int i = 0; i < 20; i += 2) handles[static_cast<size_t>(i)]->Free();
    handles[5]->Lock();  // locked blocks move too

    CMovableHandle big;
    // Needs 544 bytes: more than any one gap, less than all of them together.
    big.Allocate(64 * 8, heap, 0);  // fits only once the gaps are closed
    ASSERT_FALSE(big.IsNull());
    EXPECT_EQ(heap.GetCompactionCount(), 1u);
    handles[5]->Unlock();
    for (int i = 1; i < 20; i += 2) EXPECT_TRUE(Holds(*handles[static_cast<size_t>(i)], 32, static_cast<std::uint8_t>(i))) << i;
}

TEST(MovableHeap, RandomUseKeepsDataAndAccounts)
{
    std::mt19937 random(3);
    // Forty slots with requests of 350 bytes on average want far more than 8192 bytes, so the run
    // keeps meeting a full heap. The heap is declared before the handles, so they are destroyed
    // first.
    CMovableHeap heap(8192);
    struct Live { CMovableHandle handle; std::uint32_t size = 0; std::uint8_t seed = 0; };
    std::vector<Live> live(40);
    for (int step = 0; step < 4000; ++step) {
        Live& slot = live[random() % live.size()];
        const unsigned action = random() % 4;
        if (action == 0) {
            slot.handle.Free();
        } else if (action == 1 && !slot.handle.IsNull()) {
            slot.handle.Lock();
        } else if (action == 2 && !slot.handle.IsNull()) {
            slot.handle.Unlock();
        } else {
            slot.size = 1 + random() % 700;
            slot.seed = static_cast<std::uint8_t>(step);
            // The slot may still hold a block, even a locked one; Allocate frees that first.
            slot.handle.Allocate(slot.size, heap, random() % 2 ? kPurgeable : 0);
            if (!slot.handle.IsNull()) {
                Fill(slot.handle, slot.size, slot.seed);
            }
        }
        std::uint32_t used = 0, count = 0;
        for (Live& l : live) {
            // A purge can null any slot's handle, not just the one used in this step, so the
            // expected totals are summed afresh from the handles that still hold data.
            if (l.handle.IsNull()) continue;
            // Checking locks every live block in slot order, so it also resets the order in which
            // later purges choose.
            ASSERT_TRUE(Holds(l.handle, l.size, l.seed)) << "step " << step;
            used += heap.GetBlockSize(l.handle);
            ++count;
        }
        ASSERT_EQ(heap.GetUsedBytes(), used);
        ASSERT_EQ(heap.GetBlockCount(), count);
    }
    EXPECT_GT(heap.GetCompactionCount(), 0u);
}

TEST(MovableHeap, ClearingOrDestroyingTheHeapNullsEveryHandle)
{
    // Declared outside the inner scope so that the handles outlive the heap.
    CMovableHandle a, b;
    {
        CMovableHeap heap(1000);
        a.Allocate(10, heap, 0);
        b.Allocate(10, heap, 0);
        heap.Clear();
        EXPECT_TRUE(a.IsNull());
        EXPECT_TRUE(b.IsNull());
        EXPECT_EQ(heap.GetUsedBytes(), 0u);
        EXPECT_EQ(heap.GetFreeBlockCount(), 1u);
        // Gives the heap a live handle again, so its destructor has one to clear.
        a.Allocate(10, heap, 0);
        {
            CMovableHandle shortLived;
            shortLived.Allocate(10, heap, 0);
        }  // gives its block back
        EXPECT_EQ(heap.GetBlockCount(), 1u);
    }
    EXPECT_TRUE(a.IsNull());
    // The heap is gone by now, so Lock has to answer from the null handle alone.
    EXPECT_EQ(a.Lock(), nullptr);
}

} // namespace
