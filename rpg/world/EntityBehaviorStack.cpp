#include "rpg/world/EntityBehaviorStack.h"

#include "rpg/world/EntityAnimated.h"
#include "rpg/world/EntityBehavior.h"

CEntityBehaviorStack::~CEntityBehaviorStack() { Clear(0); }

void CEntityBehaviorStack::Replace(CEntityAnimated* entity, CEntityBehavior* behavior, std::int32_t priority)
{
    if (!behavior) return;
    CEntityBehaviorStack& stack = entity->GetBehaviorStack();
    if (stack.m_nPriority > priority || priority >= 3) {
        delete behavior;
        return;
    }
    stack.Clear(priority);
    stack.Push(*entity, behavior);
}

void CEntityBehaviorStack::Clear(std::int32_t priority)
{
    while (!m_Behaviors.empty()) {
        delete m_Behaviors.back();
        m_Behaviors.pop_back();
    }
    m_nPriority = priority;
}

void CEntityBehaviorStack::Push(CEntityAnimated& entity, CEntityBehavior* behavior)
{
    if (!behavior) return;
    m_Behaviors.push_back(behavior);
    behavior->Begin(&entity);
}

void CEntityBehaviorStack::Update(CEntityAnimated& entity, float timeStep)
{
    if (m_Behaviors.empty()) return;
    CEntityBehavior* last = m_Behaviors.back();
    if (last->Update(timeStep, &entity)) return;
    m_Behaviors.pop_back();
    delete last;
    if (m_Behaviors.empty()) m_nPriority = 0;
}
