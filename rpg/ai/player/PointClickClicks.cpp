// CPointClickAI: the buttons read into an interaction: a primary click uses the weapon, a
// secondary click the selected spell, a click on open ground walks there (or casts there, for a
// spell that can be cast at a location).

#include "rpg/ai/player/PointClickAI.h"

#include "rpg/ai/player/Interaction.h"
#include "rpg/ai/player/PointClickInteractionRules.h"
#include "rpg/ai/player/PointClickItems.h"
#include "rpg/ai/plugins/ContainerForPlugInBehaviors.h"
#include "rpg/ai/plugins/PlugInEvents.h"
#include "rpg/content/interaction/AIInteractionKind.h"
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/shell/messages/CannedAction.h"
#include "rpg/rules/skills/SpellCastTimeTracker.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/entities/characters/EntityCharacter.h"

namespace {

// A null part, or one that is not a character, counts as not forcing an attack; the kind check has
// to come before the cast.
bool IsForcingAttack(CLayerPart* character)
{
    return character && character->IsKindOf(CEntityCharacter::GetStaticClassInfo()) &&
           IsForceAttack(*static_cast<CEntityCharacter*>(character));
}

bool CanCastAtLocation(CContainerForPlugInBehaviors* spell)
{
    if (!spell) return false;
    PlugInAttackParameters parameters;
    spell->GetAttackParameters(parameters);
    return parameters.canAimAtLocation != 0;
}

}  // namespace

// Tries the readings in a fixed order: primary click, secondary click, cast at a location, walk.
// True means mode, movement flag and radius are filled in. False may still leave the dummy target
// as primary object, because the last step sets it before the button is tested; UpdateHover
// therefore checks for it.
bool CPointClickAI::HandleClick(CInteraction& interaction)
{
    if (TryPrimaryClick(interaction) || TrySecondaryClick(interaction)) return true;
    CLayerPart* character = Character();
    // Asks for a new press, so holding the button down does not repeat the cast at the ground.
    if (IsNewlyPressed(kSecondaryButton) && CanCastAtLocation(SelectedSpell(character)) && CanCastSelectedSpell()) {
        interaction.SetPrimaryObject(nullptr);
        interaction.SetSecondaryObject(m_pDummyTarget);
        interaction.m_nMode = CInteraction::kSecondaryWeapon;
        interaction.m_bAllowedToMove = IsHeld(kHoldPosition) ? 0 : 1;
        // Set before the radius is computed: it makes ComputeInteractionRadius use the spell's
        // range even where the dummy target's rules describe no attack.
        interaction.m_bLocationBased = 1;
        interaction.m_fInteractionRadius = ComputeInteractionRadius(interaction);
        return true;
    }
    // Holding position forbids walking, and a click over an object is not a click on open ground.
    if (IsHeld(kHoldPosition) || interaction.GetPrimaryObject() || interaction.GetSecondaryObject()) return false;
    // Open ground: the dummy target, and its specifier, stand for the clicked point.
    interaction.SetPrimaryObject(m_pDummyTarget);
    interaction.SetSecondaryObject(nullptr);
    return TryPrimaryClick(interaction);
}

bool CPointClickAI::TryPrimaryClick(CInteraction& interaction)
{
    const CAIInteractionSpecifier* specifier = interaction.GetPrimarySpecifier();
    if (!interaction.GetPrimaryObject() || !specifier) return false;
    // A type that needs an explicit downclick ignores a button that was already down when the
    // cursor reached it; other types react for as long as it is held.
    const bool clicked = GetInteractionRules(specifier).needExplicitDownclick ? IsNewlyPressed(kPrimaryButton)
                                                                              : IsHeld(kPrimaryButton);
    if (!clicked) return false;
    // Cleared only once the click is accepted, so after a refusal TrySecondaryClick still finds
    // its object.
    interaction.SetSecondaryObject(nullptr);
    interaction.m_nMode = CInteraction::kPrimaryWeapon;
    interaction.m_bAllowedToMove = IsHeld(kHoldPosition) ? 0 : 1;
    // Mode and force flag must both be in place before ComputeInteractionRadius, which reads them
    // to choose between the object's radius and the weapon's range.
    interaction.m_bForceAttack = IsForcingAttack(Character()) ? 1 : 0;
    interaction.m_fInteractionRadius = ComputeInteractionRadius(interaction);
    return true;
}

bool CPointClickAI::TrySecondaryClick(CInteraction& interaction)
{
    CLayerPart*                    object = interaction.GetSecondaryObject();
    const CAIInteractionSpecifier* specifier = interaction.GetSecondarySpecifier();
    if (!object || !specifier) return false;
    const SInteractionRules rules = GetInteractionRules(specifier);
    CLayerPart*             character = Character();
    // Types closed to secondary clicks open up in one case: the player forces an attack and the
    // object is a character.
    if (rules.neverTrySecondaryInteract &&
        (!IsForcingAttack(character) || !object->IsKindOf(CEntityCharacter::GetStaticClassInfo())))
        return false;
    const bool clicked = rules.needExplicitDownclick ? IsNewlyPressed(kSecondaryButton) : IsHeld(kSecondaryButton);
    if (!clicked) return false;
    CAICharacterProfile* profile = GetCharacterProfile();
    if (!profile || !profile->GetSelectedSkill()) {
        // A held button can get here on call after call, so the message is tied to the new press.
        if (IsNewlyPressed(kSecondaryButton)) ExecuteCannedAction("No Spell Selected", character);
        return false;
    }
    CSpellCastTimeTracker* timers = GetSpellCastTimeTracker(character);
    // The selected skill still has time to run on its timer, so the click is refused and the
    // interaction stays as it was.
    if (timers && timers->GetRemainingTime(profile->GetSelectedSkill()) > 0.0f) return false;
    if (IsAttackShotInProgress() && profile->GetWeaponMode() == CInteraction::kSecondaryWeapon) return false;
    interaction.SetPrimaryObject(nullptr);
    interaction.m_nMode = CInteraction::kSecondaryWeapon;
    interaction.m_bAllowedToMove = IsHeld(kHoldPosition) ? 0 : 1;
    interaction.m_bForceAttack = IsForcingAttack(character) ? 1 : 0;
    interaction.m_fInteractionRadius = ComputeInteractionRadius(interaction);
    return true;
}

float CPointClickAI::ComputeInteractionRadius(const CInteraction& interaction) const
{
    const CAIInteractionSpecifier* specifier =
        interaction.GetPrimarySpecifier() ? interaction.GetPrimarySpecifier() : interaction.GetSecondarySpecifier();
    if (!specifier) return 0.0f;
    const SInteractionRules rules = GetInteractionRules(specifier);
    // A plain interaction, such as one that is no fight, needs only the specifier's own radius.
    // Attacks and casts at a location go on to the range of the item used.
    if (!interaction.m_bLocationBased && !rules.IsAttack(interaction.m_bForceAttack != 0)) return rules.xRadius;
    CLayerPart* character = Character();
    if (!character || !character->IsKindOf(CEntityAnimated::GetStaticClassInfo())) return 0.0f;
    CContainerForPlugInBehaviors* item = nullptr;
    if (interaction.m_nMode == CInteraction::kSecondaryWeapon) {
        item = SelectedSpell(character);
    } else {
        item = PrimaryInteractionItem(character);
        // With no weapon equipped the character's default weapon supplies the range.
        if (!item) item = CAIInventory::GetDefaultWeapon(character);
    }
    if (!item) return 0.0f;
    PlugInAttackParameters parameters;
    item->GetAttackParameters(parameters);
    // The specifier's modifier shifts the item's range: range 50 with modifier 10 gives 60, with
    // modifier -10 it gives 40.
    return rules.attackerRangeModifier + parameters.range;
}
