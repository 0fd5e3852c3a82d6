#pragma once
// CSortCell
//
// The parts listed in one cell of a map's spatial index, in list order. A plain growable array
// whose empty state is all zero bytes and which needs no destructor call: a grid of up to
// 512 x 512 cells, nearly all of them empty, is made with one zeroed allocation and dropped by
// freeing only the cells that hold parts (`Free`). The cell does not own its parts.
//
// Contract: a cell is made zeroed (value-initialised, or in zeroed memory) and ends with `Free`;
// copying a cell copies the pointer, so cells stay where the grid put them. Main thread only.

#include <cstdint>

class CLayerPart;

class CSortCell {
public:
    CLayerPart**       begin()       { return m_pParts; }
    CLayerPart**       end()         { return m_pParts + m_nCount; }
    CLayerPart* const* begin() const { return m_pParts; }
    CLayerPart* const* end() const   { return m_pParts + m_nCount; }
    std::uint32_t      size() const  { return m_nCount; }
    bool               empty() const { return m_nCount == 0; }
    CLayerPart*        operator[](std::uint32_t i) const { return m_pParts[i]; }

    void push_back(CLayerPart* part);
    // Removes one part, or the parts from `first` to the end of the list; later parts move up.
    void erase(CLayerPart** at);
    void erase(CLayerPart** first, CLayerPart** last);
    void clear() { m_nCount = 0; }
    // Gives the storage back; the cell is empty and zeroed again.
    void Free();

    // No initialisers: the cell stays trivial, so zeroed memory is an empty cell.
    CLayerPart**  m_pParts;  // owned storage (malloc); the parts themselves are borrowed
    std::uint32_t m_nCount;
    std::uint32_t m_nCapacity;
};
