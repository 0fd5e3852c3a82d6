/*
 * Passes each call on to the filled slots of one list, in list order, and adds no timing or
 * progress of its own. The sub-AIs share the part and the message, so an earlier entry's effects
 * are visible to the later ones.
 */
#include "rpg/ai/base/control/SimultaneousAIsAI.h"

#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"

IMPLEMENT_CLASS_INFO(CSimultaneousAIsAI, CLayerPartAI, 1.0f)

void CSimultaneousAIsAI::RegisterProperties(CClassInfo& info)
{
    using C = CSimultaneousAIsAI;
    info.SetCategory("AI/Script");
    // Lets data that names the class CMultipleAIsAI load as this one.
    info.AddAlias("CMultipleAIsAI");
    info.AddProperty(NewSubAIListProperty(MemberOffset(&C::m_nAIs), MemberOffset(&C::m_nCapacity),
                                          MemberOffset(&C::m_ppAIs)));
}

void CSimultaneousAIsAI::Begin(CLayerPart* part)
{
    for (std::uint32_t i = 0; i < m_nAIs; ++i)
        if (m_ppAIs[i]) m_ppAIs[i]->Begin(part);
}

void CSimultaneousAIsAI::Update(CLayerPart* part, float timeStep)
{
    for (std::uint32_t i = 0; i < m_nAIs; ++i)
        if (m_ppAIs[i]) m_ppAIs[i]->Update(part, timeStep);
}

bool CSimultaneousAIsAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    bool handled = false;
    // There is no early return on success: if the first entry answers true and the second false,
    // both have seen the message and the result is true.
    for (std::uint32_t i = 0; i < m_nAIs; ++i)
        if (m_ppAIs[i] && m_ppAIs[i]->HandleMessage(part, message)) handled = true;
    return handled;
}

void CSimultaneousAIsAI::OnDamaged(CLayerPart* instigator, CLayerPart* part, float amount)
{
    for (std::uint32_t i = 0; i < m_nAIs; ++i)
        if (m_ppAIs[i]) m_ppAIs[i]->OnDamaged(instigator, part, amount);
}

void CSimultaneousAIsAI::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    for (std::uint32_t i = 0; i < m_nAIs; ++i) DrawAIDebug(m_ppAIs[i], part, frame);
}
