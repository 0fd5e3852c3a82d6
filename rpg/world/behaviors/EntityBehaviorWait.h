#pragma once
// Timed behaviours: waiting a number of seconds, and fading the entity in or out over them
// (through its fade factor 1; the entity is hidden while the factor is 0). The elapsed time is
// kept and never reset, so a behaviour begun again does not wait again.

#include "rpg/world/behaviors/EntityBehavior.h"

#include <cstdint>

class CEntityBehaviorWait : public CEntityBehavior {
    DECLARE_CLASS_INFO(CEntityBehaviorWait)

public:
    ~CEntityBehaviorWait() override { DestroyOwnFields(); }

    bool Update(float timeStep, CEntityAnimated* entity) override;

    void  SetNumSeconds(float seconds) { m_fNumSeconds = seconds; }
    float GetSecondsElapsed() const { return m_fSecondsElapsed; }

protected:
    float m_fNumSeconds     = 1.0f;  // "Num Seconds"
    float m_fSecondsElapsed = 0.0f;  // "Seconds Have Transitioned"
};

namespace TransitionDirection {
constexpr std::uint32_t kIn  = 0;
constexpr std::uint32_t kOut = 1;
}  // namespace TransitionDirection

class CEntityBehaviorTransition : public CEntityBehaviorWait {
    DECLARE_CLASS_INFO(CEntityBehaviorTransition)

public:
    ~CEntityBehaviorTransition() override { DestroyOwnFields(); }

    void SetDirection(std::uint32_t direction) { m_nDirection = direction; }

protected:
    std::uint32_t m_nDirection = TransitionDirection::kIn;  // "Transition In Or Out"
};

class CEntityBehaviorFade : public CEntityBehaviorTransition {
    DECLARE_CLASS_INFO(CEntityBehaviorFade)

public:
    ~CEntityBehaviorFade() override { DestroyOwnFields(); }

    bool Update(float timeStep, CEntityAnimated* entity) override;
};
