/*
 * Serves C++ allocation operators, plain byte requests and aligned blocks from the current engine
 * heap or the system heap. Tagged requests use the current heap whenever there is one, while plain
 * new also needs the calling thread's routing flag. Releases ignore that flag and look up the
 * owner by address, so routing may change between an allocation and its delete. Regions that
 * served plain new are remembered so that a late delete can be told from a system block.
 */
#include "racing/zel/src/memory/New.h"

#include "racing/zel/src/memory/MemoryAllocator.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Per thread, so turning routing on in one leaves plain new in the others on the system heap.
thread_local bool t_routeGlobalNew = false;

// Regions whose heaps have served plain `new`. Libraries keep such memory as they please, and
// may delete it after its heap is gone; it must then never reach the system heap's free.
struct Region {
    const std::uint8_t* base;
    std::size_t         size;
};
constexpr int               kServedCapacity = 8;
Region                      g_served[kServedCapacity];
int                         g_servedCount = 0;
int                         g_servedReplaced = 0;
const memMemoryAllocator*   g_lastServing = nullptr;

void NoteServing(const memMemoryAllocator* heap)
{
    if (heap == g_lastServing)
        return;
    g_lastServing = heap;
    for (int i = 0; i < g_servedCount; ++i)
        if (g_served[i].base == heap->GetBase() && g_served[i].size == heap->GetSize())
            return;
    // Full: the oldest entries give way (a program has one engine heap at a time).
    int slot = g_servedCount;
    if (g_servedCount < kServedCapacity) {
        ++g_servedCount;
    } else {
        // Replacement goes round the table: the ninth distinct region overwrites entry 0, the
        // tenth entry 1.
        slot = g_servedReplaced;
        g_servedReplaced = (g_servedReplaced + 1) % kServedCapacity;
    }
    g_served[slot] = {heap->GetBase(), heap->GetSize()};
}

bool InServedRegion(const void* pointer)
{
    const auto* p = static_cast<const std::uint8_t*>(pointer);
    for (int i = 0; i < g_servedCount; ++i)
        if (p >= g_served[i].base && p < g_served[i].base + g_served[i].size)
            return true;
    return false;
}

void* Take(std::size_t size, int array, const char* file, int line)
{
    if (memMemoryAllocator* heap = memMemoryAllocator::GetCurrent())
        return heap->Allocate(size, array, file, line);
    // With no heap, a size of 0 gives null here, unlike GlobalNew, which asks for 1 byte.
    return size ? std::malloc(size) : nullptr;
}

void Release(void* pointer, int array)
{
    if (!pointer)
        return;
    // The live owner must be asked first: its blocks may also lie in a served region, and testing
    // that first would drop them without freeing.
    if (memMemoryAllocator* heap = memMemoryAllocator::Owner(pointer))
        heap->Free(pointer, array);
    else if (!InServedRegion(pointer))   // there, its heap is gone and took the memory with it
        std::free(pointer);
}

void* GlobalNew(std::size_t size, int array)
{
    if (memMemoryAllocator* heap = memMemoryAllocator::GetCurrent(); heap && t_routeGlobalNew) {
        // Noted before the block is handed out, so its region is already known when a delete comes
        // after the heap is gone.
        NoteServing(heap);
        return heap->Allocate(size ? size : 1, array, "stlunknown", -1);   // exhaustion is fatal
    }
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace

// Being noexcept, this form may return null; the new expression then skips the constructor and
// yields null.
void* operator new(std::size_t size, const char* file, int line) noexcept { return Take(size, 0, file, line); }
void* operator new[](std::size_t size, const char* file, int line) noexcept { return Take(size, 1, file, line); }
void operator delete(void* pointer, const char*, int) noexcept { Release(pointer, 0); }
void operator delete[](void* pointer, const char*, int) noexcept { Release(pointer, 1); }

void* operator new(std::size_t size) { return GlobalNew(size, 0); }
void* operator new[](std::size_t size) { return GlobalNew(size, 1); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // The bad_alloc from GlobalNew must be caught here, since leaving a noexcept function would
    // terminate the program.
    try {
        return GlobalNew(size, 0);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return GlobalNew(size, 1);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* pointer) noexcept { Release(pointer, 0); }
void operator delete[](void* pointer) noexcept { Release(pointer, 1); }
void operator delete(void* pointer, std::size_t) noexcept { Release(pointer, 0); }
void operator delete[](void* pointer, std::size_t) noexcept { Release(pointer, 1); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { Release(pointer, 0); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { Release(pointer, 1); }

void* memAllocate(std::size_t size, const char* file, int line) { return Take(size, 0, file, line); }
void memFree(void* pointer) { Release(pointer, 0); }

void* memAllocAligned(std::size_t size, std::size_t alignment, const char* file, int line)
{
    if (alignment < sizeof(void*))
        alignment = sizeof(void*);
    // The extra bytes cover the worst shift: one word for the saved address plus up to alignment -
    // 1 of rounding.
    auto* raw = static_cast<std::uint8_t*>(Take(size + alignment + sizeof(void*), 0, file, line));
    if (!raw)
        return nullptr;
    const auto address = reinterpret_cast<std::uintptr_t>(raw + sizeof(void*));
    // With 8-byte pointers, alignment 64 and raw at 0x1010, address is 0x1018 and aligned 0x1040;
    // raw is saved at 0x1038. The mask works only for powers of two.
    auto* aligned = reinterpret_cast<std::uint8_t*>((address + alignment - 1) & ~(alignment - 1));
    reinterpret_cast<void**>(aligned)[-1] = raw;
    return aligned;
}

void memFreeAligned(void* pointer)
{
    if (pointer)
        Release(static_cast<void**>(pointer)[-1], 0);
}

void memRouteGlobalNew(bool on) { t_routeGlobalNew = on; }
