#pragma once
// CSortList2D
//
// The spatial index of one map: a grid of 64 x 64 cells, each listing the top-level layer parts
// whose sorting rectangle touches it. It answers area, name, class and radius queries and the
// look-up by serial number, keeps each part's cell range up to date when the part moves, and is
// the container through which the map's parts are written to and read from map files ("Level
// Part=" entries) and saved games (per cell: a count, then each part's class name and binary
// form).
//
// Walks visit cells column by column (x outer, y inner), within a cell in list order; this
// order fixes the order of written parts and of query results. Each walk and each query takes
// one new visit stamp, so a part listed in several cells is handled once without a per-query
// set, and a query over the whole map costs its cells plus its parts.
//
// Names: the filed parts with a name are also kept in a name index, so a name query looks only
// at the parts that may bear the name, then puts them in walk order (first cell of the range,
// then the order in which they were filed, which is every cell's list order). A part renamed
// with SetName, SetNameFromString or its "Name" property's setter is re-indexed at once; a name
// rewritten another way while the part is filed (reading its properties again) is seen once the
// part is filed again.
//
// Contract: the list does not own its cells' parts while they are filed, but Clear, the
// destructor and the removal operations delete them. Every part inserted is filed: one without
// a sorting rectangle in the cell of its position (area queries, which test that rectangle, pass
// it over). Maps are at most 32767 units each way.
// Parts read from data are re-filed by their sorting rectangle. A "Level Part=" that names an
// unknown class, or one that is no concrete layer part, is reported in an error box and skipped;
// the rest of the map loads. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/world/parts/LayerPart.h"
#include "rpg/world/sorting/PartNameIndex.h"
#include "rpg/world/sorting/SortCell.h"

#include <cstdint>
#include <vector>

class CLayer;
class CObjectList;

class CSortList2D : public CObject {
    DECLARE_CLASS_INFO(CSortList2D)

public:
    static constexpr std::int32_t kCellSize = 64;
    static constexpr std::int32_t kMaxMapSize = 32767;

    using RadiusCallback = void (*)(CLayerPart* part, float squaredDistance, void* argument);

    CSortList2D();
    ~CSortList2D() override;
    CSortList2D(const CSortList2D&) = delete;
    CSortList2D& operator=(const CSortList2D&) = delete;

    // Sets the grid for a map of this size; the old cells are dropped (their parts are not
    // deleted). False (nothing changed) for a negative size or one over 32767.
    bool Init(std::int32_t mapWidth, std::int32_t mapHeight);
    void SetMap(CLayer* map) { m_pMap = map; }
    CLayer* GetMap() const { return m_pMap; }

    void Insert(CLayerPart* part, bool noRedraw);
    void Remove(CLayerPart* part);
    void Update(CLayerPart* part);
    bool Contains(const CLayerPart* part, bool checkCell) const;
    void RemoveAndDelete(CLayerPart* part);
    // The part's name changed: a part filed here is indexed under its new name.
    void OnPartRenamed(CLayerPart* part);
    void UpdateParts(const CObjectList& parts, float timeStep);
    void DeleteMarkedParts(const CObjectList& parts);
    void Clear();

    // ---- queries: each empties the result list first; a search area holds all four of its
    // edges, so a part on the right or bottom edge is found as one on the left or top ----
    void AreaQuery(CObjectList& result, const RECT* rect, int kind, std::uint32_t required, std::uint32_t excluded,
                   std::uint32_t anyOf);
    void NameQuery(CObjectList& result, const char* name, std::uint32_t required, std::uint32_t excluded,
                   std::uint32_t anyOf);
    void ClassQuery(CObjectList& result, const CClassInfo* classInfo, std::uint32_t required, std::uint32_t excluded,
                    std::uint32_t anyOf);
    // ---- collectors: add to the list, each part once ----
    void CollectInArea(CObjectList& result, const RECT* rect, int kind, std::uint32_t required, std::uint32_t excluded,
                       std::uint32_t anyOf, bool useAnyOf);
    void CollectByName(CObjectList& result, const char* name, std::int32_t length, std::uint32_t required,
                       std::uint32_t excluded, std::uint32_t anyOf, bool useAnyOf);
    void CollectByClass(CObjectList& result, const CClassInfo* classInfo, std::uint32_t required,
                        std::uint32_t excluded, std::uint32_t anyOf, bool useAnyOf);
    // Calls back each part within `radius` of `centre` (y differences times `verticalScale`),
    // optionally only those of a class and those in line of sight.
    void RadiusWalk(RadiusCallback callback, void* argument, const SFloatPoint& centre, const CLayerPart* skip,
                    float radius, float verticalScale, int kind, std::uint32_t required, std::uint32_t excluded,
                    std::uint32_t anyOf, bool lineOfSight, const CClassInfo* classInfo);
    CLayerPart* FindBySerialNumber(const SFloatPoint& point, std::uint32_t serial) const;

    // The next program-wide walk stamp (the list, when given, takes it as its id); past
    // 0xEFFFFFFF it wraps to 1, and each grid restarts its parts' stamps at its next walk.
    static std::uint32_t NewWalkStamp(CObjectList* list);
    // Puts the walk stamp where a long run would have it (checks of the wrap).
    static void          SetWalkStamp(std::uint32_t stamp);

    std::int32_t GetCellsAcross() const { return m_nCellsAcross; }
    std::int32_t GetCellsDown() const { return m_nCellsDown; }
    bool         HasCells() const { return m_nCellCount > 0; }
    const CSortCell& GetCell(std::int32_t x, std::int32_t y) const;

    // Visits every part once, with what it holds (CObject::Visit).
    void VisitParts(CObjectVisitor& visitor) const;

    // ---- object overrides ----
    void ResolveReferences() override;
    void WriteCustomProperties(CFileStream& stream) const override;
    void ReadCustomProperties(const char* name, const char* value, CFileStream* stream) override;
    void WriteCustomBinary(CFileStream& stream) const override;
    bool ReadCustomBinary(CFileStream& stream) override;
    void ResetToDefaults() override;

private:
    std::int32_t CellIndex(std::int32_t x, std::int32_t y) const { return y * m_nCellsAcross + x; }
    std::int16_t CellX(std::int32_t c) const;
    std::int16_t CellY(std::int32_t c) const;
    SCellRange   RangeOf(const RECT& rect) const;
    // The cells of the part's sorting rectangle; the cell of its position when it has none.
    SCellRange   FilingRangeOf(const CLayerPart& part) const;
    bool         RangeInGrid(const SCellRange& range) const;
    // Appends the part to every cell of the range and notes when it was filed.
    void         FileInto(CLayerPart* part, const SCellRange& range);
    void         TakeOut(CLayerPart* part, const SCellRange& range);
    // Takes the part out of its cells and the name index and gives it the empty range.
    void         Unfile(CLayerPart* part);
    // A new walk stamp for one of this grid's walks, its parts' stamps restarted first when the
    // stamp has wrapped since the grid's last walk.
    std::uint32_t BeginWalk(CObjectList* list) const;
    // Calls `visit` for each part once, in walk order.
    template <typename PartVisitor>
    void         ForEachPartOnce(PartVisitor visit) const;
    // After a binary read each part sits in one cell with no range: file it by its rectangle.
    void         RefileReadParts();
    void         DetachAndDelete(CLayerPart* part);
    void         FreeCells();
    // The cell to file a part in; the grid's cells are made with the first part.
    CSortCell&   FilingCell(std::int32_t x, std::int32_t y);

    std::int32_t                          m_nLimitX = 0;
    std::int32_t                          m_nLimitY = 0;
    std::int32_t                          m_nCellsAcross = 0;
    std::int32_t                          m_nCellsDown = 0;
    CSortCell*                            m_pCells = nullptr;  // owned; null until a part is filed (std::calloc)
    std::size_t                           m_nCellCount = 0;
    mutable std::uint32_t                 m_nStampWraps = 0;  // the clock's wraps at the last walk
    CLayer*                               m_pMap = nullptr;  // borrowed: the map, which owns it
    std::int32_t                          m_nNextSerial = -1;
    std::uint64_t                         m_nFilings = 0;  // parts filed so far: the next filing order
    CPartNameIndex                        m_NameIndex;
    std::vector<CLayerPart*>              m_NameMatches;   // a name query's parts, kept between queries
};

// True when a part's flag word passes the three masks.
inline bool PassesFlagMasks(std::uint32_t flags, std::uint32_t required, std::uint32_t excluded, std::uint32_t anyOf,
                            bool useAnyOf)
{
    return ((required | excluded) & flags) == required && (!useAnyOf || (flags & anyOf) != 0);
}
