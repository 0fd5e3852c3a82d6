/*
 * Finds the critical-hit rule objects by fixed names in the general object list and registers the
 * expression each one holds. The four accessors share one template, which looks up the name,
 * fetches the entry and checks its class before handing it out. Each accessor keeps its own
 * remembered index between calls, while the object itself is fetched anew every time.
 */
#include "rpg/rules/critical/CriticalHitExpressions.h"

#include "rpg/core/objects/resources/GeneralObjectList.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/script/expressions/Expression.h"

#include <cstdint>

namespace {

// The general object of that name and class; the index is kept until the list changes.
template <typename T>
T* GeneralObject(const char* name, SKeptIndex& kept)
{
    CNamedResourceList<CObject>& list = GetGeneralObjectList();
    const std::uint32_t index = list.FindKept(name, kept, true);
    // An index at or past the count means there is no entry to fetch, and the result is null.
    CObject* object = index < list.GetCount() ? list.GetAt(index) : nullptr;
    // The class test makes the static_cast valid; an object with the right name but an unrelated
    // class gives null, so callers must check.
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

// The three kinds add no properties of their own and inherit the expression. They stay separate
// classes so that the class test can tell them apart: a ranged holder stored under the melee name
// is refused.
IMPLEMENT_CLASS_INFO(CCriticalHitExpressionMelee, CCriticalHitExpressionContainer, 1.0f)
void CCriticalHitExpressionMelee::RegisterProperties(CClassInfo&) {}
IMPLEMENT_CLASS_INFO(CCriticalHitExpressionRanged, CCriticalHitExpressionContainer, 1.0f)
void CCriticalHitExpressionRanged::RegisterProperties(CClassInfo&) {}
IMPLEMENT_CLASS_INFO(CCriticalHitExpressionLuck, CCriticalHitExpressionContainer, 1.0f)
void CCriticalHitExpressionLuck::RegisterProperties(CClassInfo&) {}

// Derives straight from CObject, so a damage holder can't pass as one that decides whether a hit
// is critical.
IMPLEMENT_CLASS_INFO(CCriticalHitDamageIncreaseExpressionContainer, CObject, 1.0f)

void CCriticalHitDamageIncreaseExpressionContainer::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(NewOperandProperty("Damage Increase Percent",
                                        MemberOffset(&CCriticalHitDamageIncreaseExpressionContainer::m_pIncrease),
                                        CConstant::GetStaticClassInfo()));
}

CCriticalHitExpressionMelee* GetCriticalHitExpressionMelee()
{
    // The kept index belongs to one name, so each accessor needs its own static.
    static SKeptIndex s_Index;
    return GeneralObject<CCriticalHitExpressionMelee>("CriticalHitExpressionMelee", s_Index);
}

CCriticalHitExpressionRanged* GetCriticalHitExpressionRanged()
{
    static SKeptIndex s_Index;
    return GeneralObject<CCriticalHitExpressionRanged>("CriticalHitExpressionRanged", s_Index);
}

CCriticalHitExpressionLuck* GetCriticalHitExpressionLuck()
{
    static SKeptIndex s_Index;
    return GeneralObject<CCriticalHitExpressionLuck>("CriticalHitExpressionLuck", s_Index);
}

CCriticalHitDamageIncreaseExpressionContainer* GetCriticalHitDamageIncreaseExpression()
{
    static SKeptIndex s_Index;
    // Unlike the other three, this object's name isn't its class name without the leading C.
    return GeneralObject<CCriticalHitDamageIncreaseExpressionContainer>("CriticalHitDamageIncreasePercentExpression",
                                                                        s_Index);
}
