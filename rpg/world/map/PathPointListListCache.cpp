#include "rpg/world/map/PathPointListListCache.h"

#include "rpg/core/properties/ArrayProperty.h"
#include "rpg/core/properties/BoolProperty.h"
#include "rpg/core/properties/ObjectPointerProperty.h"

namespace {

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
    list->ResetToDefaults();
    list->m_bAvailable = false;
    return list;
}
