/*
 * Stores the object that is to take a loaded object's place, after checking it against the class
 * the place requires.
 */
#include "rpg/core/streams/ObjectLoadContexts.h"

#include "rpg/core/objects/classes/ClassRegistry.h"

CClassInfo* CObjectLoadContext::GetRequiredClass() const
{
    return CClassRegistry::GetInstance().FindClass("CClassThatCanNotBeConstructedOrDerivedFrom");
}

void CObjectLoadContext::StoreObject(CObject* object)
{
    // A lookup that finds no class also clears the place.
    const CClassInfo* required = GetRequiredClass();
    *m_ppPlace = object && required && object->IsKindOf(required) ? object : nullptr;
}

void CObjectPointerLoadContext::StoreObject(CObject* object)
{
    *m_ppMember = !object || object->IsKindOf(m_pRequiredClass) ? object : nullptr;
}
