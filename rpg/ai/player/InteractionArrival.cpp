/*
 * ArriveAtTarget passes through guards and side effects in a fixed order: checks that skip or end
 * the arrival, the trigger flag, sneaking and trap search, the lock, and a last look at the
 * character's target before an attack or the specifier's action starts. It works through the
 * controller interface, which owns the interaction, so a pointer to the interaction is dead after
 * a call that clears it. ForgetTriggeredInteraction serves the path that does not fight.
 */
#include "rpg/ai/player/InteractionArrival.h"

#include "rpg/ai/player/Interaction.h"
#include "rpg/ai/search/SearchForTrapsAndSecrets.h"
#include "rpg/ai/skeleton/SkeletonAI.h"
#include "rpg/ai/skeleton/SkeletonTransition.h"
#include "rpg/content/dialog/DialogTreeInProgress.h"
#include "rpg/content/interaction/AIInteractionKind.h"
#include "rpg/content/interaction/GoToCombat.h"
#include "rpg/content/interaction/LockPicking.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/parts/LayerPart.h"

namespace {

// Deletes the interaction through the controller, so callers return at once and do not read it
// again.
void EndInteraction(CInteractionArrivalController& controller, CLayerPart& character)
{
    controller.SetInteraction(nullptr);
    character.SetTarget(nullptr);
    controller.GetSkeleton().ChangeState(&character, SkeletonState::kInvestigate);
}

CAIInteractionSpecifier* SpecifierOf(const CInteraction& interaction)
{
    // The primary slot wins and the secondary is the fallback, the same preference by which the
    // object is chosen.
    return interaction.GetPrimarySpecifier() ? interaction.GetPrimarySpecifier() : interaction.GetSecondarySpecifier();
}

bool IsForcedFight(const CInteraction& interaction, const CAIInteractionSpecifier& specifier)
{
    return interaction.m_bForceAttack && specifier.GetFightWhenAttackIsForced();
}

}  // namespace

void ArriveAtTarget(CInteractionArrivalController& controller, CLayerPart& character)
{
    CInteraction* interaction = controller.GetInteractionInProgress();
    if (!interaction) return;
    CLayerPart* object =
        interaction->GetPrimaryObject() ? interaction->GetPrimaryObject() : interaction->GetSecondaryObject();
    // This return comes before the trigger flag is set, so an arrival can still be handled once
    // the dialogue is over.
    if (!object || IsNpcInDialog(object)) return;
    // In the secondary mode a dummy target passes on, as a location-based attack may be aimed at
    // it.
    if (controller.IsDummyTarget(object) && interaction->m_nMode == CInteraction::kPrimaryWeapon) {
        EndInteraction(controller, character);
        return;
    }
    // Set before the steps below because ForgetTriggeredInteraction acts on a triggered
    // interaction alone.
    interaction->m_bSpecifierTriggered = 1;
    CAIInteractionSpecifier* specifier = SpecifierOf(*interaction);
    if (!specifier) return;

    if (CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(&character)) {
        // Sneaking is tested before the next line can end it; the other way round, a forced attack
        // out of sneaking could go unnoticed.
        if (profile->IsSneaking() && IsForcedFight(*interaction, *specifier)) GoToCombat(object);
        if (specifier->GetCancelsSneaking() && !specifier->GetFightWhenClose()) profile->StopSneaking();
    }
    if (specifier->GetCancelsSearchingForTraps()) CAISearchForTrapsAndSecrets::StopSearching(&character);
    SFloatPoint characterAt, objectAt;
    character.GetMapPosition(characterAt);
    object->GetMapPosition(objectAt);
    controller.RememberArrivalPositions(characterAt, objectAt);

    if (specifier->IsLocked() && TryLock(*object, *specifier, character) == ELockAttempt::kStaysClosed) {
        EndInteraction(controller, character);
        return;
    }
    if (CEntityCharacter* picker = AsCharacter(&character); picker && IsTryingToPickLock(*picker))
        SetTryingToPickLock(*picker, false);
    // The steps above may have changed or cleared the target, so it is compared again before
    // anything is done to the object.
    if (character.GetTarget() != object) {
        EndInteraction(controller, character);
        return;
    }

    const bool fight = specifier->GetFightWhenClose() || interaction->m_bLocationBased ||
                       IsForcedFight(*interaction, *specifier);
    if (!fight) {
        // The fight decision and the specifier were read beforehand, so nothing below needs the
        // interaction.
        ForgetTriggeredInteraction(controller);  // may delete the interaction
        if (!specifier->IsBusyTalking()) specifier->Interact(object, &character);
        return;
    }
    CSkeletonAI& skeleton = controller.GetSkeleton();
    // A character already in the Attack state is left there, without firing the transitions again.
    if (skeleton.GetState() == SkeletonState::kAttack) return;
    skeleton.FireTransitions(&character, SkeletonState::kAny, SkeletonState::kTargetAcquired, object);
    if (!specifier->IsBusyTalking()) skeleton.ChangeState(&character, SkeletonState::kAttack);
}

void ForgetTriggeredInteraction(CInteractionArrivalController& controller)
{
    const CInteraction* interaction = controller.GetInteractionInProgress();
    if (!interaction || !interaction->m_bSpecifierTriggered) return;
    if (const CAIInteractionSpecifier* specifier = SpecifierOf(*interaction))
        if (IsForcedFight(*interaction, *specifier) || !specifier->GetForgetOnceTriggered()) return;
    // A button still held from the triggering click would otherwise start a new interaction
    // straight away.
    controller.BlockInputUntilButtonsReleased();
    controller.SetInteraction(nullptr);
}
