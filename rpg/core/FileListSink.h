#pragma once
// CFileListSink
//
// What a folder scan delivers its names to. Every scan adds through AddIfNew, so a list never
// holds a name twice (names compare without regard to case) and the first source that delivers
// a name wins: disk before archives.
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
