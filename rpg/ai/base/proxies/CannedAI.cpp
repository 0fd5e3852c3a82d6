/*
 * Supplies CProxyAI with a lazily made clone of the AI in a canned object, which the inherited
 * forwarding methods reach through GetProxiedAI.
 */
#include "rpg/ai/base/proxies/CannedAI.h"

#include "rpg/ai/base/proxies/CannedObject.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"

IMPLEMENT_CLASS_INFO(CCannedAI, CProxyAI, 1.0f)

void CCannedAI::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CVirtualArrayItemProperty("Canned AI", MemberOffset(&CCannedAI::m_nCannedAI), 4, 1,
                                                   &GetCannedObjectList(), nullptr, nullptr));
    info.AddProperty(new CObjectPointerProperty("Debug/AI Instance", MemberOffset(&CCannedAI::m_pInstance),
                                                sizeof(CObject*), 3, CAIBase::GetStaticClassInfo(), nullptr,
                                                nullptr));
}

CAIBase* CCannedAI::GetProxiedAI() const
{
    // Once the copy exists the index is no longer read, so changing "Canned AI" later does not
    // replace the running AI.
    if (m_pInstance) return m_pInstance;
    const CCannedObject* canned = GetCannedObjectList().GetAt(m_nCannedAI);
    CObject*             held = canned ? canned->m_pObject : nullptr;
    // The object's "Use" is not consulted: a shared one is cloned too, because this proxy deletes
    // its instance.
    if (held && held->IsKindOf(CAIBase::GetStaticClassInfo()))
        m_pInstance = static_cast<CAIBase*>(held->Clone(0, 0));
    return m_pInstance;
}
