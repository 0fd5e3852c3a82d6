/*
 * Lets an item cast a spell from a limited number of charges. The wand holds only the index of a
 * skill and passes nearly every plug-in call on to it, so the spell's own plug-ins do the work. On
 * the way it puts its spell in place of the skill in the request, lifts the mana and
 * disabled-skill checks and takes a charge for each use or launch. While equipped it marks the
 * spell as disabled in the bearer's profile.
 */
#include "rpg/rules/skills/PlugInBehaviorWand.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/script/expressions/Expression.h"

IMPLEMENT_CLASS_INFO(CPlugInBehaviorWand, CPlugInBehavior, 1.0f)

void CPlugInBehaviorWand::RegisterProperties(CClassInfo& info)
{
    using C = CPlugInBehaviorWand;
    info.AddProperty(new CVirtualArrayItemProperty("Spell", MemberOffset(&C::m_nSpell), 4, 1, &GetSkillDescriptionList(),
                                                   nullptr, nullptr));
    info.AddProperty(NewOperandProperty("Maximum Charges", MemberOffset(&C::m_pMaximumCharges)));
    info.AddProperty(new CBoolProperty("Debug/Charges Remaining Is Valid", MemberOffset(&C::m_bChargesCounted), 1, 1,
                                       false, nullptr));
    info.AddProperty(new CIntProperty("Debug/Charges Remaining", MemberOffset(&C::m_nChargesRemaining), 4, 1, 0,
                                      nullptr, 0, 0));
}

// Looked up anew on each call; null when the index is past the end of the list, which every caller
// must test for.
CSkillDescription* CPlugInBehaviorWand::Spell() const
{
    CSkillDescriptionList& skills = GetSkillDescriptionList();
    return m_nSpell < skills.GetCount() ? skills.GetAt(m_nSpell) : nullptr;
}

void CPlugInBehaviorWand::CountCharges(CAICharacterProfile* profile)
{
    // The maximum is evaluated only once. Without this flag a wand run down to 0 would be filled
    // again at the next check.
    if (m_bChargesCounted) return;
    m_nChargesRemaining = RoundHalfAwayToInt32(CExpression::EvaluateOrZero(m_pMaximumCharges, profile));
    m_bChargesCounted = 1;
}

void CPlugInBehaviorWand::TakeCharge()
{
    // The count stops at 0 and never goes negative here.
    if (m_nChargesRemaining > 0) --m_nChargesRemaining;
}

bool CPlugInBehaviorWand::CanUseNow(CPlugInUseContext& context)
{
    CountCharges(context.profile);
    // Set before the skill is asked, since its spell plug-in reads these flags from the same
    // context. They stay set in the caller's context afterwards.
    context.flags |= PlugInUseFlags::kSkipManaCheck | PlugInUseFlags::kMayCastWandDisabledSkill;
    context.skill = m_nSpell;
    // An empty wand is refused before the spell is asked, so none of the spell's refusal messages
    // are run.
    if (m_nChargesRemaining <= 0) return false;
    CSkillDescription* spell = Spell();
    return spell && spell->CanUseNow(context);
}

void CPlugInBehaviorWand::Use(CPlugInUseContext& context)
{
    CountCharges(context.profile);
    // The charge goes even when the index names no skill. With 3 charges, three uses leave 0 and
    // the next CanUseNow refuses.
    TakeCharge();
    context.skill = m_nSpell;
    if (CSkillDescription* spell = Spell()) spell->Use(context);
}

void CPlugInBehaviorWand::Launch(CLaunchRequest& launch)
{
    TakeCharge();
    // The spell's index must be in the request before it is passed on, because the spell pays and
    // blocks recasting under the skill it finds there.
    launch.skill = m_nSpell;
    CSkillDescription* spell = Spell();
    if (!spell) return;
    // The wand starts the recast block itself, ahead of the launch and under its spell's index.
    spell->DisableRecastingForSpellDuration(launch.user, m_nSpell);
    spell->Launch(launch);
}

bool CPlugInBehaviorWand::WouldLaunch(const CLaunchRequest& launch)
{
    CSkillDescription* spell = Spell();
    return spell && spell->WouldLaunch(launch);
}

void CPlugInBehaviorWand::Equip(SPlugInEquip& equip)
{
    // From now on the bearer's own cast of this skill is refused; the flag that CanUseNow sets
    // exempts the wand.
    if (equip.profile) equip.profile->SetWandDisabledSkill(m_nSpell);
    if (CSkillDescription* spell = Spell()) spell->Equip(equip);
}

void CPlugInBehaviorWand::Unequip(SPlugInEquip& equip)
{
    // 0 stands for no disabled skill, so the bearer may cast the spell directly again.
    if (equip.profile) equip.profile->SetWandDisabledSkill(0);
    if (CSkillDescription* spell = Spell()) spell->Unequip(equip);
}

void CPlugInBehaviorWand::AccumulateDamage(CPlugInUseContext& context)
{
    // From here to PlaySequence the calls are passed on as they came: no charge is taken, the
    // skill is not replaced, and without a spell the caller's record stays as it was.
    if (CSkillDescription* spell = Spell()) spell->AccumulateDamage(context);
}

void CPlugInBehaviorWand::Strike(CPlugInUseContext& context)
{
    if (CSkillDescription* spell = Spell()) spell->Strike(context);
}

void CPlugInBehaviorWand::CreateProjectile(CLaunchRequest& launch)
{
    if (CSkillDescription* spell = Spell()) spell->CreateProjectile(launch);
}

void CPlugInBehaviorWand::GetAttackParameters(PlugInAttackParameters& info)
{
    if (CSkillDescription* spell = Spell()) spell->GetAttackParameters(info);
}

void CPlugInBehaviorWand::DescribeDamageRange(PlugInDamageRangeRecord& description)
{
    if (CSkillDescription* spell = Spell()) spell->DescribeDamageRange(description);
}

void CPlugInBehaviorWand::PlaySequence(SPlugInSequence& sequence)
{
    if (CSkillDescription* spell = Spell()) spell->PlaySequence(sequence);
}

bool CPlugInBehaviorWand::HandleMessage(CMessage* message)
{
    CSkillDescription* spell = Spell();
    // A question put to the wand, such as the spell's mana use, is answered by the spell; without
    // one it counts as unhandled.
    return spell && spell->HandleMessage(message);
}
