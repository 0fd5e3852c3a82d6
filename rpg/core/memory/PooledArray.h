#pragma once
// CPooledArray
//
// The program's growable array of plain values (pointers, handles, 32-bit words), with its
// storage in the pooled allocator. When an append finds the array full, the capacity becomes the
// larger of count + 1 and the old capacity times 1.2 (in single precision, truncated), so from
// empty the capacities run 1, 2, 3, ..., 10, 12, 14, 16, 19, 22, 26, 31, 37, ...
//
// Contract: T must be trivially copyable (elements are moved with memcpy). The array owns its
// storage; it is not copyable. Main thread only, like the allocator. Indexes are not checked.

#include "rpg/core/memory/PooledAllocator.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

// The capacity after growing an array that holds count elements in capacity slots.
inline std::uint32_t GrowArrayCapacity(std::uint32_t count, std::uint32_t capacity)
{
    const std::uint32_t scaled = static_cast<std::uint32_t>(static_cast<float>(capacity) * 1.2f);
    return scaled > count + 1 ? scaled : count + 1;
}

template <typename T>
class CPooledArray {
    static_assert(std::is_trivially_copyable_v<T>, "CPooledArray holds plain values only");

public:
    CPooledArray() = default;
    ~CPooledArray() { Clear(); }
    CPooledArray(const CPooledArray&) = delete;
    CPooledArray& operator=(const CPooledArray&) = delete;

    std::uint32_t GetCount() const    { return m_nCount; }
    std::uint32_t GetCapacity() const { return m_nCapacity; }
    T*            GetData()           { return m_pData; }
    const T*      GetData() const     { return m_pData; }
    T&            operator[](std::uint32_t i)       { return m_pData[i]; }
    const T&      operator[](std::uint32_t i) const { return m_pData[i]; }
    T*            begin()             { return m_pData; }
    T*            end()               { return m_pData + m_nCount; }
    const T*      begin() const       { return m_pData; }
    const T*      end() const         { return m_pData + m_nCount; }

    void Append(const T& value)
    {
        if (m_nCount + 1 > m_nCapacity) SetCapacity(GrowArrayCapacity(m_nCount, m_nCapacity));
        m_pData[m_nCount++] = value;
    }

    // Removes element i, keeping the order of the others.
    void RemoveAt(std::uint32_t i)
    {
        std::memmove(m_pData + i, m_pData + i + 1, (m_nCount - i - 1) * sizeof(T));
        --m_nCount;
    }

    // Empties the array and returns its storage.
    void Clear()
    {
        PooledFree(m_pData, m_nCapacity * sizeof(T));
        m_pData = nullptr;
        m_nCount = m_nCapacity = 0;
    }

private:
    void SetCapacity(std::uint32_t capacity)
    {
        T* data = static_cast<T*>(PooledAlloc(capacity * sizeof(T)));
        if (m_nCount) std::memcpy(data, m_pData, m_nCount * sizeof(T));
        PooledFree(m_pData, m_nCapacity * sizeof(T));
        m_pData = data;
        m_nCapacity = capacity;
    }

    T*            m_pData     = nullptr;  // owned
    std::uint32_t m_nCount    = 0;
    std::uint32_t m_nCapacity = 0;
};
