#pragma once
// The two holding states. aiStateIdle brakes the car to a stop where it stands, facing along its
// heading; aiStateBlock offers neither spheres nor a target, so the brain holds the car (the
// block manoeuvre's short brake in front of a car closing from behind). Main thread only.

#include "racing/vlai/states/State.h"

class aiStateIdle : public aiState {
public:
    using aiState::aiState;
    void        Enter() override {}
    bool        GetTarget(aiSteerTarget& target) override;
    const char* GetName() const override { return "Idle"; }
};

class aiStateBlock : public aiState {
public:
    using aiState::aiState;
    void        Enter() override {}
    const char* GetName() const override { return "Block"; }
};
