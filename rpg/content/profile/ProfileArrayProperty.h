#pragma once
// ProfileArrayProperty<T>: the array property that describes a TProfileArray<T> member at
// `member` (its count, capacity and element pointer), with pooled storage and the given element
// property (owned by the new property). The caller adds the result to its class descriptor.

#include "rpg/content/profile/ProfileArray.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"

#include <cstddef>
#include <cstdint>

template <typename T>
CArrayProperty* ProfileArrayProperty(const char* name, std::uint32_t member, CProperty* element,
                                     std::uint32_t descriptionFlag, CVirtualArrayBase* itemNames)
{
    using A = TProfileArray<T>;
    return new CArrayProperty(name, member + offsetof(A, m_nCount), sizeof(A), member + offsetof(A, m_nCapacity),
                              member + offsetof(A, m_pData), member, true, element, descriptionFlag, itemNames);
}
