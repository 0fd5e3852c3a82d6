#pragma once
// CNamedResourceListBase, CNamedResourceList<T>
//
// The list of the named resources of one kind: it finds them by scanning its folder for files
// of the kind's extension, loads each on first use, keeps it, and unloads it again (on request,
// or when idle). Every operation first runs a pending rescan: setting the folder, or Refresh,
// flags one.
//
// Folders: the folder text may hold a '|' between the category folder and the folders below it
// ("Resources|Classes"): the list scans "Resources/Classes", answers "Resources" as its folder,
// and names entries by their path below the category folder without the extension
// ("Classes/Goblin"); a "-" in front of a file name is dropped. When the folder holds no file of
// the kind, its mirror below "Cache" is scanned for the cache extension instead.
//
// Contract:
// - Entries own their objects. An index past the end of the list is an error: GetItem answers
//   null and loads nothing.
// - An entry asked for while it is being loaded (a file that refers to itself, directly or
//   through other lists) ends the program with the "Got stuck in an infinite loop" box.
// - A file that cannot be read gives a null object, every time it is asked for.
// - A scan that finds any entry adds the kind's fallback entry (GetFallbackItemName) when the
//   folder lacks it, so that names the list lacks always have an entry to read as.
// - A name looked up and not found misses at once when asked again, until the entries change.
// - Kinds override ScanFolder and LoadItem where their files differ. Main thread only.

#include "platform/win32/Win32Types.h"

#include "rpg/core/arrays/NameTree.h"
#include "rpg/core/arrays/TypedVirtualArray.h"
#include "rpg/core/memory/PooledArray.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/resources/ResourceListIndex.h"
#include "rpg/core/text/Str.h"

#include <cstdint>
#include <memory>

class CObject;

class CNamedResourceListBase : public CTypedVirtualArray, public CIndexedResourceList {
public:
    struct SEntry {
        CStr               m_name;
        CObject*           m_pObject  = nullptr;  // owned; null until loaded
        std::uint8_t       m_bLoading = 0;        // the object is being loaded now
        CResourceUsageInfo m_Usage{};
    };

    // `extension` is the kind's file extension ("UDC"), `cacheExtension` that of its files below
    // "Cache" (may be null: no cache).
    CNamedResourceListBase(const char* extension, const char* cacheExtension);
    ~CNamedResourceListBase() override;

    // The object of entry `index`, loaded on first use; null past the end or when unreadable.
    CObject* GetAt(std::uint32_t index) { return GetItem(index); }
    // The entry's file: the category folder, the entry name and the extension (kinds authored
    // otherwise answer their own form); empty past the end.
    virtual void GetItemSourceFile(std::uint32_t index, CStr& path);
    // Writes an object that an entry holds to the entry's file; false for other objects.
    bool     SaveItem(CObject* object);
    bool     NeedsRescan() const { return m_bRescan != 0; }

    // ---- resource-list index ----
    void Refresh() override;
    // Objects stay where they are, so pointers to them stay good; an entry being loaded right
    // now, or whose file can no longer be read in place, keeps its object as it is.
    void ReloadLoadedItems() override;
    void SetFolder(const char* displayName, const char* folderText, UINT scanFlags) override;
    void RegisterInIndex(const char* typeName, const char* editorPath) override;
    bool GetSourceFileOf(CObject* object, CStr& path) override;

    // ---- virtual array ----
    const char*   GetItemName(std::uint32_t index) const override;
    void          GetItemNameString(CStr& name, std::uint32_t index) const override;
    std::uint32_t GetCount() const override;
    std::uint32_t FindIndexByName(const char* name, std::uint32_t hint) const override;
    void          GetListName(CStr& name) const override;
    const char*   GetFolder() const override;
    bool          HoldsObjects() const override { return true; }
    CObject*      GetItem(std::uint32_t index) override;
    CClassInfo*   GetItemClass(std::uint32_t index) override;
    bool          IsItemLoaded(std::uint32_t index) const override;
    CNameTree*    GetNameTree() override;
    void          UnloadAll() override;

    // ---- resource-list layer ----
    CResourceUsageInfo& GetUsageInfo(std::uint32_t index) override;  // index below the count
    void                UnloadItem(std::uint32_t index) override;
    bool                IsLoadedOnDemand() const override { return true; }

protected:
    // Fills the entries from the folder (the default: files of the kind's extension, else the
    // cache's); kinds with other files replace it, using the helpers below.
    virtual void ScanFolder(const char* folderText, UINT scanFlags);
    // Makes the object of an entry whose file is `folder` + "/" + `name` (the entry's path split
    // at its last separator). `slot` receives the object before its body is read. The default
    // reads a text object file of the kind's extension, completes it (CompleteReadItem) and
    // writes it back when its text changed.
    virtual CObject* LoadItem(const char* folder, const char* name, CObject** slot);
    // What a kind sets on an object read from entry `entryName`'s file before the file is
    // written back, so that the text written holds it. The default sets nothing.
    virtual void CompleteReadItem(const char* /*entryName*/, CObject& /*object*/) {}
    // Reads the entry's file again into its loaded object; false when it could not. The default
    // reads the text object file of the kind's extension in place (a kind whose files are not
    // text objects finds no class line there and keeps its object).
    virtual bool ReloadItem(const char* folder, const char* name, CObject& object);

    // The extension of the kind's files below "Cache" (null: no cache). Kinds whose cache files
    // follow the screen depth answer it at each scan.
    virtual const char* GetCacheExtension() const { return m_pszCacheExtension; }
    // The extension of an entry's own file (GetItemSourceFile): the kind's, unless the kind keeps
    // its object's text beside files of another kind.
    virtual const char* GetSourceExtension() const { return m_pszExtension; }

    void        DeleteEntries();
    void        AddEntry(const char* name);
    // Sorts the entries by name, drops later duplicates and builds the name tree.
    void        FinishScan();
    const CStr& GetCategoryFolder() const { return m_categoryFolder; }
    const char* GetExtension() const      { return m_pszExtension; }
    // The folder text with its '|' turned into '/': the folder that scans look in.
    const CStr& GetScanFolder() const     { return m_folderPath; }
    // Names found by a scan of `folder` become entries, relative to `base`.
    void AddScannedNames(const CStr& folder, const char* extension, const CStr& base, UINT scanFlags);

private:
    void RescanIfNeeded() const;  // a pending rescan runs before every operation
    // The entry's path (category folder + name) split at its last separator.
    void SplitEntryPath(const SEntry& entry, CStr& folder, CStr& name) const;
    void Rescan();

    const char*                m_pszExtension;  // borrowed: static text
    const char*                m_pszCacheExtension;  // borrowed: static text
    CPooledArray<SEntry*>      m_Entries;
    CStr                       m_categoryFolder;  // the folder text before its first '|'
    CStr                       m_folderPath;      // the folder text with that '|' turned into '/'
    CStr                       m_listName;
    std::unique_ptr<CNameTree> m_pNameTree;
    std::uint8_t               m_bScanned = 0;
    std::uint8_t               m_bRescan  = 0;
    CStr                       m_folderText;
    UINT                       m_nScanFlags = 0;
};

// A named-resource list whose items are objects of class T (or of classes derived from it).
template <typename T>
class CNamedResourceList : public CNamedResourceListBase {
public:
    using CNamedResourceListBase::CNamedResourceListBase;

    // The item as a T; null past the end, when unreadable or of another class.
    T* GetAt(std::uint32_t index)
    {
        CObject* object = GetItem(index);
        return object && object->IsKindOf(T::GetStaticClassInfo()) ? static_cast<T*>(object) : nullptr;
    }
};
