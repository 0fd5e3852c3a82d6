#pragma once
// CEntityStationaryCharacter
//
// A character that stands where it is (a turret, a shopkeeper behind a counter): it faces where
// it aims, has an upper body, suffers ground damage, never synchronises its aim with its
// movement, and stops walking characters that run into it. Main thread only.

#include "rpg/world/entities/characters/EntityCharacter.h"

class CEntityStationaryCharacter : public CEntityCharacter {
    DECLARE_CLASS_INFO(CEntityStationaryCharacter)

public:
    ~CEntityStationaryCharacter() override { DestroyOwnFields(); }

    // Ground damage, aim no longer synchronised with movement, then the character's update.
    void  UpdateAIs(float timeStep) override;
    float GetFacingAngle() const override { return GetAimingAngle(); }
    bool  HasUpperBody() const override { return true; }
};
