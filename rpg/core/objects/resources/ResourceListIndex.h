#pragma once
// CResourceListIndex, CIndexedResourceList
//
// The program-wide index of the resource lists (the named-resource lists, the sound list, ...):
// tools and the object model ask it which list an object comes from, and the game object asks
// it to give the lists their editor folders, refresh them and unload their items. Its items are
// its entries, named by the lists' type names.
//
// Contract: the index is built on first use and lives until exit; entries are never removed, and
// a list is indexed once (adding it again answers its entry). The lists are not owned and must
// outlive the index's use of them; a list added again keeps its entry and takes a non-empty
// editor path given then. The index registers its source-file describer with the
// describer registries when its first list is added. Main thread only.

#include "platform/win32/Win32Types.h"

#include "rpg/core/memory/PooledArray.h"
#include "rpg/core/text/Str.h"
#include "rpg/core/arrays/VirtualArray.h"

#include <cstdint>

class CObject;
class CTypedVirtualArray;

// What the index asks of a list beyond the typed virtual array. Lists with a folder, a rescan
// and source files (the named-resource lists) derive from it as well; the index leaves lists
// that do not out of those requests.
class CIndexedResourceList {
public:
    virtual void Refresh() = 0;  // rescan at the next use
    // Reads every loaded item again from its file into the object that holds it.
    virtual void ReloadLoadedItems() = 0;
    // Null leaves the display name; the folder text may hold a '|' between the category folder
    // and the folders below it.
    virtual void SetFolder(const char* displayName, const char* folderText, UINT scanFlags) = 0;
    virtual void RegisterInIndex(const char* typeName, const char* editorPath) = 0;
    // The data file of an object the list holds; false for other objects.
    virtual bool GetSourceFileOf(CObject* object, CStr& path) = 0;

protected:
    ~CIndexedResourceList() = default;
};

class CResourceListIndex : public CVirtualArray {
public:
    struct SEntry {
        CStr                m_typeName;
        CStr                m_editorPath;  // e.g. "Resources|Player Data/Hue Remappers"
        CTypedVirtualArray* m_pList;  // borrowed: lists live for the run
        std::uint32_t       m_nValue;      // what the list reported when it was added
        std::uint8_t        m_bUnloadIdle;
    };

    static constexpr float kDefaultIdleSeconds = 180.0f;

    CResourceListIndex() = default;
    ~CResourceListIndex() override;

    std::uint32_t Add(const char* typeName, const char* editorPath, CTypedVirtualArray* list, std::uint32_t value,
                      bool unloadIdle);
    SEntry*       FindByList(const CTypedVirtualArray* list) const;
    const char*   GetTypeName(std::uint32_t i) const;      // null past the end
    void          SetUnloadFlag(const CTypedVirtualArray* list, bool unloadIdle);
    const SEntry& GetEntry(std::uint32_t i) const { return *m_Entries[i]; }  // unchecked

    void ApplyEditorPaths();              // each list with an editor path gets it as its folder
    void RefreshAll();
    void ReloadAllLoaded();               // every list's loaded items, read again in place
    void UnloadIdle(float seconds);       // lists flagged for it; 180 s when not above 0
    void UnloadAll() override;            // every list, last added first
    void RegisterList(CTypedVirtualArray* list, const char* typeName, const char* editorPath);
    bool DescribeSourceFile(CObject* object, CStr& path) const;

    // ---- virtual array ----
    const char*   GetItemName(std::uint32_t index) const override { return GetTypeName(index); }
    std::uint32_t GetCount() const override { return m_Entries.GetCount(); }

private:
    CPooledArray<SEntry*> m_Entries;
};

CResourceListIndex& GetResourceListIndex();
