#pragma once
// memSmallocator: one pool of equal slots for requests of up to 64 bytes.
//
// A pool's pages are ordinary blocks of its heap ("memSmallocator", line 1096): a 64-byte
// header (the next page as a 32-bit offset from the heap's base, then a bitmap of 480 slots)
// and 480 slots of the pool's size. Slots carry no header. The pool's list holds the pages
// that have a free slot, most recently freed into first; a page leaves the list while it is
// full and goes back to the heap when its last slot is freed. The heap's page map finds a
// slot's page and keeps each page's previous link. Single-threaded, like its heap.

#include "racing/zel/src/memory/PageMap.h"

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

    // The common cases of Allocate and Free, for inlining: a slot of the first page when that
    // page stays listed, and the free of a slot of the first page that leaves it in use. They
    // answer null or false when the general call must do the work.
    void* AllocateFromFirst(memPageMap& map, const void* reuseFloor)
    {
        Page* page = m_first;
        if (!page || SlotArea(page) < reuseFloor)
            return nullptr;
        memPageMap::PageInfo& info = map.Info(page);
        return info.taken + 1 < kSlotsPerPage ? TakeSlot(page, info) : nullptr;
    }
    bool FreeInFirst(memPageMap& map, void* page, void* pointer)
    {
        std::uint32_t slot;
        if (page != m_first || !SlotInUse(m_first, pointer, &slot))
            return false;
        memPageMap::PageInfo& info = map.Info(page);
        if (info.taken <= 1)
            return false;
        ReleaseSlot(m_first, info, slot);
        return true;
    }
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

    // Takes the lowest free slot of a page that has one.
    void* TakeSlot(Page* page, memPageMap::PageInfo& info)
    {
        const int word = __builtin_ctz(info.roomyWords);
        const std::uint32_t before = page->bitmap[word];
        const int bit = __builtin_ctz(~before);
        const std::uint32_t bits = before | (before + 1);   // the lowest clear bit set
        page->bitmap[word] = bits;
        // A word that fills up leaves the roomy ones, by arithmetic rather than a jump: on a
        // well-used page that happens too irregularly to predict.
        const std::uint32_t filled = bits == 0xFFFFFFFF;
        info.roomyWords = static_cast<std::uint16_t>(info.roomyWords & ~(filled << word));
        ++info.taken;
        return SlotArea(page) + (word * 32 + bit) * m_slotSize;
    }
    // The slot index of a pointer into a page's slot area, when it starts a slot in use.
    bool SlotInUse(const Page* page, const void* pointer, std::uint32_t* slot) const
    {
        const auto offset = static_cast<std::size_t>(static_cast<const std::uint8_t*>(pointer) -
                                                     reinterpret_cast<const std::uint8_t*>(page) - kPageHeader);
        // offset / slot size by the reciprocal: exact for offsets below 2^26, far beyond a page.
        *slot = static_cast<std::uint32_t>((std::uint64_t(offset) * m_reciprocal) >> 32);
        return offset == *slot * m_slotSize && (page->bitmap[*slot / 32] >> (*slot % 32)) & 1;
    }
    static void ReleaseSlot(Page* page, memPageMap::PageInfo& info, std::uint32_t slot)
    {
        page->bitmap[slot / 32] &= ~(1u << (slot % 32));
        --info.taken;
        info.roomyWords = static_cast<std::uint16_t>(info.roomyWords | (1u << (slot / 32)));
    }
    Page* NextOf(const memMemoryAllocator& heap, const Page* page) const;
    void  SetNext(const memMemoryAllocator& heap, Page* page, const Page* next);
    void  Unlink(memMemoryAllocator& heap, Page* page);
    void  PushFront(memMemoryAllocator& heap, Page* page);
    static std::uint8_t* SlotArea(Page* page) { return reinterpret_cast<std::uint8_t*>(page) + kPageHeader; }

    Page*         m_first       = nullptr;  // borrowed: pages of the heap
    std::uint16_t m_slotSize    = 0;
    std::uint16_t m_payloadSize = 0;
    int           m_pool        = 0;
    std::uint32_t m_reciprocal  = 0;   // 2^32 / slot size, rounded up
};
