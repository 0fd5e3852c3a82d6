#pragma once
// The role-playing expression variables: CVariableCharacterAttribute,
// CVariableDerivedCharacterAttribute, CVariableCharacterLevel, CExpressionManaRemaining,
// CExpressionHitPointsRemaining, CExpressionHealthPercent, CIsGender, CHasTrait,
// CHasPerkExpression (CVariableSkill and CIsRace have files of their own).
//
// Each reads the character whose profile is the context; without one it fails, except that
// while the client-sheet flag is set (the skills screen explaining a requirement on a player's
// machine) CHasTrait and CHasPerkExpression, like CVariableSkill, answer from this machine's copy
// of the character sheet. Membership tests give -1 for true and 0 for false; an empty list is
// false. Descriptions name the listed entries: "HasTrait(Gifted,Brave)".
//
// Contract: main thread only.

#include "rpg/content/profile/ProfileArray.h"
#include "rpg/script/expressions/Expression.h"

#include <cstdint>

// While set, skill, trait and perk variables read the local character sheet.
bool IsClientSheetFlagSet();
void SetClientSheetFlag(bool on);

// Appends the class's short name, then the listed entries' names in parentheses.
void ExplainMembership(const CExpression& expression, const TProfileArray<std::uint32_t>& entries,
                       CStr (*nameOf)(std::uint32_t), CStr& text, const char* stripWord);

class CVariableCharacterAttribute : public CVariable {
    DECLARE_CLASS_INFO(CVariableCharacterAttribute)
public:
    ~CVariableCharacterAttribute() override { DestroyOwnFields(); }
    // With the limits: never below 1; without: the raw sum.
    bool Evaluate(CAICharacterProfile* context, float& result) override;
    bool EvaluateAndExplain(CAICharacterProfile* context, float& result, CStr& text, const char* stripWord,
                            unsigned parentPrecedence) override;
    void Explain(CStr& text, const char* stripWord, unsigned parentPrecedence) const override;

private:
    std::uint32_t m_nAttribute = 0;           // "Character Attribute"
    std::uint8_t  m_bEnforceLimits = 1;       // "Enforce Value Range Limits"
};

class CVariableDerivedCharacterAttribute : public CVariable {
    DECLARE_CLASS_INFO(CVariableDerivedCharacterAttribute)
public:
    ~CVariableDerivedCharacterAttribute() override { DestroyOwnFields(); }
    bool Evaluate(CAICharacterProfile* context, float& result) override;
    bool EvaluateAndExplain(CAICharacterProfile* context, float& result, CStr& text, const char* stripWord,
                            unsigned parentPrecedence) override;
    void Explain(CStr& text, const char* stripWord, unsigned parentPrecedence) const override;
    // The derived attribute it reads (an index into the derived attribute list).
    std::uint32_t GetAttribute() const { return m_nAttribute; }

private:
    std::uint32_t m_nAttribute = 0;  // "Character Attribute"
};

class CVariableCharacterLevel : public CVariable {
    DECLARE_CLASS_INFO(CVariableCharacterLevel)
public:
    bool Evaluate(CAICharacterProfile* context, float& result) override;
    void Explain(CStr& text, const char* stripWord, unsigned parentPrecedence) const override;
};

class CExpressionManaRemaining : public CExpression {
    DECLARE_CLASS_INFO(CExpressionManaRemaining)
public:
    bool Evaluate(CAICharacterProfile* context, float& result) override;
};

// Fails when the character's entity is no destructable entity.
class CExpressionHitPointsRemaining : public CExpression {
    DECLARE_CLASS_INFO(CExpressionHitPointsRemaining)
public:
    bool Evaluate(CAICharacterProfile* context, float& result) override;
};

class CExpressionHealthPercent : public CExpression {
    DECLARE_CLASS_INFO(CExpressionHealthPercent)
public:
    bool Evaluate(CAICharacterProfile* context, float& result) override;
};

class CIsGender : public CExpression {
    DECLARE_CLASS_INFO(CIsGender)
public:
    ~CIsGender() override { DestroyOwnFields(); }
    bool Evaluate(CAICharacterProfile* context, float& result) override;
    void Explain(CStr& text, const char* stripWord, unsigned parentPrecedence) const override;

private:
    TProfileArray<std::uint32_t> m_AcceptableGenders;  // "Acceptable Genders"
};

// Ordinary and racial traits alike (the sheet's racial traits are not searched).
class CHasTrait : public CExpression {
    DECLARE_CLASS_INFO(CHasTrait)
public:
    ~CHasTrait() override { DestroyOwnFields(); }
    bool Evaluate(CAICharacterProfile* context, float& result) override;
    void Explain(CStr& text, const char* stripWord, unsigned parentPrecedence) const override;

private:
    TProfileArray<std::uint32_t> m_TraitsToCheckFor;  // "Traits To Check For"
};

class CHasPerkExpression : public CExpression {
    DECLARE_CLASS_INFO(CHasPerkExpression)
public:
    ~CHasPerkExpression() override { DestroyOwnFields(); }
    bool Evaluate(CAICharacterProfile* context, float& result) override;
    void Explain(CStr& text, const char* stripWord, unsigned parentPrecedence) const override;

private:
    TProfileArray<std::uint32_t> m_PerksToCheckFor;  // "Perks To Check For"
};
