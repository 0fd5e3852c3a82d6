/*
 * Gives access to the critical-hit formulas, each kept in a general object with a fixed name. The
 * melee, ranged and luck kinds add no properties to their common parent; they differ by class, so
 * that each getter can insist on its own. All getters go through GeneralObject, which remembers
 * the list index between calls and hands back null when the object is absent or of another class.
 */
#include "rpg/rules/CriticalHitExpressions.h"

#include "rpg/core/objects/GeneralObjectList.h"
#include "rpg/core/properties/ObjectPointerProperty.h"
#include "rpg/script/expressions/Expression.h"

#include <cstdint>

namespace {

// The general object of that name and class; the index is kept and looked up again after a
// rescan moved it.
template <typename T>
T* GeneralObject(const char* name, std::uint32_t& kept)
{
    CNamedResourceList<CObject>& list = GetGeneralObjectList();
    // The kept index is trusted only while the entry there still bears the name. If a rescan moves
    // the object from index 4 to 6, entry 4 shows another name, so the search runs again and 6 is
    // kept. The range test must come first, since the name is read at that index.
    if (kept >= list.GetCount() || CompareItemNames(list.GetItemName(kept), name) != 0)
        kept = list.FindOrReport(name, 0);
    // Tested again because the search may have found nothing.
    CObject* object = kept < list.GetCount() ? list.GetAt(kept) : nullptr;
    // The list holds objects of many classes under plain names, so the class is checked before the
    // cast.
    return object && object->IsKindOf(T::GetStaticClassInfo()) ? static_cast<T*>(object) : nullptr;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CCriticalHitExpressionContainer, CObject, 1.0f)

void CCriticalHitExpressionContainer::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(NewOperandProperty("Should Critical Hit Occur",
                                        MemberOffset(&CCriticalHitExpressionContainer::m_pShouldOccur),
                                        CConstant::GetStaticClassInfo()));
}

IMPLEMENT_CLASS_INFO(CCriticalHitExpressionMelee, CCriticalHitExpressionContainer, 1.0f)
void CCriticalHitExpressionMelee::RegisterProperties(CClassInfo&) {}
IMPLEMENT_CLASS_INFO(CCriticalHitExpressionRanged, CCriticalHitExpressionContainer, 1.0f)
void CCriticalHitExpressionRanged::RegisterProperties(CClassInfo&) {}
IMPLEMENT_CLASS_INFO(CCriticalHitExpressionLuck, CCriticalHitExpressionContainer, 1.0f)
void CCriticalHitExpressionLuck::RegisterProperties(CClassInfo&) {}

IMPLEMENT_CLASS_INFO(CCriticalHitDamageIncreaseExpressionContainer, CObject, 1.0f)

void CCriticalHitDamageIncreaseExpressionContainer::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(NewOperandProperty("Damage Increase Percent",
                                        MemberOffset(&CCriticalHitDamageIncreaseExpressionContainer::m_pIncrease),
                                        CConstant::GetStaticClassInfo()));
}

CCriticalHitExpressionMelee* GetCriticalHitExpressionMelee()
{
    // Each getter needs an index of its own: a shared one would fit only the last name asked for
    // and force a new search whenever the getters alternate.
    static std::uint32_t s_nIndex = kNoIndex;
    return GeneralObject<CCriticalHitExpressionMelee>("CriticalHitExpressionMelee", s_nIndex);
}

CCriticalHitExpressionRanged* GetCriticalHitExpressionRanged()
{
    static std::uint32_t s_nIndex = kNoIndex;
    return GeneralObject<CCriticalHitExpressionRanged>("CriticalHitExpressionRanged", s_nIndex);
}

CCriticalHitExpressionLuck* GetCriticalHitExpressionLuck()
{
    static std::uint32_t s_nIndex = kNoIndex;
    return GeneralObject<CCriticalHitExpressionLuck>("CriticalHitExpressionLuck", s_nIndex);
}

CCriticalHitDamageIncreaseExpressionContainer* GetCriticalHitDamageIncreaseExpression()
{
    static std::uint32_t s_nIndex = kNoIndex;
    return GeneralObject<CCriticalHitDamageIncreaseExpressionContainer>("CriticalHitDamageIncreasePercentExpression",
                                                                        s_nIndex);
}
