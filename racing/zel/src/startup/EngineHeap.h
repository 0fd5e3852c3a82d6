#pragma once
// The engine heap: the heap of the engine's whole run, over a region taken from the operating
// system, and its lifecycle.
//
// memCreateEngineHeap runs the engine start-up, optionally opens the window, starts graphics
// (failure is fatal), reserves the region (megabytes rounded up to the page size) and makes the
// engine heap current, keeping the previous heap. memResetEngineHeap ends the pipeline, closes
// the archives, empties the registered hash tables, forgets every block at once and lists the
// streams still open. memDestroyEngineHeap restores the previous heap, empties the registered
// hash tables and releases everything.
// Main thread only.

#include <cstddef>

class memMemoryAllocator;

// A region of reserved and committed memory; releases it when destroyed.
class memHeapRegion {
public:
    explicit memHeapRegion(std::size_t bytes);
    ~memHeapRegion();
    memHeapRegion(const memHeapRegion&) = delete;
    memHeapRegion& operator=(const memHeapRegion&) = delete;

    void*       Base() const { return m_base; }
    std::size_t Size() const { return m_size; }

private:
    void*       m_base = nullptr;  // owned
    std::size_t m_size = 0;
};

void memCreateEngineHeap(const char* path, int megabytes, bool window, bool flatDefault, bool addExtensionDefault);
void memResetEngineHeap();
void memDestroyEngineHeap();
memMemoryAllocator* memGetEngineHeap();
