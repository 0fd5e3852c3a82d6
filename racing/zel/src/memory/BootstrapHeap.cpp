/*
 * Builds a heap object in static storage over a static buffer, so that neither needs another heap.
 */
#include "racing/zel/src/memory/BootstrapHeap.h"

#include <memory>
#include <new>

namespace {

alignas(16) std::uint8_t g_buffer[kBootstrapHeapSize];
alignas(memMemoryAllocator) std::uint8_t g_heapStorage[sizeof(memMemoryAllocator)];
memMemoryAllocator* g_heap = nullptr;

} // namespace

memMemoryAllocator& memStartBootstrapHeap()
{
    // A second start keeps the object, since constructing it again would link it twice, but Init
    // still forgets its blocks.
    if (!g_heap)
        g_heap = new (g_heapStorage) memMemoryAllocator;   // linked into the list of heaps
    g_heap->Init(g_buffer, sizeof g_buffer, true, false);
    memMemoryAllocator::SetCurrent(g_heap);
    return *g_heap;
}

void memEndBootstrapHeap()
{
    if (!g_heap)
        return;
    std::destroy_at(g_heap);   // unlinks it
    g_heap = nullptr;
}
