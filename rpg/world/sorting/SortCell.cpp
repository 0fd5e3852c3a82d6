/*
 * Grows, shrinks and releases a cell's pointer array with the C allocation functions, which suit a
 * cell that starts as zeroed memory.
 */
#include "rpg/world/sorting/SortCell.h"

#include <cstdlib>
#include <cstring>
#include <new>

void CSortCell::push_back(CLayerPart* part)
{
    if (m_nCount == m_nCapacity) {
        // The capacity runs 4, 8, 16 and so on; realloc on the null pointer of a fresh cell acts
        // as malloc.
        const std::uint32_t capacity = m_nCapacity ? 2 * m_nCapacity : 4;
        void* grown = std::realloc(m_pParts, capacity * sizeof(CLayerPart*));
        if (!grown) throw std::bad_alloc();
        m_pParts = static_cast<CLayerPart**>(grown);
        m_nCapacity = capacity;
    }
    m_pParts[m_nCount++] = part;
}

void CSortCell::erase(CLayerPart** at) { erase(at, at + 1); }

void CSortCell::erase(CLayerPart** first, CLayerPart** last)
{
    if (first == last) return;  // an empty cell has no storage to move within
    // The ranges may overlap, hence memmove: erasing slot 1 of 4 moves two pointers down.
    std::memmove(first, last, static_cast<std::size_t>(end() - last) * sizeof(CLayerPart*));
    m_nCount -= static_cast<std::uint32_t>(last - first);
}

void CSortCell::Free()
{
    std::free(m_pParts);
    m_pParts = nullptr;
    m_nCount = m_nCapacity = 0;
}
