// CPointClickAI: the gates of an interaction's start (the weapon may be used, its ammunition is
// there, the spell is selected and ready), combat entry of an attacked enemy, the end of an
// attack, and the shoot behaviour's complaints about the weapon.

#include "rpg/ai/player/PointClickAI.h"

#include "rpg/ai/movement/chase/ChasePursueAI.h"
#include "rpg/ai/player/Interaction.h"
#include "rpg/ai/player/PointClickInteractionRules.h"
#include "rpg/ai/player/PointClickItems.h"
#include "rpg/ai/plugins/ContainerForPlugInBehaviors.h"
#include "rpg/ai/plugins/PlugInEvents.h"
#include "rpg/ai/skeleton/NormalAttackAI.h"
#include "rpg/ai/skeleton/SkeletonTransition.h"
#include "rpg/content/interaction/AIInteractionKind.h"
#include "rpg/content/interaction/GoToCombat.h"
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/log/GameEventLog.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/shell/messages/CannedAction.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/rules/skills/SpellCastTimeTracker.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

namespace {

// The event-log types of the two complaints.
constexpr std::int32_t kLogCorpse = 8;
constexpr std::int32_t kLogNoLineOfSight = 12;

// Fills a private copy of the shared static caption, so the placeholder is still there for the
// next call. A character without a profile is logged under its part name.
void LogCannotSeeTarget(CLayerPart* character)
{
    static const CLocalizedCaption cannotSee("%s[Attacker] cannot see the target!");
    CStr text(cannotSee);
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(character);
    text.ReplaceFirst("%s[Attacker]", profile ? profile->GetUserAssignedName() : CStr(character->GetName()));
    CGameEventLog::GetInstance().AddEvent(kLogNoLineOfSight, text.GetCString(), character, -1);
}

// A character with no cast time tracker counts as ready, and so does a remaining time of exactly
// zero.
bool SpellReady(CLayerPart* character, std::uint32_t skill)
{
    CSpellCastTimeTracker* timers = GetSpellCastTimeTracker(character);
    return !timers || timers->GetRemainingTime(skill) <= 0.0f;
}

}  // namespace

// Runs the gates in order and reaches StartPursuit only when all of them pass. A refusal returns
// early and leaves m_pInteraction in place, so callers must not take a return as proof that the
// walk began.
void CPointClickAI::StartInteraction()
{
    CAICharacterProfile* profile = GetCharacterProfile();
    CLayerPart*          character = Character();
    CLayerPart*          object = GetInteractionObject();
    if (!profile || !character || !m_pAttackAI || !object) return;
    if (m_pInteraction->m_nMode == CInteraction::kPrimaryWeapon) {
        if (!CheckPrimaryWeapon(object)) return;
    } else {
        const std::uint32_t skill = profile->GetSelectedSkill();
        if (!skill) {
            // The complaint needs a fresh press: with m_nInput 2 and m_nPreviousInput 0 it is
            // sent, with both at 2 the refusal is silent. Without this test a held button could
            // repeat it.
            if (IsNewlyPressed(kSecondaryButton)) ExecuteCannedAction("No Spell Selected", character);
            return;
        }
        if (!SpellReady(character, skill)) return;
        // Only a running shot in secondary mode blocks the cast; a primary weapon shot in progress
        // does not.
        if (IsAttackShotInProgress() && profile->GetWeaponMode() == CInteraction::kSecondaryWeapon) return;
        // The dummy target means that a bare point was clicked. Such a cast needs both a spell
        // whose parameters allow aiming at a location and an animated character. If no spell
        // container is found, the default parameters decide.
        if (object == m_pDummyTarget) {
            PlugInAttackParameters parameters;
            if (CContainerForPlugInBehaviors* spell = SelectedSpell(character)) spell->GetAttackParameters(parameters);
            if (!parameters.canAimAtLocation || !character->IsKindOf(CEntityAnimated::GetStaticClassInfo())) {
                if (IsNewlyPressed(kSecondaryButton)) ExecuteCannedAction("Must Have Target To Cast Spell", character);
                return;
            }
        }
    }
    const SInteractionRules rules = GetInteractionRules(GetInteractionSpecifier());
    // Combat entry is skipped for a sneaking character, for an object that already targets this
    // character, and for an interaction the rules do not count as an attack.
    if (!profile->IsSneaking() && object->GetTarget() != character && rules.IsAttack(m_pInteraction->m_bForceAttack != 0))
        GoToCombat(object);
    StartPursuit();
}

// Returns false only when the start must be dropped: a missing part, a repeated click or an
// unmatched filter. Weapon and ammunition trouble still returns true. Needs an interaction in
// progress once the early tests are passed.
bool CPointClickAI::CheckPrimaryWeapon(CLayerPart* object)
{
    CLayerPart* character = Character();
    // The dummy is exempt because the same entity stands at every clicked point, so an equal
    // pointer does not mean an equal place.
    if (!character || !object) return false;
    // A second click on the target being shot does not restart the attack.
    if (IsAttackShotInProgress() && character->GetTarget() == object && object != m_pDummyTarget) return false;
    if (object->IsKindOf(CEntityAnimated::GetStaticClassInfo())) {
        const auto* specifier =
            static_cast<CAIInteractionSpecifier*>(object->FindAI(CAIInteractionSpecifier::GetStaticClassInfo(), false));
        // An empty filter accepts anything. With a filter set, having no interaction item is
        // refused just like having one that does not match.
        if (specifier && !specifier->GetInteractionFilter().IsEmpty()) {
            SPlugInFilter filter;
            filter.text = specifier->GetInteractionFilter();
            CContainerForPlugInBehaviors* its = PrimaryInteractionItem(object);
            if (!its || !its->MatchesInteractionFilter(filter)) {
                static const CLocalizedCaption corpse("You cannot attack a corpse");
                if (IsNewlyPressed(kPrimaryButton))
                    CGameEventLog::GetInstance().AddEvent(kLogCorpse, corpse.GetCString(), character, -1);
                return false;
            }
        }
    }
    // Interactions that are not attacks skip the weapon and ammunition tests below.
    if (!GetInteractionRules(GetInteractionSpecifier()).IsAttack(m_pInteraction->m_bForceAttack != 0)) return true;
    CInventoryItem* weapon = CAICharacterProfile::GetEquippedWeapon(character);
    if (!weapon) return true;
    CPlugInUseContext context;
    context.user = character;
    context.profile = GetCharacterProfile();
    context.weaponData = CAICharacterProfile::GetWeaponInUseData(character);
    context.target = object->IsKindOf(CEntityAnimated::GetStaticClassInfo()) ? object : nullptr;
    // The use test leaves its reasons for refusal in context.flags, which the steps below read.
    if (weapon->CanUseNow(context)) return true;
    if (context.flags & (PlugInUseFlags::kNotEnoughAmmo | PlugInUseFlags::kNoAmmoSelected)) {
        CAIInventory::EquipEndlessSupplyFor(character, *weapon);
        // The first reasons are saved and the flags cleared so that the retry reports only its
        // own. If it fails too, both sets are merged: kNoAmmoSelected first and kNoLineOfSight
        // second leaves both set, and the chain below then reports only the ammunition.
        const std::uint32_t refused = context.flags;
        context.flags = 0;
        if (weapon->CanUseNow(context)) return true;
        context.flags |= refused;
    }
    if (!IsNewlyPressed(kPrimaryButton)) return true;
    // The attack still starts: the shoot behaviour reports its own failure later.
    if (context.flags & PlugInUseFlags::kNoAmmoSelected) {
        ExecuteCannedAction("Ammo Not Selected", character);
    } else if (context.flags & PlugInUseFlags::kNotEnoughAmmo) {
        ExecuteCannedAction("Not Enough Ammo", character);
    } else if (context.flags & PlugInUseFlags::kNoLineOfSight) {
        ExecuteCannedAction("Launcher Can Not See Target", character);
        LogCannotSeeTarget(character);
    }
    return true;
}

// Applies the same selection, readiness and shot tests as StartInteraction, but looks at no
// object, so a true result does not cover the aiming rule for bare points.
bool CPointClickAI::CanCastSelectedSpell()
{
    CAICharacterProfile* profile = GetCharacterProfile();
    CLayerPart*          character = Character();
    if (!profile || !profile->GetSelectedSkill()) {
        if (IsNewlyPressed(kSecondaryButton)) ExecuteCannedAction("No Spell Selected", character);
        return false;
    }
    if (!SpellReady(character, profile->GetSelectedSkill())) return false;
    return !IsAttackShotInProgress() || profile->GetWeaponMode() != CInteraction::kSecondaryWeapon;
}

void CPointClickAI::OnAttackFinished(CLayerPart* part)
{
    if (m_pInteraction) m_pInteraction->m_bSpecifierTriggered = 0;
    // The kind test guards the static_cast, since the pursue AI may be of another class.
    if (m_pPursueAI && m_pPursueAI->IsKindOf(CChasePursueAI::GetStaticClassInfo()))
        static_cast<CChasePursueAI*>(m_pPursueAI)->RestartAiming();
    CAICharacterProfile* profile = GetCharacterProfile();
    // A spell is cast once per click; a weapon goes on striking.
    if (profile && profile->GetWeaponMode() == CInteraction::kSecondaryWeapon) {
        // The interaction is dropped before the state change, so the new state is entered with
        // nothing in progress.
        SetInteraction(nullptr);
        if (part) ChangeState(part, SkeletonState::kInvestigate);
    }
    // Applies to both weapon modes, not just to spells.
    m_fAttackMaxDist = 1.0f;
}

// Messages other than the three named here change nothing.
void CPointClickAI::HandleWeaponMessage(CMessage& message)
{
    CLayerPart* character = Character();
    if (!character) return;
    if (message.IsType("No Ammo Type Selected")) {
        // If an endless supply can be equipped, the early return keeps the target and state;
        // otherwise control falls through to the common ending.
        CInventoryItem* weapon = CAICharacterProfile::GetEquippedWeapon(character);
        if (weapon && character->IsKindOf(CEntityAnimated::GetStaticClassInfo()) &&
            CAIInventory::EquipEndlessSupplyFor(character, *weapon))
            return;
    } else if (message.IsType("Weapon Has No Line Of Sight")) {
        ExecuteCannedAction("Launcher Can Not See Target", character);
        LogCannotSeeTarget(character);
    } else if (!message.IsType("Weapon Can't Be Used Now")) {
        return;
    }
    // Common ending of the three complaints: the target is cleared before the state changes.
    character->SetTarget(nullptr);
    ChangeState(character, SkeletonState::kInvestigate);
}
