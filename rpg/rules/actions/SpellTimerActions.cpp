/*
 * Sets and lifts a per-character hold on casting one spell, and offers a spell's duration to
 * script expressions. Both actions send their character name through ExecuteOnTargets, and
 * ExecuteOnTarget then changes the CSpellCastTimeTracker of a target. A hold is an end time on the
 * game clock, so a duration has to be added to CLayerHolder::GetGameTime() first. The variable
 * calls the same GetSpellDuration that the hold falls back on when it has no expression.
 */
#include "rpg/rules/actions/SpellTimerActions.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/rules/skills/SpellCastTimeTracker.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/holder/LayerHolder.h"

#include <cmath>

namespace {

// Shared by all three classes here. The offset must lead to a 32-bit spell index, which the size
// of 4 matches; a null help leaves the property without help text.
CProperty* SpellProperty(std::uint32_t offset, const char* help)
{
    auto* spell = new CVirtualArrayItemProperty("Spell", offset, 4, 1, &GetSkillDescriptionList(), nullptr, nullptr);
    if (help) spell->SetHelpText(help);
    return spell;
}

// Unlike SpellProperty this sets the help text without a null check, so both callers pass one.
CProperty* CharacterProperty(const char* name, std::uint32_t offset, const char* help)
{
    auto* target = new CTargetNameProperty(name, offset, sizeof(CStr), 1, "$Caster", nullptr);
    target->SetHelpText(help);
    return target;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CResetSpellCastTimerAction, CAction, 1.0f)

void CResetSpellCastTimerAction::RegisterProperties(CClassInfo& info)
{
    using C = CResetSpellCastTimerAction;
    info.AddProperty(SpellProperty(MemberOffset(&C::m_nSpell), "The spell to allow to be cast again"));
    info.AddProperty(CharacterProperty("Character To Reset", MemberOffset(&C::m_Character),
                                       "The character who will be allowed to cast the spell again"));
}

bool CResetSpellCastTimerAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    ExecuteOnTargets(map, m_Character, triggerPart, triggerAI, instigator, 0.0f, nullptr);
    return true;
}

bool CResetSpellCastTimerAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    // A target without a tracker is skipped, and the answer is still true.
    if (CSpellCastTimeTracker* tracker = GetSpellCastTimeTracker(target)) tracker->AllowNow(m_nSpell);
    return true;
}

IMPLEMENT_CLASS_INFO(CDisableRecastingOfSpellForSpellsDuration, CAction, 1.0f)

void CDisableRecastingOfSpellForSpellsDuration::RegisterProperties(CClassInfo& info)
{
    using C = CDisableRecastingOfSpellForSpellsDuration;
    info.AddProperty(SpellProperty(MemberOffset(&C::m_nSpell), "The spell to allow to be cast again"));
    info.AddProperty(CharacterProperty("Character To Disable", MemberOffset(&C::m_Character),
                                       "The character who will NOT be allowed to cast the spell again for a while"));
    // Leaving this empty keeps m_pDuration null, which is what ExecuteOnTarget tests to choose the
    // spell's own duration.
    CProperty* duration = NewOperandProperty("OPTIONAL Duration", MemberOffset(&C::m_pDuration));
    duration->SetHelpText("If the duration expression is left empty, the duration of the spell being disabled will be "
                          "used. If you want to use a different duration (such as the duration of another spell) you "
                          "need to specify an expression that calculates that duration. You may want to use a "
                          "VariableSpellDuration expression");
    info.AddProperty(duration);
}

bool CDisableRecastingOfSpellForSpellsDuration::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI,
                                                        CLayerPart* instigator)
{
    ExecuteOnTargets(map, m_Character, triggerPart, triggerAI, instigator, 0.0f, nullptr);
    return true;
}

bool CDisableRecastingOfSpellForSpellsDuration::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(target);
    // Either way the duration is worked out for the target's profile, not the instigator's, so one
    // action can hold two targets for different times.
    const float duration = m_pDuration ? CExpression::EvaluateOrZero(m_pDuration, profile)
                                       : GetSpellDuration(m_nSpell, profile);
    // A NaN or infinite duration would give an end time that no clock reading could pass, so such
    // a result sets no hold. At game time 100 a duration of 8 asks for a hold until 108.
    if (CSpellCastTimeTracker* tracker = GetSpellCastTimeTracker(target); tracker && std::isfinite(duration))
        tracker->DisableUntil(m_nSpell, CLayerHolder::GetGameTime() + duration);
    return true;
}

IMPLEMENT_CLASS_INFO(CVariableSpellDuration, CVariable, 1.0f)

void CVariableSpellDuration::RegisterProperties(CClassInfo& info)
{
    info.AppendCategory("RPG Variable");
    info.AddProperty(SpellProperty(MemberOffset(&CVariableSpellDuration::m_nSpell), nullptr));
}

bool CVariableSpellDuration::Evaluate(CAICharacterProfile* context, float& result)
{
    // A null context is passed on, not refused, so this variable always reports a value.
    result = GetSpellDuration(m_nSpell, context);
    return true;
}

void CVariableSpellDuration::Explain(CStr& text, const char*, unsigned) const
{
    CSkillDescriptionList&   spells = GetSkillDescriptionList();
    const CSkillDescription* spell = m_nSpell < spells.GetCount() ? spells.GetAt(m_nSpell) : nullptr;
    text.Append(spell ? spell->GetDisplayName().GetText() : CStr("??"));
    text.Append(" Duration");
}
