#pragma once
// CEntityAnimatedUpperBody
//
// A character's upper body, drawn as a child of the character and turned to where the character
// aims while the legs follow the movement: its facing is the outermost parent's aim, or the
// parent's facing during its own update when the parent synchronises aim and movement; 0 under a
// parent that is no animated entity. Main thread only.

#include "rpg/world/entities/animated/EntityAnimated.h"

class CEntityAnimatedUpperBody : public CEntityAnimated {
    DECLARE_CLASS_INFO(CEntityAnimatedUpperBody)

public:
    ~CEntityAnimatedUpperBody() override { DestroyOwnFields(); }

    void  UpdateAIs(float timeStep) override;
    float GetFacingAngle() const override;

private:
    bool m_bInOwnUpdate = false;
};
