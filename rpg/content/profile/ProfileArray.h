#pragma once
// TProfileArray<T>
//
// The in-memory form of a counted array member that an array property describes: the elements,
// their count and the capacity of the block, in that order (the layout the array properties
// read and write through their offsets). The property that the class registers for the member
// owns the block and resizes it; code reads and writes elements in place.
//
// Contract: no bounds are checked by operator[]; At answers null past the end.

#include <cstdint>

template <typename T>
struct TProfileArray {
    T*            m_pData     = nullptr;  // owned through the array property
    std::uint32_t m_nCount    = 0;
    std::uint32_t m_nCapacity = 0;

    std::uint32_t GetCount() const { return m_nCount; }
    T&            operator[](std::uint32_t i) { return m_pData[i]; }
    const T&      operator[](std::uint32_t i) const { return m_pData[i]; }
    T*            At(std::uint32_t i) { return i < m_nCount ? m_pData + i : nullptr; }
    const T*      At(std::uint32_t i) const { return i < m_nCount ? m_pData + i : nullptr; }
    const T*      begin() const { return m_pData; }
    const T*      end() const { return m_pData + m_nCount; }
};
