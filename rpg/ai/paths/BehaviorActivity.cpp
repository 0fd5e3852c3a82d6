/*
 * Hands an animated entity to the behaviour queue at Begin and at each Update, and leaves a part
 * of another kind alone.
 */
#include "rpg/ai/paths/BehaviorActivity.h"

#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

IMPLEMENT_CLASS_INFO(CBehaviorActivity, CLayerPartAI, 1.0f)

void CBehaviorActivity::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CEmbeddedObjectProperty("Behavior Queue", MemberOffset(&CBehaviorActivity::m_Queue),
                                                 sizeof(CEntityBehaviorQueue), 1,
                                                 CEntityBehaviorQueue::GetStaticClassInfo()));
}

void CBehaviorActivity::Begin(CLayerPart* part)
{
    if (CEntityAnimated* entity = AsAnimatedEntity(part)) m_Queue.Begin(entity);
}

void CBehaviorActivity::Update(CLayerPart* part, float timeStep)
{
    CEntityAnimated* entity = AsAnimatedEntity(part);
    if (!entity) return;
    m_Queue.Update(timeStep, entity);
    // Asked after the queue's step, so the update that completes the last behaviour also sends the
    // message.
    if (m_Queue.IsDone()) SendAIDone(part);
}
