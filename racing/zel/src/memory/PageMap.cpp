/*
 * Keeps the granule tables in step with the pool pages, so that Find can turn an address into a
 * page. Reset must run before the first Add, and Remove needs the same page and byte count as its
 * Add to clear the same granules.
 */
#include "racing/zel/src/memory/PageMap.h"

#include "racing/zel/src/core/Output.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

memPageMap::~memPageMap()
{
    std::free(m_granules);
    std::free(m_touched);
}

void memPageMap::Reset(std::uint8_t* base, std::size_t size, std::size_t usedBytes)
{
    m_base = base;
    // The extra granule covers a partial tail: 5000 bytes give 2 + 1 = 3.
    const std::size_t count = (size >> kGranuleShift) + 1;
    if (count != m_count) {
        std::free(m_granules);
        std::free(m_touched);
        m_granules = static_cast<Granule*>(std::calloc(count, sizeof(Granule)));
        m_touched = static_cast<std::uint64_t*>(std::calloc((count + 63) / 64, sizeof(std::uint64_t)));
        m_count = m_granules && m_touched ? count : 0;
        if (!m_count)
            coreFatalf("Heap overrun (%d bytes requested)", static_cast<int>(count * sizeof(Granule)));
        return;
    }
    const std::size_t used = std::min(count, (usedBytes >> kGranuleShift) + 1);
    std::memset(m_granules, 0, used * sizeof(Granule));
    std::memset(m_touched, 0, (used + 63) / 64 * sizeof(std::uint64_t));
}

void memPageMap::Add(const void* page, std::size_t bytes, int pool)
{
    const std::uint32_t start = OffsetOf(page);
    // Offset 4096 in pool 2 becomes 4099. Pool numbers must stay below 15 to fit the low 4 bits.
    const std::uint32_t entry = start | static_cast<std::uint32_t>(pool + 1);   // pages are 16-byte aligned
    const std::size_t first = start >> kGranuleShift;
    m_granules[first].startsIn = entry;
    m_granules[first].page = {};
    MarkTouched(first);
    // A 23104-byte page at offset 4096 ends at 27200, so it starts in granule 2 and crosses 3 to
    // 13.
    for (std::size_t g = first + 1; (g << kGranuleShift) < start + bytes; ++g) {
        m_granules[g].crosses = entry;
        MarkTouched(g);
    }
}

void memPageMap::Remove(const void* page, std::size_t bytes)
{
    const std::uint32_t start = OffsetOf(page);
    const std::size_t first = start >> kGranuleShift;
    m_granules[first].startsIn = 0;
    // The bit stays set if another page still runs into this granule.
    MarkTouched(first);
    for (std::size_t g = first + 1; (g << kGranuleShift) < start + bytes; ++g) {
        m_granules[g].crosses = 0;
        MarkTouched(g);
    }
}
