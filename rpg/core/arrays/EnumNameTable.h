#pragma once
// CEnumNameTable: a read-only virtual array over a static table of value names.
//
// The table is the caller's (usually a static array) and must outlive the view; it ends with
// a row whose name is null. A name is found by the hinted row, then by name, then by second
// name (rows may leave it null), then by its file-name part; all case-insensitive.

#include "rpg/core/arrays/VirtualArray.h"

struct SEnumNameRow {
    std::uint32_t m_nValue;
    const char*   m_pName;  // borrowed: static text
    const char*   m_pSecondName;  // borrowed: static text; null: none
};

class CEnumNameTable : public CVirtualArrayBase {
public:
    explicit CEnumNameTable(const SEnumNameRow* rows);

    const char*   GetItemName(std::uint32_t index) const override;
    std::uint32_t GetCount() const override { return m_nCount; }
    std::uint32_t FindIndexByName(const char* name, std::uint32_t hint) const override;

private:
    const SEnumNameRow* m_pRows;  // borrowed: a static table
    std::uint32_t       m_nCount = 0;
};
