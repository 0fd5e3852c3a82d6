#pragma once
// CTypedVirtualArray: the base of the named-resource lists, whose items are objects loaded on
// first use and unloaded again when idle; and CResourceUsageInfo, the usage record of one item.
//
// A list kind supplies its usage records, how to unload an item and whether it loads on
// demand. The base adds alias names (alternative names of items, searched after the real
// names), the "Comment" description of loaded items and the idle sweep. Item 0 is never
// unloaded for idleness: lists keep their default item. Main thread only.

#include "rpg/core/arrays/NamedValueArray.h"

#include <cstdint>

struct CResourceUsageInfo {
    std::uint32_t m_nLastUseTime;    // tick count in milliseconds
    std::uint32_t m_nUsesSinceReset;
    std::uint32_t m_nTotalUses;
    std::uint32_t m_nResetCount;
    std::uint32_t m_nUnloadCount;
    std::uint32_t m_nHoldCount;      // held entries are never unloaded for idleness
    std::uint8_t  m_bUsageFlags[3];  // the first keeps the entry loaded

    void          Clear();
    std::uint32_t Touch();           // a use now; answers the total uses
    void          ResetUses();
    void          NoteUnloaded();
};

class CTypedVirtualArray : public CVirtualArray {
public:
    virtual CResourceUsageInfo& GetUsageInfo(std::uint32_t index) = 0;
    virtual void                UnloadItem(std::uint32_t index) = 0;
    virtual void                ClearUsageFlags();  // the second and third flag of every entry
    virtual bool                GetSecondItemUsageFlag(std::uint32_t index);
    virtual bool                GetItemUsageFlag(std::uint32_t index);
    virtual void                SetItemUsageFlag(std::uint32_t index, bool flag);
    virtual bool                IsLoadedOnDemand() const = 0;

    // The names, then the alias names; kNoIndex when neither knows the name.
    std::uint32_t FindIndexByName(const char* name, std::uint32_t hint) const override;
    // Makes `alias` another name of the item `target`, which must exist (else the fatal report).
    void AddAliasName(const char* alias, const char* target);

    // A loaded item's "Comment" text, else the empty description.
    const CStr& GetItemDescription(std::uint32_t index) override;

    void UnloadAllItems();
    // Unloads the items unused for `seconds` (180 when 0 or less), except held and flagged ones.
    void UnloadIdleItems(float seconds);

private:
    CNamedValueArray m_Aliases;  // alias name → item index
};
