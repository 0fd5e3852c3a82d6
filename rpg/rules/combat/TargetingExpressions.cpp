/*
 * Lets combat formulas read a character's targeting choices as numbers. Each variable takes the
 * profile as its context, gets the value through the functions of TargetBodyPart, and reports
 * failure by returning false with the result untouched. The body-part variables share one Evaluate
 * and one EvaluateAndExplain in their abstract base, and each subclass supplies just the getter
 * and the label.
 */
#include "rpg/rules/combat/TargetingExpressions.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/rules/combat/TargetBodyPart.h"

namespace {

// "<label>{<value>}", or "<label>{??}" when nothing was evaluated.
bool ExplainAs(const char* label, bool evaluated, float value, CStr& text)
{
    // Appends to whatever the text already holds, so explanations can be strung together. The flag
    // is returned unchanged for the caller to pass on.
    text.Append(label);
    text.AppendChar('{');
    if (evaluated) AppendValue(text, value);
    else text.Append("??");
    text.AppendChar('}');
    return evaluated;
}

void TargetingCategory(CClassInfo& info) { info.AppendCategory("RPG Variable/Targeting"); }

}  // namespace

IMPLEMENT_CLASS_INFO(CAttackAccuracyExpression, CVariable, 1.0f)
void CAttackAccuracyExpression::RegisterProperties(CClassInfo& info) { TargetingCategory(info); }

bool CAttackAccuracyExpression::Evaluate(CAICharacterProfile* context, float& result)
{
    if (!context) return false;
    result = GetAttackAccuracy(*context);
    return true;
}

IMPLEMENT_CLASS_INFO(CAttackSpeedUISliderExpression, CVariable, 1.0f)
void CAttackSpeedUISliderExpression::RegisterProperties(CClassInfo& info)
{
    TargetingCategory(info);
    info.AddAlias("CAttackSpeedExpression");
}

bool CAttackSpeedUISliderExpression::Evaluate(CAICharacterProfile* context, float& result)
{
    if (!context) return false;
    // Accuracy is held within 0 to 1, so the speed is too: an accuracy of 0.25 gives a speed of
    // 0.75.
    result = 1.0f - GetAttackAccuracy(*context);
    return true;
}

bool CAttackSpeedUISliderExpression::EvaluateAndExplain(CAICharacterProfile* context, float& result, CStr& text,
                                                        const char*, unsigned)
{
    // Evaluated first: the result read as a sibling argument of the call could be the old value.
    const bool evaluated = Evaluate(context, result);
    return ExplainAs("AttackSpeedUISlider", evaluated, result, text);
}

// Abstract because ValueOf and Label are pure virtual; only the subclasses can be created.
IMPLEMENT_ABSTRACT_CLASS_INFO(CTargetedBodyPartExpression, CVariable, 1.0f)
void CTargetedBodyPartExpression::RegisterProperties(CClassInfo& info) { TargetingCategory(info); }

bool CTargetedBodyPartExpression::Evaluate(CAICharacterProfile* context, float& result)
{
    // The context is tested here because GetTargetedBodyPart accepts a null profile and would
    // answer with the default part instead of failing.
    const CTargetBodyPart* part = context ? GetTargetedBodyPart(context) : nullptr;
    if (!part) return false;
    result = ValueOf(*part);
    return true;
}

bool CTargetedBodyPartExpression::EvaluateAndExplain(CAICharacterProfile* context, float& result, CStr& text,
                                                     const char*, unsigned)
{
    const bool evaluated = Evaluate(context, result);
    return ExplainAs(Label(), evaluated, result, text);
}

// Getter must be a const member of CTargetBodyPart that takes no arguments. RegisterProperties
// stays empty, as the base class registers the category.
#define TARGETED_BODY_PART_EXPRESSION(Class, Getter)                                                 \
    IMPLEMENT_CLASS_INFO(Class, CTargetedBodyPartExpression, 1.0f)                                  \
    void  Class::RegisterProperties(CClassInfo&) {}                                                  \
    float Class::ValueOf(const CTargetBodyPart& part) const { return part.Getter(); }

// A further variable needs its class and Label in the header as well as a line here. Labels are
// written out there, not derived from the class name, and the two can differ in spelling.
TARGETED_BODY_PART_EXPRESSION(CRangedWeaponToHitPenalyForTergetedBodyPartExpression, GetRangedToHitPenalty)
TARGETED_BODY_PART_EXPRESSION(CRangedWeaponCriticalHitBonusForTergetedBodyPartExpression, GetRangedCriticalHitBonus)
TARGETED_BODY_PART_EXPRESSION(CMeleeWeaponToHitPenalyForTergetedBodyPartExpression, GetMeleeToHitPenalty)
TARGETED_BODY_PART_EXPRESSION(CMeleeWeaponCriticalHitBonusForTergetedBodyPartExpression, GetMeleeCriticalHitBonus)
