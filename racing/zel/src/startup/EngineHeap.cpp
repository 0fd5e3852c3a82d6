/*
 * Builds one heap over a block of pages and takes it through creation, reset and destruction.
 * File-level pointers hold the region, the allocator working in it and the allocator that was
 * current before. Creation and reset both go through InitEngineHeap, so a reset keeps the same
 * region and allocator object and only starts their contents afresh. Destruction undoes creation
 * and does nothing when no heap exists.
 */
#include "racing/zel/src/startup/EngineHeap.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/HashTable.h"
#include "racing/zel/src/dat/Resource.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/file/ZipFile.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/memory/MemoryAllocator.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/startup/ZelInit.h"

#include "platform/win32/system/memory/VirtualMemory.h"

namespace {

memHeapRegion*      g_region = nullptr;
memMemoryAllocator* g_engineHeap = nullptr;
memMemoryAllocator* g_previous = nullptr;
bool                g_checking = false;

// Needs g_region and g_engineHeap set. The allocid option is read again on each reset, while
// g_checking keeps the value read at creation.
void InitEngineHeap()
{
    int breakValue = 0;
    const bool allocIds = argGetInt("allocid", 0, &breakValue);
    memRequestAllocationIds(allocIds, static_cast<std::uint32_t>(breakValue));
    g_engineHeap->Init(g_region->Base(), g_region->Size(), true, g_checking);
}

} // namespace

memHeapRegion::memHeapRegion(std::size_t bytes)
{
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const std::size_t page = system.dwPageSize;
    // Rounds up to whole pages: with 4096-byte pages, 5000 bytes become (5000 + 4095) / 4096 *
    // 4096 = 8192.
    m_size = (bytes + page - 1) / page * page;
    m_base = VirtualAlloc(nullptr, m_size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!m_base)
        coreFatalf("Heap overrun (%d bytes requested)", static_cast<int>(bytes));
}

memHeapRegion::~memHeapRegion()
{
    if (m_base)
        VirtualFree(m_base, 0, MEM_RELEASE);
}

memMemoryAllocator* memGetEngineHeap() { return g_engineHeap; }

void memCreateEngineHeap(const char* path, int megabytes, bool window, bool flatDefault, bool addExtensionDefault)
{
    zelInit(path, flatDefault, addExtensionDefault);
    if (window)
        gfxSetDisplayOptions(640, 480, 32, 32);
    if (!PIPE.Init()) {
        coreFatalf("Could not start graphics.  Please check that you're in 32bpp mode and you have a DX9-class "
                   "video driver.");
        return;
    }
    // Widened before the shift, so the byte count isn't worked out in int; 48 megabytes give
    // 50331648 bytes.
    g_region = new ("heap.c", 42) memHeapRegion(std::size_t(megabytes) << 20);
    g_engineHeap = new ("heap.c", 43) memMemoryAllocator;
    g_checking = argIsSet("checkalloc");
    InitEngineHeap();
    g_previous = memMemoryAllocator::GetCurrent();
    memMemoryAllocator::SetCurrent(g_engineHeap);
}

void memResetEngineHeap()
{
    PIPE.End();
    zipFile::CloseAll();
    HashTable::KillAll();
    // The handler list is made in the engine heap by the game's start-up, which registers it
    // again on its next start.
    datResourceHeader::ClearHandlers();
    // Comes after the steps above, because initialising again forgets blocks that archives, tables
    // and handlers may still point to.
    if (g_engineHeap)
        InitEngineHeap();
    Stream::DumpHandles();
}

void memDestroyEngineHeap()
{
    if (!g_engineHeap)
        return;
    // Switched back first, so that nothing below allocates from the heap being torn down.
    memMemoryAllocator::SetCurrent(g_previous);
    HashTable::KillAll();   // tables made in the heap must not keep pointing into it
    datResourceHeader::ClearHandlers();
    // The allocator goes before the region, since it works inside that memory.
    delete g_engineHeap;
    g_engineHeap = nullptr;
    delete g_region;
    g_region = nullptr;
    PIPE.Shutdown();
}
