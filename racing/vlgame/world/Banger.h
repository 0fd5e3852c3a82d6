#pragma once
// vlBanger: the least form of a breakable prop of the city: a breakable static of the physics
// level whose type may carry a pane of glass (the texture, the pane's frame relative to the
// prop, its size and texture scales; none for a prop without a pane). Init gives a glass prop
// its pane in the glass manager. A hit whose squared impulse passes mass x threshold squared
// (the banger archetype's impact threshold, 30 for other archetypes) breaks the prop: it
// leaves the level and its pane shatters from the hit point with 0.6 of the hitter's velocity
// (radius 1.5), or in place without a hit (radius 0.5). Reset puts a broken prop back whole at
// its placement, kept to 0.01 m and about 2 pi / 2048 (`vlBangerResetPose`).
// The time since the break is read off the frame timer's game time. The breakable-prop
// manager owns and places bangers; parts, particles, sounds, animation and breaking by force
// fields (which do not reach statics yet) are still to come. Main thread only.

#include "racing/vlgame/world/BangerResetPose.h"
#include "racing/zel/src/phcore/Inst.h"

class gfxTexture;

struct vlBangerGlass {
    const gfxTexture* texture = nullptr;  // borrowed: the prop type's
    Matrix34          frame;              // the pane relative to the prop
    float             width = 1.0f, height = 1.0f;
    float             scaleU = 1.0f, scaleV = 1.0f;
};

class vlBanger : public phInstBreakable {
public:
    static constexpr int   kKind = 3;
    static constexpr float kThreshold = 30.0f;
    int   GetClassType() const override { return kKind; }
    float GetImpactThreshold() const override;
    // Marks the prop broken, shatters its pane and asks the level to take the prop away.
    bool  Break(phImpactList& list, phLevel* level, int& code) override;

    // Keeps the prop's placement (its matrix, set before) as its reset pose and, with a glass
    // type, adds the prop's pane to the glass manager (when there is one).
    void Init(const vlBangerGlass* type);
    // Whole again at its reset pose (the level restores the static itself).
    void Reset();
    // The placement the prop returns to, as its compact pose keeps it.
    Matrix34 GetResetMatrix() const;

    const Matrix34& WorldMatrix() const { return OwnMatrix(); }
    const Vector3&  GetPosition() const { return OwnMatrix().d; }

    // Seconds of game time since the break, while broken.
    float TimeSinceBreak() const;

    const vlBangerGlass* glass = nullptr;  // borrowed: the type's; null for a prop without a pane
    vlBangerResetPose    resetPose;
    bool                 broken = false;
    float                breakTime = 0.0f;  // the frame timer's game time at the break
};
