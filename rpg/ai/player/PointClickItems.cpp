/*
 * Looks up, through the character's profile, the item that each mouse button would use: the
 * equipped weapon or the selected skill's description.
 */
#include "rpg/ai/player/PointClickItems.h"

#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/rules/skills/SkillDescription.h"

CContainerForPlugInBehaviors* PrimaryInteractionItem(CLayerPart* character)
{
    return CAICharacterProfile::GetEquippedWeapon(character);
}

CContainerForPlugInBehaviors* SelectedSpell(CLayerPart* character)
{
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(character);
    // Null without a profile or a selected skill; callers must check.
    return profile && profile->GetSelectedSkill() ? CAICharacterProfile::GetSelectedSkillDescription(character) : nullptr;
}
