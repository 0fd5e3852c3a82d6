#pragma once
// CCharacterModifier and its kinds CCharacterModifierAttribute,
// CCharacterModifierDerivedAttribute, CCharacterModifierSkill, CGiveFreeSkillUpgradeAction
//
// A scripted change of one statistic of a character by an amount expression, either absolute
// or as a percent of the statistic's current value. Permanent changes move the base value (the
// skill triple, or the permanent modifier of an attribute or derived attribute); temporary ones
// add to the temporary modifier. A modifier that does not allow accumulation counts only by the
// change of the strongest bonus and penalty of its statistic (RegisterNonAccumulating,
// kind code 0 attribute, 1 derived attribute, 2 skill). Removals (sign -1) are skipped while the
// profile clears its temporary state, which empties those stores itself. Amounts of skills and
// attributes are whole numbers (nearest, ties to even); a derived attribute keeps fractions when
// its definition allows them. CGiveFreeSkillUpgradeAction instead raises its skill as a purchase
// of the amount in skill points would, whatever the sign. ApplyModifiers runs a list of them for
// the actions and plug-ins that hold modifiers, and writes each change of half a point or more
// to the character's event log ("Temporary +2 modifier to Strength"), unless the change is to a
// derived attribute shown nowhere or the profile is rebuilding its modifiers.
//
// Contract: the modifier owns its amount expression. A statistic index past the end of the
// profile's arrays changes nothing. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CAICharacterProfile;
class CExpression;

class CCharacterModifier : public CObject {
    DECLARE_CLASS_INFO(CCharacterModifier)

public:
    ~CCharacterModifier() override { DestroyOwnFields(); }

    // Reads the older line "Amount of modification" (any case), a number, as a constant amount
    // that replaces the amount expression.
    void ReadCustomProperties(const char* name, const char* value, CFileStream* stream) override;

    // The current value of the statistic on the profile.
    virtual float GetCurrentValue(CAICharacterProfile& profile) = 0;
    // The statistic's display name.
    virtual void  GetStatName(CStr& out) const = 0;
    // Whether a change is written to the event log.
    virtual bool  ShouldReport() const { return true; }
    // False: amounts are rounded to whole numbers.
    virtual bool  IsFractional() const { return false; }
    // Adds (sign +1) or removes (sign -1) the modification on the target; `description` names
    // the modification of the owning action or plug-in.
    virtual void  Apply(CAICharacterProfile* context, CAICharacterProfile& target, float sign, const char* description,
                        bool permanent);
    // "Strength +5% (attribute)": the statistic, the amount expression and the kind.
    void GetDescription(CStr& out, const char* word) const override;

    // The amount (the expression in the context profile, 0 when it cannot be evaluated; as a
    // percent of the target's current value when set; rounded unless fractional). Also kept as
    // the last computed amount.
    float ComputeAmount(CAICharacterProfile* context, CAICharacterProfile& target);
    // The event-log line of the change just applied.
    void  ReportChange(float amount, CAICharacterProfile& target, float sign, bool permanent);

    float GetLastAmount() const       { return m_fLastAmount; }
    // Replaces the amount expression (owned; the old one is destroyed) and the percent flag.
    void  SetAmount(CExpression* amount, bool percent);
    bool  AllowsAccumulation() const  { return m_bAllowAccumulation != 0; }
    std::uint32_t GetStat() const     { return m_nStat; }

protected:
    // The kind code of the non-accumulating bookkeeping.
    virtual std::int32_t GetKindCode() const = 0;
    virtual const char*  GetKindSuffix() const = 0;
    virtual void ChangePermanent(CAICharacterProfile& target, float amount) = 0;
    virtual void ChangeTemporary(CAICharacterProfile& target, float amount) = 0;

    std::uint32_t m_nStat = 0;  // the kind's statistic reference, a list index
    float         m_fLastAmount = 0.0f;  // not saved

private:
    CExpression* m_pAmount            = nullptr;  // "Modification Amount", owned
    std::uint8_t m_bPercent           = 0;        // "Modification amount is a percent"
    std::uint8_t m_bAllowAccumulation = 1;        // "Allow Accumulation"
};

class CCharacterModifierAttribute : public CCharacterModifier {
    DECLARE_CLASS_INFO(CCharacterModifierAttribute)

public:
    ~CCharacterModifierAttribute() override { DestroyOwnFields(); }
    float GetCurrentValue(CAICharacterProfile& profile) override;
    void  GetStatName(CStr& out) const override;

protected:
    std::int32_t GetKindCode() const override { return 0; }
    const char*  GetKindSuffix() const override { return " (attribute)"; }
    void ChangePermanent(CAICharacterProfile& target, float amount) override;
    void ChangeTemporary(CAICharacterProfile& target, float amount) override;
};

class CCharacterModifierDerivedAttribute : public CCharacterModifier {
    DECLARE_CLASS_INFO(CCharacterModifierDerivedAttribute)

public:
    ~CCharacterModifierDerivedAttribute() override { DestroyOwnFields(); }
    float GetCurrentValue(CAICharacterProfile& profile) override;
    void  GetStatName(CStr& out) const override;
    bool  ShouldReport() const override;
    bool  IsFractional() const override;

protected:
    std::int32_t GetKindCode() const override { return 1; }
    const char*  GetKindSuffix() const override { return " (derived attribute)"; }
    void ChangePermanent(CAICharacterProfile& target, float amount) override;
    void ChangeTemporary(CAICharacterProfile& target, float amount) override;
};

class CCharacterModifierSkill : public CCharacterModifier {
    DECLARE_CLASS_INFO(CCharacterModifierSkill)

public:
    ~CCharacterModifierSkill() override { DestroyOwnFields(); }
    float GetCurrentValue(CAICharacterProfile& profile) override;
    void  GetStatName(CStr& out) const override;

protected:
    std::int32_t GetKindCode() const override { return 2; }
    const char*  GetKindSuffix() const override { return " (skill)"; }
    void ChangePermanent(CAICharacterProfile& target, float amount) override;
    void ChangeTemporary(CAICharacterProfile& target, float amount) override;
};

// Raises the skill as a purchase of the amount in skill points would (Apply ignores the sign,
// permanence and accumulation), taking none of the character's unspent points.
class CGiveFreeSkillUpgradeAction : public CCharacterModifierSkill {
    DECLARE_CLASS_INFO(CGiveFreeSkillUpgradeAction)

public:
    ~CGiveFreeSkillUpgradeAction() override { DestroyOwnFields(); }
    void Apply(CAICharacterProfile* context, CAICharacterProfile& target, float sign, const char* description,
               bool permanent) override;
};

// Runs each modifier of the list in order (null entries skipped): a permanent and
// non-accumulating one is a script error and skipped; the others are applied and reported.
void ApplyModifiers(CObject* const* modifiers, std::uint32_t count, CAICharacterProfile* context,
                    CAICharacterProfile& target, float sign, const char* description, bool permanent);
