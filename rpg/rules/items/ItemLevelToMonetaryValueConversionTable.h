#pragma once
// CItemLevelToMonetaryValueConversionTable
//
// How much money an item of each level is worth: value i is for item level i + 1. The table in
// force is the general object "Item Level To Monetary Value Conversion Table".
//
// Contract: a level below 1 reads the first value, one past the end the last; an empty table, or
// none, reads 0. Main thread only.

#include "rpg/content/profile/ProfileArray.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

class CItemLevelToMonetaryValueConversionTable : public CObject {
    DECLARE_CLASS_INFO(CItemLevelToMonetaryValueConversionTable)

public:
    ~CItemLevelToMonetaryValueConversionTable() override { DestroyOwnFields(); }

    float GetMonetaryValueForLevel(std::int32_t level) const;

private:
    TProfileArray<float> m_MonetaryValues;  // "Monetary Values"
};

// The table of the general object list; null without one.
CItemLevelToMonetaryValueConversionTable* GetItemLevelToMonetaryValueConversionTable();
// The table's value for the level; 0 without a table.
float GetMonetaryValueForItemLevel(std::int32_t level);
