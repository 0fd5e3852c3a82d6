#include "racing/zel/src/memory/Smallocator.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/memory/MemoryAllocator.h"

#include <cstring>

void memSmallocator::Reset(std::uint16_t slotSize)
{
    m_first = nullptr;
    m_slotSize = slotSize;
    m_payloadSize = static_cast<std::uint16_t>(slotSize * kSlotsPerPage);
}

memSmallocator::Page* memSmallocator::NextOf(const memMemoryAllocator& heap, const Page* page) const
{
    return page->next ? reinterpret_cast<Page*>(heap.GetBase() + page->next - 1) : nullptr;
}

void memSmallocator::SetNext(const memMemoryAllocator& heap, Page* page, const Page* next)
{
    page->next = next ? static_cast<std::uint32_t>(reinterpret_cast<const std::uint8_t*>(next) - heap.GetBase()) + 1 : 0;
}

void* memSmallocator::Allocate(memMemoryAllocator& heap)
{
    for (Page* page = m_first; page; page = NextOf(heap, page)) {
        if (SlotArea(page) < heap.GetReuseFloor())
            continue;
        for (int word = 0; word < kBitmapWords; ++word) {
            const std::uint32_t bits = page->bitmap[word];
            if (bits == 0xFFFFFFFF)
                continue;
            const int bit = __builtin_ctz(~bits);
            page->bitmap[word] = bits | (1u << bit);
            return SlotArea(page) + (word * 32 + bit) * m_slotSize;
        }
    }
    auto* page = static_cast<Page*>(heap.Allocate(m_payloadSize + kPageHeader, 0, "memSmallocator", 1096));
    std::memset(page, 0, kPageHeader);
    SetNext(heap, page, m_first);
    m_first = page;
    page->bitmap[0] = 1;
    return SlotArea(page);
}

memSmallocator::Page* memSmallocator::PageOf(const memMemoryAllocator& heap, const void* pointer, Page** previous) const
{
    const auto* p = static_cast<const std::uint8_t*>(pointer);
    Page* before = nullptr;
    for (Page* page = m_first; page; before = page, page = NextOf(heap, page)) {
        const std::uint8_t* slots = SlotArea(page);
        if (p >= slots && p < slots + m_payloadSize) {
            if (previous)
                *previous = before;
            return page;
        }
    }
    return nullptr;
}

bool memSmallocator::Owns(const memMemoryAllocator& heap, const void* pointer) const
{
    return PageOf(heap, pointer, nullptr) != nullptr;
}

bool memSmallocator::Free(memMemoryAllocator& heap, void* pointer)
{
    Page* previous = nullptr;
    Page* page = PageOf(heap, pointer, &previous);
    if (!page)
        return false;
    const auto offset = static_cast<std::size_t>(static_cast<std::uint8_t*>(pointer) - SlotArea(page));
    const std::size_t slot = offset / m_slotSize;
    const std::uint32_t bit = 1u << (slot % 32);
    std::uint32_t& word = page->bitmap[slot / 32];
    if (offset % m_slotSize != 0 || !(word & bit)) {
        coreErrorf("Free(%p) - block is not in use (freed twice?)", pointer);
        return true;
    }
    word &= ~bit;
    bool empty = true;
    for (std::uint32_t w : page->bitmap)
        empty &= w == 0;
    if (!empty) {
        if (previous) {   // move to the front: it has room now
            SetNext(heap, previous, NextOf(heap, page));
            SetNext(heap, page, m_first);
            m_first = page;
        }
        return true;
    }
    if (previous)
        SetNext(heap, previous, NextOf(heap, page));
    else
        m_first = NextOf(heap, page);
    heap.Free(page, 0);
    return true;
}
