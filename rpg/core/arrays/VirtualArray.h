#pragma once
// CVirtualArrayBase, CVirtualArray: the common interface of every indexed list of named items.
//
// Concrete lists (class descriptors, the class registry, enumeration names, string lists, the
// named-resource lists) supply the names and the count; the base supplies look-up by name:
// case-insensitive (ASCII folding), with an optional first guess, binary search when the owner
// has marked the list sorted, and a fall-back that compares only the file-name parts of the
// names. `FindOrReport` is for names that data requires: when the item is missing it shows the
// "Fatal Not Found Error" box and ends the process with -1.
//
// An index is unsigned; `kNoIndex` (-1) means "not found". Look-ups never fail otherwise and
// accept any name; a null name finds nothing. A list that says when its items change may let
// the file-name fall-back remember its answers (RememberFileNameAnswers); such a list also counts
// its changes, so that a caller may keep an index it found (SKeptIndex). The sorted flag is the
// owner's promise that the items are in case-insensitive name order; binary search is wrong while
// it does not hold.
// Each array may take a small network index (on first request), which it gives back when
// destroyed. Main thread only.

#include <cstdint>
#include <memory>

class CStr;
class CObject;
class CClassInfo;
class CNameTree;
class CNameAnswerMemory;

constexpr std::uint32_t kNoIndex = 0xFFFFFFFFu;

// The answer to a look-up of one name that a caller keeps between calls, with the list's change
// count when it was found; zero-initialised, it holds no answer.
struct SKeptIndex {
    std::uint32_t index = kNoIndex;
    std::uint32_t changeCount = 0;
};

// The case-insensitive order of item names, the one sorted lists keep.
int CompareItemNames(const char* a, const char* b);

class CVirtualArrayBase {
public:
    CVirtualArrayBase();
    CVirtualArrayBase(const CVirtualArrayBase&) = delete;
    CVirtualArrayBase& operator=(const CVirtualArrayBase&) = delete;
    virtual ~CVirtualArrayBase();

    // ---- items ----
    virtual const char*  GetItemName(std::uint32_t index) const = 0;            // null past the end
    virtual void         GetItemNameString(CStr& name, std::uint32_t index) const;  // empty past the end
    virtual const CStr&  GetItemDescription(std::uint32_t index);
    virtual void         GetItemLabel(CStr& label, std::uint32_t index) const;
    virtual void         SetItemDescription(std::uint32_t index, const CStr& description);
    virtual std::uint32_t GetCount() const = 0;

    // ---- look-up ----
    // The string forms take the name as 8-bit text and ask the C-string forms.
    virtual std::uint32_t FindIndexByNameString(const CStr& name, std::uint32_t hint) const;
    virtual std::uint32_t FindIndexByName(const char* name, std::uint32_t hint) const = 0;
    virtual std::uint32_t FindOrReportString(const CStr& name, std::uint32_t hint) const;
    virtual std::uint32_t FindOrReport(const char* name, std::uint32_t hint) const;
    // The look-up of a name asked for again and again (`report`: through FindOrReport). On a list
    // that counts its changes, `kept` answers, a miss too (unless reporting), until the list
    // changes; otherwise, and then, the name is looked up again (the kept index as the first
    // guess) and kept.
    std::uint32_t FindKept(const char* name, SKeptIndex& kept, bool report = false) const;

    // ---- what the list is ----
    virtual void        GetListName(CStr& name) const;
    virtual const char* GetFolder() const;
    virtual bool        HoldsObjects() const;
    virtual CObject*    GetItem(std::uint32_t index);
    virtual CClassInfo* GetItemClass(std::uint32_t index);
    virtual CObject*    GetItemObject(std::uint32_t index);
    virtual bool        IsItemLoaded(std::uint32_t index) const;
    virtual bool        GetItemFlag(std::uint32_t index) const;
    virtual CNameTree*  GetNameTree();
    // The entry that names the list does not hold stand for when read from data ("!Unknown
    // Model"); null when the list has none.
    virtual const char* GetFallbackItemName() const { return nullptr; }

    // ---- editing (lists that allow it) ----
    virtual void          UnloadAll();
    virtual std::uint32_t AddItemString(const CStr& name);
    virtual std::uint32_t AddItem(const char* name);
    virtual void          RemoveAt(std::uint32_t index);
    virtual void          Swap(std::uint32_t first, std::uint32_t second);
    virtual bool          IsItemEnabled(std::uint32_t index) const;
    virtual void          SetItemEnabled(std::uint32_t index, bool enabled);
    virtual bool          GetItemState(std::uint32_t index) const;  // a list kind's second per-item flag

    // ---- look-up steps ----
    virtual std::uint32_t BinarySearchString(const CStr& name, std::uint32_t firstProbe) const;
    virtual std::uint32_t BinarySearch(const char* name, std::uint32_t firstProbe) const;
    virtual std::uint32_t SortedFindString(const CStr& name, std::uint32_t hint) const;
    virtual std::uint32_t SortedFind(const char* name, std::uint32_t hint) const;
    virtual std::uint32_t FindByFileNameString(const CStr& name) const;
    virtual std::uint32_t FindByFileName(const char* name) const;

    // The list's network index, taken from the process-wide allocator on first request.
    std::uint32_t GetNetworkIndex();

protected:
    // Hinted linear look-up: the hint, then every item in order, then the file-name fall-back.
    std::uint32_t LinearFind(const char* name, std::uint32_t hint) const;
    // The index when item `index` exists and is named `name`; else kNoIndex.
    std::uint32_t MatchAt(const char* name, std::uint32_t index) const;

    // For lists that call ForgetFileNameAnswers whenever their items change: from then on
    // FindByFileName remembers its answer to each name (the first kRememberedFileNames names),
    // the index found by the file-name part or the miss, and asked again answers at once instead
    // of comparing every item's file-name part again. Names found only by their file-name part
    // ("Fire" for "Damage Types/Fire") are the ones callers ask for every frame. Each forgetting
    // also raises the list's change count, which makes every SKeptIndex of the list stale.
    static constexpr std::uint32_t kRememberedFileNames = 256;
    void RememberFileNameAnswers();
    void ForgetFileNameAnswers() const;

private:
    std::uint32_t ScanFileNames(const char* name) const;
    [[noreturn]] void ReportNotFound(const char* name) const;

    std::uint32_t                     m_nNetworkIndex = kNoIndex;
    std::unique_ptr<CNameAnswerMemory> m_pFileNameAnswers;   // null while the list does not remember
    mutable std::uint32_t              m_nChangeCount = 0;   // 0 while the list does not count changes
};

class CVirtualArray : public CVirtualArrayBase {
public:
    std::uint32_t FindIndexByName(const char* name, std::uint32_t hint) const override;

    bool IsSorted() const { return m_bSorted != 0; }
    void SetSorted(bool sorted) { m_bSorted = sorted ? 1 : 0; }

private:
    std::uint8_t m_bSorted = 0;
};

// The string every list answers as the description of an item without one.
const CStr& GetEmptyDescription();

// The type of the message that tells network peers an item was added to a list; registered at
// start-up.
extern const std::uint32_t g_nItemAddedToVirtualArrayMessage;
