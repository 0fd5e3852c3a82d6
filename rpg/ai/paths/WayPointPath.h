#pragma once
// CWayPointPath: one path request (start and end point) and its result, a point list taken
// from the map's path cache ("Path", referred to, not owned). Whoever walks a mover embeds one:
// Init sets the request, CWayPointMap::FindPath fills the list, GetNextPoint hands out the point
// to walk to (dropping points the mover can skip in a straight line) and Advance moves on.
//
// The list goes back to the cache (marked available) on Init, on Advance past its end, on
// Release and on destruction. Bad input: a "Pos To Move Index" read from a save outside 1 to
// the point count is clamped into it when the path is used; a "Path" that names no point list
// reads as none, and one that names a list of another map's cache is forgotten when the map's
// references resolve (DropForeignPaths). The list is held by its checked id: once its map is
// gone (the mover walked on to another map) the path has none, and a save writes none.
// Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/links/CheckedId.h"
#include "rpg/core/properties/values/PairProperty.h"

#include <cstdint>

class CFrameInterface;
class CLayerPart;
class CLineCollisionQuery;
class CPathPointListListCache;
class CPointList;
class CSortList2D;
struct SFloatPoint;

class CWayPointPath : public CObject {
    DECLARE_CLASS_INFO(CWayPointPath)

public:
    ~CWayPointPath() override;

    void Init(const SFloatPoint& start, const SFloatPoint& end);
    bool HasPath() const { return GetList() != nullptr; }
    // The point to walk to now; false when the index stands at or past the end of the list (or
    // there is no list).
    bool GetNextPoint(SFloatPoint& out, CLayerPart& mover, CLineCollisionQuery& query);
    bool Advance();
    // Gives the list back to its cache and forgets it.
    void Release();
    // Forgets the list without giving it back (its map is going away).
    void Forget() { m_path.Reset(); }
    void DrawDebug(CFrameInterface* frame) const;

    // The search's side (PathSearch.cpp, PathPointListListCache.cpp).
    void        SetList(CPointList* list);
    CPointList* GetList() const { return m_path.Get(); }
    const SIntPair& GetStartPoint() const { return m_StartPoint; }
    const SIntPair& GetEndPoint() const { return m_EndPoint; }
    float           GetLength() const { return m_fLength; }
    std::uint32_t   GetPosToMoveIndex() const { return m_nPosToMoveIndex; }
    void            SetPosToMoveIndex(std::uint32_t index) { m_nPosToMoveIndex = index; }

private:
    SIntPair      m_StartPoint;               // "Start Point"
    SIntPair      m_EndPoint;                 // "End Point"
    float         m_fLength = 0.0f;           // "Length"
    float         m_fMaxDistToTravel = 0.0f;  // "Max Dist To Travel"
    std::uint32_t m_nNumFailedPaths = 0;      // "Num Failed Paths"
    std::uint32_t m_nMaxFailedPaths = 0;      // "Max Failed Paths"
    std::uint32_t m_nPosToMoveIndex = 0;      // "Pos To Move Index"
    float         m_fDistSoFar = 0.0f;        // "Dist So Far"
    CCheckedRef<CPointList, CPointList> m_path;  // "Path", held in the map's cache
};

// Forgets the list of every path held by the parts (in their AIs, behaviours and child parts)
// that the cache does not hold; a null cache holds none.
void DropForeignPaths(const CSortList2D& parts, const CPathPointListListCache* cache);
