/*
 * Gives each targeting message its type number, registered on the first call to TypeId and reused
 * afterwards.
 */
#include "rpg/rules/combat/TargetingMessages.h"

std::uint32_t CYouAreBeingTrackedAsATargetMessage::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("CYouAreBeingTrackedAsATargetMessage");
    return id;
}

std::uint32_t CAttemptingToBeAcquiredAsTargetMessage::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("CAttemptingToBeAcquiredAsTargetMessage");
    return id;
}
