#pragma once
// The items a list box shows. CJListSource names items by int32 ids under a root id and answers
// their names, display texts (tab characters between columns), paths, children and flags; the
// list box does not own it. CVirtualArrayListSource lists one virtual array flat: root -1,
// children the entries 0 .. count - 1, an id past the end answering empty texts (the array may
// shrink while a list shows it). CJListFilter narrows what a list box lists.

#include "rpg/core/text/Str.h"

#include <cstdint>

class CVirtualArrayBase;

class CJListSource {
public:
    virtual ~CJListSource() = default;
    virtual std::int32_t       GetRootId() = 0;
    virtual std::int32_t       GetParentId(std::int32_t id) = 0;
    virtual void               GetName(CStr& out, std::int32_t id) = 0;
    virtual void               GetDisplayText(CStr& out, std::int32_t id) = 0;
    // The names from the root down, joined with "/".
    virtual void               GetPath(CStr& out, std::int32_t id) = 0;
    virtual std::uint32_t      GetChildCount(std::int32_t id) = 0;
    virtual std::int32_t       GetChild(std::int32_t id, std::uint32_t index) = 0;
    virtual CVirtualArrayBase* GetArray() = 0;
    // Not asked by the list box; its meaning is the source's.
    virtual std::int32_t       GetSourceValue() { return 0; }
    // Disabled items are drawn faded and can be neither selected nor reached by keys.
    virtual bool               IsItemEnabled(std::int32_t) { return true; }
    // Items answering false are never listed.
    virtual bool               IsItemListed(std::int32_t) { return true; }
};

class CVirtualArrayListSource : public CJListSource {
public:
    void SetArray(CVirtualArrayBase* array) { m_pArray = array; }

    std::int32_t       GetRootId() override { return -1; }
    std::int32_t       GetParentId(std::int32_t) override { return -1; }
    void               GetName(CStr& out, std::int32_t id) override;
    void               GetDisplayText(CStr& out, std::int32_t id) override { GetName(out, id); }
    void               GetPath(CStr& out, std::int32_t id) override { GetName(out, id); }
    std::uint32_t      GetChildCount(std::int32_t id) override;
    std::int32_t       GetChild(std::int32_t, std::uint32_t index) override { return static_cast<std::int32_t>(index); }
    CVirtualArrayBase* GetArray() override { return m_pArray; }

private:
    CVirtualArrayBase* m_pArray = nullptr;  // borrowed
};

class CJListFilter {
public:
    virtual ~CJListFilter() = default;
    // For ids that index the source's array.
    virtual bool AcceptEntry(CVirtualArrayBase& array, std::uint32_t index) = 0;
    // For other ids.
    virtual bool AcceptPath(const CStr& path) = 0;
};
