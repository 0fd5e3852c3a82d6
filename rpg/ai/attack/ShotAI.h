#pragma once
// CShotAI, CTurnToBounceDirAI, CPassThroughShooterAI, CExplodeOnImpact
//
// The AIs that make an entity a shot. CShotAI itself has no behaviour: other AIs ask whether a
// part carries one (FindAI) to tell shots from other parts. The others answer the collision
// messages of the shot they ride on: a bouncing laser collides only with its shooter and turns
// its picture to the way it bounced; a pass-through shot ignores its shooter and the shooter's
// other shots; an exploding shot ends where it hits, taking its maximum hit points as
// "Unavoidable" damage (dying at once without any).
//
// A shot's shooter is its "Debug/Created By"; parts that are no animated entities have none.
// Flyweights: one instance may serve every shot of a model. Main thread only.

#include "rpg/ai/base/FlyweightLayerPartAI.h"

class CShotAI : public CFlyweightLayerPartAI {
    DECLARE_CLASS_INFO(CShotAI)

public:
    ~CShotAI() override { DestroyOwnFields(); }

    // The part's shooter; null for none or a part that records none.
    static CLayerPart* GetShooter(CLayerPart* part);
    // Whether the part carries a CShotAI or a derived AI.
    static bool IsShot(const CLayerPart* part);
};

class CTurnToBounceDirAI : public CShotAI {
    DECLARE_CLASS_INFO(CTurnToBounceDirAI)

public:
    ~CTurnToBounceDirAI() override { DestroyOwnFields(); }
    bool HandleMessage(CLayerPart* part, CMessage* message) override;
};

class CPassThroughShooterAI : public CShotAI {
    DECLARE_CLASS_INFO(CPassThroughShooterAI)

public:
    ~CPassThroughShooterAI() override { DestroyOwnFields(); }
    bool HandleMessage(CLayerPart* part, CMessage* message) override;
};

// Passes its shooter like its parent, then explodes on what it hits.
class CExplodeOnImpact : public CPassThroughShooterAI {
    DECLARE_CLASS_INFO(CExplodeOnImpact)

public:
    ~CExplodeOnImpact() override { DestroyOwnFields(); }
    bool HandleMessage(CLayerPart* part, CMessage* message) override;
};
