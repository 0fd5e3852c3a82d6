#pragma once
// CFileList
//
// A playlist of file names: a folder scan fills it (names relative to the scanned folder), and
// Next hands the names out one at a time, in scan order, shuffled or sorted, starting over when
// the list is done. A shuffled list never starts a new pass with the name handed out last. A
// caller may ask for a particular name next; the others keep their order.
//
// Contract: the list owns its names. Next on an empty list answers null. The texts of
// NextFullPath and GetFullPath live in one static buffer shared by every list, valid until the
// next call. Shuffles draw from the program's first R250 generator. Main thread only.

#include "platform/win32/Win32Types.h"

#include "rpg/core/arrays/NameTree.h"
#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/files/lists/FileListSink.h"
#include "rpg/core/memory/PooledArray.h"
#include "rpg/core/text/Str.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

class CFileSearchSpec;

class CFileList : public CVirtualArray {
public:
    enum EOrder : std::int32_t {
        kScanOrder = 0,
        kShuffled  = 1,
        kByName    = 2,  // case-insensitive
        kByCaller  = 3,  // the caller's comparison of two item indexes
    };
    using Comparison = int (*)(const void* firstIndex, const void* secondIndex);

    CFileList() : m_sink(*this) {}
    ~CFileList() override;

    // Replaces the content by a scan of the search's folder; answers the count.
    int Scan(const CFileSearchSpec& spec, EOrder order, Comparison comparison, UINT flags);

    const char* Next(const char* wanted);          // the next name, or the wanted one now
    const char* NextFullPath(const char* wanted);  // the folder's path of Next
    const char* GetFullPath(const char* name);     // the folder, "/" unless it ends with one, the name
    const char* GetCurrent() const;                // the name handed out last, or null
    const char* GetName(std::uint32_t i) const { return m_Items[i]->m_name.GetCString(); } // unchecked
    const char* GetNameChecked(std::uint32_t i) const;
    const char* GetFolder() const override { return m_folder.GetCString(); }  // the folder scanned
    bool        IsScanning() const { return m_bScanning; }
    CFileListSink& GetSink() { return m_sink; }

    // The list a kByCaller comparison is sorting, for the comparison's use; null otherwise.
    static CFileList* GetListBeingSorted();

    // ---- virtual array ----
    const char*   GetItemName(std::uint32_t index) const override { return GetNameChecked(index); }
    std::uint32_t GetCount() const override { return m_Items.GetCount(); }
    CNameTree*    GetNameTree() override { return m_pNameTree.get(); }

private:
    struct SItem {
        CStr          m_name;
        std::uint32_t m_nSize;
    };

    class CSink : public CFileListSink {
    public:
        explicit CSink(CFileList& list) : m_list(list) {}
        int  GetCount() const override { return static_cast<int>(m_list.GetCount()); }
        void Add(const char* name, const CFileListInfo& info) override;
        bool Contains(const char* name) const override;
        void Clear() { m_folded.clear(); }

    private:
        CFileList&                      m_list;
        std::unordered_set<std::string> m_folded;  // the names held, folded to lower case
    };

    void DeleteItems();
    void Shuffle();
    void BringToCursor(std::uint32_t item);

    CStr                       m_folder;
    CPooledArray<SItem*>       m_Items;
    CPooledArray<std::uint32_t> m_Order;       // item indexes in the order handed out
    std::uint32_t              m_nCursor    = kNoIndex;  // position in m_Order; kNoIndex before the first
    std::uint32_t              m_nLastIndex = kNoIndex;  // the item handed out last
    EOrder                     m_eOrder     = kScanOrder;
    std::unique_ptr<CNameTree> m_pNameTree;
    bool                       m_bScanning  = false;
    CSink                      m_sink;
};
