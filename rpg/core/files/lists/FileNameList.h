#pragma once
// CFileNameList
//
// A file list over a caller's buffer of fixed-size entries: entry i takes `stride` bytes at
// buffer + i × stride and holds a name with its terminator; with a size buffer, the size of
// entry i is stored as a 32-bit value at sizes + i × stride. Without an entry buffer the list
// only counts.
//
// Contract: the buffers belong to the caller and must hold `capacity` entries. Names beyond the
// capacity are dropped. A name longer than the maximum length (or than an entry holds) ends
// the program with the "Illegal file name" box: the list never writes past an entry. Main
// thread only.

#include "rpg/core/files/lists/FileListSink.h"

#include <cstdint>

class CFileNameList : public CFileListSink {
public:
    // maxLength 0: the longest name an entry holds (stride - 1).
    CFileNameList(int maxLength, void* entries, void* sizes, int capacity, int stride);

    int  GetCount() const override { return m_nCount; }
    void Add(const char* name, const CFileListInfo& info) override;
    bool Contains(const char* name) const override;

    const char* GetName(int i) const;  // unchecked
    void        SortByName();          // case-insensitive ("A" to "Z" folded to lower case)

private:
    char* EntryAt(int i) const { return m_pEntries + static_cast<std::ptrdiff_t>(i) * m_nStride; }

    int           m_nCount = 0;
    int           m_nCapacity;
    int           m_nWriteIndex = 0;
    int           m_nMaxLength;
    char*         m_pEntries;  // borrowed: the caller's storage
    std::uint8_t* m_pSizes;  // borrowed: the caller's storage
    int           m_nStride;
};
