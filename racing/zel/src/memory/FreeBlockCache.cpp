/*
 * Resets heads, per-size counts and total together, without reading or writing the cached blocks.
 */
#include "racing/zel/src/memory/FreeBlockCache.h"

#include <algorithm>
#include <iterator>

void memFreeBlockCache::Clear()
{
    std::fill(std::begin(m_heads), std::end(m_heads), nullptr);
    std::fill(std::begin(m_held), std::end(m_held), std::uint8_t(0));
    m_count = 0;
}
