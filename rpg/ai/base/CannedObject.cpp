/*
 * Registers the one stored property, answers the held object only when its class fits, and hands
 * out a single program-wide list of canned objects.
 */
#include "rpg/ai/base/CannedObject.h"

#include "rpg/core/properties/ObjectPointerProperty.h"

IMPLEMENT_CLASS_INFO(CCannedObject, CObject, 1.0f)

void CCannedObject::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CObjectPointerProperty("Object", MemberOffset(&CCannedObject::m_pObject), sizeof(CObject*), 0,
                                                CObject::GetStaticClassInfo(), nullptr, nullptr));
}

CObject* CCannedObject::GetObjectOfClass(const CClassInfo* classInfo) const
{
    // The pointer is tested before IsKindOf, so an empty canned object answers null.
    return m_pObject && m_pObject->IsKindOf(classInfo) ? m_pObject : nullptr;
}

CNamedResourceList<CCannedObject>& GetCannedObjectList()
{
    // Built at the first call, so callers do not depend on the order in which static objects are
    // initialised.
    static CNamedResourceList<CCannedObject> list("txt", nullptr);
    return list;
}
