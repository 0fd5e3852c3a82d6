/*
 * Registers the script properties of the stat actions and applies their effects to character
 * profiles or entities. The experience and skill point actions look up one part in their own
 * Execute. The level, health and mana actions inherit an Execute that passes the target name to
 * ExecuteOnTargets, and each supplies only the step for one target, ExecuteOnTarget. The health
 * and mana steps first get their number from Amount, which resolves a second name, the expression
 * context, separately from the target. Changes then go through CAICharacterProfile, except
 * healing, which goes to the entity itself.
 */
#include "rpg/rules/actions/CharacterStatActions.h"

#include "rpg/ai/plugins/PlugInBehavior.h"
#include "rpg/ai/rendering/text/AIFloatingText.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/rules/attributes/CharacterLevels.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/entities/animated/EntityDestructable.h"
#include "rpg/world/holder/LayerHolder.h"

#include <cstdint>

namespace {

// The offset has to be that of a CStr member, because the property is given sizeof(CStr) as its
// size. The initial text is the target name used until a script sets another.
CTargetNameProperty* Target(const char* name, std::uint32_t offset, const char* initial)
{
    return new CTargetNameProperty(name, offset, sizeof(CStr), 1, initial, nullptr);
}

// Shared by the three health and mana actions through AmountProperties, so a change of wording
// here shows in all of them.
const char kContextHelp[] = "If the duraction uses an expression which references a character's attributes, this "
                            "property will specify which character's attributes to check";

// Registers the amount and context properties of a health or mana action.
template <typename C>
void AmountProperties(CClassInfo& info, const char* target, const char* amount, CExpression* C::*member,
                      CStr C::*context, CStr C::*character)
{
    info.SetCategory("Action/RPG Stats");
    info.AddProperty(Target(target, MemberOffset(character), "$instigator"));
    // The amount is an expression object, not a plain number, so it can depend on the character
    // that the context property names.
    info.AddProperty(NewOperandProperty(amount, MemberOffset(member), CConstant::GetStaticClassInfo()));
    auto* contextProperty = Target("Expression Context", MemberOffset(context), "$Instigator");
    contextProperty->SetHelpText(kContextHelp);
    info.AddProperty(contextProperty);
}

}  // namespace

// ---- experience and skill points ---------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CGiveExperiencePointsToAllPlayersAction, CAction, 1.0f)

void CGiveExperiencePointsToAllPlayersAction::RegisterProperties(CClassInfo& info)
{
    using C = CGiveExperiencePointsToAllPlayersAction;
    info.SetCategory("Action/RPG Stats");
    // Data that still names the class CGiveExperiencePointsToCharacterAction finds this action
    // through the alias.
    info.AddAlias("CGiveExperiencePointsToCharacterAction");
    info.AddProperty(Target("Get XP Frome", MemberOffset(&C::m_From), "$Trigger"));
    auto* old = new CEnumProperty("Old Value/Experience Points To Add", MemberOffset(&C::m_nOldValue), 4, 1, 1, nullptr,
                                  0, 0);
    old->SetDisplayName("Experience Points");  // the old name, still read
    info.AddProperty(old);
}

bool CGiveExperiencePointsToAllPlayersAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI,
                                                      CLayerPart* instigator)
{
    // The part found here is the source of the points, not their receiver; the receivers are the
    // players in the loop below.
    CLayerPart* from = FindSingleTarget(map, m_From, triggerPart, instigator, triggerAI, this, true, nullptr, nullptr);
    if (!from) return false;
    const std::int32_t experience = GetExperiencePointsOf(*from);
    if (experience == 0) return false;
    // The points must be read into the local before this line clears them. With 50 on the part and
    // two players, both get 50, and a second run reads 0 and returns false. The part is cleared
    // even when no player has a profile.
    SetExperiencePointsOf(*from, 0);  // collected once
    const std::uint32_t players = CLayerHolder::GetNumPlayers();
    // Player slots without a profile are skipped and their points are not passed to the others.
    // The second argument is true here, whereas the level actions pass false with the exact amount
    // still missing.
    for (std::uint32_t player = 0; player < players; ++player)
        if (CAICharacterProfile* profile = CAICharacterProfile::GetPlayerProfile(player))
            profile->GiveExperiencePoints(experience, true);
    return true;
}

IMPLEMENT_CLASS_INFO(CGiveSkillPointsToCharacterAction, CAction, 1.0f)

void CGiveSkillPointsToCharacterAction::RegisterProperties(CClassInfo& info)
{
    using C = CGiveSkillPointsToCharacterAction;
    info.SetCategory("Action/RPG Stats");
    auto* points = new CIntProperty("Skill Points To Add", MemberOffset(&C::m_nPoints), 4, 1, 1, nullptr, 0, 0);
    points->SetDisplayName("Skill Points");  // the old name, still read
    info.AddProperty(points);
    info.AddProperty(Target("Character To Give Point To", MemberOffset(&C::m_Character), "$Instigator"));
}

// The named part's profile is preferred, with the current plug-in user as the fallback. The part
// may be null, so the fallback also covers a name that finds nothing.
bool CGiveSkillPointsToCharacterAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI,
                                                CLayerPart* instigator)
{
    CLayerPart* part = FindSingleTarget(map, m_Character, triggerPart, instigator, triggerAI, this, true, nullptr, nullptr);
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(part);
    if (!profile) profile = GetCurrentPlugInUser();
    // The sum is made in 64 bits and then limited to the 32-bit range, so it cannot wrap round.
    // For example, 2147483647 + 1 is 2147483648 in 64 bits and is stored as 2147483647.
    if (profile) profile->SetSkillPoints(SaturateToInt32(std::int64_t{profile->GetSkillPoints()} + m_nPoints));
    // Succeeds even when no profile was found, unlike the experience action, which fails without
    // its part.
    return true;
}

IMPLEMENT_CLASS_INFO(CCharacterStatTargetAction, CAction, 1.0f)

void CCharacterStatTargetAction::RegisterProperties(CClassInfo&) {}

// Subclasses inherit this and override only ExecuteOnTarget. The class passed last limits the
// targets to destructable entities. m_Character is registered by each subclass under its own
// property name, which is why this class registers nothing itself.
bool CCharacterStatTargetAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_Character, triggerPart, triggerAI, instigator, 0.0f,
                            CEntityDestructable::GetStaticClassInfo());
}

IMPLEMENT_CLASS_INFO(CGiveEnoughExperiencePointsToLevelUpAction, CCharacterStatTargetAction, 1.0f)

void CGiveEnoughExperiencePointsToLevelUpAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("Action/RPG Stats");
    info.AddProperty(Target("Character to give experiecne to", MemberOffset(&CGiveEnoughExperiencePointsToLevelUpAction::m_Character),
                            "$instigator"));
}

// Hands over exactly what the profile reports as missing: if 40 points are needed for the next
// level, 40 are given. A target without a profile is left alone, and the result is false in either
// case.
bool CGiveEnoughExperiencePointsToLevelUpAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    if (CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(target))
        profile->GiveExperiencePoints(profile->GetExperienceToNextLevel(), false);
    return false;
}

IMPLEMENT_CLASS_INFO(CSetCharacterLevelAction, CCharacterStatTargetAction, 1.0f)

void CSetCharacterLevelAction::RegisterProperties(CClassInfo& info)
{
    using C = CSetCharacterLevelAction;
    info.SetCategory("Action/Cheats used for Testing");
    info.AddProperty(Target("Character to give experiecne to", MemberOffset(&C::m_Character), "$instigator"));
    // The registered default of 2 matches the initializer of m_nLevel; the two should be changed
    // together.
    info.AddProperty(new CIntProperty("Character Level", MemberOffset(&C::m_nLevel), 4, 1, 2, nullptr, 0, 0));
}

// Can only raise a level: a character already at or above m_nLevel does not enter the loop. From
// level 3 with m_nLevel 5, the loop gives the missing points for level 4, then asks again and
// gives those for level 5. The test for more than 0 is what stops it when no further level can be
// reached.
bool CSetCharacterLevelAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(target);
    if (!profile) return false;
    // Each step reaches at least the next level, so the loop ends at the level or the table's end.
    while (profile->GetCharacterLevel() < m_nLevel && profile->GetExperienceToNextLevel() > 0)
        profile->GiveExperiencePoints(profile->GetExperienceToNextLevel(), false);
    return false;
}

// ---- health and mana ---------------------------------------------------------------------------

IMPLEMENT_ABSTRACT_CLASS_INFO(CCharacterAmountAction, CCharacterStatTargetAction, 1.0f)

void CCharacterAmountAction::RegisterProperties(CClassInfo&) {}

// Each ExecuteOnTarget call evaluates the amount afresh, so an expression with a random part can
// differ from target to target. The attributes it reads are those of the context character, which
// need not be the target: a healer's level can set how much someone else is healed.
float CCharacterAmountAction::Amount(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    // No map is passed to this method, so it is taken from the trigger part, and a null trigger
    // part gives a null map.
    CLayerPart* part = FindSingleTarget(triggerPart ? triggerPart->GetMap() : nullptr, m_ExpressionContext, triggerPart,
                                        instigator, triggerAI, this, false, nullptr, nullptr);
    CAICharacterProfile* context = CAICharacterProfile::GetFromLayerPart(part);
    if (!context) context = GetCurrentPlugInUser();
    // An amount that cannot be evaluated comes back as 0, which the callers reject with their test
    // for more than 0.
    return CExpression::EvaluateOrZero(m_pAmount, context);
}

IMPLEMENT_CLASS_INFO(CGiveHealthToCharacterAction, CCharacterAmountAction, 1.0f)

void CGiveHealthToCharacterAction::RegisterProperties(CClassInfo& info)
{
    using C = CGiveHealthToCharacterAction;
    // C is named explicitly because the member pointers come from two different base classes. Left
    // to deduction, m_pAmount and m_Character would give conflicting types for C and the call
    // would not compile.
    AmountProperties<C>(info, "Character to give health to", "Amount of health to give", &C::m_pAmount,
                        &C::m_ExpressionContext, &C::m_Character);
}

bool CGiveHealthToCharacterAction::ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator,
                                                   CLayerPart* target)
{
    const float amount = Amount(triggerPart, triggerAI, instigator);
    // Written as !(amount > 0) so that NaN is rejected along with zero and negative amounts;
    // amount <= 0 would let NaN through. The kind test has to come before the static_cast, which
    // checks nothing at run time.
    if (!(amount > 0.0f) || !target || !target->IsKindOf(CEntityDestructable::GetStaticClassInfo())) return false;
    static_cast<CEntityDestructable*>(target)->Heal(amount);
    CStr text;
    // Only the text is rounded. An amount of 12.4 heals by 12.4 but shows "+12". The text shows
    // the amount asked for, not what Heal actually restored.
    text.Format("+%d", RoundToInt32(amount));
    CAIFloatingText::AddLine(target, text);
    return true;
}

IMPLEMENT_CLASS_INFO(CGiveManaToCharacterAction, CCharacterAmountAction, 1.0f)

void CGiveManaToCharacterAction::RegisterProperties(CClassInfo& info)
{
    using C = CGiveManaToCharacterAction;
    AmountProperties<C>(info, "Character to give mana to", "Amount of mana to give", &C::m_pAmount,
                        &C::m_ExpressionContext, &C::m_Character);
}

bool CGiveManaToCharacterAction::ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator,
                                                 CLayerPart* target)
{
    const float amount = Amount(triggerPart, triggerAI, instigator);
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(target);
    // Mana belongs to the profile, so a profile is required here instead of the entity kind that
    // healing checks.
    if (!(amount > 0.0f) || !profile) return false;
    profile->AddMana(amount);
    return true;
}

IMPLEMENT_CLASS_INFO(CTakeManaFromCharacterAction, CCharacterAmountAction, 1.0f)

void CTakeManaFromCharacterAction::RegisterProperties(CClassInfo& info)
{
    using C = CTakeManaFromCharacterAction;
    AmountProperties<C>(info, "Character to take mana from", "Amount of mana to take", &C::m_pAmount,
                        &C::m_ExpressionContext, &C::m_Character);
}

bool CTakeManaFromCharacterAction::ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator,
                                                   CLayerPart* target)
{
    const float amount = Amount(triggerPart, triggerAI, instigator);
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(target);
    // An amount equal to the available mana is accepted: 30 of 30 is spent, while 31 of 30 fails.
    // The amount test must stay first, since a NaN amount would pass the "less than" comparison.
    if (!(amount > 0.0f) || !profile || profile->GetManaAvailable() < amount) return false;
    profile->SpendMana(amount);
    return true;
}
