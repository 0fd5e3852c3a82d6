#pragma once
// What the tree-list fuzz targets do with a grid once it is read: every kind of query over it,
// a re-filing of each part, then Clear. Whatever was read, the queries answer parts of the grid
// only, each once, and Clear leaves every cell empty.

#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/WayPointsPolygon.h"

#include <cstdlib>
#include <set>

namespace tree_list_fuzz {

inline std::set<CLayerPart*> PartsOf(const CSortList2D& list)
{
    std::set<CLayerPart*> parts;
    for (int x = 0; x < list.GetCellsAcross(); ++x)
        for (int y = 0; y < list.GetCellsDown(); ++y)
            for (CLayerPart* part : list.GetCell(x, y)) parts.insert(part);
    return parts;
}

inline void CheckAnswer(const CObjectList& found, const std::set<CLayerPart*>& parts)
{
    std::set<CObjectListElement*> seen;
    for (std::uint32_t i = 0; i < found.GetCount(); ++i) {
        if (!seen.insert(found[i]).second) std::abort();
        if (!parts.count(static_cast<CLayerPart*>(found[i]))) std::abort();
    }
}

inline void QueryAndClear(CLayer& map)
{
    CSortList2D& list = map.GetSortList();
    const std::set<CLayerPart*> parts = PartsOf(list);
    CObjectList found;
    const RECT box{-50, -50, 300, 200};
    list.AreaQuery(found, &box, RectKind::kSorting, 0, 0, 0);
    CheckAnswer(found, parts);
    list.AreaQuery(found, nullptr, RectKind::kBounds, 0, 0x00010000, 0x0003);
    CheckAnswer(found, parts);
    list.NameQuery(found, "  guard  1 ", 0, 0, 0);
    CheckAnswer(found, parts);
    list.ClassQuery(found, CWayPointsPolygon::GetStaticClassInfo(), 0, 0, 0);
    CheckAnswer(found, parts);
    list.RadiusWalk([](CLayerPart*, float, void*) {}, nullptr, {100, 100}, nullptr, 150.0f, kMapVerticalScale,
                    RectKind::kPosition, 0, 0, 0, true, nullptr);
    list.FindBySerialNumber({100, 100}, 0);
    for (CLayerPart* part : parts) list.Update(part);
    list.Clear();
    if (!PartsOf(list).empty()) std::abort();
}

}  // namespace tree_list_fuzz
