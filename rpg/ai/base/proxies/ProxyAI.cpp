/*
 * Forwards the AI operations of a part to whatever GetProxiedAI returns, which derived classes
 * supply. The pointer is fetched anew in each operation and never stored here, because it can
 * change between calls: CSimpleProxyAI clears its AI after an update, and CCannedAI creates one on
 * demand. Void operations do nothing without an AI, while those that answer a value fall back on
 * CLayerPartAI.
 */
#include "rpg/ai/base/proxies/ProxyAI.h"

IMPLEMENT_ABSTRACT_CLASS_INFO(CProxyAI, CLayerPartAI, 1.0f)

void CProxyAI::RegisterProperties(CClassInfo&) {}

void CProxyAI::OnAttached(CLayerPart* part)
{
    if (CAIBase* ai = GetProxiedAI()) ai->OnAttached(part);
}

void CProxyAI::Begin(CLayerPart* part)
{
    if (CAIBase* ai = GetProxiedAI()) ai->Begin(part);
}

void CProxyAI::Update(CLayerPart* part, float timeStep)
{
    if (CAIBase* ai = GetProxiedAI()) ai->Update(part, timeStep);
}

void CProxyAI::PreUpdate(CLayerPart* part, float timeStep)
{
    if (CAIBase* ai = GetProxiedAI()) ai->PreUpdate(part, timeStep);
}

void CProxyAI::MidUpdate(CLayerPart* part, float timeStep)
{
    if (CAIBase* ai = GetProxiedAI()) ai->MidUpdate(part, timeStep);
}

void CProxyAI::DrawOnMap(CLayerPart* part, CFrameInterface* frame)
{
    if (CAIBase* ai = GetProxiedAI()) ai->DrawOnMap(part, frame);
}

void CProxyAI::UpdateSyncedData(CLayerPart* part)
{
    if (CAIBase* ai = GetProxiedAI()) ai->UpdateSyncedData(part);
}

bool CProxyAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    // The proxied AI's answer is final: a false from it does not lead to the base handler.
    // CTemporaryTaskAI relies on that false to go on and test whether the message ends the task.
    if (CAIBase* ai = GetProxiedAI()) return ai->HandleMessage(part, message);
    return CLayerPartAI::HandleMessage(part, message);
}

void CProxyAI::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    // Goes through DrawAIDebug instead of calling the AI's DrawDebug directly.
    if (CAIBase* ai = GetProxiedAI()) DrawAIDebug(ai, part, frame);
}

bool CProxyAI::GetMaxHitPoints(CLayerPart* part, float& value)
{
    CAIBase* ai = GetProxiedAI();
    return ai ? ai->GetMaxHitPoints(part, value) : CLayerPartAI::GetMaxHitPoints(part, value);
}

float CProxyAI::FilterDamage(CLayerPart* part, float amount, std::uint32_t damageType)
{
    CAIBase* ai = GetProxiedAI();
    // The proxied AI alone decides the amount; the base filter is not applied on top of it.
    return ai ? ai->FilterDamage(part, amount, damageType) : CLayerPartAI::FilterDamage(part, amount, damageType);
}

void CProxyAI::OnDamaged(CLayerPart* instigator, CLayerPart* part, float amount)
{
    if (CAIBase* ai = GetProxiedAI()) ai->OnDamaged(instigator, part, amount);
}

void CProxyAI::OnMapChanged(CLayerPart* part, CLayer* map)
{
    if (CAIBase* ai = GetProxiedAI()) ai->OnMapChanged(part, map);
}

bool CProxyAI::UpdatesDuringSequence() const
{
    const CAIBase* ai = GetProxiedAI();
    return ai ? ai->UpdatesDuringSequence() : CLayerPartAI::UpdatesDuringSequence();
}
