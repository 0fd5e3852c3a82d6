/*
 * Runs the behaviours of one entity, with the back of the vector as the active one. m_bInProcess
 * tells whether that one has been begun, so Update either begins it or advances it. When it ends
 * it is released and the one below is begun. Push lets a newcomer in by priority and empties the
 * stack first, and the priority falls back to idle when the last behaviour ends. Behaviours may
 * change the stack from inside their own calls, so they are looked up again before being released.
 */
#include "rpg/world/EntityBehaviorStack.h"

#include "rpg/world/EntityAnimated.h"
#include "rpg/world/EntityBehavior.h"

#include <algorithm>

CEntityBehaviorStack::~CEntityBehaviorStack()
{
    // Deletes directly instead of calling Release, as there is no entity at hand to restore
    // anything on.
    for (CEntityBehavior* behavior : m_Behaviors) delete behavior;
}

void CEntityBehaviorStack::Replace(CEntityAnimated* entity, CEntityBehavior* behavior, std::int32_t priority)
{
    if (!entity) {
        delete behavior;
        return;
    }
    CEntityBehaviorStack& stack = entity->GetBehaviorStack();
    // A null answer means the behaviour was null or refused, and a refused one is already
    // released.
    if (stack.Push(*entity, behavior, priority)) stack.BeginTop(*entity);
}

CEntityBehavior* CEntityBehaviorStack::Push(CEntityAnimated& entity, CEntityBehavior* behavior, std::int32_t priority)
{
    if (!behavior) return nullptr;
    // An equal priority gets through, so a newcomer replaces its peer. Once the stack itself is at
    // kMustComplete, every newcomer is refused until the priority drops.
    if (priority < m_nPriority || m_nPriority >= BlockingPriority::kMustComplete) {
        // Never begun, so there is nothing to undo on the entity: the release only deletes it.
        behavior->Release(&entity);
        return nullptr;
    }
    m_bInProcess = false;
    while (!m_Behaviors.empty()) ReleaseTop(entity);
    m_nPriority = priority;
    return Append(behavior);
}

CEntityBehavior* CEntityBehaviorStack::Append(CEntityBehavior* behavior)
{
    if (!behavior) return nullptr;
    m_Behaviors.push_back(behavior);
    behavior->MarkStacked();
    return behavior;
}

void CEntityBehaviorStack::ReleaseTop(CEntityAnimated& entity)
{
    CEntityBehavior* top = m_Behaviors.back();
    // Taken off before Release, which may delete it, so the stack never holds a dead pointer.
    m_Behaviors.pop_back();
    m_bInProcess = false;
    top->Release(&entity);
}

void CEntityBehaviorStack::PopTop(CEntityAnimated& entity)
{
    if (m_Behaviors.empty()) return;
    ReleaseTop(entity);
    if (m_Behaviors.empty()) m_nPriority = BlockingPriority::kIdle;
}

void CEntityBehaviorStack::Clear(CEntityAnimated& entity)
{
    m_bInProcess = false;
    if (m_Behaviors.empty()) return;
    while (!m_Behaviors.empty()) ReleaseTop(entity);
    m_nPriority = BlockingPriority::kIdle;
}

void CEntityBehaviorStack::ClearAndSetPriority(CEntityAnimated& entity, std::int32_t priority)
{
    Clear(entity);
    // Has to follow Clear, which may reset the priority to idle. The empty stack then keeps this
    // priority and refuses lower ones.
    m_nPriority = priority;
}

bool CEntityBehaviorStack::Contains(const CEntityBehavior* behavior) const
{
    return std::find(m_Behaviors.begin(), m_Behaviors.end(), behavior) != m_Behaviors.end();
}

void CEntityBehaviorStack::BeginTop(CEntityAnimated& entity)
{
    while (!m_Behaviors.empty()) {
        CEntityBehavior* top = m_Behaviors.back();
        m_bInProcess         = true;
        if (!top->Begin(&entity)) {
            // Begin may have rearranged the stack: the behaviour is released wherever it lies.
            if (auto it = std::find(m_Behaviors.begin(), m_Behaviors.end(), top); it != m_Behaviors.end()) {
                m_Behaviors.erase(it);
                m_bInProcess = false;
                top->Release(&entity);
            }
            m_bInProcess = false;
            if (m_Behaviors.empty()) m_nPriority = BlockingPriority::kIdle;
            continue;
        }
        // If Begin put another behaviour on top, the loop goes round to begin that one too.
        if (m_Behaviors.empty() || m_Behaviors.back() == top) return;
    }
}

void CEntityBehaviorStack::Update(CEntityAnimated& entity, float timeStep)
{
    if (m_Behaviors.empty()) return;
    if (!m_bInProcess) {
        // This step only begins the behaviour; its first Update comes with the next call.
        BeginTop(entity);
        return;
    }
    CEntityBehavior* top = m_Behaviors.back();
    if (top->Update(timeStep, &entity)) return;
    // Update may have emptied the stack and freed this behaviour, so only the pointer is compared
    // until it is found.
    if (auto it = std::find(m_Behaviors.begin(), m_Behaviors.end(), top); it != m_Behaviors.end()) {
        m_Behaviors.erase(it);
        top->Release(&entity);
    }
    m_bInProcess = false;
    if (m_Behaviors.empty()) m_nPriority = BlockingPriority::kIdle;
    BeginTop(entity);
}

void CEntityBehaviorStack::DrawDebug(CEntityAnimated& entity, CFrameInterface* frame)
{
    if (m_bInProcess && !m_Behaviors.empty()) m_Behaviors.back()->DrawDebug(&entity, frame);
}
