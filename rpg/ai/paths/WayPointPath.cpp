/*
 * Carries a mover along a found list of points. Init sets the ends and limits and gives back any
 * earlier list, and SetList attaches a new one. GetNextPoint then answers the point to walk to,
 * shortening the list where it can, and Advance steps on until the list is used up and released. A
 * list is marked available again when its path lets go of it through Release.
 */
#include "rpg/ai/paths/WayPointPath.h"

#include "rpg/ai/paths/StraightMove.h"
#include "rpg/core/properties/references/CheckedReferenceProperty.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/map/PathPointListListCache.h"
#include "rpg/world/parts/LayerPart.h"
#include "rpg/world/sorting/SortList2D.h"

#include <cmath>

IMPLEMENT_CLASS_INFO(CWayPointPath, CObject, 3.0f)

void CWayPointPath::RegisterProperties(CClassInfo& info)
{
    using C = CWayPointPath;
    info.AddAlias("CFindPathParams");
    info.AddProperty(new CIntPairProperty("Start Point", MemberOffset(&C::m_StartPoint), 8, 0, nullptr, nullptr));
    info.AddProperty(new CIntPairProperty("End Point", MemberOffset(&C::m_EndPoint), 8, 0, nullptr, nullptr));
    info.AddProperty(new CFloatProperty("Length", MemberOffset(&C::m_fLength), 4, 0, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Max Dist To Travel", MemberOffset(&C::m_fMaxDistToTravel), 4, 0, 0.0f,
                                        nullptr, 0.0f, 0.0f));
    info.AddProperty(new CEnumProperty("Num Failed Paths", MemberOffset(&C::m_nNumFailedPaths), 4, 0, 0, nullptr, 0,
                                       0));
    info.AddProperty(new CEnumProperty("Max Failed Paths", MemberOffset(&C::m_nMaxFailedPaths), 4, 0, 0, nullptr, 0,
                                       0));
    info.AddProperty(new CEnumProperty("Pos To Move Index", MemberOffset(&C::m_nPosToMoveIndex), 4, 0, 0, nullptr, 0,
                                       0));
    info.AddProperty(new CFloatProperty("Dist So Far", MemberOffset(&C::m_fDistSoFar), 4, 0, 0.0f, nullptr, 0.0f,
                                        0.0f));
    info.AddProperty(new CCheckedReferenceProperty<CPointList, CPointList>("Path", MemberOffset(&C::m_path), 0,
                                                                           CPointList::GetStaticClassInfo()));
}

CWayPointPath::~CWayPointPath()
{
    // Without this the list would stay marked as taken after its path is gone.
    Release();
    DestroyOwnFields();
}

void CWayPointPath::Release()
{
    // Has to come before the Reset, after which the list can no longer be reached from here.
    if (CPointList* list = GetList()) list->m_bAvailable = true;
    m_path.Reset();
}

void CWayPointPath::SetList(CPointList* list) { m_path.Set(list); }

void CWayPointPath::Init(const SFloatPoint& start, const SFloatPoint& end)
{
    m_StartPoint = {static_cast<std::int32_t>(std::lround(start.x)), static_cast<std::int32_t>(std::lround(start.y))};
    m_EndPoint = {static_cast<std::int32_t>(std::lround(end.x)), static_cast<std::int32_t>(std::lround(end.y))};
    // Measured between the rounded points, so the length agrees with the stored ends. From (0, 0)
    // to (30.4, 39.6) the end becomes (30, 40), the length 50 and the distance allowed 100.
    const float dx = static_cast<float>(m_EndPoint.first - m_StartPoint.first);
    const float dy = static_cast<float>(m_EndPoint.second - m_StartPoint.second);
    m_fLength = std::sqrt(dx * dx + dy * dy);
    m_fMaxDistToTravel = 2.0f * m_fLength;
    m_nNumFailedPaths = 0;
    m_nMaxFailedPaths = 1;
    m_fDistSoFar = 0.0f;
    Release();
    // Point 0 is where the walk starts, so the first point to move to is 1.
    m_nPosToMoveIndex = 1;
}

// Drops the point at i while the mover can go straight from the point before it to the one after
// it. For A, B, C, D with i = 1: if A to C is free, B goes; if A to D is then blocked, C is the
// answer. The list's last point is never dropped.
bool CWayPointPath::GetNextPoint(SFloatPoint& out, CLayerPart& mover, CLineCollisionQuery& query)
{
    // Cost left in the query by an earlier test must not count against the first shortcut.
    query.ResetPassThroughCost();
    CPointList* list = GetList();
    if (!list) return false;
    // A saved index of 0 would look behind the first point.
    if (m_nPosToMoveIndex < 1) m_nPosToMoveIndex = 1;
    const std::uint32_t i = m_nPosToMoveIndex;
    if (i >= list->GetCount()) return false;
    while (i + 1 < list->GetCount()) {
        const bool blocked = TestStraightMove(list->GetAt(i - 1), list->GetAt(i + 1), mover, query, nullptr);
        // A line that is not blocked is still refused as a shortcut when passing along it costs
        // more than 1.
        if (blocked || query.TakePassThroughCost() > 1.0f) break;
        // The index stays the same and now names the following point; the shrinking count ends the
        // loop.
        list->RemoveAt(i);
    }
    const SIntPair& point = list->GetAt(i);
    out = {static_cast<float>(point.first), static_cast<float>(point.second)};
    return true;
}

// The index may reach the count, where GetNextPoint answers false while the list is still held;
// the next call releases it. With 3 points and index 1, two calls answer true and the third false.
bool CWayPointPath::Advance()
{
    const CPointList* list = GetList();
    if (!list) return false;
    if (m_nPosToMoveIndex < list->GetCount()) {
        ++m_nPosToMoveIndex;
        return true;
    }
    Release();
    return false;
}

void CWayPointPath::DrawDebug(CFrameInterface* frame) const
{
    if (const CPointList* list = GetList()) list->DrawDebug(frame);
}

void DropForeignPaths(const CSortList2D& parts, const CPathPointListListCache* cache)
{
    class CDropper : public CObjectVisitor {
    public:
        explicit CDropper(const CPathPointListListCache* cache) : m_pCache(cache) {}
        void VisitObject(CObject& object) override
        {
            // The visitor is handed objects of other classes too, so this test must precede the
            // cast.
            if (!object.IsKindOf(CWayPointPath::GetStaticClassInfo())) return;
            auto& path = static_cast<CWayPointPath&>(object);
            // With no cache, every path that has a list is dropped. Release is not used here, as
            // it would write to the list itself.
            if (path.HasPath() && !(m_pCache && m_pCache->Holds(path.GetList()))) path.Forget();
        }

    private:
        const CPathPointListListCache* m_pCache;
    } dropper(cache);
    parts.VisitParts(dropper);
}
