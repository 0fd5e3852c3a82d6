/*
 * Implements the expression variables that read one character, plus the helpers they share for
 * looking up list entries and writing explanations. Evaluate returns false when the value cannot
 * be had and otherwise writes `result`; Explain writes text without needing a character, and
 * EvaluateAndExplain joins name and value for the two attribute variables. The trait and perk
 * tests first consult a program-wide flag that redirects them from the context to the local
 * character sheet. Attributes, genders, traits and perks are held as list indices, so names are
 * resolved only when text is written.
 */
#include "rpg/rules/attributes/RuleExpressionVariables.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/rules/attributes/CharacterAttribute.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/rules/attributes/DerivedCharacterAttribute.h"
#include "rpg/rules/character/CharacterTrait.h"
#include "rpg/rules/character/GenderNames.h"
#include "rpg/rules/modifiers/CharacterPerk.h"
#include "rpg/world/entities/animated/EntityDestructable.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>

namespace {

// One flag for the whole program, not one per expression. Code that sets it has to clear it
// afterwards, or later trait and perk tests go on reading the local sheet whatever profile they
// are handed.
bool g_bClientSheet = false;

// Describes an index array to the property system through the offsets of its count, capacity and
// data inside the owning object. `member` must therefore be the offset of a
// TProfileArray<std::uint32_t>, and each element is a 4-byte index into `list`.
CArrayProperty* ReferenceArray(const char* name, std::uint32_t member, const char* element, CVirtualArrayBase* list)
{
    using A = TProfileArray<std::uint32_t>;
    return new CArrayProperty(name, member + offsetof(A, m_nCount), sizeof(A), member + offsetof(A, m_nCapacity),
                              member + offsetof(A, m_pData), member, true,
                              new CVirtualArrayItemProperty(element, 0, 4, 0, list, nullptr, nullptr), 1, nullptr);
}

// Stops at the first wanted entry found in one of the held arrays; one match is enough. With
// wanted {4, 9} and held {2} and {9}, entry 4 is found nowhere, then 9 matches in the second array
// and the result is true. Nothing wanted, or nothing held, gives false.
bool AnyOf(const TProfileArray<std::uint32_t>& wanted, std::initializer_list<const TProfileArray<std::uint32_t>*> held)
{
    for (std::uint32_t entry : wanted)
        for (const TProfileArray<std::uint32_t>* array : held)
            if (std::find(array->begin(), array->end(), entry) != array->end()) return true;
    return false;
}

// Returns null for a missing context, for a profile without an actor and for an actor of another
// kind, so callers need a single test. The kind check has to come before the static_cast, which
// verifies nothing itself.
CEntityDestructable* DestructableActor(CAICharacterProfile* context)
{
    CLayerPart* actor = context ? context->GetActor() : nullptr;
    return actor && actor->IsKindOf(CEntityDestructable::GetStaticClassInfo()) ? static_cast<CEntityDestructable*>(actor)
                                                                              : nullptr;
}

template <typename List>
CStr DisplayNameIn(List& list, std::uint32_t index)
{
    auto* entry = index < list.GetCount() ? list.GetAt(index) : nullptr;
    return entry ? CStr(entry->GetDisplayName()) : CStr("??");
}

// Null stands for an index outside the list; callers test for it before asking for a name.
const CCharacterAttribute* Attribute(std::uint32_t index)
{
    CNamedResourceList<CCharacterAttribute>& list = GetCharacterAttributeList();
    return index < list.GetCount() ? list.GetAt(index) : nullptr;
}

// The bounds check matters because the stored index is not verified when the expression is
// evaluated or explained.
const CDerivedCharacterAttribute* Derived(std::uint32_t index)
{
    CDerivedCharacterAttributeList& list = GetDerivedCharacterAttributeList();
    return index < list.GetCount() ? list.GetAt(index) : nullptr;
}

void AppendBraced(CStr& text, float value)
{
    text.Append("{");
    AppendValue(text, value);
    text.Append("}");
}

}  // namespace

bool IsClientSheetFlagSet() { return g_bClientSheet; }
void SetClientSheetFlag(bool on) { g_bClientSheet = on; }

// The prefix comes from the expression's run-time class, so one routine serves each membership
// test. `nameOf` is a plain function pointer, which means a lambda passed for it must capture
// nothing. An empty list still gets its parentheses, as in "HasTrait()".
void ExplainMembership(const CExpression& expression, const TProfileArray<std::uint32_t>& entries,
                       CStr (*nameOf)(std::uint32_t), CStr& text, const char* stripWord)
{
    CStr name;
    expression.GetClassInfo()->GetShortNameWithout(name, stripWord);
    text.Append(name);
    text.Append("(");
    for (std::uint32_t i = 0; i < entries.GetCount(); ++i) {
        // The comma goes before each entry but the first, so none trails at the end.
        if (i > 0) text.Append(",");
        text.Append(nameOf(entries[i]));
    }
    text.Append(")");
}

// ---- attributes and level ----------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CVariableCharacterAttribute, CVariable, 1.0f)

void CVariableCharacterAttribute::RegisterProperties(CClassInfo& info)
{
    using C = CVariableCharacterAttribute;
    info.AppendCategory("RPG Variable");
    info.AddProperty(new CVirtualArrayItemProperty("Character Attribute", MemberOffset(&C::m_nAttribute), 4, 1,
                                                   &GetCharacterAttributeList(), nullptr, nullptr));
    auto* limits = new CBoolProperty("Enforce Value Range Limits", MemberOffset(&C::m_bEnforceLimits), 1, 1, true,
                                     nullptr);
    limits->SetHelpText("Turning this option OFF will allow you to read the actual internal value of the attribute "
                        "before the minimum value limitation is applied");
    info.AddProperty(limits);
}

bool CVariableCharacterAttribute::Evaluate(CAICharacterProfile* context, float& result)
{
    if (!context) return false;
    // The two profile calls differ only in whether the value range limit is applied; the index is
    // handed on as stored.
    result = m_bEnforceLimits ? context->GetAttributeValue(m_nAttribute) : context->GetRawAttributeValue(m_nAttribute);
    return true;
}

bool CVariableCharacterAttribute::EvaluateAndExplain(CAICharacterProfile* context, float& result, CStr& text,
                                                     const char*, unsigned)
{
    // Text is appended even on failure, so the surrounding explanation keeps a placeholder where
    // the value belongs; `result` is left as it was.
    if (!context) {
        text.Append("??");
        return false;
    }
    // The return value can be ignored here: Evaluate fails only for a null context, which has just
    // been ruled out.
    Evaluate(context, result);
    const CCharacterAttribute* attribute = Attribute(m_nAttribute);
    text.Append(attribute ? attribute->GetShortName() : CStr("??"));
    AppendBraced(text, context->GetAttributeValue(m_nAttribute));
    return true;
}

void CVariableCharacterAttribute::Explain(CStr& text, const char*, unsigned) const
{
    const CCharacterAttribute* attribute = Attribute(m_nAttribute);
    text.Append(attribute ? attribute->GetShortName() : CStr("??"));
}

IMPLEMENT_CLASS_INFO(CVariableDerivedCharacterAttribute, CVariable, 1.0f)

void CVariableDerivedCharacterAttribute::RegisterProperties(CClassInfo& info)
{
    info.AppendCategory("RPG Variable");
    info.AddProperty(new CVirtualArrayItemProperty("Character Attribute",
                                                   MemberOffset(&CVariableDerivedCharacterAttribute::m_nAttribute), 4,
                                                   1, &GetDerivedCharacterAttributeList(), nullptr, nullptr));
}

// Computes into a local first, so `result` changes only on success. A caller's earlier value
// survives both a null context and an attribute that cannot be computed.
bool CVariableDerivedCharacterAttribute::Evaluate(CAICharacterProfile* context, float& result)
{
    float value = 0.0f;
    if (!context || !context->GetDerivedAttributeValue(m_nAttribute, value)) return false;
    result = value;
    return true;
}

bool CVariableDerivedCharacterAttribute::EvaluateAndExplain(CAICharacterProfile* context, float& result, CStr& text,
                                                            const char*, unsigned)
{
    if (!context) {
        text.Append("??");
        return false;
    }
    const CDerivedCharacterAttribute* attribute = Derived(m_nAttribute);
    if (!attribute) {
        text.Append("??");
        // Only the name is missing at this point. Success and `result` still come from Evaluate,
        // so explaining an expression agrees with evaluating it.
        return Evaluate(context, result);
    }
    text.Append(attribute->GetShortName().GetText());
    text.Append("{");
    const bool computed = Evaluate(context, result);
    if (computed)
        AppendValue(text, result);
    else
        text.Append("??");
    text.Append("}");
    return computed;
}

// Uses the definition alone, without a character, so no value in braces follows the name.
void CVariableDerivedCharacterAttribute::Explain(CStr& text, const char*, unsigned) const
{
    const CDerivedCharacterAttribute* attribute = Derived(m_nAttribute);
    text.Append(attribute ? attribute->GetShortName().GetText() : CStr("??"));
}

IMPLEMENT_CLASS_INFO(CVariableCharacterLevel, CVariable, 1.0f)

void CVariableCharacterLevel::RegisterProperties(CClassInfo& info) { info.AppendCategory("RPG Variable"); }

// The integer level is converted because expressions work in floats.
bool CVariableCharacterLevel::Evaluate(CAICharacterProfile* context, float& result)
{
    if (!context) return false;
    result = static_cast<float>(context->GetCharacterLevel());
    return true;
}

void CVariableCharacterLevel::Explain(CStr& text, const char*, unsigned) const { text.Append("CharacterLevel"); }

// ---- mana and hit points ---------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CExpressionManaRemaining, CExpression, 1.0f)

void CExpressionManaRemaining::RegisterProperties(CClassInfo& info)
{
    info.AppendCategory("RPG Variable");
}

// Asks the profile itself, so unlike the hit point variables it needs no destructable actor.
bool CExpressionManaRemaining::Evaluate(CAICharacterProfile* context, float& result)
{
    if (!context) return false;
    result = context->GetManaAvailable();
    return true;
}

IMPLEMENT_CLASS_INFO(CExpressionHitPointsRemaining, CExpression, 1.0f)

void CExpressionHitPointsRemaining::RegisterProperties(CClassInfo& info)
{
    info.AppendCategory("RPG Variable");
}

// Hit points are read from the entity in the world, not from the profile, so a profile alone is
// not enough: it must have an actor of the right kind.
bool CExpressionHitPointsRemaining::Evaluate(CAICharacterProfile* context, float& result)
{
    const CEntityDestructable* entity = DestructableActor(context);
    if (!entity) return false;
    result = entity->GetHitPoints();
    return true;
}

IMPLEMENT_CLASS_INFO(CExpressionHealthPercent, CExpression, 1.0f)

void CExpressionHealthPercent::RegisterProperties(CClassInfo& info)
{
    info.AppendCategory("RPG Variable");
}

bool CExpressionHealthPercent::Evaluate(CAICharacterProfile* context, float& result)
{
    const CEntityDestructable* entity = DestructableActor(context);
    if (!entity) return false;
    // Scales the fraction to a percentage, so a fraction of 0.25 gives 25. Expressions that
    // compare with this variable must use the percentage scale.
    result = entity->GetHealthFraction() * 100.0f;
    return true;
}

// ---- membership ------------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CIsGender, CExpression, 1.0f)

void CIsGender::RegisterProperties(CClassInfo& info)
{
    info.AppendCategory("RPG Variable");
    info.AddProperty(ReferenceArray("Acceptable Genders", MemberOffset(&CIsGender::m_AcceptableGenders),
                                    "Acceptable Gender", &GetGenderNames()));
}

// Looks for the character's one gender among the listed ones. The client-sheet flag plays no part
// here, so a context is needed even while it is set.
bool CIsGender::Evaluate(CAICharacterProfile* context, float& result)
{
    if (!context) return false;
    const std::uint32_t gender = context->GetGender();
    result = TruthValue(std::find(m_AcceptableGenders.begin(), m_AcceptableGenders.end(), gender) !=
                        m_AcceptableGenders.end());
    return true;
}

void CIsGender::Explain(CStr& text, const char* stripWord, unsigned) const
{
    ExplainMembership(*this, m_AcceptableGenders, [](std::uint32_t i) {
        const char* name = GetGenderNames().GetItemName(i);
        return CStr(name ? name : "??");
    }, text, stripWord);
}

IMPLEMENT_CLASS_INFO(CHasTrait, CExpression, 1.0f)

void CHasTrait::RegisterProperties(CClassInfo& info)
{
    info.AppendCategory("RPG Variable");
    info.AddProperty(ReferenceArray("Traits To Check For", MemberOffset(&CHasTrait::m_TraitsToCheckFor),
                                    "Trait To Check For", &GetCharacterTraitList()));
}

bool CHasTrait::Evaluate(CAICharacterProfile* context, float& result)
{
    // Tested before the context, so while the flag is set the test works with a null profile and
    // ignores one that is given.
    if (IsClientSheetFlagSet()) {
        result = TruthValue(AnyOf(m_TraitsToCheckFor, {&GetLocalCharacterClientData().GetTraits()}));
        return true;
    }
    if (!context) return false;
    // Both selections are searched as one set: a listed trait counts whether it was taken as an
    // ordinary or as a racial trait.
    result = TruthValue(AnyOf(m_TraitsToCheckFor, {&context->GetSelectedTraits(), &context->GetSelectedRacialTraits()}));
    return true;
}

void CHasTrait::Explain(CStr& text, const char* stripWord, unsigned) const
{
    ExplainMembership(*this, m_TraitsToCheckFor, [](std::uint32_t i) { return DisplayNameIn(GetCharacterTraitList(), i); },
                      text, stripWord);
}

IMPLEMENT_CLASS_INFO(CHasPerkExpression, CExpression, 1.0f)

void CHasPerkExpression::RegisterProperties(CClassInfo& info)
{
    info.AppendCategory("RPG Variable");
    info.AddProperty(ReferenceArray("Perks To Check For", MemberOffset(&CHasPerkExpression::m_PerksToCheckFor),
                                    "Perk To Check For", &GetCharacterPerkList()));
}

// Follows the same order as the trait test: flag first, then context. Only one array is searched
// on either path, and a null context is a failure only when the flag is clear.
bool CHasPerkExpression::Evaluate(CAICharacterProfile* context, float& result)
{
    if (IsClientSheetFlagSet()) {
        result = TruthValue(AnyOf(m_PerksToCheckFor, {&GetLocalCharacterClientData().GetSelectedPerks()}));
        return true;
    }
    if (!context) return false;
    result = TruthValue(AnyOf(m_PerksToCheckFor, {&context->GetSelectedPerks()}));
    return true;
}

void CHasPerkExpression::Explain(CStr& text, const char* stripWord, unsigned) const
{
    // The lambda binds the perk list to DisplayNameIn, giving ExplainMembership the index-to-name
    // function it expects.
    ExplainMembership(*this, m_PerksToCheckFor, [](std::uint32_t i) { return DisplayNameIn(GetCharacterPerkList(), i); },
                      text, stripWord);
}
