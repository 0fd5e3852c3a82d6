#pragma once
// aiStateAttack: drives at the brain's target obstacle. The argument's bits choose the manoeuvre:
// 2 ram and 8 fishtail (beside the target off the racer's race line, until the controller's test
// says the manoeuvre is over), 4, 16 and 256 the nudge, block and alongside offsets of the police,
// 32 and 64 the police stop (a warning, and a detain of a slow player); head-on targets are met
// where they will be; anything else is a plain pursuit of where the target will be in a second.
// Without a target (or an owner to look it up) the state offers nothing. Main thread only.

#include "racing/vlai/states/State.h"

#include <cstdint>

class aiStateAttack : public aiState {
public:
    using aiState::aiState;

    void        Enter() override;
    bool        GetTarget(aiSteerTarget& target) override;
    const char* GetName() const override { return "Attack"; }
    bool        IsFreeDriving() const override { return true; }
    bool        WantsToEnd() const override { return m_finished != 0; }

    float OffsetLength() const { return m_offsetLength; }

private:
    std::uint8_t m_finished = 0;
    float        m_offsetLength = 1.0f;
};
