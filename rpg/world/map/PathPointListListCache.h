#pragma once
// CPointList, CPathPointListListCache
//
// The point lists that a map's path searches fill: every list ever handed out on the map is
// kept in the map's cache ("Active Paths", read also under its older class name
// "CActivePathData") and reused once it is available again, so the cache only grows to the most
// paths held at once. The map writes the cache with its other state.
//
// Contract: the cache owns its lists; a list handed out stays the cache's, and the path holding
// it marks it available again when done. A path may outlive its list's map (a walker that leaves
// it), so it holds the list by its checked id. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/links/CheckedId.h"
#include "rpg/core/properties/values/PairProperty.h"

#include <cstdint>

class CFrameInterface;
class CWayPointPath;

class CPointList : public CObject {
    DECLARE_CLASS_INFO(CPointList)

public:
    CPointList() : m_checkedId(CCheckedIdTable<CPointList>::GetInstance().Add(this)) {}
    CPointList(const CPointList&) = delete;
    CPointList& operator=(const CPointList&) = delete;
    ~CPointList() override
    {
        CCheckedIdTable<CPointList>::GetInstance().Remove(m_checkedId);
        DestroyOwnFields();
    }

    SCheckedId<CPointList> GetCheckedId() const { return m_checkedId; }

    void            AddPoint(const SIntPair& point);
    std::uint32_t   GetCount() const { return m_nCount; }
    const SIntPair& GetAt(std::uint32_t index) const { return m_pPoints[index]; }  // unchecked
    // Removes the point at the index (checked); the later points move down one place.
    void            RemoveAt(std::uint32_t index);
    // The lines between the points and a small square at each (nothing for fewer than two).
    void            DrawDebug(CFrameInterface* frame) const;

    bool m_bAvailable = true;  // "Is Available": free for the next path

private:
    SCheckedId<CPointList> m_checkedId;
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
    // Gives the path's list back, then hands it one as above.
    void          AcquireList(CWayPointPath& path);
    std::uint32_t GetCount() const { return m_nCount; }
    // Whether the list is one of this cache's (a list a save names may be another map's).
    bool          Holds(const CPointList* list) const;

private:
    CPointList**  m_ppLists = nullptr;  // "Point List", owned, pooled storage
    std::uint32_t m_nCount = 0;
    std::uint32_t m_nCapacity = 0;
};
