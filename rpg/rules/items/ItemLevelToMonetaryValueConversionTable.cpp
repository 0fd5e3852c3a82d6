/*
 * Converts an item level to a sum of money by finding a named table in the general object list and
 * reading the value for that level. A missing table and an empty one both give 0, so callers
 * cannot tell them apart.
 */
#include "rpg/rules/items/ItemLevelToMonetaryValueConversionTable.h"

#include "rpg/core/objects/resources/GeneralObjectList.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"

#include <cstddef>

IMPLEMENT_CLASS_INFO(CItemLevelToMonetaryValueConversionTable, CObject, 1.0f)

void CItemLevelToMonetaryValueConversionTable::RegisterProperties(CClassInfo& info)
{
    using A = TProfileArray<float>;
    const std::uint32_t values = MemberOffset(&CItemLevelToMonetaryValueConversionTable::m_MonetaryValues);
    auto* element = new CFloatProperty("Monetary Value for level", 0, 4, 0, 0.0f, nullptr, 0.0f, 0.0f);
    element->SetHelpText("How much money would we have to spend to generate an item that is appropriate for a "
                         "character at this level.");
    info.AddProperty(new CArrayProperty("Monetary Values", values + offsetof(A, m_nCount), sizeof(A),
                                        values + offsetof(A, m_nCapacity), values + offsetof(A, m_pData), values, true,
                                        element, 1, nullptr));
}

float CItemLevelToMonetaryValueConversionTable::GetMonetaryValueForLevel(std::int32_t level) const
{
    const std::uint32_t count = m_MonetaryValues.GetCount();
    // Must come before the clamp below, where count - 1 would wrap around for an empty array.
    if (count == 0) return 0.0f;
    // Levels below 1 are handled while the number is still signed; level 0 would otherwise become
    // index 4294967295 and read the last value. With 60 values, level 1 reads index 0, level 60
    // index 59, and level 75 also index 59.
    if (level < 1) return m_MonetaryValues[0];
    const auto index = static_cast<std::uint32_t>(level - 1);
    return m_MonetaryValues[index < count ? index : count - 1];
}

CItemLevelToMonetaryValueConversionTable* GetItemLevelToMonetaryValueConversionTable()
{
    CNamedResourceList<CObject>& objects = GetGeneralObjectList();
    // The kept index is the first guess of the next look-up: one comparison while it holds.
    static std::uint32_t index = 0;
    // The look-up is repeated on every call and the table pointer is not kept, so a changed list
    // is noticed.
    index = objects.FindIndexByName("Item Level To Monetary Value Conversion Table", index);
    if (index == kNoIndex || index >= objects.GetCount()) return nullptr;
    CObject* table = objects.GetAt(index);
    // The name alone does not prove the type: an object of another class under this name gives
    // null instead of a bad cast.
    return table && table->IsKindOf(CItemLevelToMonetaryValueConversionTable::GetStaticClassInfo())
               ? static_cast<CItemLevelToMonetaryValueConversionTable*>(table)
               : nullptr;
}

float GetMonetaryValueForItemLevel(std::int32_t level)
{
    const CItemLevelToMonetaryValueConversionTable* table = GetItemLevelToMonetaryValueConversionTable();
    return table ? table->GetMonetaryValueForLevel(level) : 0.0f;
}
