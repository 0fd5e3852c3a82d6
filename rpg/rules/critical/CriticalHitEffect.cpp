/*
 * Registers the editable fields of critical-hit effects and of the table rows that choose them,
 * and carries out one row for one roll. A row stores its effect as an index into the shared effect
 * list, so applying it turns that index into an entry, tests the defender against the entry's
 * flags and the hits already applied, and only then acts. The pass flags in the roll decide which
 * actions run, while the output flags are merged on every pass that gets through the tests.
 */
#include "rpg/rules/critical/CriticalHitEffect.h"

#include "rpg/ai/plugins/ContainerForPlugInBehaviors.h"
#include "rpg/ai/skeleton/SkeletonAI.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/rules/critical/CriticalHitRoll.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

IMPLEMENT_CLASS_INFO(CCriticalHitEffect, CObject, 1.0f)

void CCriticalHitEffect::RegisterProperties(CClassInfo& info)
{
    using C = CCriticalHitEffect;
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Display Name", MemberOffset(&C::m_DisplayName),
                                                               sizeof(CLocalizedText), 1, "", nullptr));
    info.AddProperty(new CObjectPointerProperty("Effect To Apply", MemberOffset(&C::m_pEffectToApply), sizeof(CObject*),
                                                1, CContainerForPlugInBehaviors::GetStaticClassInfo(), nullptr,
                                                nullptr));
    // The defaults given here and below match the member initialisers in the class, so keep the
    // two in step when changing one.
    auto* instant = new CBoolProperty("Effect Is Instant", MemberOffset(&C::m_bInstant), 1, 1, true, nullptr);
    instant->SetHelpText("Set to ensure the effect only happens to this particular hit, clear & the effect will last "
                         "until the ActionRemoveCriticalHits is triggered on the character");
    info.AddProperty(instant);
    info.AddProperty(new CBoolProperty("Can't Defend Against Hit", MemberOffset(&C::m_bCannotDefend), 1, 1, false,
                                       nullptr));
    info.AddProperty(new CBoolProperty("Knocks character around", MemberOffset(&C::m_bKnocksAround), 1, 1, true,
                                       nullptr));
    info.AddProperty(new CBoolProperty("Replaces SkeletonAI", MemberOffset(&C::m_bReplacesSkeletonAI), 1, 1, false,
                                       nullptr));
    info.AddProperty(new CBoolProperty("Suppress normal damaged action", MemberOffset(&C::m_bSuppressDamagedAction), 1,
                                       1, true, nullptr));
}

// With three entries, index 2 gives entry 2 and index 7 gives entry 0.
CCriticalHitEffect* CCriticalHitEffectList::GetAtOrFirst(std::uint32_t index)
{
    const std::uint32_t count = GetCount();
    return count == 0 ? nullptr : GetAt(index < count ? index : 0);
}

// The list is built on the first call, which may come from registering the row's "Critical Hit"
// property.
CCriticalHitEffectList& GetCriticalHitEffectList()
{
    static CCriticalHitEffectList list;
    return list;
}

IMPLEMENT_CLASS_INFO(CCriticalHitEffectChance, CObject, 1.0f)

void CCriticalHitEffectChance::RegisterProperties(CClassInfo& info)
{
    using C = CCriticalHitEffectChance;
    // Both bounds start at 0, and since the maximum is excluded such a row matches no dice. A row
    // that should include a dice of 99 needs a maximum of 100.
    info.AddProperty(new CIntProperty("Critical Hit Change Minimum", "%", MemberOffset(&C::m_nMinimum), 4, 1, 0,
                                      nullptr, 0, 100));
    info.AddProperty(new CIntProperty("Critical Hit Change Maximum", "%", MemberOffset(&C::m_nMaximum), 4, 1, 0,
                                      nullptr, 0, 100));
    info.AddProperty(new CVirtualArrayItemProperty("Critical Hit", MemberOffset(&C::m_nCriticalHit), 4, 1,
                                                   &GetCriticalHitEffectList(), nullptr, nullptr));
}

// Every test comes before the first write, so a rejected row leaves both the roll and the defender
// untouched.
void CCriticalHitEffectChance::Apply(CCriticalHitRoll& roll) const
{
    // Widened to a signed type because comparing the unsigned dice directly with a signed bound
    // would turn a negative bound into a huge number.
    const auto dice = static_cast<std::int64_t>(roll.dice);
    // With bounds 10 and 25, dice 10 to 24 pass and 25 is left to another row.
    if (dice < m_nMinimum || dice >= m_nMaximum) return;
    CAICharacterProfile* defender = CAICharacterProfile::GetFromLayerPart(roll.defender);
    if (!defender) return;
    CCriticalHitEffectList& effects = GetCriticalHitEffectList();
    CCriticalHitEffect*     effect = effects.GetAtOrFirst(m_nCriticalHit);
    if (!effect) return;
    // Repeats the fallback of GetAtOrFirst, so the index compared and recorded below names the
    // effect really used, not the row's stale number.
    const std::uint32_t index = m_nCriticalHit < effects.GetCount() ? m_nCriticalHit : 0;
    if (effect->KnocksCharacterAround() && !defender->CanBeKnockedAround()) return;
    if (effect->ReplacesSkeletonAI() && !roll.defender->FindAI(CSkeletonAI::GetStaticClassInfo(), false)) return;
    if (!roll.defender->IsKindOf(CEntityAnimated::GetStaticClassInfo())) return;
    // An effect is never applied twice at once, and at most one instant effect at a time.
    for (const std::uint32_t applied : defender->GetCriticalHitsApplied()) {
        // This also holds for describing. Once an index is among the applied hits, a later call
        // for it stops here, so separate passes must record last.
        if (applied == index) return;
        // A saved index outside the list names no effect.
        const CCriticalHitEffect* other = applied < effects.GetCount() ? effects.GetAt(applied) : nullptr;
        if (effect->IsInstant() && other && other->IsInstant()) return;
    }

    // Appending waits until the loop over the applied hits has ended, so the list isn't changed
    // while it is being walked.
    if (roll.passFlags & CriticalRollRecord) defender->AppendCriticalHit(index);
    if ((roll.passFlags & CriticalRollDescribe) && roll.description) {
        roll.description->AppendChar(' ');
        roll.description->Append(effect->GetDisplayName().GetText());
    }
    if (CContainerForPlugInBehaviors* plugIns = effect->GetEffectToApply()) {
        if (roll.passFlags & CriticalRollSelect) {
            PlugInSelectionRecord selection;
            selection.profile = defender;
            selection.character = roll.defender;
            plugIns->NotifySelected(selection);
        }
        if (roll.passFlags & CriticalRollStrike) {
            CPlugInUseContext strike;
            // An attacker that is missing or not animated gives a null user; the strike still goes
            // ahead.
            strike.user = roll.attacker && roll.attacker->IsKindOf(CEntityAnimated::GetStaticClassInfo()) ? roll.attacker
                                                                                                          : nullptr;
            strike.profile = defender;
            strike.target = roll.defender;
            plugIns->Strike(strike);
        }
    }
    // Merged with OR, so a later row can't clear what an earlier one set. An effect without
    // plug-ins still reaches this point.
    roll.cannotDefend |= effect->CannotBeDefended() ? 1 : 0;
    roll.suppressReaction |= effect->SuppressesDamagedAction() ? 1 : 0;
}
