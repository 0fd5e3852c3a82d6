#pragma once
// CPointerArray: the growable array of plain values (object pointers as a rule, sometimes plain
// numbers) that member lists, registries and caches use; CByteArray is the same record with byte
// elements, a growable byte buffer. Storage comes from the pooled allocator and grows by the
// program's rule for growable arrays (to the larger of count + 1 and capacity x 1.2).
//
// Contract: elements are raw values; the array never constructs, copies or destroys what a
// pointer element points to, except DeleteAt, which deletes that one object. The array owns its
// block and returns it when destroyed; it is not copyable. Indices are not checked: callers keep
// within the count. No locks: an owner that shares an array between threads guards it.

#include "rpg/core/memory/PooledAllocator.h"
#include "rpg/core/memory/PooledArray.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

template <typename T>
class CPointerArray {
    static_assert(std::is_trivially_copyable_v<T>, "CPointerArray holds plain values only");

public:
    CPointerArray() = default;
    ~CPointerArray() { FreeAll(); }
    CPointerArray(const CPointerArray&)            = delete;
    CPointerArray& operator=(const CPointerArray&) = delete;

    std::uint32_t GetCount() const { return m_count; }
    std::uint32_t GetCapacity() const { return m_capacity; }
    T*            GetData() const { return m_pData; }
    T             GetAt(std::uint32_t index) const { return m_pData[index]; }

    void Add(const T& value)
    {
        if (m_capacity < m_count + 1)
            SetCapacity(GrowArrayCapacity(m_count, m_capacity));
        m_pData[m_count++] = value;
    }

    // Grows, when the capacity is below n, to the larger of n and capacity x 1.2.
    void Reserve(std::uint32_t n)
    {
        if (m_capacity < n) {
            const std::uint32_t grown = GrowArrayCapacity(m_capacity, m_capacity);
            SetCapacity(grown > n ? grown : n);
        }
    }

    // Grows, when the capacity is below n, to exactly n; the count stays.
    void GrowTo(std::uint32_t n)
    {
        if (m_capacity < n)
            SetCapacity(n);
    }

    // The hint when its element holds the value, else the first equal index, else -1.
    std::int32_t FindIndex(const T& value, std::int32_t hint) const
    {
        if (hint >= 0 && static_cast<std::uint32_t>(hint) < m_count && m_pData[hint] == value)
            return hint;
        for (std::uint32_t i = 0; i < m_count; ++i)
            if (m_pData[i] == value)
                return static_cast<std::int32_t>(i);
        return -1;
    }

    // Deletes the object at index (pointer elements) and closes the gap.
    void DeleteAt(std::uint32_t index)
    {
        if constexpr (std::is_pointer_v<T>)
            delete m_pData[index];
        if (index < m_count) {
            std::memmove(m_pData + index, m_pData + index + 1, (m_count - index - 1) * sizeof(T));
            --m_count;
        }
    }

    // Empties the array and keeps its block.
    void RemoveAll() { m_count = 0; }

    // Returns the block to the pool; the array is empty with no block.
    void FreeAll()
    {
        PooledFree(m_pData, std::size_t{m_capacity} * sizeof(T));
        m_pData    = nullptr;
        m_count    = 0;
        m_capacity = 0;
    }

private:
    void SetCapacity(std::uint32_t capacity)
    {
        T* data = static_cast<T*>(PooledAlloc(std::size_t{capacity} * sizeof(T)));
        if (m_count > 0)
            std::memcpy(data, m_pData, std::size_t{m_count} * sizeof(T));
        PooledFree(m_pData, std::size_t{m_capacity} * sizeof(T));
        m_pData    = data;
        m_capacity = capacity;
    }

    T*            m_pData    = nullptr;  // owned storage
    std::uint32_t m_count    = 0;
    std::uint32_t m_capacity = 0;
};

using CByteArray = CPointerArray<std::uint8_t>;
