#pragma once
// aiStateAvoidSST: the slipstream-avoiding personality. On its first query after being entered
// it aims 10 m ahead of the car and 5 m to the side away from the brain's target, at full speed,
// and keeps that target for the rest of the manoeuvre. Without a target it offers nothing and the
// brain holds the car. Main thread only.

#include "racing/vlai/states/State.h"

#include <cstdint>

class aiStateAvoidSST : public aiState {
public:
    using aiState::aiState;

    void        Enter() override { m_pending = 1; }
    bool        GetTarget(aiSteerTarget& target) override;
    const char* GetName() const override { return "AvoidSST"; }

private:
    std::uint8_t  m_pending = 0;
    std::uint8_t  m_haveSidestep = 0;
    aiSteerTarget m_sidestep;
};
