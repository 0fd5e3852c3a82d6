#pragma once
// CBehaviorActivity (least form)
//
// The AI that runs a queue of entity behaviours one after another belongs to the AI subsystem's
// behaviour stage. Death behaviours need only to create one, reset it, append owned behaviours to
// its queue ("Behavior Queue") and attach it to the dying part; this least form keeps the
// behaviours in order and owns them (nothing runs them yet). The behaviour stage completes this
// class.

#include "rpg/ai/base/LayerPartAI.h"

#include <cstdint>
#include <vector>

class CEntityBehavior;

class CBehaviorActivity : public CLayerPartAI {
    DECLARE_CLASS_INFO(CBehaviorActivity)

public:
    ~CBehaviorActivity() override;

    // Appends a behaviour the activity then owns; null is ignored.
    void             AddBehavior(CEntityBehavior* behavior);
    std::uint32_t    GetBehaviorCount() const { return static_cast<std::uint32_t>(m_Behaviors.size()); }
    CEntityBehavior* GetBehavior(std::uint32_t index) const  // null past the end
    {
        return index < m_Behaviors.size() ? m_Behaviors[index] : nullptr;
    }

private:
    std::vector<CEntityBehavior*> m_Behaviors;  // "Behavior Queue", owned
};
