#pragma once
// The targeting messages of the role-playing rules: a creature tells its target that it tracks
// it (which ends the target's sneaking), and asks a candidate whether it may take it as target
// (a sneaking candidate's profile rolls its sneak skill and clears "allowed" when unnoticed).

#include "rpg/core/shell/messages/Messages.h"

#include <cstdint>

class CLayerPart;

// Sent to its target by a creature that tracks it, once every frame step.
class CYouAreBeingTrackedAsATargetMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    explicit CYouAreBeingTrackedAsATargetMessage(CLayerPart* tracker) : CMessage(TypeId()), m_pTracker(tracker) {}

    CLayerPart* m_pTracker;  // borrowed: for the message's delivery
};

// Asks a candidate whether the acquirer may take it as target; clearing m_bAllowed refuses.
class CAttemptingToBeAcquiredAsTargetMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    CAttemptingToBeAcquiredAsTargetMessage(CLayerPart* acquirer, float factor, std::int32_t sneakAdjustment)
        : CMessage(TypeId()), m_pAcquirer(acquirer), m_fFactor(factor), m_nSneakAdjustment(sneakAdjustment)
    {
    }

    CLayerPart*  m_pAcquirer;         // borrowed: for the message's delivery
    float        m_fFactor;
    std::int32_t m_nSneakAdjustment;  // skill points added to the candidate's sneak skill
    std::uint8_t m_bAllowed = 1;
};
