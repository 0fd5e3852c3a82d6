#pragma once
// CPointList, CPathPointListListCache (least form)
//
// The point lists that a map's path searches fill: every list ever handed out on the map is
// kept in the map's cache ("Active Paths", read also under its older class name
// "CActivePathData") and reused once it is available again, so the cache only grows to the most
// paths held at once. The map writes the cache with its other state. This least form holds the
// lists and hands them out; the path search that fills them comes with path finding, which
// completes these classes.
//
// Contract: the cache owns its lists; a list handed out stays the cache's. Main thread only.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/properties/PairProperty.h"

#include <cstdint>

class CPointList : public CObject {
    DECLARE_CLASS_INFO(CPointList)

public:
    ~CPointList() override { DestroyOwnFields(); }

    void            AddPoint(const SIntPair& point);
    std::uint32_t   GetCount() const { return m_nCount; }
    const SIntPair& GetAt(std::uint32_t index) const { return m_pPoints[index]; }  // unchecked

    bool m_bAvailable = true;  // "Is Available": free for the next path

private:
    SIntPair*     m_pPoints = nullptr;  // "Point", pooled storage, owned
    std::uint32_t m_nCount = 0;
    std::uint32_t m_nCapacity = 0;
};

class CPathPointListListCache : public CObject {
    DECLARE_CLASS_INFO(CPathPointListListCache)

public:
    ~CPathPointListListCache() override { DestroyOwnFields(); }

    // The first available list, else a new one; emptied, reset and no longer available.
    CPointList*   AcquireList();
    std::uint32_t GetCount() const { return m_nCount; }

private:
    CPointList**  m_ppLists = nullptr;  // "Point List", owned, pooled storage
    std::uint32_t m_nCount = 0;
    std::uint32_t m_nCapacity = 0;
};
