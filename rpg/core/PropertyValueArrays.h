#pragma once
// Value arrays of the kinds whose empty value is all zero bits (pointers, indexes): the
// property's heap array with every element cleared, so an array starts out owning nothing.

#include "rpg/core/Property.h"

#include <cstring>

inline void* NewZeroedValueArray(const CProperty& property, std::uint32_t count)
{
    void* values = property.CProperty::NewValueArray(count);
    std::memset(values, 0, std::size_t(count) * property.GetValueSize());
    return values;
}
