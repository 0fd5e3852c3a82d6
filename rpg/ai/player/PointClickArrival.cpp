// CPointClickAI: the character has reached what it clicked. A clicked point ends the walk, an
// attack begins the skeleton's Attack state, and any other object runs its specifier's action
// with the character as instigator.

#include "rpg/ai/player/PointClickAI.h"

#include "rpg/ai/player/Interaction.h"
#include "rpg/ai/player/PointClickSpecifierRules.h"
#include "rpg/ai/skeleton/SkeletonTransition.h"
#include "rpg/content/AIInteractionKind.h"
#include "rpg/script/Action.h"
#include "rpg/world/entities/EntityBase.h"

void CPointClickAI::ArriveAtTarget()
{
    CLayerPart* character = Character();
    CLayerPart* object = GetInteractionObject();
    if (!character || !object || !m_pInteraction) return;
    m_pInteraction->m_bSpecifierTriggered = 1;
    character->GetMapPosition(m_CharacterAtTrigger);
    object->GetMapPosition(m_ObjectAtTrigger);
    CAIInteractionSpecifier* specifier = GetInteractionSpecifier();
    const bool               castAtPoint = m_pInteraction->m_bLocationBased != 0;
    if (object == m_pDummyTarget && !castAtPoint) {
        StandStill();
        return;
    }
    if (castAtPoint || GetInteractionRules(specifier).IsAttack(m_pInteraction->m_bForceAttack != 0)) {
        ChangeState(character, SkeletonState::kAttack);
        return;
    }
    CAction* action = specifier ? specifier->GetAction() : nullptr;
    // The action may delete the object, and with it the specifier: the interaction ends first.
    StandStill();
    if (action) action->ExecuteFromOwner(character->GetMap(), object, specifier, character, specifier, nullptr);
}
