/*
 * Changes one statistic of a character by a computed amount and logs the result. ApplyModifiers
 * drives a list: for each entry Apply computes the amount and sends it to the permanent or
 * temporary store, then ReportChange writes the log line. The two steps are linked by
 * m_fLastAmount, so a report has to follow its own Apply before another amount is computed. The
 * base class holds the arithmetic and the sign rules, while the kinds supply the statistic's list,
 * its name, its current value and the calls that change it.
 */
#include "rpg/rules/modifiers/CharacterModifier.h"

#include "rpg/content/log/GameEventLog.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/maths/FiniteRange.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/ScalarProperties.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/rules/attributes/CharacterAttribute.h"
#include "rpg/rules/attributes/DerivedCharacterAttribute.h"
#include "rpg/rules/modifiers/NonAccumulatingModifier.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/script/ScriptReports.h"
#include "rpg/script/expressions/Expression.h"

#include <cmath>

namespace {

// The nearest whole number, ties to even (the default rounding mode).
float Whole(float value) { return std::nearbyint(value); }

// Shared by the three kinds that pick a statistic. The 4 is the size of m_nStat, so the field's
// type and this number must change together; the list decides what the index refers to.
CVirtualArrayItemProperty* StatProperty(const char* name, std::uint32_t offset, CVirtualArrayBase* list)
{
    return new CVirtualArrayItemProperty(name, offset, 4, 1, list, nullptr, nullptr);
}

}  // namespace

IMPLEMENT_ABSTRACT_CLASS_INFO(CCharacterModifier, CObject, 1.0f)

void CCharacterModifier::RegisterProperties(CClassInfo& info)
{
    using C = CCharacterModifier;
    info.AddProperty(new CObjectPointerProperty("Modification Amount", MemberOffset(&C::m_pAmount), sizeof(CObject*),
                                                1, CExpression::GetStaticClassInfo(), nullptr, nullptr));
    info.AddProperty(new CBoolProperty("Modification amount is a percent", MemberOffset(&C::m_bPercent), 1, 1, false,
                                       nullptr));
    info.AddProperty(new CBoolProperty("Allow Accumulation", MemberOffset(&C::m_bAllowAccumulation), 1, 1, true,
                                       nullptr));
}

// Works out the amount before the caller's sign is applied. The percent is taken first and the
// result rounded last: 2.5 percent of 200 gives 5, whereas rounding 2.5 to 2 first would give 4.
float CCharacterModifier::ComputeAmount(CAICharacterProfile* context, CAICharacterProfile& target)
{
    float amount = 0.0f;
    // A failed evaluation counts as 0, whatever it left in the variable.
    if (m_pAmount && !m_pAmount->Evaluate(context, amount)) amount = 0.0f;
    // The expression is evaluated in the context profile, but the percent is of the target's value
    // at the moment of the call.
    if (m_bPercent) amount *= 0.01f * GetCurrentValue(target);
    if (!IsFractional()) amount = Whole(amount);
    m_fLastAmount = amount;
    return amount;
}

// The amount keeps its own sign and the sign argument is multiplied in when it is stored, so
// taking away a penalty of -3 with sign -1 adds 3. Nothing is remembered from an earlier call; a
// removal evaluates the expression again.
void CCharacterModifier::Apply(CAICharacterProfile* context, CAICharacterProfile& target, float sign, const char*,
                               bool permanent)
{
    // Clearing the temporary state empties the stores itself; an undo now would count twice.
    if (sign < 0.0f && CAICharacterProfile::IsProfileResetInProgress()) return;
    float amount = ComputeAmount(context, target);
    // The accumulation flag is not looked at on this path, because ApplyModifiers has already
    // turned away entries that are both permanent and non-accumulating.
    if (permanent) {
        ChangePermanent(target, sign * amount);
        return;
    }
    if (!m_bAllowAccumulation) {
        const float change = RegisterNonAccumulating(target, sign < 0.0f ? -1 : 1, GetKindCode(),
                                                     static_cast<std::int32_t>(m_nStat), amount);
        // The returned change already has its direction, so multiplying by sign here cancels the
        // multiplication below. If removing a +5 lets a +3 count again, the change is -2: the
        // amount becomes 2, the log reads it as a removed +2, and the store receives -2.
        amount = sign * change;
        m_fLastAmount = amount;
    }
    ChangeTemporary(target, sign * amount);
}

// Only the amount is replaced. The percent flag is left alone, so a number read here is still a
// percent if that flag is set.
void CCharacterModifier::ReadCustomProperties(const char* name, const char* value, CFileStream* stream)
{
    if (CStr(name).CompareNoCase("Amount of modification") != 0) {
        CObject::ReadCustomProperties(name, value, stream);
        return;
    }
    // Older files held a plain number; it becomes a constant expression. A value that is no
    // finite number, or more than a character's modifier may hold, reads as 0.
    const float amount = static_cast<float>(ParseFloatText(value));
    const float limit = CAICharacterProfile::kMaxModifierMagnitude;
    delete m_pAmount;
    m_pAmount = new CConstant(IsFiniteWithin(amount, -limit, limit) ? amount : 0.0f);
}

// Takes ownership of the expression, so the caller must not delete it. Null is accepted and makes
// every later amount 0. What has already been applied to a profile stays as it is.
void CCharacterModifier::SetAmount(CExpression* amount, bool percent)
{
    delete m_pAmount;
    m_pAmount = amount;
    m_bPercent = percent ? 1 : 0;
}

void CCharacterModifier::ReportChange(float amount, CAICharacterProfile& target, float sign, bool permanent)
{
    // Anything under half a point would be printed as 0. During a reset a removal leaves Apply
    // before computing, so the amount passed in may be an old one and must not be logged.
    if (!ShouldReport() || std::fabs(amount) < 0.5f || CAICharacterProfile::IsProfileResetInProgress()) return;
    static const CLocalizedCaption permanentLine("%d[amount] modifier to %s[attribute]");
    static const CLocalizedCaption addedLine("Temporary %d[amount] modifier to %s[attribute]");
    static const CLocalizedCaption removedLine("Removed %d[amount] modifier to %s[attribute]");
    // There is no separate wording for taking back a permanent change, so the sign goes into the
    // number: +2 with sign -1 is logged as -2. Temporary lines say added or removed in words and
    // keep the amount's own sign.
    if (permanent) amount *= sign;
    CStr text(permanent ? permanentLine.GetCString() : sign > 0.0f ? addedLine.GetCString() : removedLine.GetCString());
    CStr number;
    // The format prints a minus by itself, so only the plus has to be added.
    number.Format("%s%d", amount > 0.0f ? "+" : "", RoundToInt32(amount));
    // The placeholders are replaced as whole pieces of text, not as format arguments, so a caption
    // may put them in either order.
    text.ReplaceFirst("%d[amount]", number);
    CStr name;
    GetStatName(name);
    text.ReplaceFirst("%s[attribute]", name);
    CGameEventLog::GetInstance().AddEvent(kEventTypeEvent, text.GetCString(), target.GetActor(), -1);
}

void CCharacterModifier::GetDescription(CStr& out, const char* word) const
{
    GetStatName(out);
    out.Append(" ");
    float constant = 0.0f;
    // Only a constant can be evaluated without a profile, and the kind check must come first to
    // guard the call with null. A constant of -2 gets no plus; other expressions get one, since
    // their sign is not known here.
    const bool negative = m_pAmount && m_pAmount->IsKindOf(CConstant::GetStaticClassInfo()) &&
                          m_pAmount->Evaluate(nullptr, constant) && constant < 0.0f;
    if (!negative) out.Append("+");
    if (m_pAmount) m_pAmount->GetDescription(out, word);
    if (m_bPercent) out.Append("%");
    out.Append(GetKindSuffix());
}

// Entries run in list order, and a percent entry reads its statistic only when its turn comes,
// after the earlier entries have been applied.
void ApplyModifiers(CObject* const* modifiers, std::uint32_t count, CAICharacterProfile* context,
                    CAICharacterProfile& target, float sign, const char* description, bool permanent)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        // The cast is unchecked, so callers may pass only CCharacterModifier objects or null.
        auto* modifier = static_cast<CCharacterModifier*>(modifiers[i]);
        if (!modifier) continue;
        if (permanent && !modifier->AllowsAccumulation()) {
            ReportScriptMessage("Scripting error.  Tried to make a modifier both permanent and non-accumulating.  "
                                "This is impossible.");
            // Only this entry is dropped; the rest of the list still runs.
            continue;
        }
        modifier->Apply(context, target, sign, description, permanent);
        modifier->ReportChange(modifier->GetLastAmount(), target, sign, permanent);
    }
}

// ---- the kinds ----------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CCharacterModifierAttribute, CCharacterModifier, 1.0f)

void CCharacterModifierAttribute::RegisterProperties(CClassInfo& info)
{
    using C = CCharacterModifierAttribute;
    info.AddProperty(
        StatProperty("Character attribute to modify", MemberOffset(&C::m_nStat), &GetCharacterAttributeList()));
}

void CCharacterModifierAttribute::GetStatName(CStr& out) const
{
    CNamedResourceList<CCharacterAttribute>& list = GetCharacterAttributeList();
    const CCharacterAttribute* attribute = m_nStat < list.GetCount() ? list.GetAt(m_nStat) : nullptr;
    out.Append(attribute ? attribute->GetShortName() : CStr("??"));
}

float CCharacterModifierAttribute::GetCurrentValue(CAICharacterProfile& profile)
{
    return profile.GetAttributeValue(m_nStat);
}

void CCharacterModifierAttribute::ChangePermanent(CAICharacterProfile& target, float amount)
{
    target.AddAttributePermanentModifier(m_nStat, amount);
}

void CCharacterModifierAttribute::ChangeTemporary(CAICharacterProfile& target, float amount)
{
    target.AddAttributeTemporaryModifier(m_nStat, amount);
}

IMPLEMENT_CLASS_INFO(CCharacterModifierDerivedAttribute, CCharacterModifier, 1.0f)

void CCharacterModifierDerivedAttribute::RegisterProperties(CClassInfo& info)
{
    using C = CCharacterModifierDerivedAttribute;
    info.AddProperty(StatProperty("Derived character attribute to modify", MemberOffset(&C::m_nStat),
                                  &GetDerivedCharacterAttributeList()));
}

// A value that cannot be obtained counts as 0, so a percent modifier then changes nothing.
float CCharacterModifierDerivedAttribute::GetCurrentValue(CAICharacterProfile& profile)
{
    float value = 0.0f;
    return profile.GetDerivedAttributeValue(m_nStat, value) ? value : 0.0f;
}

void CCharacterModifierDerivedAttribute::GetStatName(CStr& out) const
{
    CDerivedCharacterAttributeList& list = GetDerivedCharacterAttributeList();
    const CDerivedCharacterAttribute* attribute = m_nStat < list.GetCount() ? list.GetAt(m_nStat) : nullptr;
    out.Append(attribute ? attribute->GetShortName().GetText() : CStr("??"));
}

// Affects the log only; a change to a hidden attribute is still applied.
bool CCharacterModifierDerivedAttribute::ShouldReport() const
{
    CDerivedCharacterAttributeList& list = GetDerivedCharacterAttributeList();
    const CDerivedCharacterAttribute* attribute = m_nStat < list.GetCount() ? list.GetAt(m_nStat) : nullptr;
    return attribute && attribute->IsDisplayed();
}

// With the definition's flag set an amount of 2.5 stays 2.5; without it ComputeAmount rounds it to
// 2.
bool CCharacterModifierDerivedAttribute::IsFractional() const
{
    const CDerivedCharacterAttribute* attribute = GetDerivedCharacterAttributeList().GetAt(m_nStat);
    return attribute && attribute->AllowsFractionalModification();
}

void CCharacterModifierDerivedAttribute::ChangePermanent(CAICharacterProfile& target, float amount)
{
    target.AddDerivedPermanentModifier(m_nStat, amount);
}

void CCharacterModifierDerivedAttribute::ChangeTemporary(CAICharacterProfile& target, float amount)
{
    target.AddDerivedTemporaryModifier(m_nStat, amount);
}

IMPLEMENT_CLASS_INFO(CCharacterModifierSkill, CCharacterModifier, 1.0f)

void CCharacterModifierSkill::RegisterProperties(CClassInfo& info)
{
    using C = CCharacterModifierSkill;
    info.AddProperty(StatProperty("Skill to modify", MemberOffset(&C::m_nStat), &GetSkillDescriptionList()));
}

void CCharacterModifierSkill::GetStatName(CStr& out) const
{
    CSkillDescriptionList& list = GetSkillDescriptionList();
    const CSkillDescription* skill = m_nStat < list.GetCount() ? list.GetAt(m_nStat) : nullptr;
    out.Append(skill ? skill->GetDisplayName().GetText() : CStr("??"));
}

float CCharacterModifierSkill::GetCurrentValue(CAICharacterProfile& profile)
{
    return static_cast<float>(profile.GetSkillValue(m_nStat));
}

void CCharacterModifierSkill::ChangePermanent(CAICharacterProfile& target, float amount)
{
    std::int32_t notApplied = 0;
    // The amount is already whole here, because skills never count as fractional; the call only
    // converts the type.
    target.AddToSkillValue(m_nStat, RoundToInt32(amount), notApplied);
}

void CCharacterModifierSkill::ChangeTemporary(CAICharacterProfile& target, float amount)
{
    target.AddSkillModifier(m_nStat, RoundToInt32(amount));
}

// Registers no properties of its own; the skill reference and the amount come from the base
// classes.
IMPLEMENT_CLASS_INFO(CGiveFreeSkillUpgradeAction, CCharacterModifierSkill, 1.0f)

void CGiveFreeSkillUpgradeAction::RegisterProperties(CClassInfo&) {}

void CGiveFreeSkillUpgradeAction::Apply(CAICharacterProfile* context, CAICharacterProfile& target, float, const char*,
                                        bool)
{
    // Bypasses both modifier stores and the reset check of the base Apply. ComputeAmount still
    // records the last amount, which ApplyModifiers passes to ReportChange afterwards, and a
    // percent is still taken of the skill's current value.
    target.GiveFreeSkillUpgrade(m_nStat, RoundToInt32(ComputeAmount(context, target)));
}
