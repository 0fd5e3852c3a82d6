#pragma once
// CStringList
//
// A virtual array of strings, each with the size and last-write time a folder scan delivered
// for it. Fill scans a folder into the list (through its file-list face, GetSink, which rejects
// names the list holds already, case-insensitively); the strip operations then cut the folder
// or the extension from every name.
//
// Contract: the list owns its records. Indexes of GetString and GetText are checked (empty text
// past the end). Main thread only.

#include "platform/win32/Win32Types.h"

#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/files/lists/FileListSink.h"
#include "rpg/core/memory/PooledArray.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CFileSearchSpec;

class CStringList : public CVirtualArray {
public:
    CStringList() : m_sink(*this) {}
    ~CStringList() override;

    // Deletes every string, then scans; answers the count.
    int  Fill(const CFileSearchSpec& spec, UINT flags);
    void StripExtensions(const CFileSearchSpec& spec);  // "." + any one of the search's extensions
    void StripFolder(const CFileSearchSpec& spec);      // the search's folder, from the front

    CStr          GetString(std::uint32_t i) const;
    const char*   GetText(std::uint32_t i) const;
    bool          Contains(const char* name) const;
    std::uint32_t GetFileSize(std::uint32_t i) const  { return m_Records[i]->m_nSize; }   // unchecked
    std::uint64_t GetWriteTime(std::uint32_t i) const { return m_Records[i]->m_nWriteTime; }
    CFileListSink& GetSink() { return m_sink; }

    // ---- virtual array ----
    const char*   GetItemName(std::uint32_t index) const override;
    void          GetItemNameString(CStr& name, std::uint32_t index) const override;
    std::uint32_t GetCount() const override { return m_Records.GetCount(); }
    void          UnloadAll() override;   // removes every string
    std::uint32_t AddItem(const char* name) override;
    std::uint32_t AddItemString(const CStr& name) override;

private:
    struct SRecord {
        CStr          m_name;
        std::uint32_t m_nSize;
        std::uint64_t m_nWriteTime;
    };

    class CSink : public CFileListSink {
    public:
        explicit CSink(CStringList& list) : m_list(list) {}
        int  GetCount() const override { return static_cast<int>(m_list.GetCount()); }
        void Add(const char* name, const CFileListInfo& info) override { m_list.Append(name, info); }
        bool Contains(const char* name) const override { return m_list.Contains(name); }

    private:
        CStringList& m_list;
    };

    std::uint32_t Append(const char* name, const CFileListInfo& info);

    CPooledArray<SRecord*> m_Records;
    CSink                  m_sink;
};
