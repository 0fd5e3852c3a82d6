#pragma once
// The targeting variables of the combat formulas, read in a character's statistics: the attack
// accuracy and its complement the attack speed (the targeting window's slider), and the four
// numbers of the body part the character aims at. Without a context they fail and explain
// themselves with "{??}"; without a body part in the list the body-part ones fail too.
//
// Contract: main thread only.

#include "rpg/script/expressions/Expression.h"

class CTargetBodyPart;

class CAttackAccuracyExpression : public CVariable {
    DECLARE_CLASS_INFO(CAttackAccuracyExpression)
public:
    ~CAttackAccuracyExpression() override { DestroyOwnFields(); }
    bool Evaluate(CAICharacterProfile* context, float& result) override;
};

// Also read under its old class name CAttackSpeedExpression.
class CAttackSpeedUISliderExpression : public CVariable {
    DECLARE_CLASS_INFO(CAttackSpeedUISliderExpression)
public:
    ~CAttackSpeedUISliderExpression() override { DestroyOwnFields(); }
    bool Evaluate(CAICharacterProfile* context, float& result) override;
    bool EvaluateAndExplain(CAICharacterProfile* context, float& result, CStr& text, const char* stripWord,
                            unsigned parentPrecedence) override;
};

// One number of the targeted body part; the subclasses name which and how it explains itself.
class CTargetedBodyPartExpression : public CVariable {
    DECLARE_CLASS_INFO(CTargetedBodyPartExpression)
public:
    ~CTargetedBodyPartExpression() override { DestroyOwnFields(); }
    bool Evaluate(CAICharacterProfile* context, float& result) override;
    bool EvaluateAndExplain(CAICharacterProfile* context, float& result, CStr& text, const char* stripWord,
                            unsigned parentPrecedence) override;

protected:
    virtual float       ValueOf(const CTargetBodyPart& part) const = 0;
    virtual const char* Label() const = 0;
};

class CRangedWeaponToHitPenalyForTergetedBodyPartExpression : public CTargetedBodyPartExpression {
    DECLARE_CLASS_INFO(CRangedWeaponToHitPenalyForTergetedBodyPartExpression)
protected:
    float       ValueOf(const CTargetBodyPart& part) const override;
    const char* Label() const override { return "RangedWeaponToHitPenalyForTergetedBodyPart"; }
};

class CRangedWeaponCriticalHitBonusForTergetedBodyPartExpression : public CTargetedBodyPartExpression {
    DECLARE_CLASS_INFO(CRangedWeaponCriticalHitBonusForTergetedBodyPartExpression)
protected:
    float       ValueOf(const CTargetBodyPart& part) const override;
    const char* Label() const override { return "RangedWeaponCriticalHitBonusForTergetedBodyPart"; }
};

class CMeleeWeaponToHitPenalyForTergetedBodyPartExpression : public CTargetedBodyPartExpression {
    DECLARE_CLASS_INFO(CMeleeWeaponToHitPenalyForTergetedBodyPartExpression)
protected:
    float       ValueOf(const CTargetBodyPart& part) const override;
    const char* Label() const override { return "MeleeWeaponToHitPenalyForTargetedBodyPart"; }
};

class CMeleeWeaponCriticalHitBonusForTergetedBodyPartExpression : public CTargetedBodyPartExpression {
    DECLARE_CLASS_INFO(CMeleeWeaponCriticalHitBonusForTergetedBodyPartExpression)
protected:
    float       ValueOf(const CTargetBodyPart& part) const override;
    const char* Label() const override { return "MeleeWeaponCriticalHitBonusForTargetedBodyPart"; }
};
