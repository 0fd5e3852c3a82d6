/*
 * Copies a specifier's switches, cursor names and radii into one plain struct, so that the click
 * and hover code can ask for the rules without touching the specifier's many getters.
 */
#include "rpg/ai/player/PointClickInteractionRules.h"

#include "rpg/content/interaction/AIInteractionKind.h"
#include "rpg/screens/common/AnimatedCursor.h"

SInteractionRules GetInteractionRules(const CAIInteractionSpecifier* specifier)
{
    // The struct's defaults apply here, which means allowInteractIfHasTarget is true while the
    // other switches are false.
    if (!specifier) return {};
    SInteractionRules rules;
    rules.fightWhenClose = specifier->GetFightWhenClose();
    rules.fightWhenAttackIsForced = specifier->GetFightWhenAttackIsForced();
    rules.needExplicitDownclick = specifier->GetNeedExplicitDownclick();
    rules.neverTrySecondaryInteract = specifier->GetNeverTrySecondaryInteract();
    rules.holdFocusUntilDownclick = specifier->GetHoldFocusUntilDownclick();
    rules.cancelsSearchingForTraps = specifier->GetCancelsSearchingForTraps();
    rules.allowInteractIfHasTarget = specifier->m_bAllowInteractIfHasTarget != 0;
    // ChooseHoverCursor tests these names for null before using them, so a type may do without any
    // of them.
    rules.cursor = GetAnimatedCursorName(specifier->GetCursor());
    rules.forceAttackCursor = GetAnimatedCursorName(specifier->GetForceAttackCursor());
    rules.lockPickCursor = GetAnimatedCursorName(specifier->GetLockPickCursor());
    rules.unlockCursor = GetAnimatedCursorName(specifier->GetUnlockCursor());
    rules.xRadius = specifier->m_fXRadius;
    rules.yxRatio = specifier->m_fYXRatio;
    rules.attackerRangeModifier = specifier->m_fAttackerRangeModifier;
    return rules;
}
