#pragma once
// Engine allocations: `memNew` creates an object on the current heap, tagged with the source
// file and line that asked for it; `delete` returns it to the heap that holds it.
//
// The global `operator delete` finds the owning heap by address and falls back to the system
// heap for memory that no engine heap holds. The plain global `operator new` goes to the system
// heap unless the calling thread has turned routing on (`memRouteGlobalNew`, done by the
// program entry on the main thread): then it, too, takes from the current heap with the tag
// "stlunknown". Other threads always use the system heap, since the engine heaps are
// single-threaded. Without a current heap, tagged allocations fall back to the system heap.

#include <cstddef>
#include <new>

void* operator new(std::size_t size, const char* file, int line) noexcept;
void* operator new[](std::size_t size, const char* file, int line) noexcept;
// Used only when a constructor throws.
void operator delete(void* pointer, const char* file, int line) noexcept;
void operator delete[](void* pointer, const char* file, int line) noexcept;

#define memNew new (__FILE_NAME__, __LINE__)

// Plain bytes from the current heap (or the system heap), and their release.
void* memAllocate(std::size_t size, const char* file, int line);
void  memFree(void* pointer);

// Aligned blocks: `alignment` is a power of two. The raw block's address is kept in the word
// in front of the returned address, never in the raw block's header.
void* memAllocAligned(std::size_t size, std::size_t alignment, const char* file, int line);
void  memFreeAligned(void* pointer);

// Routes the calling thread's plain `new` to the current heap (on) or the system heap (off).
void memRouteGlobalNew(bool on);
