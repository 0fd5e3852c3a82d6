#pragma once
// CBehaviorActivity: an AI that runs its behaviour queue on an animated entity and sends "AI
// Done" to the part at every update once the queue is through; on other parts it does nothing.
// Users reset it to its defaults, add behaviours to its queue and attach it to the entity.

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/ai/paths/EntityBehaviorQueue.h"

#include <cstdint>

class CBehaviorActivity : public CLayerPartAI {
    DECLARE_CLASS_INFO(CBehaviorActivity)

public:
    ~CBehaviorActivity() override { DestroyOwnFields(); }

    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;

    CEntityBehaviorQueue& GetQueue() { return m_Queue; }
    // The queue's behaviours: appended ones are owned; null is ignored.
    void             AddBehavior(CEntityBehavior* behavior) { m_Queue.AddBehavior(behavior); }
    std::uint32_t    GetBehaviorCount() const { return m_Queue.GetCount(); }
    CEntityBehavior* GetBehavior(std::uint32_t index) const { return m_Queue.GetBehavior(index); }  // null past the end

private:
    CEntityBehaviorQueue m_Queue;  // "Behavior Queue"
};
