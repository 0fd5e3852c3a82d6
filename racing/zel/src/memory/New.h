#pragma once
// Engine allocations: `memNew` creates an object on the current heap, tagged with the source
// file and line that asked for it; `delete` returns it to the heap that holds it.
//
// The plain global `operator new` takes from the current heap, tagged "stlunknown", on a
// thread that has turned routing on (`memRouteGlobalNew`); otherwise, and on every other
// thread, it takes from the system heap, since the engine heaps are single-threaded. A size of 0 gets a
// 1-byte block, as C++ requires a distinct non-null answer.
//
// The global `operator delete` returns each pointer to whoever made it: the live heap whose
// region holds it, else the system heap. A pointer in the region of a heap that served plain
// `new` and is gone is dropped, never handed to the system heap: its memory went with its heap.
// Memory that plain `new` took from a heap must not be used once that heap is reset or
// destroyed. Without a current heap, tagged allocations fall back to the system heap.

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
