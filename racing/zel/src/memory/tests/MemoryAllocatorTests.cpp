/*
 * Drives one heap at a time over a private 1 MiB region and checks it from outside: returned
 * addresses, the height of the top, statistics and captured console text. Most expected tops are
 * exact sums, either a whole pool page or a 16-byte header plus the request rounded up to 16. The
 * fixture initialises the heap with free lists on and checking off, and tests that need another
 * mode initialise it again. The current heap, the fill switch and the allocation-id request live
 * outside the heap, so a test that changes one sets it back before it ends. The death tests at the
 * end damage guards or links on purpose and match what the dying process prints.
 */
#include "racing/zel/src/memory/MemoryAllocator.h"
#include "racing/zel/src/memory/New.h"

#include "platform/win32/system/output/Console.h"
#include "platform/win32/system/processes/Process.h"
#include "racing/zel/src/core/Output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// A heap over its own 16-byte aligned region, with console output captured.
class HeapTest : public ::testing::Test {
protected:
    static constexpr std::size_t kSize = 1 << 20;

    void SetUp() override
    {
        // The capture points at a member of this fixture, so TearDown has to clear it before the
        // string is destroyed.
        SetConsoleCapture(&console);
        heap.Init(region.get(), kSize, true, false);
    }
    void TearDown() override { SetConsoleCapture(nullptr); }

    // Starts over on the same region, so every pointer handed out earlier is dead afterwards. It
    // is also how a changed allocation-id request reaches the heap: the tests make the request
    // first and call this second.
    void Reinit(bool freeLists, bool checking) { heap.Init(region.get(), kSize, freeLists, checking); }

    struct alignas(16) Region {
        std::uint8_t bytes[kSize];
    };
    // Declared before the heap, so it is destroyed after it and the heap never outlives its
    // memory.
    std::unique_ptr<Region> region = std::make_unique<Region>();
    memMemoryAllocator      heap;
    std::string             console;
};

TEST(SizeClass, IsTheFloorOfTheLogarithmAndAtLeastThree)
{
    // 80 lies between 64 and 127 and gives 6, while 128 starts class 7. Anything below 16 is
    // lifted to 3, including 0, which has no logarithm, and the largest size_t is capped at 31.
    const std::pair<std::size_t, int> cases[] = {{0, 3}, {1, 3}, {2, 3}, {15, 3}, {16, 4}, {80, 6},
                                                 {127, 6}, {128, 7}, {1u << 20, 20}, {~std::size_t(0), 31}};
    for (auto [size, expected] : cases)
        EXPECT_EQ(memSizeClass(size), expected) << size;
}

TEST_F(HeapTest, ZeroBytesAndNull)
{
    EXPECT_EQ(heap.Allocate(0, 0, "t.cpp", 1), nullptr);
    heap.Free(nullptr, 0);
    EXPECT_EQ(heap.GetTop(), 0u);
}

TEST_F(HeapTest, SmallRequestsComeFromPoolsLargerOnesGetAHeader)
{
    void* pooled = heap.Allocate(64, 0, "t.cpp", 1);
    const std::size_t afterPool = heap.GetTop();
    // The first small request pays for its whole page: 16 for the block header, 64 for the page's
    // own data and 480 slots of 64 bytes, 30800 in all.
    EXPECT_EQ(afterPool, 16u + 64 + 480 * 64);   // one page of the 64-byte pool
    EXPECT_EQ(heap.UsableSize(pooled), 64u);

    void* block = heap.Allocate(65, 0, "t.cpp", 2);
    // 65 is one byte too many for a pool, so it becomes a block of its own: 65 rounded up to 80,
    // behind a 16-byte header.
    EXPECT_EQ(heap.GetTop(), afterPool + 16 + 80);
    EXPECT_EQ(static_cast<std::uint8_t*>(block), heap.GetBase() + afterPool + 16);
    heap.Free(block, 0);
    heap.Free(pooled, 0);
    EXPECT_EQ(heap.GetTop(), 0u);   // the empty page went back, and the top came down
}

TEST_F(HeapTest, PoolSlotSizes)
{
    // Each pair sits on an edge of a slot size. The steps are uneven: 9 goes to 12, but 17 goes
    // straight to 32.
    const std::pair<std::size_t, std::size_t> cases[] = {{1, 8}, {8, 8}, {9, 12}, {13, 16}, {17, 32}, {33, 48}, {49, 64}};
    for (auto [size, slot] : cases) {
        void* p = heap.Allocate(size, 0, "t.cpp", 1);
        EXPECT_EQ(heap.UsableSize(p), slot) << size;
        heap.Free(p, 0);
    }
    EXPECT_EQ(heap.GetTop(), 0u);
}

TEST_F(HeapTest, APageHolds480SlotsThenAnotherIsMade)
{
    // One more than a page holds, so the last request alone forces a second page. With 8-byte
    // slots a page takes 3920 bytes and the top must stand at 7840.
    void* slots[481];
    for (void*& s : slots)
        s = heap.Allocate(8, 0, "t.cpp", 1);
    const std::size_t page = 16 + 64 + 480 * 8;
    EXPECT_EQ(heap.GetTop(), 2 * page);
    for (void* s : slots)
        heap.Free(s, 0);
    EXPECT_EQ(heap.GetTop(), 0u);
}

TEST_F(HeapTest, APageWithARecentlyFreedSlotIsUsedFirst)
{
    // Three pages of 8-byte slots, the first two full, then a large block between pages.
    std::vector<void*> slots;
    // 961 slots: indices 0 to 479 fill the first page, 480 to 959 the second, and 960 opens the
    // third.
    for (int i = 0; i < 2 * 480 + 1; ++i)
        slots.push_back(heap.Allocate(8, 0, "t.cpp", 1));
    void* large = heap.Allocate(4000, 0, "t.cpp", 2);
    // Index 5 is in the first page and 487 in the second. The third page still has 479 free slots,
    // so getting the same address back shows that the page just freed into is preferred to it.
    for (std::size_t which : {std::size_t(5), std::size_t(480 + 7)}) {
        heap.Free(slots[which], 0);   // the full page has room again and comes first
        // The large block must still be recognised as a block and not as a pool slot, although
        // pool pages lie below it.
        EXPECT_EQ(heap.UsableSize(large), 4000u);
        void* again = heap.Allocate(8, 0, "t.cpp", 3);
        EXPECT_EQ(again, slots[which]) << which;
    }
    heap.Free(large, 0);
    for (void* s : slots)
        heap.Free(s, 0);
    EXPECT_EQ(heap.GetTop(), 0u);
}


TEST_F(HeapTest, APageHandsOutItsLowestFreeSlotFirst)
{
    // A full page with holes in several bitmap words, some filled again in between.
    std::vector<void*> slots;
    for (int i = 0; i < 480; ++i)
        slots.push_back(heap.Allocate(16, 0, "t.cpp", 1));
    // The holes are freed out of order. Slot 0 was also freed last, so it is 31 coming back before
    // 32 that tells lowest-first from last-freed-first.
    for (int hole : {479, 150, 31, 32, 0})
        heap.Free(slots[hole], 0);
    EXPECT_EQ(heap.Allocate(16, 0, "t.cpp", 2), slots[0]);
    EXPECT_EQ(heap.Allocate(16, 0, "t.cpp", 2), slots[31]);
    // Opens a hole above 32 while 32 is still free, so the search must neither skip to the newer
    // hole nor go past it to 150.
    heap.Free(slots[64], 0);
    for (int expected : {32, 64, 150, 479})
        EXPECT_EQ(heap.Allocate(16, 0, "t.cpp", 2), slots[expected]) << expected;
    const std::size_t onePage = heap.GetTop();
    heap.Allocate(16, 0, "t.cpp", 3);   // the page is full again: a second page is made
    EXPECT_GT(heap.GetTop(), onePage);
}
// Random sizes and lifetimes: every live block keeps its own bytes, the heap stays walkable,
// and everything folds back into the top at the end.
TEST_F(HeapTest, RandomTraceKeepsBlocksApartAndReturnsEverything)
{
    // The same seed replays the same trace with checking off and then on, so the two heap layouts
    // are tested on equal work.
    for (bool checking : {false, true}) {
        Reinit(true, checking);
        std::mt19937 random(7);
        struct Live {
            std::uint8_t* data;
            std::size_t   size;
            std::uint8_t  mark;
        };
        std::vector<Live> live;
        for (int step = 0; step < 20000; ++step) {
            if (!live.empty() && random() % 2) {
                const std::size_t at = random() % live.size();
                const Live block = live[at];
                // Each block was filled with its own mark, so a byte that differs means another
                // block or the heap's bookkeeping was written over it. Marks are the low eight
                // bits of the step and repeat every 256 steps.
                for (std::size_t i = 0; i < block.size; ++i)
                    ASSERT_EQ(block.data[i], block.mark) << "step " << step;
                heap.Free(block.data, 0);
                // Moves the last entry into the gap instead of shifting the rest. The order of the
                // list does not matter, as victims are drawn at random.
                live[at] = live.back();
                live.pop_back();
                continue;
            }
            const std::uint32_t pick = random() % 10;
            // About half the requests are 1 to 64 bytes and go to pools, four in ten are 65 to
            // 1064, and one in ten is 1024 to 9215, so pages and blocks of many sizes become
            // neighbours.
            const std::size_t size = pick < 5 ? 1 + random() % 64 : pick < 9 ? 65 + random() % 1000 : 1024 + random() % 8192;
            const auto mark = static_cast<std::uint8_t>(step);
            auto* data = static_cast<std::uint8_t*>(heap.Allocate(size, 0, "t.cpp", 1));
            std::memset(data, mark, size);
            live.push_back({data, size, mark});
        }
        heap.Check();
        for (const Live& block : live)
            heap.Free(block.data, 0);
        EXPECT_EQ(heap.GetTop(), 0u) << checking;
    }
}

// The free-list cases use blocks larger than the block cache keeps, so that a free files them
// at once.
TEST_F(HeapTest, FreeBlockOnlySixteenLargerIsPassedOver)
{
    heap.DisableSmallocator();
    void* a = heap.Allocate(1104, 0, "t.cpp", 1);   // 1104-byte block
    // Keeps the freed block from being the highest one. Without a live block above it, it would
    // fold back into the top and no free block would be left to test.
    void* fence = heap.Allocate(16, 0, "t.cpp", 2);
    heap.Free(a, 0);
    const std::size_t top = heap.GetTop();
    // Taking the 1104-byte block would leave 16 bytes, room for a header and nothing behind it, so
    // the request goes to the top instead.
    void* b = heap.Allocate(1088, 0, "t.cpp", 3);   // 1104 is only 16 more than 1088: not taken
    EXPECT_NE(b, a);
    EXPECT_GT(heap.GetTop(), top);
    void* c = heap.Allocate(1104, 0, "t.cpp", 4);   // an exact fit is taken
    EXPECT_EQ(c, a);
    for (void* p : {b, c, fence})
        heap.Free(p, 0);
    EXPECT_EQ(heap.GetTop(), 0u);
}

TEST_F(HeapTest, LargerFreeBlockIsSplit)
{
    heap.DisableSmallocator();
    void* big = heap.Allocate(2048, 0, "t.cpp", 1);
    void* fence = heap.Allocate(16, 0, "t.cpp", 2);
    heap.Free(big, 0);
    void* part = heap.Allocate(100, 0, "t.cpp", 3);   // 112 of 2048; the rest stays free
    EXPECT_EQ(part, big);
    // What the split left: 2048 less the 112 taken and a 16-byte header for the new neighbour is
    // 1920. Asking for exactly that uses up the remainder, which is why no free block is counted
    // afterwards.
    void* rest = heap.Allocate(2048 - 112 - 16, 0, "t.cpp", 4);
    EXPECT_EQ(static_cast<std::uint8_t*>(rest), static_cast<std::uint8_t*>(big) + 112 + 16);
    memStatistics stats;
    heap.Report(&stats, false);
    EXPECT_EQ(stats.freeBlocks, 0u);
    for (void* p : {part, rest, fence})
        heap.Free(p, 0);
}

TEST_F(HeapTest, FreeingBetweenTwoFreeBlocksMergesAllThree)
{
    heap.DisableSmallocator();
    void* p[4];
    for (void*& q : p)
        q = heap.Allocate(100, 0, "t.cpp", 1);
    heap.Free(p[0], 0);
    heap.Free(p[2], 0);
    // The middle block goes last, so it has a free neighbour on both sides.
    heap.Free(p[1], 0);
    memStatistics stats;
    heap.Report(&stats, false);
    EXPECT_EQ(stats.freeBlocks, 1u);
    // Three payloads of 112 plus the headers of the second and third block, which become payload
    // once merged: 368 bytes. The first header stays as the header of the merged block.
    EXPECT_EQ(stats.freeBytes, 3 * 112u + 2 * 16);
    heap.Free(p[3], 0);   // the highest block: everything folds back into the top
    EXPECT_EQ(heap.GetTop(), 0u);
}

// A freed block of up to 1 KiB waits for the next request of its rounded size, while reports
// and statistics see it free and merged, and a request that would overrun the region merges
// the waiting blocks to find room.
TEST_F(HeapTest, FreedBlocksWaitForTheirSizeYetReadAsFree)
{
    heap.DisableSmallocator();
    void* a = heap.Allocate(200, 0, "t.cpp", 1);
    void* b = heap.Allocate(200, 0, "t.cpp", 2);
    void* fence = heap.Allocate(16, 0, "t.cpp", 3);
    heap.Free(a, 0);
    heap.Free(b, 0);
    // Both waiting blocks fit, and the one freed last comes back. 193 and 200 both round up to
    // 208, and it is the rounded size that has to match.
    EXPECT_EQ(heap.Allocate(193, 0, "t.cpp", 4), b);   // 208 bytes rounded, as b
    memStatistics stats;
    heap.Report(&stats, false);   // a reads as a free block
    EXPECT_EQ(stats.freeBlocks, 1u);
    EXPECT_EQ(stats.freeBytes, 208u);
    // The block just taken back and the fence.
    EXPECT_EQ(stats.usedBlocks, 2u);
    heap.Free(b, 0);
    heap.Free(fence, 0);
    EXPECT_EQ(heap.GetTop(), 0u);   // all merged back into the top

    // The region full of 1 KiB blocks but for one; freeing them all leaves room for one block
    // of nearly the whole region only once they merge.
    std::vector<void*> blocks;
    // Each block takes 1040 bytes, so the loop stops after 1007 of them with the top at 1047280
    // and 1296 bytes left over.
    while (heap.GetTop() + 2 * (16 + 1024) <= kSize)
        blocks.push_back(heap.Allocate(1024, 0, "t.cpp", 5));
    for (void* p : blocks)
        heap.Free(p, 0);
    // 1046496 bytes cannot fit in the 1296 above the top, so this succeeds only if the waiting
    // blocks are merged first. The result then starts right behind the first header of the region.
    void* whole = heap.Allocate(kSize - 2 * (16 + 1024), 0, "t.cpp", 6);
    EXPECT_EQ(whole, heap.GetBase() + 16);
    heap.Free(whole, 0);
    EXPECT_EQ(heap.GetTop(), 0u);
}

// A block taken back from the cache records the new request: its source file whether that is
// the file named last or another one, or its serial number, and its line and bucket.
TEST_F(HeapTest, ABlockTakenBackFromTheCacheRecordsTheNewRequest)
{
    // Source names are interned by address, so the same pointer has to be passed each time for the
    // request to count as the file named last.
    static const char* const kFirstFile = "first.cpp";
    struct Case {
        bool        allocationIds;
        const char* file;
        const char* reported;
    };
    const Case cases[] = {
        {false, kFirstFile, "from first.cpp, line 7"},   // the file named last
        {false, "other.cpp", "from other.cpp, line 7"},
        {true, kFirstFile, "from -allocid=42"},
    };
    for (const Case& c : cases) {
        // The break number 1000 is far from the serial number 42 used below, so no break message
        // gets in the way.
        memRequestAllocationIds(c.allocationIds, 1000);
        Reinit(true, false);
        void* first = heap.Allocate(200, 0, kFirstFile, 1);
        heap.Free(first, 0);   // waits in the cache
        // Set after the first allocation, which would otherwise move the count. The next request
        // becomes number 42.
        memSetAllocationCount(41);
        void* again = nullptr;
        {
            memBucketScope bucket(3);
            again = heap.Allocate(200, 0, c.file, 7);
        }
        EXPECT_EQ(again, first);
        console.clear();
        heap.ReportLeaks();
        EXPECT_NE(console.find(c.reported), std::string::npos) << console;
        memMemoryAllocator::SetCurrent(&heap);
        // The first allocation was made outside the scope, so a header left unchanged would not
        // charge these 224 bytes to bucket 3. The scope has ended by now: the bucket belongs to
        // the block, not to the moment of asking. GetMemUsed asks the current heap, hence the
        // SetCurrent around it.
        EXPECT_EQ(memMemoryAllocator::GetMemUsed(3), 208 + 16);
        memMemoryAllocator::SetCurrent(nullptr);
        heap.Free(again, 0);
    }
    memRequestAllocationIds(false, 0);
    Reinit(true, false);
}

TEST_F(HeapTest, ReuseFloorKeepsNewBlocksAboveIt)
{
    heap.DisableSmallocator();
    void* old = heap.Allocate(200, 0, "old.cpp", 1);
    void* keep = heap.Allocate(200, 0, "old.cpp", 2);
    heap.Free(old, 0);
    // Puts the floor at the top. The freed block lies below it and would be an exact fit, but must
    // not be used.
    heap.SetReuseFloor(heap.GetBase() + heap.GetTop());
    void* fresh = heap.Allocate(200, 0, "new.cpp", 3);
    // Each old block takes 16 + 208 bytes, so the top is at 448 and the new payload at 464. The
    // bound of 432 is looser than that, yet well above the reused address it rules out, 16.
    EXPECT_GE(static_cast<std::uint8_t*>(fresh), heap.GetBase() + 2 * 216);
    console.clear();
    heap.ReportLeaksFrom(heap.GetReuseFloor());
    // Leaks are reported with the size asked for, 200, not the rounded 208.
    EXPECT_NE(console.find("new.cpp(3): leaked 200 bytes"), std::string::npos);
    EXPECT_EQ(console.find("old.cpp"), std::string::npos);
    EXPECT_NE(console.find("Number of leaks: 1"), std::string::npos);
    heap.SetReuseFloor(nullptr);
    heap.Free(fresh, 0);
    heap.Free(keep, 0);
}

TEST_F(HeapTest, LeaksSinceTheCheckpointAreReportedOnce)
{
    void* before = heap.Allocate(100, 0, "a.cpp", 10);
    // Blocks made before this point are left out of the report, so a.cpp must not appear although
    // its block is still live.
    heap.SetCheckpoint();
    void* leak = heap.Allocate(120, 0, "b.cpp", 20);
    std::memcpy(leak, "leaky", 5);
    console.clear();
    heap.ReportLeaks();
    EXPECT_NE(console.find("120 bytes at 0x"), std::string::npos);
    EXPECT_NE(console.find("from b.cpp, line 20"), std::string::npos);
    EXPECT_NE(console.find("leaky"), std::string::npos);
    EXPECT_NE(console.find("Bytes leaked: 120{7}\n"), std::string::npos);
    EXPECT_EQ(console.find("a.cpp"), std::string::npos);
    console.clear();
    heap.ReportLeaks();
    // The first report marked the block as reported. The second still counts it in the totals, but
    // also says how much of them is old.
    EXPECT_NE(console.find("Bytes leaked: 120 (120 previously reported)"), std::string::npos);
    EXPECT_NE(console.find("Number of leaks: 1 (1 previously reported)"), std::string::npos);
    heap.Free(leak, 0);
    heap.Free(before, 0);
}

TEST_F(HeapTest, FreshMemoryIsFilledWhenAsked)
{
    memSetFill(true);
    auto* p = static_cast<std::uint8_t*>(heap.Allocate(100, 0, "t.cpp", 1));
    // The switch is global, so it goes off again right after the one allocation that needs it,
    // before an expectation can end the test early.
    memSetFill(false);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(p[i], 0xCD);
    heap.Free(p, 0);
}

TEST_F(HeapTest, DoubleFreeIsReportedNotFiledTwice)
{
    heap.DisableSmallocator();
    void* a = heap.Allocate(100, 0, "t.cpp", 1);
    void* fence = heap.Allocate(100, 0, "t.cpp", 2);
    heap.Free(a, 0);
    heap.Free(a, 0);
    EXPECT_NE(console.find("freed twice"), std::string::npos);
    void* b = heap.Allocate(100, 0, "t.cpp", 3);
    void* c = heap.Allocate(100, 0, "t.cpp", 4);
    // Had the second free filed the block again, two requests of its size would both have received
    // it.
    EXPECT_NE(b, c);
    for (void* p : {b, c, fence})
        heap.Free(p, 0);

    console.clear();
    void* slot = heap.Allocate(8, 0, "t.cpp", 5);
    void* other = heap.Allocate(8, 0, "t.cpp", 6);
    heap.Free(slot, 0);
    heap.Free(slot, 0);
    EXPECT_NE(console.find("freed twice"), std::string::npos);
    heap.Free(other, 0);
}

TEST_F(HeapTest, ReallocateCopiesAndZeroFrees)
{
    auto* p = static_cast<char*>(heap.Allocate(100, 0, "t.cpp", 1));
    std::memcpy(p, "0123456789", 10);
    auto* q = static_cast<char*>(heap.Reallocate(p, 300));
    EXPECT_EQ(std::memcmp(q, "0123456789", 10), 0);
    // Shrinking from 300 to 4 must copy only the 4 bytes that fit, and moves the data from a block
    // into a pool slot.
    auto* r = static_cast<char*>(heap.Reallocate(q, 4));
    EXPECT_EQ(std::memcmp(r, "0123", 4), 0);
    EXPECT_EQ(heap.Reallocate(r, 0), nullptr);
    // Nothing but Reallocate released anything here, so an empty heap shows that each move freed
    // its old memory.
    EXPECT_EQ(heap.GetTop(), 0u);
}

TEST_F(HeapTest, OverrunIsFatalAndHugeSizesDoNotWrap)
{
    // The region size itself leaves no room for a header. The other two would turn small if sums
    // wrapped: the second when rounded up to 16, as adding 15 gives 6, and 0xFFFFFFF0 when 16 is
    // added in 32 bits, which gives 0.
    for (std::size_t size : {kSize, ~std::size_t(0) - 8, std::size_t(0xFFFFFFF0)}) {
        SetConsoleCapture(&console);
        console.clear();
        EXPECT_EQ(CatchProcessExit([&] { heap.Allocate(size, 0, "t.cpp", 1); }), 1u) << size;
        EXPECT_NE(console.find("Heap overrun ("), std::string::npos);
    }
}

TEST_F(HeapTest, HeapsWithoutFreeListsNeverReuse)
{
    Reinit(false, false);
    heap.DisableSmallocator();
    void* a = heap.Allocate(100, 0, "t.cpp", 1);
    // 100 rounded up to 112 and nothing more: without free lists a block takes no header.
    EXPECT_EQ(heap.GetTop(), 112u);
    heap.Free(a, 0);
    EXPECT_EQ(heap.GetTop(), 112u);
    // The request rounds to 1048480 bytes, which would fit if the free had lowered the top to 0.
    // On top of the 112 still in use it does not, and the process exits with code 1.
    EXPECT_EQ(CatchProcessExit([&] { heap.Allocate(kSize - 100, 0, "t.cpp", 2); }), 1u);
}

TEST_F(HeapTest, VerboseReportAndMemUsed)
{
    memMemoryAllocator::SetCurrent(&heap);
    heap.DisableSmallocator();
    void* a = heap.Allocate(100, 0, "t.cpp", 1);
    {
        memBucketScope bucket(3);
        void* b = heap.Allocate(200, 0, "t.cpp", 2);
        // The live block counts with its header, 208 + 16. It is freed below, so it is missing
        // from the total for all buckets, which index -1 asks for.
        EXPECT_EQ(memMemoryAllocator::GetMemUsed(3), 208 + 16);
        heap.Free(b, 0);
    }
    heap.AddNonReclaimable(0, 1000);
    EXPECT_EQ(memMemoryAllocator::GetMemUsed(-1), 112 + 16 + 1000);
    console.clear();
    heap.Report(nullptr, true);
    // 100 bytes were requested, and the 28 of overhead are 12 of rounding plus the 16-byte header.
    // The 1000 non-reclaimable bytes were only declared, never allocated.
    EXPECT_NE(console.find("Total Used:   100[R] + 28[O] + 1000[NR] = 1128"), std::string::npos);
    EXPECT_NE(console.find("internal + "), std::string::npos);
    memPrintMemUsed("test");
    EXPECT_NE(console.find("Heap MemUsed (test): "), std::string::npos);
    heap.Free(a, 0);
    memMemoryAllocator::SetCurrent(nullptr);
    EXPECT_EQ(memMemoryAllocator::GetMemUsed(-1), -1);
}

TEST_F(HeapTest, LockedUseIsReported)
{
    heap.SetLocked(true);
    // Use under the lock is reported but not fatal: the test runs on past it.
    void* p = heap.Allocate(100, 0, "t.cpp", 1);
    heap.SetLocked(false);
    EXPECT_NE(console.find("Memory allocated or freed while locked!"), std::string::npos);
    heap.Free(p, 0);
}

TEST_F(HeapTest, AlignedBlocksKeepTheHeaderIntact)
{
    memMemoryAllocator::SetCurrent(&heap);
    // Checking is on so that Check can compare the guards around each block. Filling all 100 bytes
    // would damage one if the aligned pointer left too little room.
    Reinit(true, true);
    for (std::size_t alignment : {4, 8, 16, 32, 64, 256}) {
        void* p = memAllocAligned(100, alignment, "t.cpp", 1);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignment, 0u) << alignment;
        std::memset(p, 0x11, 100);
        heap.Check();
        memFreeAligned(p);
    }
    memFreeAligned(nullptr);
    EXPECT_EQ(heap.GetTop(), 0u);
    memMemoryAllocator::SetCurrent(nullptr);
}

TEST_F(HeapTest, EngineNewUsesTheCurrentHeapAndDeleteFindsIt)
{
    memMemoryAllocator::SetCurrent(&heap);
    int* value = memNew int(5);
    EXPECT_NE(memMemoryAllocator::Owner(value), nullptr);
    // A plain delete, with no heap named: the owner is found from the address. The empty heap at
    // the end shows that the memory went back there.
    delete value;
    memMemoryAllocator::SetCurrent(nullptr);
    int* system = memNew int(6);   // no current heap: the system heap
    EXPECT_EQ(memMemoryAllocator::Owner(system), nullptr);
    delete system;
    EXPECT_EQ(heap.GetTop(), 0u);
}

TEST_F(HeapTest, AllocationIdBreakComesBeforeTheWrapWarning)
{
    memRequestAllocationIds(true, 0);   // -allocid=0: the allocation whose count wraps to 0
    Reinit(true, false);
    // The next allocation wraps the count to 0, which is also the requested break number, so one
    // call has to print both messages.
    memSetAllocationCount(0xFFFFFFFF);
    void* p = heap.Allocate(100, 0, "t.cpp", 1);
    const std::size_t breakAt = console.find("Break on -allocid=0");
    const std::size_t wrapAt = console.find("Wow, just did about four billion allocations... (wrapped ");
    ASSERT_NE(breakAt, std::string::npos);
    ASSERT_NE(wrapAt, std::string::npos);
    EXPECT_LT(breakAt, wrapAt);
    heap.Free(p, 0);

    memRequestAllocationIds(true, 5);
    Reinit(true, false);
    // The next two allocations are numbers 4 and 5, and only the second may break.
    memSetAllocationCount(3);
    console.clear();
    void* fourth = heap.Allocate(100, 0, "t.cpp", 1);
    EXPECT_EQ(console.find("Break on"), std::string::npos);
    void* fifth = heap.Allocate(100, 0, "t.cpp", 1);
    EXPECT_NE(console.find("Break on -allocid=5"), std::string::npos);
    heap.Free(fifth, 0);
    heap.Free(fourth, 0);
    // Requests outlast the heap's initialisation, so the mode is switched off for the tests that
    // follow.
    memRequestAllocationIds(false, 0);
    Reinit(true, false);
}

TEST_F(HeapTest, InitResetsAllocationIdMode)
{
    memRequestAllocationIds(true, 77);
    Reinit(true, false);
    EXPECT_TRUE(memAllocationIdMode());
    memRequestAllocationIds(false, 0);
    Reinit(true, false);
    EXPECT_FALSE(memAllocationIdMode());
    void* leak = heap.Allocate(100, 0, "file.cpp", 9);
    heap.ReportLeaks();
    EXPECT_NE(console.find("from file.cpp, line 9"), std::string::npos);   // the file, not a serial number
    // The next allocation would be number 77, the break value of the request withdrawn above.
    memSetAllocationCount(76);
    console.clear();
    heap.Free(leak, 0);
    heap.Free(heap.Allocate(100, 0, "t.cpp", 1), 0);   // the old break value is gone too
    EXPECT_EQ(console.find("Break on"), std::string::npos);
}

using HeapDeathTest = HeapTest;

TEST_F(HeapDeathTest, OneByteOverrunIsCaughtByTheGuard)
{
    Reinit(true, true);
    auto* p = static_cast<std::uint8_t*>(heap.Allocate(100, 0, "t.cpp", 1));
    // The first byte after the 100 requested, inside the rounding up to 112. It is caught because
    // the upper guard starts right at the requested size. The death check reads stderr, so the
    // child process drops the capture and writes console text there.
    p[100] = 0;
    EXPECT_DEATH(
        {
            SetConsoleCapture(nullptr);
            coreSetConsoleWriter([](const char* text) { std::fputs(text, stderr); });
            heap.Free(p, 0);
        },
        "Heap node @ 0x[0-9a-f]+: Upper guard word \\(allocated by");
}

// Both guards of one block and the link of the next: three node dumps in walk order, each
// followed by its nine lines of bytes, and nothing after the last one.
TEST_F(HeapDeathTest, CheckDumpsEveryBrokenItemAndEndsWithoutASummary)
{
    Reinit(true, true);
    auto* a = static_cast<std::uint8_t*>(heap.Allocate(100, 0, "t.cpp", 1));
    auto* b = static_cast<std::uint8_t*>(heap.Allocate(100, 0, "t.cpp", 2));
    a[-8] = 0;    // lower guard
    a[100] = 0;   // upper guard
    // With checking on, the header starts 32 bytes before the payload instead of 16, and the lower
    // guard damaged above lies between the two.
    auto* bHeader = reinterpret_cast<memBlockHeader*>(b - 32);
    bHeader->link += 0x40;   // names the wrong previous block
    // Nine further lines of any content after the line that names the fault. Together with the
    // closing end-of-text anchor this fixes the length of the whole output.
    const std::string dump = "(\n[^\n]*){9}";
    EXPECT_DEATH(
        {
            SetConsoleCapture(nullptr);
            coreSetConsoleWriter([](const char* text) { std::fputs(text, stderr); });
            heap.Check();
        },
        "Heap node @ 0x[0-9a-f]+: Lower guard word \\(allocated by [^\n]*" + dump +
            "\n[^\n]*Heap node @ 0x[0-9a-f]+: Upper guard word \\(allocated by [^\n]*" + dump +
            "\n[^\n]*Heap node @ 0x[0-9a-f]+: Linked list \\(allocated by [^\n]*" + dump + "\n$");
}

// A stack address belongs to no heap. FindHeap ends the process on it, whereas Owner answers null
// for memory that no heap made.
TEST_F(HeapDeathTest, UnknownPointerIsFatalForFindHeap)
{
    int local = 0;
    EXPECT_DEATH(memMemoryAllocator::FindHeap(&local), "FindHeap failed on ptr");
}

} // namespace
