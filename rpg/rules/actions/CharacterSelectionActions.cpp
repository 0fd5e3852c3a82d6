/*
 * Lets scripts hand a character a faction, a perk or a trait, each picked in the action's
 * properties as an index into the matching global list. The faction action resolves one target and
 * does its work directly in Execute. The perk and trait actions pass their target name to
 * ExecuteOnTargets and do the work for one character in ExecuteOnTarget. All three go through the
 * target's CAICharacterProfile, which holds what is changed.
 */
#include "rpg/rules/actions/CharacterSelectionActions.h"

#include "rpg/ai/plugins/PlugInBehavior.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/rules/character/CharacterFaction.h"
#include "rpg/rules/character/CharacterTrait.h"
#include "rpg/rules/modifiers/CharacterPerk.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

namespace {

// Shared by the three actions so that their character fields are registered alike, with
// "$Instigator" as the default name. The offset must be that of a CStr member, since the size is
// fixed to sizeof(CStr).
CTargetNameProperty* CharacterName(const char* name, std::uint32_t offset)
{
    return new CTargetNameProperty(name, offset, sizeof(CStr), 1, "$Instigator", nullptr);
}

}  // namespace

IMPLEMENT_CLASS_INFO(CAssignFactionToCharacterAction, CAction, 1.0f)

void CAssignFactionToCharacterAction::RegisterProperties(CClassInfo& info)
{
    using C = CAssignFactionToCharacterAction;
    info.SetCategory("Action/RPG Stats");
    // The size of 4 must match the std::uint32_t member, which holds a position in the faction
    // list and not a name.
    info.AddProperty(new CVirtualArrayItemProperty("Faction To Assign", MemberOffset(&C::m_nFaction), 4, 1,
                                                   &GetCharacterFactionList(), nullptr, nullptr));
    info.AddProperty(CharacterName("Character To assign", MemberOffset(&C::m_Character)));
}

bool CAssignFactionToCharacterAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI,
                                              CLayerPart* instigator)
{
    CLayerPart* part =
        FindSingleTarget(map, m_Character, triggerPart, instigator, triggerAI, this, true, nullptr, nullptr);
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(part);
    // Reached both when no part was found and when the part found has no profile.
    if (!profile) profile = GetCurrentPlugInUser();
    if (profile) AssignFactionToCharacter(m_nFaction, *profile, part);
    return true;
}

IMPLEMENT_CLASS_INFO(CGiveCharacterPerkAction, CAction, 1.0f)

void CGiveCharacterPerkAction::RegisterProperties(CClassInfo& info)
{
    using C = CGiveCharacterPerkAction;
    info.AddProperty(CharacterName("Character to give perk to", MemberOffset(&C::m_Character)));
    info.AddProperty(new CVirtualArrayItemProperty("Perk to give", MemberOffset(&C::m_nPerk), 4, 1,
                                                   &GetCharacterPerkList(), nullptr, nullptr));
}

bool CGiveCharacterPerkAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_Character, triggerPart, triggerAI, instigator, 0.0f, nullptr);
}

bool CGiveCharacterPerkAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(target);
    if (!profile) return false;
    // Comes before the giving so that earned and taken perks rise together: with 5 earned and 3
    // taken, the result is 6 and 4, still 2 unspent.
    profile->AwardPerk(true);
    // A target that has a profile but is not a CEntityAnimated still gets the perk, with a null
    // character passed along.
    CLayerPart* character = target->IsKindOf(CEntityAnimated::GetStaticClassInfo()) ? target : nullptr;
    CCharacterPerk::GiveToCharacter(m_nPerk, character, *profile, false);
    return true;
}

IMPLEMENT_CLASS_INFO(CGiveCharacterTraitAction, CAction, 1.0f)

void CGiveCharacterTraitAction::RegisterProperties(CClassInfo& info)
{
    using C = CGiveCharacterTraitAction;
    info.AddProperty(CharacterName("Character to give Trait to", MemberOffset(&C::m_Character)));
    info.AddProperty(new CVirtualArrayItemProperty("Trait to give", MemberOffset(&C::m_nTrait), 4, 1,
                                                   &GetCharacterTraitList(), nullptr, nullptr));
}

bool CGiveCharacterTraitAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_Character, triggerPart, triggerAI, instigator, 0.0f, nullptr);
}

bool CGiveCharacterTraitAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(target);
    if (!profile) return false;
    profile->AddTrait(m_nTrait, false);
    CNamedResourceList<CCharacterTrait>& traits = GetCharacterTraitList();
    // The range test keeps GetAt within the list: with 10 traits, index 9 is looked up and index
    // 10 gives null. A null trait skips only the notification, and the answer is still true.
    if (CCharacterTrait* trait = m_nTrait < traits.GetCount() ? traits.GetAt(m_nTrait) : nullptr) {
        // The record is a local that ends with this block, so a pointer to it must not be kept
        // after NotifySelected returns.
        PlugInSelectionRecord selection{profile, target};
        trait->NotifySelected(selection);
    }
    return true;
}
