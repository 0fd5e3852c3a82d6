#include "rpg/script/ActionQueue.h"

#include "rpg/script/Action.h"

CActionQueue::~CActionQueue()
{
    for (const SItem& item : m_Items) delete item.action;
}

void CActionQueue::AddAction(float time, CLayerPart* instigator, CLayerPart* triggerPart, CAI* triggerAI,
                             CLayerPart* target, CAction* action)
{
    if (action) m_Items.push_back({time, instigator, triggerPart, triggerAI, target, action});
}
