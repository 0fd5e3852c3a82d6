#pragma once
// CFileListSink, CCountingFileList
//
// What a folder scan delivers its names to. Every scan adds through AddIfNew, so a list never
// holds a name twice (names compare without regard to case) and the first source that delivers
// a name wins: disk before archives. The kinds of list: the counting list here, the fixed-entry
// list (CFileNameList), the list of strings (CStringList) and the playlist (CFileList).
//
// Contract: the list copies the name if it keeps it. Main thread only.

#include <cstdint>

struct CFileListInfo {
    std::uint32_t m_nSize;      // bytes
    std::uint64_t m_nWriteTime; // last write, 100 ns since 1601
};

class CFileListSink {
public:
    virtual ~CFileListSink() = default;

    virtual int  GetCount() const = 0;
    virtual void Add(const char* name, const CFileListInfo& info) = 0;
    virtual bool Contains(const char* name) const = 0;

    // False when the list holds the name already; otherwise adds it.
    bool AddIfNew(const char* name, std::uint32_t size, std::uint64_t writeTime)
    {
        if (Contains(name)) return false;
        Add(name, CFileListInfo{size, writeTime});
        return true;
    }
};

// Counts what a scan delivers and keeps nothing. It holds no names, so it never rejects one: a
// name found on disk and in an archive counts twice.
class CCountingFileList : public CFileListSink {
public:
    int  GetCount() const override { return m_nCount; }
    void Add(const char*, const CFileListInfo&) override { ++m_nCount; }
    bool Contains(const char*) const override { return false; }

private:
    int m_nCount = 0;
};
