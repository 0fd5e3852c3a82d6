#pragma once
// CPointWeaponAtTargetEntityBehavior: turns a movable entity's aiming angle toward its target at
// the turn speed of its model, measured from where its weapon discharges. It never ends by
// itself: the attack AI that embeds it stops updating it. Also found under its older class name
// "CTurnToTargetEntityBehavior".
//
// Also here, the payload-free messages of shooting: CShootEntitySequenceBeginMessage (a shot's
// animation has begun) and CSkeletonUpdatedMessage (sent to the game object once a skeleton
// has been posed). Main thread only.

#include "rpg/core/shell/messages/Messages.h"
#include "rpg/world/behaviors/EntityBehavior.h"

#include <cstdint>

class CLayerPart;

class CPointWeaponAtTargetEntityBehavior : public CEntityBehavior {
    DECLARE_CLASS_INFO(CPointWeaponAtTargetEntityBehavior)

public:
    ~CPointWeaponAtTargetEntityBehavior() override { DestroyOwnFields(); }

    // Always true; turns by at most the model's turn speed x the time step, and not at all
    // within 0.1 degree of the target.
    bool Update(float timeStep, CEntityAnimated* entity) override;
};

// The angle from the entity's aiming direction to the target, in -pi..pi, seen from the
// entity's weapon discharge point.
float GetAimErrorToPart(CEntityAnimated& entity, const CLayerPart& target);

class CShootEntitySequenceBeginMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    CShootEntitySequenceBeginMessage() : CMessage(TypeId()) {}
};

class CSkeletonUpdatedMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    CSkeletonUpdatedMessage() : CMessage(TypeId()) {}
};
