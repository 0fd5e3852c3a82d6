/*
 * Describes the two fields of a canned object, decides when its held object may be handed out, and
 * creates the one list in which such objects are looked up.
 */
#include "rpg/ai/base/proxies/CannedObject.h"

#include "rpg/core/objects/resources/FallbackResourceList.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/EnumProperty.h"

IMPLEMENT_CLASS_INFO(CCannedObject, CObject, 1.0f)

void CCannedObject::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CObjectPointerProperty("Object", MemberOffset(&CCannedObject::m_pObject), sizeof(CObject*), 0,
                                                CObject::GetStaticClassInfo(), nullptr, nullptr));
    auto* use = new CEnumProperty("Use", MemberOffset(&CCannedObject::m_nUse), 4, 0, kSharedGlobalInstance, nullptr,
                                  kSharedGlobalInstance, kLocalCopy);
    use->AddValueName(kSharedGlobalInstance, "Shared Global Instance");
    use->AddValueName(kLocalCopy, "Local Copy");
    info.AddProperty(use);
}

CObject* CCannedObject::GetObjectOfClass(const CClassInfo* classInfo) const
{
    // A "Local Copy" object gives null even when the class matches, so callers that need to clone
    // must read m_pObject themselves.
    return m_pObject && m_nUse == kSharedGlobalInstance && m_pObject->IsKindOf(classInfo) ? m_pObject : nullptr;
}

CNamedResourceList<CCannedObject>& GetCannedObjectList()
{
    // Built on the first call, so code that registers properties can take its address early.
    static TFallbackResourceList<CCannedObject> list("can", "property");
    return list;
}
