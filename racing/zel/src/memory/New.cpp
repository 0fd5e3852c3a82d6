#include "racing/zel/src/memory/New.h"

#include "racing/zel/src/memory/MemoryAllocator.h"

#include <cstdint>
#include <cstdlib>

namespace {

thread_local bool t_routeGlobalNew = false;

void* Take(std::size_t size, int array, const char* file, int line)
{
    if (memMemoryAllocator* heap = memMemoryAllocator::GetCurrent())
        return heap->Allocate(size, array, file, line);
    return size ? std::malloc(size) : nullptr;
}

void Release(void* pointer, int array)
{
    if (!pointer)
        return;
    if (memMemoryAllocator* heap = memMemoryAllocator::Owner(pointer))
        heap->Free(pointer, array);
    else
        std::free(pointer);
}

void* GlobalNew(std::size_t size, int array)
{
    if (t_routeGlobalNew && memMemoryAllocator::GetCurrent())
        if (void* p = memMemoryAllocator::GetCurrent()->Allocate(size ? size : 1, array, "stlunknown", -1))
            return p;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size, const char* file, int line) noexcept { return Take(size, 0, file, line); }
void* operator new[](std::size_t size, const char* file, int line) noexcept { return Take(size, 1, file, line); }
void operator delete(void* pointer, const char*, int) noexcept { Release(pointer, 0); }
void operator delete[](void* pointer, const char*, int) noexcept { Release(pointer, 1); }

void* operator new(std::size_t size) { return GlobalNew(size, 0); }
void* operator new[](std::size_t size) { return GlobalNew(size, 1); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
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
    auto* raw = static_cast<std::uint8_t*>(Take(size + alignment + sizeof(void*), 0, file, line));
    if (!raw)
        return nullptr;
    const auto address = reinterpret_cast<std::uintptr_t>(raw + sizeof(void*));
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
