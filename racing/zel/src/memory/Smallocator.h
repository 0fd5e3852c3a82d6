#pragma once
// memSmallocator: one pool of equal slots for requests of up to 64 bytes.
//
// A pool is a list of pages, each an ordinary block of its heap ("memSmallocator", line 1096):
// a 64-byte header (the next page as a 32-bit offset from the heap's base, then a bitmap of
// 480 slots) and 480 slots of the pool's size. Slots carry no header. A page whose slots are
// all free goes back to the heap. Single-threaded, like its heap.

#include <cstddef>
#include <cstdint>

class memMemoryAllocator;

class memSmallocator {
public:
    static constexpr int kSlotsPerPage  = 480;
    static constexpr int kPageHeader    = 64;
    static constexpr int kBitmapWords   = 15;

    void Reset(std::uint16_t slotSize);
    void* Allocate(memMemoryAllocator& heap);
    // Frees the slot when the pointer lies in one of this pool's pages; false otherwise.
    bool Free(memMemoryAllocator& heap, void* pointer);
    // True when the pointer lies in one of this pool's pages.
    bool Owns(const memMemoryAllocator& heap, const void* pointer) const;
    std::uint16_t SlotSize() const { return m_slotSize; }

private:
    struct Page {
        std::uint32_t next;                  // offset of the next page from the heap base, plus 1
        std::uint32_t bitmap[kBitmapWords];  // bit set: slot taken
    };
    static_assert(sizeof(Page) <= kPageHeader);

    Page* NextOf(const memMemoryAllocator& heap, const Page* page) const;
    void  SetNext(const memMemoryAllocator& heap, Page* page, const Page* next);
    Page* PageOf(const memMemoryAllocator& heap, const void* pointer, Page** previous) const;
    std::uint8_t* SlotArea(Page* page) const { return reinterpret_cast<std::uint8_t*>(page) + kPageHeader; }

    Page*         m_first       = nullptr;
    std::uint16_t m_slotSize    = 0;
    std::uint16_t m_payloadSize = 0;
};
