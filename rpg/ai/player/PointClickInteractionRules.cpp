#include "rpg/ai/player/PointClickInteractionRules.h"

#include "rpg/content/AIInteractionKind.h"
#include "rpg/core/objects/NamedResourceList.h"
#include "rpg/screens/common/AnimatedCursor.h"

namespace {

// The name of an animated-cursor list entry; entry 0 stands for "no cursor of the type's own".
const char* CursorName(std::uint32_t index)
{
    if (index == 0) return nullptr;
    CNamedResourceList<CMouseAnimatedCursor>& list = GetAnimatedCursorList();
    return index < list.GetCount() ? list.GetItemName(index) : nullptr;
}

}  // namespace

SInteractionRules GetInteractionRules(const CAIInteractionSpecifier* specifier)
{
    if (!specifier) return {};
    SInteractionRules rules;
    rules.fightWhenClose = specifier->GetFightWhenClose();
    rules.fightWhenAttackIsForced = specifier->GetFightWhenAttackIsForced();
    rules.needExplicitDownclick = specifier->GetNeedExplicitDownclick();
    rules.neverTrySecondaryInteract = specifier->GetNeverTrySecondaryInteract();
    rules.holdFocusUntilDownclick = specifier->GetHoldFocusUntilDownclick();
    rules.cancelsSearchingForTraps = specifier->GetCancelsSearchingForTraps();
    rules.allowInteractIfHasTarget = specifier->m_bAllowInteractIfHasTarget != 0;
    rules.cursor = CursorName(specifier->GetCursor());
    rules.forceAttackCursor = CursorName(specifier->GetForceAttackCursor());
    rules.lockPickCursor = CursorName(specifier->GetLockPickCursor());
    rules.unlockCursor = CursorName(specifier->GetUnlockCursor());
    rules.xRadius = specifier->m_fXRadius;
    rules.yxRatio = specifier->m_fYXRatio;
    rules.attackerRangeModifier = specifier->m_fAttackerRangeModifier;
    return rules;
}
