#pragma once
// memSmallocator: one pool of equal slots for requests of up to 64 bytes.
//
// A pool's pages are ordinary blocks of its heap ("memSmallocator", line 1096): a 64-byte
// header (the next page as a 32-bit offset from the heap's base, then a bitmap of 480 slots)
// and 480 slots of the pool's size. Slots carry no header. The pool's list holds the pages
// that have a free slot, most recently freed into first; a page leaves the list while it is
// full and goes back to the heap when its last slot is freed. The heap's page map finds a
// slot's page and keeps each page's previous link. Single-threaded, like its heap.

#include <cstddef>
#include <cstdint>

class memMemoryAllocator;

class memSmallocator {
public:
    static constexpr int kSlotsPerPage  = 480;
    static constexpr int kPageHeader    = 64;
    static constexpr int kBitmapWords   = 15;

    void Reset(std::uint16_t slotSize, int pool);
    void* Allocate(memMemoryAllocator& heap);
    // Frees the slot at `pointer`, which lies in `page` of this pool (see Holds).
    void Free(memMemoryAllocator& heap, void* page, void* pointer);
    // True when the pointer lies in the slot area of `page`, a page of this pool.
    bool Holds(const void* page, const void* pointer) const
    {
        const auto* slots = static_cast<const std::uint8_t*>(page) + kPageHeader;
        const auto* p = static_cast<const std::uint8_t*>(pointer);
        return p >= slots && p < slots + m_payloadSize;
    }
    std::uint16_t SlotSize() const { return m_slotSize; }

private:
    struct Page {
        std::uint32_t next;                  // offset of the next page from the heap base, plus 1
        std::uint32_t bitmap[kBitmapWords];  // bit set: slot taken
    };
    static_assert(sizeof(Page) <= kPageHeader);

    Page* NextOf(const memMemoryAllocator& heap, const Page* page) const;
    void  SetNext(const memMemoryAllocator& heap, Page* page, const Page* next);
    void  Unlink(memMemoryAllocator& heap, Page* page);
    void  PushFront(memMemoryAllocator& heap, Page* page);
    static std::uint8_t* SlotArea(Page* page) { return reinterpret_cast<std::uint8_t*>(page) + kPageHeader; }

    Page*         m_first       = nullptr;
    std::uint16_t m_slotSize    = 0;
    std::uint16_t m_payloadSize = 0;
    int           m_pool        = 0;
    std::uint32_t m_reciprocal  = 0;   // 2^32 / slot size, rounded up
};
