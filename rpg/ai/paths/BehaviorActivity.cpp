#include "rpg/ai/paths/BehaviorActivity.h"

#include "rpg/world/EntityBehavior.h"

IMPLEMENT_CLASS_INFO(CBehaviorActivity, CLayerPartAI, 1.0f)

void CBehaviorActivity::RegisterProperties(CClassInfo&) {}

CBehaviorActivity::~CBehaviorActivity()
{
    for (CEntityBehavior* behavior : m_Behaviors)
        delete behavior;
    DestroyOwnFields();
}

void CBehaviorActivity::AddBehavior(CEntityBehavior* behavior)
{
    if (behavior != nullptr) m_Behaviors.push_back(behavior);
}
