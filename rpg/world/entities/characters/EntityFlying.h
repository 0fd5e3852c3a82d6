#pragma once
// CEntityFlying
//
// A character that flies: it faces where it aims and has an upper body. "Max Acceleration" is
// kept for the flying AIs. Main thread only.

#include "rpg/world/entities/characters/EntityCharacter.h"

class CEntityFlying : public CEntityCharacter {
    DECLARE_CLASS_INFO(CEntityFlying)

public:
    ~CEntityFlying() override { DestroyOwnFields(); }

    float GetFacingAngle() const override { return GetAimingAngle(); }
    bool  HasUpperBody() const override { return true; }
    float GetMaxAcceleration() const { return m_fMaxAcceleration; }

private:
    float m_fMaxAcceleration = 0.0f;  // "Max Acceleration"
};
