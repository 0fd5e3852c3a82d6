/*
 * Wraps a sub-AI and ties a keep-updated request on the map to its lifetime: Begin places the
 * request, and the deactivation message withdraws it. Updates, messages and debug drawing pass
 * through to the sub-AI when there is one.
 */
#include "rpg/ai/base/control/ForceUpdatingAI.h"

#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/world/map/Layer.h"

IMPLEMENT_CLASS_INFO(CForceUpdatingAI, CLayerPartAI, 1.0f)

void CForceUpdatingAI::RegisterProperties(CClassInfo& info)
{
    using C = CForceUpdatingAI;
    info.SetCategory("AI/Script");
    info.AddProperty(NewSubAIProperty("AI To Force", MemberOffset(&C::m_pAI)));
    info.AddProperty(new CIntProperty("Depricated/Updated Radius", MemberOffset(&C::m_nUpdatedRadius), 4, 1, 10, nullptr,
                                      0, 0));
}

void CForceUpdatingAI::Begin(CLayerPart* part)
{
    // The request is placed before the sub-AI begins, and is skipped for a null part or one that
    // is on no map.
    if (CLayer* map = part ? part->GetMap() : nullptr) map->KeepPartUpdated(part, m_nUpdatedRadius, m_nUpdatedRadius);
    if (m_pAI) m_pAI->Begin(part);
}

void CForceUpdatingAI::Update(CLayerPart* part, float timeStep)
{
    if (m_pAI) m_pAI->Update(part, timeStep);
}

bool CForceUpdatingAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    // Withdrawing the request does not consume the message: the sub-AI still receives it below and
    // its answer is returned, so it can do its own clean-up.
    if (message && message->m_nTypeId == CAIBeingDeactivatedMessage::TypeId() && part && part->GetMap())
        part->GetMap()->StopKeepingPartUpdated(part);
    return m_pAI && m_pAI->HandleMessage(part, message);
}

void CForceUpdatingAI::DrawDebug(CLayerPart* part, CFrameInterface* frame) { DrawAIDebug(m_pAI, part, frame); }
