/*
 * Holds one replaceable AI for the proxy and disposes of it once it has asked to go.
 */
#include "rpg/ai/base/proxies/SimpleProxyAI.h"

#include "rpg/core/properties/references/ObjectPointerProperty.h"

IMPLEMENT_ABSTRACT_CLASS_INFO(CSimpleProxyAI, CProxyAI, 1.0f)

void CSimpleProxyAI::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CObjectPointerProperty("AI", MemberOffset(&CSimpleProxyAI::m_pAI), sizeof(CObject*), 1,
                                                CAIBase::GetStaticClassInfo(), nullptr, nullptr));
}

void CSimpleProxyAI::Update(CLayerPart* part, float timeStep)
{
    CProxyAI::Update(part, timeStep);
    // Done after the forwarded call has returned, so the AI is not deleted inside its own Update.
    if (m_pAI && m_pAI->IsMarkedForDeletion()) SetAI(nullptr);
}

void CSimpleProxyAI::SetAI(CAIBase* ai)
{
    // Without this test, setting the same AI again would delete it and keep a dangling pointer.
    if (ai == m_pAI) return;
    delete m_pAI;
    m_pAI = ai;
}
