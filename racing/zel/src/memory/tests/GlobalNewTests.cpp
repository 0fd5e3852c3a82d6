#include "racing/zel/src/memory/MemoryAllocator.h"
#include "racing/zel/src/memory/New.h"

#include "platform/win32/system/output/Console.h"

#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <string>
#include <thread>

namespace {

// A current heap over a region that outlives every heap made on it, so that memory of a
// destroyed heap never returns to the system heap during the run.
class GlobalNew : public ::testing::Test {
protected:
    static constexpr std::size_t kSize = 1 << 20;

    void SetUp() override
    {
        SetConsoleCapture(&console);
        heap.emplace();
        heap->Init(Region(), kSize, true, false);
        memMemoryAllocator::SetCurrent(&*heap);
    }
    void TearDown() override
    {
        memRouteGlobalNew(false);
        memMemoryAllocator::SetCurrent(nullptr);
        heap.reset();
        SetConsoleCapture(nullptr);
    }
    static std::uint8_t* Region()
    {
        alignas(16) static std::uint8_t bytes[kSize];
        return bytes;
    }

    std::optional<memMemoryAllocator> heap;
    std::string                       console;
};

TEST_F(GlobalNew, RoutedPlainNewTakesFromTheCurrentHeapTaggedStlUnknown)
{
    memRouteGlobalNew(true);
    auto* text = new std::string(100, 'x');
    memRouteGlobalNew(false);
    EXPECT_EQ(memMemoryAllocator::Owner(text), &*heap);
    EXPECT_EQ(memMemoryAllocator::Owner(text->data()), &*heap);
    heap->ReportLeaks();
    EXPECT_NE(console.find("from stlunknown"), std::string::npos);
    delete text;
    EXPECT_EQ(heap->GetTop(), 0u);
}

// The system heap's free only ever sees the system heap's memory (the sanitizer build checks it).
TEST_F(GlobalNew, EachPointerGoesBackToWhoeverMadeIt)
{
    auto* before = new int(1);   // not routed yet: the system heap
    EXPECT_EQ(memMemoryAllocator::Owner(before), nullptr);

    std::promise<void> routed;
    std::promise<int*> made;
    std::thread other([&] {
        routed.get_future().wait();
        made.set_value(new int(3));
    });
    memRouteGlobalNew(true);
    routed.set_value();
    int* fromOtherThread = made.get_future().get();
    other.join();
    EXPECT_EQ(memMemoryAllocator::Owner(fromOtherThread), nullptr);   // other threads keep the system heap

    auto* inHeap = new int(2);
    EXPECT_EQ(memMemoryAllocator::Owner(inHeap), &*heap);
    delete before;
    delete fromOtherThread;
    delete inHeap;
    EXPECT_EQ(heap->GetTop(), 0u);

    auto* survivor = new int(4);   // outlives its heap
    memRouteGlobalNew(false);
    memMemoryAllocator::SetCurrent(nullptr);
    heap.reset();
    delete survivor;   // dropped: its memory went with the heap
}

} // namespace
