/*
 * Hands out and takes back fixed-size slots, drawing whole pages from the heap when no listed page
 * will do. The list's forward links live in the page headers and its back links in the heap's page
 * map, so both must change together.
 */
#include "racing/zel/src/memory/Smallocator.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/memory/MemoryAllocator.h"

#include <cstring>

void memSmallocator::Reset(std::uint16_t slotSize, int pool)
{
    m_first = nullptr;
    m_slotSize = slotSize;
    m_payloadSize = static_cast<std::uint16_t>(slotSize * kSlotsPerPage);
    m_pool = pool;
    // For 48-byte slots this is 89478486; offset 96 times that, shifted right by 32, gives slot 2.
    m_reciprocal = static_cast<std::uint32_t>(((std::uint64_t(1) << 32) + slotSize - 1) / slotSize);
}

memSmallocator::Page* memSmallocator::NextOf(const memMemoryAllocator& heap, const Page* page) const
{
    // The plus 1 keeps 0 free to mean no page, even for a page at the base itself.
    return page->next ? reinterpret_cast<Page*>(heap.GetBase() + page->next - 1) : nullptr;
}

void memSmallocator::SetNext(const memMemoryAllocator& heap, Page* page, const Page* next)
{
    page->next = next ? static_cast<std::uint32_t>(reinterpret_cast<const std::uint8_t*>(next) - heap.GetBase()) + 1 : 0;
}

void memSmallocator::Unlink(memMemoryAllocator& heap, Page* page)
{
    auto* previous = static_cast<Page*>(heap.m_pageMap.Previous(page));
    Page* next = NextOf(heap, page);
    if (previous)
        SetNext(heap, previous, next);
    else
        m_first = next;
    if (next)
        heap.m_pageMap.SetPrevious(next, previous);
    page->next = 0;
}

void memSmallocator::PushFront(memMemoryAllocator& heap, Page* page)
{
    SetNext(heap, page, m_first);
    if (m_first)
        heap.m_pageMap.SetPrevious(m_first, page);
    heap.m_pageMap.SetPrevious(page, nullptr);
    m_first = page;
}

void* memSmallocator::Allocate(memMemoryAllocator& heap)
{
    for (Page* page = m_first; page; page = NextOf(heap, page)) {
        // Pages whose slots begin below the reuse floor stay listed but serve nothing.
        if (SlotArea(page) < heap.GetReuseFloor())
            continue;
        memPageMap::PageInfo& info = heap.m_pageMap.Info(page);
        void* slot = TakeSlot(page, info);   // a listed page is never full
        if (info.taken == kSlotsPerPage)
            Unlink(heap, page);   // full: it waits outside the list for a free
        return slot;
    }
    auto* page = static_cast<Page*>(heap.Allocate(m_payloadSize + kPageHeader, 0, "memSmallocator", 1096));
    std::memset(page, 0, kPageHeader);
    // Add clears the page's bookkeeping, so it must come before the back link and roomyWords are
    // set.
    heap.m_pageMap.Add(page, kPageHeader + m_payloadSize, m_pool);
    PushFront(heap, page);
    memPageMap::PageInfo& info = heap.m_pageMap.Info(page);
    // Sets 15 bits, 0x7FFF: every bitmap word has room, 15 * 32 = 480 slots.
    info.roomyWords = (1u << kBitmapWords) - 1;
    return TakeSlot(page, info);
}

void memSmallocator::Free(memMemoryAllocator& heap, void* pageAddress, void* pointer)
{
    auto* page = static_cast<Page*>(pageAddress);
    std::uint32_t slot;
    if (!SlotInUse(page, pointer, &slot)) {
        coreErrorf("Free(%p) - block is not in use (freed twice?)", pointer);
        return;
    }
    memPageMap::PageInfo& info = heap.m_pageMap.Info(page);
    // Read before ReleaseSlot lowers the count. A full page is outside the list, so it must not
    // reach the Unlink calls below, which would take it for a linked one.
    const bool wasFull = info.taken == kSlotsPerPage;
    ReleaseSlot(page, info, slot);
    if (wasFull) {   // it has room again: back into the list, at the front
        PushFront(heap, page);
        return;
    }
    if (info.taken == 0) {
        // Unlinking reads the page's header and map entry, so it comes before both are given up.
        Unlink(heap, page);
        heap.m_pageMap.Remove(page, kPageHeader + m_payloadSize);
        heap.Free(page, 0);
        return;
    }
    if (page != m_first) {
        Unlink(heap, page);
        PushFront(heap, page);
    }
}
