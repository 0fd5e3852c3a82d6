/*
 * Lets a script use an action or expression kept in the canned-object list. Both classes go
 * through FindCanned, which turns an index into a typed pointer or null, and then pass their own
 * arguments on to the object found. Neither class keeps that pointer after the call.
 */
#include "rpg/ai/base/proxies/CannedScriptObjects.h"

#include "rpg/ai/base/proxies/CannedObject.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/text/Str.h"

namespace {

// The shared object of class T that the canned object at `index` holds, or null.
template <typename T>
T* FindCanned(std::uint32_t index)
{
    CCannedObject* canned = GetCannedObjectList().GetAt(index);
    // GetObjectOfClass has already checked the kind against T, so the downcast is valid.
    return canned ? static_cast<T*>(canned->GetObjectOfClass(T::GetStaticClassInfo())) : nullptr;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CUseCannedActionAction, CAction, 1.0f)

void CUseCannedActionAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("Action/Script");
    info.AddAlias("CUseCannedAction");
    info.AddProperty(new CVirtualArrayItemProperty("Canned Object",
                                                   MemberOffset(&CUseCannedActionAction::m_nCannedObject), 4, 1,
                                                   &GetCannedObjectList(), nullptr, nullptr));
}

bool CUseCannedActionAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    CAction* found = FindCanned<CAction>(m_nCannedObject);
    // Passes this action as the owner argument of the canned one. A failed lookup answers false
    // without running anything.
    return found && found->ExecuteFromOwner(map, triggerPart, triggerAI, instigator, this, nullptr);
}

IMPLEMENT_CLASS_INFO(CUseCannedExpressionExpression, CExpression, 1.0f)

void CUseCannedExpressionExpression::RegisterProperties(CClassInfo& info)
{
    info.AddAlias("CUseCannedExpression");
    info.AddProperty(new CVirtualArrayItemProperty(
        "Canned Expression", MemberOffset(&CUseCannedExpressionExpression::m_nCannedExpression), 4, 1,
        &GetCannedObjectList(), nullptr, nullptr));
}

bool CUseCannedExpressionExpression::Evaluate(CAICharacterProfile* context, float& result)
{
    CExpression* found = FindCanned<CExpression>(m_nCannedExpression);
    // When no expression is found, result is left untouched, so callers must look at the return
    // value before using it.
    return found && found->Evaluate(context, result);
}

void CUseCannedExpressionExpression::Explain(CStr& text, const char*, unsigned) const
{
    // Reads only the list's name for the index, so the text does not depend on what the object
    // holds.
    const char* name = GetCannedObjectList().GetItemName(m_nCannedExpression);
    if (name) text.Append(name);
}
