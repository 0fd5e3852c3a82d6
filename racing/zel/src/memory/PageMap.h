#pragma once
// memPageMap: which small-block pool page, if any, holds an address of a heap's region, and
// the bookkeeping of each page that its 64-byte header has no room for.
//
// The region is cut into 2 KiB granules. Pool pages are longer than a granule, so at most one
// page starts inside any granule and at most one page runs across a granule's first byte; the
// map keeps both for every granule, which answers a lookup with at most two reads however
// many pages exist. A bitmap of the granules that any page touches answers the common miss
// (the free of an ordinary block) from a few hot cache lines. A page's bookkeeping (its
// previous page in its pool's list, its count of taken slots, which bitmap words have room)
// lives with the granule the page starts in. The map owns its tables (system memory, not the
// region); a region it cannot get tables for is a fatal "Heap overrun". Single-threaded, like
// its heap.

#include <cstddef>
#include <cstdint>

class memPageMap {
public:
    struct PageInfo {
        std::uint32_t previous;         // offset of the previous page in the pool's list plus 1; 0 for the first
        std::uint16_t taken;            // slots in use
        std::uint16_t roomyWords;       // bit w set: bitmap word w has a clear bit
    };

    memPageMap() = default;
    ~memPageMap();
    memPageMap(const memPageMap&) = delete;
    memPageMap& operator=(const memPageMap&) = delete;

    // Forgets every page; sizes the tables for a region of `size` bytes from `base`. Pages can
    // only have existed in the first `usedBytes` bytes of the previous region.
    void Reset(std::uint8_t* base, std::size_t size, std::size_t usedBytes);

    // Records a page of `bytes` bytes belonging to pool `pool` (its bookkeeping cleared), or
    // forgets it.
    void Add(const void* page, std::size_t bytes, int pool);
    void Remove(const void* page, std::size_t bytes);

    // The page that may hold the address (the caller checks the page's slot area), with its
    // pool; null when no page does.
    void* Find(const void* address, int* pool) const
    {
        // One unsigned comparison: an address below the base wraps to a huge offset.
        const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(m_base);
        if (offset >= m_count << kGranuleShift)
            return nullptr;
        const std::size_t index = offset >> kGranuleShift;
        if (!((m_touched[index / 64] >> (index % 64)) & 1))
            return nullptr;
        // The page starting in the granule when the address lies at or after its start, else the
        // page running across: chosen by a mask, since frees land on either at random and a
        // compiler given a select may turn it back into a jump.
        const Granule& granule = m_granules[index];
        const std::uint32_t starting = granule.startsIn;
        const std::uint32_t inStarting = 0u - ((starting != 0) & (offset >= (starting & ~15u)));
        const std::uint32_t entry = (starting & inStarting) | (granule.crosses & ~inStarting);
        if (!entry)
            return nullptr;
        *pool = static_cast<int>(entry & 15u) - 1;
        return m_base + (entry & ~15u);
    }

    PageInfo& Info(const void* page) { return m_granules[OffsetOf(page) >> kGranuleShift].page; }
    // The page before `page` in its pool's list (null for the first).
    void* Previous(const void* page) { return LinkToPage(Info(page).previous); }
    void  SetPrevious(const void* page, const void* previous) { Info(page).previous = PageToLink(previous); }

private:
    static constexpr int kGranuleShift = 11;

    // The page starting inside the granule and the page running across its first byte, each
    // as its offset from the base with the pool number plus 1 in the low 4 bits (0: none),
    // and the bookkeeping of the page starting inside it.
    struct Granule {
        std::uint32_t startsIn;
        std::uint32_t crosses;
        PageInfo      page;
    };

    std::uint32_t OffsetOf(const void* address) const
    {
        return static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(address) - m_base);
    }
    void          MarkTouched(std::size_t index)
    {
        const std::uint64_t bit = std::uint64_t(1) << (index % 64);
        if (m_granules[index].startsIn || m_granules[index].crosses)
            m_touched[index / 64] |= bit;
        else
            m_touched[index / 64] &= ~bit;
    }
    void*         LinkToPage(std::uint32_t link) const { return link ? m_base + link - 1 : nullptr; }
    std::uint32_t PageToLink(const void* page) const { return page ? OffsetOf(page) + 1 : 0; }

    std::uint8_t* m_base = nullptr;  // borrowed: the memory it maps
    std::size_t   m_count = 0;
    Granule*      m_granules = nullptr;  // owned
    std::uint64_t* m_touched = nullptr;   // owned: bit per granule: some page starts in or crosses it
};
