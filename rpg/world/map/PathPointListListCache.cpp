/*
 * Hands out reusable lists of integer points and keeps them in one growing array. Registering the
 * properties also records the two array descriptors through which points and lists are appended,
 * so registration must come before the first append. Taking a list clears its available mark; once
 * the mark is set again, a later request picks that list up instead of making a new one.
 */
#include "rpg/world/map/PathPointListListCache.h"

#include "rpg/ai/paths/WayPointPath.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/FrameInterface.h"

#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"

namespace {

// Both descriptors are null until RegisterProperties of their class has run, and the appending
// code uses them unchecked.
const CArrayProperty* g_pPointArray = nullptr;  // CPointList's "Point"
const CArrayProperty* g_pListArray = nullptr;   // CPathPointListListCache's "Point List"

}  // namespace

IMPLEMENT_CLASS_INFO(CPointList, CObject, 1.0f)

void CPointList::RegisterProperties(CClassInfo& info)
{
    using C = CPointList;
    info.AddProperty(new CBoolProperty("Is Available", MemberOffset(&C::m_bAvailable), 1, 0, true, nullptr));
    auto* points = new CArrayProperty("Point", MemberOffset(&C::m_nCount), 16, MemberOffset(&C::m_nCapacity),
                                      MemberOffset(&C::m_pPoints), MemberOffset(&C::m_pPoints), true,
                                      new CIntPairProperty("Point", 0, sizeof(SIntPair), 0, nullptr, nullptr), 0,
                                      nullptr);
    points->SetSecondaryName("m_PointList");
    info.AddProperty(points);
    g_pPointArray = points;
}

void CPointList::AddPoint(const SIntPair& point)
{
    *static_cast<SIntPair*>(g_pPointArray->AppendElement(this)) = point;
}

void CPointList::RemoveAt(std::uint32_t index)
{
    if (index >= m_nCount) return;
    // Removing index 1 from A, B, C copies C over B and leaves a count of 2; the capacity stays.
    for (std::uint32_t i = index + 1; i < m_nCount; ++i) m_pPoints[i - 1] = m_pPoints[i];
    --m_nCount;
}

void CPointList::DrawDebug(CFrameInterface* frame) const
{
    if (!frame || m_nCount < 2) return;
    static const CColor line(200, 150, 20, 255);
    static const CColor mark(200, 205, 20, 255);
    const auto          square = [&](const SIntPair& p) {
        frame->DrawRectXY(p.first - 1, p.second - 1, p.first + 2, p.second + 2, &mark);
    };
    for (std::uint32_t i = 0; i + 1 < m_nCount; ++i) {
        const SIntPair& a = m_pPoints[i];
        const SIntPair& b = m_pPoints[i + 1];
        frame->DrawLine(a.first, a.second, b.first, b.second, &line);
        square(a);
    }
    // The loop marks only the start of each line, so the last point gets its square here.
    square(m_pPoints[m_nCount - 1]);
}

IMPLEMENT_CLASS_INFO(CPathPointListListCache, CObject, 7.0f)

void CPathPointListListCache::RegisterProperties(CClassInfo& info)
{
    using C = CPathPointListListCache;
    info.AddAlias("CActivePathData");
    auto* lists = new CArrayProperty(
        "Point List", MemberOffset(&C::m_nCount), 16, MemberOffset(&C::m_nCapacity), MemberOffset(&C::m_ppLists),
        MemberOffset(&C::m_ppLists), true,
        new CObjectPointerProperty("Point", 0, sizeof(CObject*), 0, CPointList::GetStaticClassInfo(), nullptr, nullptr),
        0, nullptr);
    lists->SetSecondaryName("m_PathList");
    info.AddProperty(lists);
    g_pListArray = lists;
}

CPointList* CPathPointListListCache::AcquireList()
{
    CPointList* list = nullptr;
    for (std::uint32_t i = 0; i < m_nCount && !list; ++i)
        if (m_ppLists[i] && m_ppLists[i]->m_bAvailable) list = m_ppLists[i];
    if (!list) {
        list = new CPointList;
        *static_cast<CPointList**>(g_pListArray->AppendElement(this)) = list;
    }
    // The mark is cleared after the reset, so that the reset cannot leave a list available while a
    // path holds it.
    list->ResetToDefaults();
    list->m_bAvailable = false;
    return list;
}

void CPathPointListListCache::AcquireList(CWayPointPath& path)
{
    // Releasing first lets the search below find the path's old list again, so renewing a path
    // need not grow the cache.
    path.Release();
    path.SetList(AcquireList());
}

// Compares addresses only and never reads through the given pointer.
bool CPathPointListListCache::Holds(const CPointList* list) const
{
    for (std::uint32_t i = 0; i < m_nCount; ++i)
        if (m_ppLists[i] == list) return true;
    return false;
}
