#pragma once
// CNamedValueArray: a virtual array of names, each with a 32-bit value.
//
// Records live in the pooled allocator and are owned by the array; names are copied. Look-up
// is the virtual-array look-up by name (case-insensitive); the value of the item found is read
// with `GetValue`. Lists that must name things that are not numbers keep a 32-bit handle or an
// index as the value, never a pointer. Main thread only.

#include "rpg/core/memory/PooledArray.h"
#include "rpg/core/arrays/VirtualArray.h"

class CNamedValueArray : public CVirtualArray {
public:
    CNamedValueArray() = default;
    ~CNamedValueArray() override;

    std::uint32_t Add(const CStr& name, std::uint32_t value);   // the new index
    std::uint32_t Add(const char* name, std::uint32_t value);
    std::uint32_t GetValue(std::uint32_t index) const;          // unchecked index
    // A disabled record is listed greyed and cannot be chosen (records start enabled).
    void          SetItemEnabled(std::uint32_t index, bool enabled) override;  // unchecked index
    bool          IsItemEnabled(std::uint32_t index) const override;  // false past the end
    void          UnloadAll() override;                                // removes every record
    // A record's description (a list box shows it as the row's hover text); empty at first.
    const CStr&   GetItemDescription(std::uint32_t index) override;     // empty past the end
    void          SetItemDescription(std::uint32_t index, const CStr& description) override;  // ignored past the end

    const char*   GetItemName(std::uint32_t index) const override;
    void          GetItemNameString(CStr& name, std::uint32_t index) const override;
    std::uint32_t GetCount() const override { return m_Records.GetCount(); }

private:
    struct SRecord;

    CPooledArray<SRecord*> m_Records;
};
