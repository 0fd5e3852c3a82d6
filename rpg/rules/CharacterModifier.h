#pragma once
// CCharacterModifier and its kinds CCharacterModifierAttribute,
// CCharacterModifierDerivedAttribute, CCharacterModifierSkill (least form)
//
// A scripted change of one statistic of a character by an amount expression, either absolute
// or as a percent of the statistic's current value. Permanent changes move the base value (the
// skill triple, or the permanent modifier of an attribute or derived attribute); temporary ones
// add to the temporary modifier. A modifier that does not allow accumulation counts only by the
// change of the strongest bonus and penalty of its statistic (ChangeNonAccumulatingModifier,
// kind code 0 attribute, 1 derived attribute, 2 skill). Removals (sign -1) are skipped while the
// profile clears its temporary state, which empties those stores itself. Amounts of skills and
// attributes are whole numbers (nearest, ties to even); a derived attribute keeps fractions when
// its definition allows them. The actions and plug-in that hold modifiers, and the event-log
// report of a change, belong to the rules subsystem, which completes this family.
//
// Contract: the modifier owns its amount expression. A statistic index past the end of the
// profile's arrays changes nothing. Main thread only.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/Object.h"

#include <cstdint>

class CAICharacterProfile;
class CExpression;

class CCharacterModifier : public CObject {
    DECLARE_CLASS_INFO(CCharacterModifier)

public:
    ~CCharacterModifier() override { DestroyOwnFields(); }

    // The current value of the statistic on the profile.
    virtual float GetCurrentValue(CAICharacterProfile& profile) = 0;
    // False: amounts are rounded to whole numbers.
    virtual bool  IsFractional() const { return false; }

    // The amount (the expression in the context profile, 0 when it cannot be evaluated; as a
    // percent of the target's current value when set; rounded unless fractional). Also kept as
    // the last computed amount.
    float ComputeAmount(CAICharacterProfile* context, CAICharacterProfile& target);
    // Adds (sign +1) or removes (sign -1) the modification on the target.
    void  Apply(CAICharacterProfile* context, CAICharacterProfile& target, float sign, bool permanent);

    float GetLastAmount() const       { return m_fLastAmount; }
    bool  AllowsAccumulation() const  { return m_bAllowAccumulation != 0; }
    std::uint32_t GetStat() const     { return m_nStat; }

protected:
    // The kind code of the non-accumulating bookkeeping.
    virtual std::int32_t GetKindCode() const = 0;
    virtual void ChangePermanent(CAICharacterProfile& target, float amount) = 0;
    virtual void ChangeTemporary(CAICharacterProfile& target, float amount) = 0;

    std::uint32_t m_nStat = 0;  // the kind's statistic reference, a list index

private:
    CExpression* m_pAmount            = nullptr;  // "Modification Amount", owned
    std::uint8_t m_bPercent           = 0;        // "Modification amount is a percent"
    std::uint8_t m_bAllowAccumulation = 1;        // "Allow Accumulation"
    float        m_fLastAmount        = 0.0f;     // not saved
};

class CCharacterModifierAttribute : public CCharacterModifier {
    DECLARE_CLASS_INFO(CCharacterModifierAttribute)

public:
    ~CCharacterModifierAttribute() override { DestroyOwnFields(); }
    float GetCurrentValue(CAICharacterProfile& profile) override;

protected:
    std::int32_t GetKindCode() const override { return 0; }
    void ChangePermanent(CAICharacterProfile& target, float amount) override;
    void ChangeTemporary(CAICharacterProfile& target, float amount) override;
};

class CCharacterModifierDerivedAttribute : public CCharacterModifier {
    DECLARE_CLASS_INFO(CCharacterModifierDerivedAttribute)

public:
    ~CCharacterModifierDerivedAttribute() override { DestroyOwnFields(); }
    float GetCurrentValue(CAICharacterProfile& profile) override;
    bool  IsFractional() const override;

protected:
    std::int32_t GetKindCode() const override { return 1; }
    void ChangePermanent(CAICharacterProfile& target, float amount) override;
    void ChangeTemporary(CAICharacterProfile& target, float amount) override;
};

class CCharacterModifierSkill : public CCharacterModifier {
    DECLARE_CLASS_INFO(CCharacterModifierSkill)

public:
    ~CCharacterModifierSkill() override { DestroyOwnFields(); }
    float GetCurrentValue(CAICharacterProfile& profile) override;

protected:
    std::int32_t GetKindCode() const override { return 2; }
    void ChangePermanent(CAICharacterProfile& target, float amount) override;
    void ChangeTemporary(CAICharacterProfile& target, float amount) override;
};
