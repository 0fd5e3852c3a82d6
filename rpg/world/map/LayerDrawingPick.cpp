// Picking: the part under a point of the map is found by letting the parts there draw into the
// render lists and testing the covered pixels of their pieces, topmost first.

#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/FreeRangePoly.h"
#include "rpg/world/render/RenderList.h"
#include "rpg/world/sorting/SortList2D.h"

#include "rpg/core/objects/links/ObjectList.h"

using namespace LayerPartFlags;

namespace {

// Part flag that keeps a part out of picking.
constexpr std::uint32_t kNotPickable = 0x1000000;

bool IsFreeRangePoly(const CLayerPart& part) { return part.IsKindOf(CFreeRangePoly::GetStaticClassInfo()); }

bool IsExcluded(const CLayerPart& part, const CClassInfo* excluded) { return excluded && part.IsKindOf(excluded); }

// The owner of the topmost piece of the sorted list that covers the point, or null.
CLayerPart* TopmostOwnerAt(CRenderList& list, const POINT& point)
{
    SortRenderList(list);
    for (std::uint32_t i = list.GetCount(); i-- > 0;)
        if (list.GetAt(i)->HitTest(point.x, point.y))
            return list.GetAt(i)->m_pOwner;
    return nullptr;
}

}  // namespace

void CLayer::CollectRenderObjectsAt(CObjectList& result, const POINT& point, int lists, const CClassInfo* excluded,
                                    std::uint32_t required, std::uint32_t excludedFlags, std::uint32_t anyOf)
{
    const RECT pixel{point.x, point.y, point.x + 1, point.y + 1};
    GetSortList().AreaQuery(result, &pixel, lists, required, excludedFlags | kNotPickable, anyOf);
    CRenderList& ground = GetGroundRenderList();
    CRenderList& upright = GetUprightRenderList();
    // The pool is handed out anew only when neither list keeps objects from an earlier draw.
    if (lists == 0)
        CEntityBase::ResetRenderObjectPool();
    if (lists == 0 || lists == 1)
        ground.RemoveAll();
    if (lists == 0 || lists == 2)
        upright.RemoveAll();
    const std::int32_t noOffset[3] = {0, 0, 0};
    for (std::uint32_t i = 0; i < result.GetCount(); ++i) {
        auto* part = static_cast<CLayerPart*>(result[i]);
        if (IsFreeRangePoly(*part) || IsExcluded(*part, excluded) || !part->HasFlags(kVisible | kActive))
            continue;
        part->Draw(lists == 2 ? nullptr : &ground, lists == 1 ? nullptr : &upright, &pixel, 0, noOffset);
    }
}

CLayerPart* CLayer::FindPartAt(const POINT& point, int lists, const CClassInfo* excluded, std::uint32_t required,
                               std::uint32_t excludedFlags, std::uint32_t anyOf)
{
    CObjectList* parts = AcquireTempObjectList();
    parts->Clear();
    CollectRenderObjectsAt(*parts, point, lists, excluded, required, excludedFlags, anyOf);
    CLayerPart* found = nullptr;
    if (lists == 0 || lists == 2)
        found = TopmostOwnerAt(GetUprightRenderList(), point);
    if (!found && (lists == 0 || lists == 1))
        found = TopmostOwnerAt(GetGroundRenderList(), point);
    for (std::uint32_t i = 0; !found && i < parts->GetCount(); ++i) {
        auto* part = static_cast<CLayerPart*>((*parts)[i]);
        if (IsFreeRangePoly(*part) && !IsExcluded(*part, excluded) && part->HitTest(point.x, point.y, lists))
            found = part;
    }
    ReleaseTempObjectList(parts);
    return found;
}
