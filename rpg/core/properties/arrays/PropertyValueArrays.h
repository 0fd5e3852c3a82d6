#pragma once
// Helpers of the array property kinds: zeroed value arrays, and the fields through which an
// owner holds an array member.

#include "rpg/core/properties/Property.h"

#include <cstring>

inline void* NewZeroedValueArray(const CProperty& property, std::uint32_t count)
{
    void* values = property.CProperty::NewValueArray(count);
    std::memset(values, 0, std::size_t(count) * property.GetValueSize());
    return values;
}

// The fields of an array member in its owner: a pointer to the elements, a 32-bit count and,
// unless the capacity offset is kNoArrayCapacity, a 32-bit capacity (else the capacity is the
// count). The owner is known only as raw memory, so the fields are copied in and out.
constexpr std::uint32_t kNoArrayCapacity = 0;

template <typename Element>
struct SArrayView {
    Element*      m_pElements;  // owned
    std::uint32_t m_nCount;
    std::uint32_t m_nCapacity;
};

template <typename Element>
SArrayView<Element> ViewArrayFields(const void* holder, std::uint32_t pointerOffset, std::uint32_t countOffset,
                                    std::uint32_t capacityOffset)
{
    const char* base = static_cast<const char*>(holder);
    SArrayView<Element> array;
    std::memcpy(&array.m_pElements, base + pointerOffset, sizeof array.m_pElements);
    std::memcpy(&array.m_nCount, base + countOffset, sizeof array.m_nCount);
    array.m_nCapacity = array.m_nCount;
    if (capacityOffset != kNoArrayCapacity)
        std::memcpy(&array.m_nCapacity, base + capacityOffset, sizeof array.m_nCapacity);
    return array;
}

template <typename Element>
void StoreArrayFields(void* holder, std::uint32_t pointerOffset, std::uint32_t countOffset,
                      std::uint32_t capacityOffset, Element* elements, std::uint32_t count, std::uint32_t capacity)
{
    char* base = static_cast<char*>(holder);
    std::memcpy(base + pointerOffset, &elements, sizeof elements);
    std::memcpy(base + countOffset, &count, sizeof count);
    if (capacityOffset != kNoArrayCapacity)
        std::memcpy(base + capacityOffset, &capacity, sizeof capacity);
}
